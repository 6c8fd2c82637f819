// The town music screen: which tracks are listed and selected, a touch
// plays the track, closing saves it for the next town start, and a saved
// or authored name that is not a plain track of the catalogue is refused.
#include <gtest/gtest.h>

#include "collections/indoor/town_indoor_bgm.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "game/shell/sound_manager.h"
#include "tests/town/world/town_fixture.h"

namespace {

PersistentTownBgmInfo Row(std::uint32_t item, std::uint32_t uid) { return {item, uid, "#T" + std::to_string(uid), "F"}; }

std::vector<std::uint32_t> Uids(const CIndoorBgmList& list) {
  std::vector<std::uint32_t> out;
  for (const auto& r : list.Rows()) out.push_back(r.UID);
  return out;
}

TEST(IndoorBgmList, ListsTheTracksOfOwnedItemsAndSelectsTheSavedOneElseTheFirst) {
  PersistentTownBgmData table;
  table.townBgmInfos = {Row(7, 1), Row(9, 2), Row(7, 3), Row(8, 4)};
  struct Case {
    std::vector<std::uint32_t> owned;
    std::uint32_t saved;
    std::vector<std::uint32_t> listed;
    int selected;
  };
  for (const Case& c : std::vector<Case>{{{7, 9}, 2, {1, 3, 2}, 2},
                                         {{7, 9}, 4, {1, 3, 2}, 0},
                                         {{8}, 0, {4}, 0},
                                         {{}, 1, {}, -1}}) {
    CIndoorBgmList list;
    list.Build(table, c.owned, c.saved);
    EXPECT_EQ(Uids(list), c.listed);
    EXPECT_EQ(list.SelectedIdx(), c.selected);
  }
  CIndoorBgmList list;
  list.Build(table, {7, 9}, 2);
  EXPECT_FALSE(list.Select(2));
  EXPECT_FALSE(list.Select(3));
  EXPECT_TRUE(list.Select(0));
  // A rebuild that no longer lists the saved track starts on the first.
  list.Build(table, {8}, 2);
  EXPECT_EQ(list.SelectedIdx(), 0);
}

class TownIndoorBgm : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
    PomeloGame::FW()->SetupSaveGame("bgm-player");
    platform::GameObject& sound = world().CreateObject("Sound");
    world().AddComponent<SoundManager>(sound);
    PomeloGame::MyUserInfo().Items = {{5101, ItemInfo(5101)}};
    CPomeloRedDot::__GameItem().Clear();
    platform::GameObject& o = world().CreateObject("IndoorBgm");
    ui = &world().AddComponent<TownIndoorBgm_UICtrl>(o);
    Frames(1);
  }
  void Open() {
    ui->OpenUI();
    Frames(5);
  }
  std::string Playing() { return SoundManager::DInst() != nullptr ? SoundManager::DInst()->BGMName() : ""; }
  TownIndoorBgm_UICtrl* ui = nullptr;
};

TEST_F(TownIndoorBgm, ATouchPlaysTheTrackAndClosingSavesItForTheNextTownStart) {
  ASSERT_NE(SoundManager::DInst(), nullptr);
  EXPECT_EQ(PomeloGame::FW()->TownBgmName(), "BGM_Town1");
  Open();
  ASSERT_TRUE(ui->IsTableLoaded());
  EXPECT_EQ(Uids(ui->List()), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(ui->List().SelectedIdx(), 0);

  ui->OnClickedPiece(1);
  Frames(3);
  EXPECT_EQ(Playing(), "BGM_CutScene");
  EXPECT_EQ(PomeloGame::FW()->TownBgmUID(), 0u);
  ui->CloseUI();
  EXPECT_EQ(PomeloGame::FW()->TownBgmUID(), 2u);
  EXPECT_EQ(PomeloGame::FW()->TownBgmName(), "BGM_CutScene");

  // Reopened, the saved track is the selected one, and touching it again
  // restarts nothing.
  Open();
  EXPECT_EQ(ui->List().SelectedIdx(), 1);
  ui->OnClickedPiece(1);
  EXPECT_FALSE(ui->IsLoading());
}

TEST_F(TownIndoorBgm, ClosingUntouchedSavesTheFirstTrackAndClearsTheMusicRedDot) {
  CPomeloRedDot::__GameItem().AddNewItem(5101, ItemKind::FURNITURE_POS_2);
  ASSERT_TRUE(CPomeloRedDot::__GameItem().Has(RedDotPos::Menu_BGM));
  Open();
  ui->CloseUI();
  EXPECT_FALSE(ui->GetGameObject().ActiveSelf()) << "hidden, though nobody asked to hear of the close";
  EXPECT_EQ(PomeloGame::FW()->TownBgmUID(), 1u);
  EXPECT_EQ(PomeloGame::FW()->TownBgmName(), "BGM_Town1");
  EXPECT_FALSE(CPomeloRedDot::__GameItem().Has(RedDotPos::Menu_BGM));
}

// The screen is kept between openings: its list stands until the music
// red dot says a new music item came.
TEST_F(TownIndoorBgm, AReopeningRebuildsTheListOnlyWhenTheMusicRedDotIsOn) {
  Open();
  ui->CloseUI();
  PomeloGame::MyUserInfo().Items.emplace(11000, ItemInfo(11000));
  Open();
  EXPECT_EQ(Uids(ui->List()), (std::vector<std::uint32_t>{1, 2}));
  ui->CloseUI();
  CPomeloRedDot::__GameItem().AddNewItem(11000, ItemKind::FURNITURE_POS_2);
  Open();
  EXPECT_EQ(Uids(ui->List()), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(ui->List().SelectedIdx(), 0) << "the saved first track";
}

TEST_F(TownIndoorBgm, OnlyAPlainNameOfACatalogueTrackCountsAsATrack) {
  for (const std::string& name : {std::string("../../etc/passwd"), std::string("BGM_Town1/x"), std::string("a\\b"),
                                  std::string("BGM_\0Town1", 10), std::string("BGM_Nowhere"), std::string()}) {
    EXPECT_FALSE(SoundManager::IsCatalogueTrack(name)) << name;
  }
  EXPECT_TRUE(SoundManager::IsCatalogueTrack("BGM_CreateUser"));
}

}  // namespace
