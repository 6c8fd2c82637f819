// The collection book drawn on SDL's offscreen driver and used with the
// mouse: the furniture page's sets and items, a set chosen by a click, the
// purchase button's question, and the clothes tab.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "ui/common/loading_screens.h"
#include "tests/collections/book_fixture.h"
#include "tests/support/drawn_kit.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

class BookRender : public drawn_kit::TDrawnScreen<book_test::BookTest> {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    BookTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kWidth, kHeight));
    AddMainCamera().SetBackgroundColor(glm::vec4(0.45f, 0.7f, 0.4f, 1.0f));
    AddEventSystem();
    Frames(1);
  }
  void TearDown() override {
    backend.reset();
    platform::Screen::Reset();
    BookTest::TearDown();
  }

  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    Frames(5);
  }
  glm::vec3 ColourAt(const platform::Component& c) { return ColourAcross(c, 0.05f); }
};

TEST_F(BookRender, TheFurniturePageIsDrawnAndUsedWithTheMouse) {
  PomeloGame::MyPoints().Set(PointKind::GOLD, 5000);
  TownCollectionBook_UICtrl& book = Open();
  Frames(30);
  // The first opening shows the book's one-time information over it.
  PomeloInformation_UICtrl* info = nullptr;
  world().ForEachRoot([&](platform::GameObject& root) {
    for (auto* c : root.GetComponentsInChildren<PomeloInformation_UICtrl>(false)) info = c;
  });
  ASSERT_NE(info, nullptr);
  Draw("collection_book_information");
  Click(*info->m_closeBtn);
  Frames(60);
  Draw("collection_book_furniture");
  ASSERT_EQ(width, kWidth);
  TownCollectionFurniture_UICtrl& page = *book.m_furnitureUI.Get();
  ASSERT_EQ(page.FullSetPieces().size(), 3u);
  // The buy button of the gold item shows its orange face.
  const glm::vec3 buy = ColourAt(*ItemRow(page, 1).m_gainPurchaseBtn);
  EXPECT_GT(buy.r, buy.b) << "the purchase button is drawn";

  Click(*page.FullSetPieces()[2]->m_selectBtn);
  EXPECT_EQ(page.SelectedSet(), 2);
  EXPECT_EQ(ItemUIDs(page), (std::vector<std::uint32_t>{5101, 5102}));
  Draw("collection_book_complete_set");
  const glm::vec3 apply = ColourAt(*page.m_applyThemeActiveBtn);
  EXPECT_GT(apply.g, apply.r) << "a complete set shows the green apply button";

  Click(*page.FullSetPieces()[0]->m_selectBtn);
  Click(*ItemRow(page, 1).m_gainPurchaseBtn);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text("#ID_BUY_FORMAT_GOLD", {"500"})}));
  CloseAllBoxes();

  Click(*book.m_charBtn);
  EXPECT_EQ(book.Tab(), TownCollectionBook_UICtrl::TabType::Char);
  EXPECT_EQ(SetNames(*book.m_charUI.Get()), (std::vector<std::string>{"Wear"}));
  Draw("collection_book_clothes");
}

}  // namespace
