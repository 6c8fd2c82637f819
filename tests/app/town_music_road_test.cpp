// The town music screen and the collection book's red dots in the shipped
// game, drawn and used with the mouse: the HUD's music button opens the
// shipped screen, a clicked track plays and is selected, closing stores it
// and the next town entry plays it; a new item lights the book's dots on
// the HUD and in the book until the player touches that item there.
#include "collections/book/collection_book_pages.h"
#include "collections/book/collection_book_rows.h"
#include "collections/book/collection_book_ui.h"
#include "collections/indoor/town_indoor_bgm.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/red_dot.h"
#include "game/shell/sound_manager.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/world/town_menu_badges.h"
#include "town/world/town_ready_popup.h"
#include "ui/common/loading_screens.h"

namespace {

// The music table and a clothes item of the shipped clothes set.
constexpr std::uint32_t kMusicTable = 5101, kApron = 1101;

class TownMusicRoad : public drawn_town::DrawnTown {
 protected:
  TownMenu_UICtrl& Menu() { return *TownMainUI::Ext()->TownMenuUI(); }
  TownMenuBadges_UICtrl& Badges() { return *Menu().GetGameObject().GetComponent<TownMenuBadges_UICtrl>(); }
  // What a server answer listing an item the player did not own does.
  void GiveNewItem(std::uint32_t uid) {
    const auto& items = *PomeloGame::ItemTBL();
    ASSERT_TRUE(items.contains(uid)) << uid;
    PomeloGame::MyUserInfo().Items.emplace(uid, ItemInfo(uid));
    FullSetManager::FW()->AddItem(uid);
    CPomeloRedDot::__GameItem().AddNewItem(uid, items.at(uid).Kind);
    road.runtime->Step(1);
  }
  static bool Shown(const platform::Ref<platform::GameObject>& o) { return o.Get() != nullptr && o->ActiveInHierarchy(); }
  static std::string Playing() { return SoundManager::DInst() != nullptr ? SoundManager::DInst()->BGMName() : ""; }
  static bool Selected(const TownIndoorBgmPiece_UICtrl& row) {
    for (const auto& o : row.EnableObject) {
      if (!Shown(o)) return false;
    }
    for (const auto& o : row.DisableObject) {
      if (Shown(o)) return false;
    }
    return row.IsSelected();
  }
};

}  // namespace

