// The collection book in the shipped game: the HUD's book button, clicked
// with the mouse, opens the book copied from its shipped template on the
// furniture page with the shipped sets and their items; the clothes tab
// shows the clothes page with its piece worn by a small avatar and its
// abilities panel, and closing gives the HUD back.
#include "collections/book/collection_book_pages.h"
#include "collections/book/collection_book_rows.h"
#include "collections/book/collection_book_ui.h"
#include "game/shell/full_set_manager.h"
#include "platform/world/camera.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/platform/render/render_fixture.h"
#include "tests/ui/common/screen_audit.h"
#include "ui/common/loading_screens.h"

namespace {

class CollectionBookRoad : public drawn_town::DrawnTown {
 protected:
  // The book opened by the HUD's button, past the one-time information the
  // first opening explains it with; none when it never opens.
  TownCollectionBook_UICtrl* OpenBook() {
    Click(*TownMainUI::Ext()->TownMenuUI()->CollectionBookBtn);
    TownCollectionBook_UICtrl* book = nullptr;
    const bool opened = road.StepUntil([&] {
      book = road.Find<TownCollectionBook_UICtrl>();
      return book != nullptr && book->GetGameObject().ActiveInHierarchy() && road.Find<PomeloInformation_UICtrl>() != nullptr;
    }, 600);
    if (!opened) return nullptr;
    road.runtime->Step(30);
    Click(*road.Find<PomeloInformation_UICtrl>()->m_closeBtn);
    road.runtime->Step(30);
    return book;
  }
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
  TownCollectionBook_UICtrl* book = OpenBook();
  ASSERT_NE(book, nullptr) << "the book never opened";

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
  // The page previews its first piece with the input locked meanwhile.
  ASSERT_TRUE(road.StepUntil([&] { return !book->m_charUI->IsPreviewing(); }, 20000)) << "the preview never finished";
  Draw("collection_book_shipped_clothes");
  ExpectRowsHoldTheirTexts(*book->m_charUI.Get(), "collection_book_shipped_clothes");

  Click(*book->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return road.Find<TownCollectionBook_UICtrl>() == nullptr && HudReady(); }, 600))
      << "the HUD never came back";
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The clothes page previews the selected piece worn alone by a small
// avatar drawn in its picture; another piece clicked is worn instead; the
// abilities button opens the panel with the complete sets' bonuses, and its
// close button shuts it.
TEST_F(CollectionBookRoad, TheClothesPageDressesItsAvatarInThePieceAndOpensTheAbilitiesPanel) {
  TownCollectionBook_UICtrl* book = OpenBook();
  ASSERT_NE(book, nullptr) << "the book never opened";
  Click(*book->m_charBtn);
  TownCollectionChar_UICtrl& page = *book->m_charUI.Get();
  ASSERT_NE(page.m_modelView.Get(), nullptr) << "the shipped page carries its avatar view";
  ASSERT_TRUE(road.StepUntil([&] { return page.Avatar() != nullptr && !page.IsPreviewing(); }, 20000))
      << "the preview never finished";
  ASSERT_FALSE(page.ItemPieces().empty());
  const auto& table = *PomeloGame::PlayerItemTBL();
  const auto wornAlone = [&](std::uint32_t uid) {
    const PlayerAvatar& avatar = *page.Avatar();
    const auto type = static_cast<LoadoutType>(table.at(uid).Type);
    int loaded = 0;
    for (const auto& [slot, asset] : avatar.m_loadoutAsset) loaded += asset ? 1 : 0;
    const auto it = avatar.m_loadoutAsset.find(type);
    return loaded == 1 && it != avatar.m_loadoutAsset.end() && it->second != nullptr;
  };
  EXPECT_TRUE(wornAlone(page.ItemPieces()[0]->GetItemUID())) << "the first piece, worn alone";
  EXPECT_TRUE(page.m_modelView->GetGameObject().ActiveSelf()) << "the view is on once dressed";
  EXPECT_EQ(page.Avatar()->GetGameObject().Parent(), page.m_modelView->TargetParent());
  EXPECT_EQ(page.m_modelPicture->Texture(), page.m_modelView->GetGameObject().GetComponent<platform::Camera>()->TargetTexture())
      << "the picture shows what the view's camera draws";

  // The avatar is drawn in the picture: more than its empty backdrop.
  const platform::UiRect picture = platform::FindRectTransform(page.m_modelPicture->GetGameObject())->WorldRect();
  const int figure = Count(picture, [](glm::vec3 c) { return c.r + c.g + c.b < 2.7f; });
  EXPECT_GT(figure, static_cast<int>(picture.size.x * picture.size.y * 0.03f)) << "the avatar is drawn";
  Draw("collection_book_clothes_avatar");
  const int x = static_cast<int>(picture.min.x), w = static_cast<int>(picture.size.x), h = static_cast<int>(picture.size.y);
  ExpectPixelsMatchReference(CropRgba(m_pixels, m_width, x, m_height - static_cast<int>(picture.min.y) - h, w, h), w, h,
                             "collection_book_clothes_avatar");

  if (page.ItemPieces().size() > 1) {
    const std::uint32_t second = page.ItemPieces()[1]->GetItemUID();
    Click(*page.ItemPieces()[1]->m_selectBtn);
    ASSERT_TRUE(road.StepUntil([&] { return !page.IsPreviewing(); }, 20000));
    EXPECT_EQ(page.Selected().m_itemIdx, 1);
    EXPECT_TRUE(wornAlone(second)) << "the second piece replaces the first";
  }

  TownCollectionAbilitie_UICtrl& abilities = *page.m_abilitieUI.Get();
  EXPECT_FALSE(abilities.IsActive());
  Click(*page.m_abilitieBtn);
  EXPECT_TRUE(abilities.IsActive());
  EXPECT_EQ(abilities.m_descText->GetText(), FullSetManager::FW()->TotalAbilitiesToString());
  road.runtime->Step(30);
  Draw("collection_book_abilities");
  Click(*abilities.m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !abilities.IsActive(); }, 600)) << "the panel never closed";
  Click(*book->m_furnitureBtn);
  EXPECT_EQ(page.Avatar(), nullptr) << "the preview goes with the page";
  EXPECT_EQ(log.ErrorCount(), 0);
}
