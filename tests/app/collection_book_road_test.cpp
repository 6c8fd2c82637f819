// The collection book in the shipped game: the HUD's book button, clicked
// with the mouse, opens the book copied from its shipped template on the
// furniture page with the shipped sets and their items; the clothes tab
// shows the clothes page, and closing gives the HUD back.
#include "collections/book/collection_book_pages.h"
#include "collections/book/collection_book_rows.h"
#include "collections/book/collection_book_ui.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/ui/common/screen_audit.h"
#include "ui/common/loading_screens.h"

namespace {

class CollectionBookRoad : public drawn_town::DrawnTown {
 protected:
  // Each set's and item's texts stay inside their row.
  static void ExpectRowsHoldTheirTexts(const TownCollectionPage_UICtrl& page, const std::string& shot) {
    for (const auto& row : page.FullSetPieces()) {
      screen_audit::ExpectLabelsWithin(row->GetGameObject(), row->GetGameObject(), shot);
    }
    for (const auto& row : page.ItemPieces()) {
      screen_audit::ExpectLabelsWithin(row->GetGameObject(), row->GetGameObject(), shot);
    }
  }
};

}  // namespace

TEST_F(CollectionBookRoad, TheHudsBookButtonOpensTheShippedBookWhoseTabsAndCloseAreClickedWithTheMouse) {
  TownMenu_UICtrl* menu = TownMainUI::Ext()->TownMenuUI();
  ASSERT_NE(menu->CollectionBookBtn.Get(), nullptr) << "the HUD carries the book's button";
  Click(*menu->CollectionBookBtn);
  TownCollectionBook_UICtrl* book = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    book = road.Find<TownCollectionBook_UICtrl>();
    return book != nullptr && book->GetGameObject().ActiveInHierarchy() && road.Find<PomeloInformation_UICtrl>() != nullptr;
  }, 600)) << "the book never opened";
  // The first opening explains the book over it.
  PomeloInformation_UICtrl* info = road.Find<PomeloInformation_UICtrl>();
  road.runtime->Step(30);
  Click(*info->m_closeBtn);
  road.runtime->Step(30);

  EXPECT_EQ(book->Tab(), TownCollectionBook_UICtrl::TabType::Furniture);
  TownCollectionFurniture_UICtrl* furniture = book->m_furnitureUI.Get();
  ASSERT_TRUE(furniture->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(book->m_charUI->GetGameObject().ActiveInHierarchy());
  ASSERT_EQ(furniture->FullSetPieces().size(), 1u) << "the shipped furniture set";
  EXPECT_FALSE(furniture->ItemPieces().empty()) << "the chosen set lists its items";
  Draw("collection_book_shipped_furniture");
  ExpectRowsHoldTheirTexts(*furniture, "collection_book_shipped_furniture");
  const CollectionBookFullSetPiece_UICtrl& set = *furniture->FullSetPieces()[0].Get();
  EXPECT_TRUE(set.GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(set.m_nameText->GetText().empty());
  const glm::vec3 row = ColourAt(*set.m_nameText);
  EXPECT_GT(row.r + row.g + row.b, 1.5f) << "the set's row is drawn on its light plate";
  const glm::vec3 tab = ColourAt(*book->m_furnitureActiveImg->GetComponent<platform::Image>());
  EXPECT_GT(tab.r, tab.b) << "the chosen tab shows its yellow face";

  Click(*book->m_charBtn);
  EXPECT_EQ(book->Tab(), TownCollectionBook_UICtrl::TabType::Char);
  ASSERT_TRUE(book->m_charUI->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(furniture->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(book->m_charUI->FullSetPieces().size(), 1u) << "the shipped clothes set";
  Draw("collection_book_shipped_clothes");
  ExpectRowsHoldTheirTexts(*book->m_charUI.Get(), "collection_book_shipped_clothes");

  Click(*book->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return road.Find<TownCollectionBook_UICtrl>() == nullptr && HudReady(); }, 600))
      << "the HUD never came back";
  EXPECT_EQ(log.ErrorCount(), 0);
}