TEST_F(TownMusicRoad, AClickedTrackPlaysIsSavedOnClosingAndPlaysAtTheNextTownEntry) {
  ASSERT_NE(Menu().BgmBtn.Get(), nullptr) << "the HUD carries the music button";
  ASSERT_NE(Badges().m_bgmRedDot.Get(), nullptr);
  EXPECT_FALSE(Shown(Badges().m_bgmRedDot));
  // A new music table lights the music button and brings its tracks.
  GiveNewItem(kMusicTable);
  EXPECT_TRUE(Shown(Badges().m_bgmRedDot));

  Click(*Menu().BgmBtn);
  TownIndoorBgm_UICtrl* screen = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    screen = road.Find<TownIndoorBgm_UICtrl>();
    return screen != nullptr && screen->GetGameObject().ActiveInHierarchy() && screen->IsStable() &&
           screen->Rows().size() == 3;
  }, 600)) << "the music screen never listed the tracks";
  EXPECT_FALSE(Menu().GetGameObject().ActiveInHierarchy());
  // The music table's two tracks, then the one of the empty music place
  // every player owns; nothing saved yet, so the first is selected.
  std::vector<std::uint32_t> listed;
  for (const auto& row : screen->Rows()) listed.push_back(row->Info().UID);
  EXPECT_EQ(listed, (std::vector<std::uint32_t>{1, 2, 3}));
  TownIndoorBgmPiece_UICtrl& first = *screen->Rows()[0].Get();
  TownIndoorBgmPiece_UICtrl& second = *screen->Rows()[1].Get();
  EXPECT_TRUE(Selected(first));
  EXPECT_FALSE(Selected(second));
  for (const auto& row : screen->Rows()) {
    const std::string name = row->BgmText->GetText();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("ID_"), std::string::npos) << "a track shows its key: " << name;
  }
  Draw("town_music_screen");
  // The plate's left part, clear of the name, in both rows.
  const glm::vec3 lit = ColourAt(*first.EnableObject[0]->GetComponent<platform::Image>());
  const glm::vec3 plain = ColourAt(*second.EnableObject[0]->GetComponent<platform::Image>());
  EXPECT_GT(lit.r + lit.g - 2 * lit.b, plain.r + plain.g - 2 * plain.b) << "the selected track's plate is lit";

  Click(second);
  EXPECT_TRUE(Selected(second));
  EXPECT_FALSE(Selected(first));
  ASSERT_TRUE(road.StepUntil([&] { return Playing() == "BGM_CutScene" && !screen->IsLoading(); }, 300))
      << "the clicked track never played";
  EXPECT_EQ(PomeloGame::FW()->TownBgmUID(), 0u) << "nothing is saved before closing";
  Draw("town_music_track_chosen");

  Click(*screen->CloseBtn);
  ASSERT_TRUE(road.StepUntil([&] { return !screen->GetGameObject().ActiveInHierarchy() && HudReady(); }, 600))
      << "the HUD never came back";
  EXPECT_EQ(PomeloGame::FW()->TownBgmUID(), 2u);
  EXPECT_EQ(PomeloGame::FW()->TownBgmName(), "BGM_CutScene");
  EXPECT_FALSE(CPomeloRedDot::__GameItem().Has(RedDotPos::Menu_BGM));
  EXPECT_FALSE(Shown(Badges().m_bgmRedDot));

  // Another scene's music, then the town again: it starts the saved track.
  SoundManager::DInst()->PlayBGMAsync("BGM_Town1");
  ASSERT_TRUE(road.StepUntil([&] { return Playing() == "BGM_Town1"; }, 300));
  CTownSceneLoader::__Load();
  ASSERT_TRUE(road.StepUntil([&] { return road.TownFinished() && HudReady(); }, 1200)) << "the town never came back";
  EXPECT_EQ(Playing(), "BGM_CutScene");

  // Opened again, the saved track is the selected one.
  Click(*Menu().BgmBtn);
  ASSERT_TRUE(road.StepUntil([&] {
    screen = road.Find<TownIndoorBgm_UICtrl>();
    return screen != nullptr && screen->GetGameObject().ActiveInHierarchy() && screen->IsStable() &&
           screen->Rows().size() == 3;
  }, 600));
  EXPECT_TRUE(Selected(*screen->Rows()[1].Get()));
  EXPECT_FALSE(Selected(*screen->Rows()[0].Get()));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TownMusicRoad, ANewItemLightsTheBooksDotsUntilThePlayerTouchesItInTheBook) {
  ASSERT_NE(Badges().m_collectionBookRedDot.Get(), nullptr) << "the HUD's book button carries its dot";
  // A new account's items all arrive new; this player has seen them.
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  for (RedDotPos pos : {RedDotPos::Menu_CollectionBook, RedDotPos::CollectionBook_Char, RedDotPos::CollectionBook_Furniture}) {
    dots.Remove(pos);
  }
  road.runtime->Step(1);
  EXPECT_FALSE(Shown(Badges().m_collectionBookRedDot));
  GiveNewItem(kApron);
  EXPECT_TRUE(Shown(Badges().m_collectionBookRedDot));

  Click(*Menu().CollectionBookBtn);
  TownCollectionBook_UICtrl* book = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    book = road.Find<TownCollectionBook_UICtrl>();
    return book != nullptr && book->GetGameObject().ActiveInHierarchy() && road.Find<PomeloInformation_UICtrl>() != nullptr;
  }, 600)) << "the book never opened";
  road.runtime->Step(30);
  Click(*road.Find<PomeloInformation_UICtrl>()->m_closeBtn);
  road.runtime->Step(30);
  // The furniture set's missing item is offered at its price, in words.
  const TownCollectionFurniture_UICtrl& furniture = *book->m_furnitureUI.Get();
  ASSERT_FALSE(furniture.ItemPieces().empty());
  const std::string offer = furniture.ItemPieces()[0]->m_gainPurchaseText->GetText();
  EXPECT_NE(offer.find("4000"), std::string::npos) << offer;
  EXPECT_EQ(offer.find("ID_"), std::string::npos) << offer;
  // A clothes item: the clothes tab is lit, the furniture tab is not.
  EXPECT_TRUE(Shown(book->m_charRedDot));
  EXPECT_FALSE(Shown(book->m_furnitureRedDot));

  Click(*book->m_charBtn);
  TownCollectionChar_UICtrl& page = *book->m_charUI.Get();
  // The page previews its first piece with the input locked meanwhile.
  ASSERT_TRUE(road.StepUntil([&] { return !page.IsPreviewing(); }, 20000)) << "the preview never finished";
  ASSERT_EQ(page.FullSetPieces().size(), 1u);
  const CollectionBookFullSetPiece_UICtrl& set = *page.FullSetPieces()[0].Get();
  EXPECT_TRUE(Shown(set.m_redDot)) << "the set holding the new item";
  CollectionBookItemPiece_UICtrl* apron = nullptr;
  for (const auto& row : page.ItemPieces()) {
    if (row->GetItemUID() == kApron) apron = row.Get();
  }
  ASSERT_NE(apron, nullptr) << "the set lists the new item";
  EXPECT_TRUE(Shown(apron->m_redDot));
  Draw("collection_book_new_item");

  Click(*apron);
  ASSERT_TRUE(road.StepUntil([&] { return !page.IsPreviewing() && !Shown(apron->m_redDot); }, 20000))
      << "the touched item keeps its mark";
  EXPECT_FALSE(Shown(apron->m_redDot));
  EXPECT_FALSE(Shown(set.m_redDot));
  EXPECT_FALSE(Shown(book->m_charRedDot));
  EXPECT_FALSE(dots.Has(kApron, RedDotPos::Menu_CollectionBook));
  EXPECT_TRUE(dots.Has(kApron, RedDotPos::Menu_Inventory)) << "the inventory's mark is the inventory's to clear";

  Click(*book->m_closeBtn);
  ASSERT_TRUE(road.StepUntil([&] { return road.Find<TownCollectionBook_UICtrl>() == nullptr && HudReady(); }, 600));
  EXPECT_FALSE(Shown(Badges().m_collectionBookRedDot));
}
