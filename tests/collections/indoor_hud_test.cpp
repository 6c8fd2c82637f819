// The HUD's way to the furniture screen: a furniture place opens that
// screen on its own kind in place of the stand-in, and closing it brings
// the HUD back; a kind that is no furniture place keeps the stand-in.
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
  EXPECT_EQ(Find<TownScreenStub>(), nullptr);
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

TEST_F(IndoorHud, AKindThatIsNoFurniturePlaceKeepsTheStandIn) {
  WaitStable();
  Menu().OpenIndoorUI(12);
  Frames(60);
  EXPECT_EQ(Find<TownIndoor_UICtrl>(), nullptr);
  EXPECT_NE(Find<TownScreenStub>(), nullptr);
}

}  // namespace
