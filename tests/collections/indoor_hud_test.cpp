// The HUD's way to the furniture screen: a furniture place opens that
// screen on its own kind, and closing it brings the HUD back; a kind that
// is no furniture place opens nothing and the HUD comes back. The
// screen is copied from its shipped template and used with the mouse.
#include <gtest/gtest.h>

#include "collections/collections_types.h"
#include "collections/indoor/town_indoor.h"
#include "game/shell/pomelo_game.h"
#include "tests/progression/daily_render_fixture.h"
#include "town/world/town_ready_popup.h"

namespace {

constexpr std::uint32_t kShelf = 5201, kShelf2 = 5202, kTable = 5001;

class IndoorHud : public DailyTownRender<town_test::TownServer> {
 protected:
  void SetUp() override {
    DailyTownRender::SetUp();
    RegisterCollectionsTypes();
    InstallCollectionsHooks();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.Items = {{kTable, ItemInfo(kTable)}, {kShelf, ItemInfo(kShelf)}, {kShelf2, ItemInfo(kShelf2)}};
    user.Loadout = {};
    user.Loadout.Furniture[2][0] = kShelf2;
    Frames(1);
  }
  void TearDown() override {
    TownMenu_UICtrl::SetIndoorOpener(nullptr);
    PomeloGame::MyUserInfo().Items.clear();
    PomeloGame::MyUserInfo().Loadout = UserLoadoutInfo{};
    DailyTownRender::TearDown();
  }
  void WaitStable() {
    for (int i = 0; i < 300 && !Menu().IsStable(); ++i) Frames(1);
    ASSERT_TRUE(Menu().IsStable());
  }
};

TEST_F(IndoorHud, AFurniturePlaceOpensItsScreenAndClosingItBringsTheHudBack) {
  WaitStable();
  Menu().OpenIndoorUI(52);
  Frames(60);
  TownIndoor_UICtrl* screen = Find<TownIndoor_UICtrl>();
  ASSERT_NE(screen, nullptr) << "the place opened no furniture screen";
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->CurKind(), 52);
  std::vector<std::uint32_t> listed;
  for (const auto& p : screen->Pieces()) listed.push_back(p.ItemUID);
  EXPECT_EQ(listed, (std::vector<std::uint32_t>{kShelf, kShelf2}));
  EXPECT_EQ(screen->AppliedIdx(), 1);
  EXPECT_FALSE(Menu().GetGameObject().ActiveInHierarchy());

  screen->CloseUI();
  Frames(60);
  EXPECT_EQ(Find<TownIndoor_UICtrl>(), nullptr);
  EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());
  WaitStable();
}

TEST_F(IndoorHud, AKindThatIsNoFurniturePlaceOpensNothingAndTheMenuComesBack) {
  WaitStable();
  Menu().OpenIndoorUI(12);
  Frames(60);
  EXPECT_EQ(Find<TownIndoor_UICtrl>(), nullptr);
  EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());
}

// The shipped screen draws one cell per owned item of the place, the
// equipped one marked; a click on another cell selects it, Apply sends it
// and the equipped mark moves; the close button ends the screen.
TEST_F(IndoorHud, TheShippedScreenIsDrawnAndAnItemIsPlacedWithTheMouse) {
  WaitStable();
  Menu().OpenIndoorUI(52);
  Frames(60);
  TownIndoor_UICtrl* screen = Find<TownIndoor_UICtrl>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Cells().size(), 2u) << "one cell per owned shelf";
  TownIndoorPanelPiece_UICtrl& first = *screen->Cells()[0].Get();
  TownIndoorPanelPiece_UICtrl& second = *screen->Cells()[1].Get();
  EXPECT_EQ(first.GetItemUID(), kShelf);
  EXPECT_EQ(second.GetItemUID(), kShelf2);
  EXPECT_FALSE(first.AppliedPanel->ActiveSelf());
  EXPECT_TRUE(second.AppliedPanel->ActiveSelf()) << "the equipped shelf";
  EXPECT_TRUE(second.SelectedPanel->ActiveSelf());
  Draw("indoor_furniture_screen");
  const glm::vec3 apply = ColourAt(*screen->ApplyBtn);
  EXPECT_GT(apply.g, apply.r) << "the green apply button is drawn";

  Click(first);
  EXPECT_EQ(screen->SelectedIdx(), 0);
  EXPECT_TRUE(first.SelectedPanel->ActiveSelf());
  EXPECT_FALSE(second.SelectedPanel->ActiveSelf());
  RecordingServer::equip.push_back(true);
  Click(*screen->ApplyBtn);
  Frames(10);
  ASSERT_EQ(RecordingServer::Count("EquipItem"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, std::to_string(kShelf));
  EXPECT_TRUE(first.AppliedPanel->ActiveSelf()) << "the equipped mark moved";
  EXPECT_FALSE(second.AppliedPanel->ActiveSelf());
  Draw("indoor_furniture_applied");
  ASSERT_TRUE(PressBox(game_framework::Shown("#ID_Furniture_Change"), 0));

  Click(*screen->CloseBtn);
  Frames(60);
  EXPECT_EQ(Find<TownIndoor_UICtrl>(), nullptr);
  EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());
}

}  // namespace
