// The back key over the shipped town, headless, from a fresh data folder:
// each screen the HUD opens (the dress-up and the album among them) answers
// the key itself and closes, handing the key back to the HUD, and the bare
// town then asks to quit; a quit box the key opened goes with its scene.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/msg_box_extensions.h"

namespace {

class BackKeyRoad : public stage_road::CRoadTest {
 protected:
  BackKeyRoad() : CRoadTest("pomelo_back_key_road") {}

  // The HUD shown and idle, the town in its main action: where the back
  // key asks whether to quit.
  bool MenuIdle() {
    TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
    return menu != nullptr && menu->IsStable() && menu->GetGameObject().ActiveInHierarchy() &&
           TownManager::IsExist() && TownManager::Inst()->IsMainAction() && !OpalSceneSYS::IsLoading();
  }
  void PressBack() {
    platform::Input::PressBackKey();
    road.runtime->Step(1);
  }
};

TEST_F(BackKeyRoad, EachScreenTheHudOpensClosesOnTheBackKeyTopFirst) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  // Past the first stage, as a player is when the town's own tutorial has
  // handed the HUD over.
  // Played once, from the seed the hint player wins it from.
  std::string why;
  const bool cleared = road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_TRUE(cleared) << "lost from its winning seed " << stage_road::WinningSeed(0);
  ASSERT_TRUE(road.Report(0, cleared));
  struct Case {
    const char* name;
    platform::Ref<platform::Button> TownMenu_UICtrl::*button;
  };
  const Case cases[] = {
      {"ready popup", &TownMenu_UICtrl::MatchReadyBtn}, {"options", &TownMenu_UICtrl::OptionBtn},
      {"shop", &TownMenu_UICtrl::GoToShopBtn},          {"mail", &TownMenu_UICtrl::MailBtn},
      {"missions", &TownMenu_UICtrl::MissionBtn},       {"craft", &TownMenu_UICtrl::CraftBtn},
      {"book", &TownMenu_UICtrl::CollectionBookBtn},    {"music", &TownMenu_UICtrl::BgmBtn},
      {"friends", &TownMenu_UICtrl::FriendBtn},         {"dress-up", &TownMenu_UICtrl::InventoryBtn},
      {"album", &TownMenu_UICtrl::EpisodeAlbumBtn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(road.StepUntil([&] { return MenuIdle(); }, 900)) << "the HUD is back and idle";
    TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
    platform::Button* button = (menu->*c.button).Get();
    ASSERT_NE(button, nullptr);
    button->OnClick().Invoke();
    ASSERT_TRUE(road.StepUntil([&] { return !MenuIdle(); }, 300)) << "the screen opened over the HUD";
    road.runtime->Step(120);
    // Top first: each press closes the newest screen (a first-visit guide
    // before its screen) until the HUD is back.
    for (int press = 0; press < 4 && !MenuIdle(); ++press) {
      PressBack();
      road.StepUntil([&] { return MenuIdle(); }, 240);
    }
    EXPECT_TRUE(MenuIdle()) << "the screen closed on the back key";
    EXPECT_EQ(PomeloMsgBoxExtensions::QuitBox(), nullptr) << "no quit box behind the screen";
  }
  // The bare town, back from a stage and every screen closed, asks to quit.
  ASSERT_TRUE(road.StepUntil([&] { return MenuIdle(); }, 900)) << "the town is in its main action";
  PressBack();
  EXPECT_NE(PomeloMsgBoxExtensions::QuitBox(), nullptr) << "the back key in the bare town asks to quit";
}

// The quit box asks about the town: a scene that replaces the town takes it
// away rather than showing it over the board.
TEST_F(BackKeyRoad, AQuitBoxOpenedInTheTownGoesWithTheTown) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_TRUE(road.StepUntil([&] { return MenuIdle(); }, 900));
  PressBack();
  ASSERT_NE(PomeloMsgBoxExtensions::QuitBox(), nullptr) << "the back key in the idle town asks to quit";
  MatchGame::SetViewType(MatchViewType::BASIC);
  CMatchSceneLoader::__LoadForDefault(stage_road::CStageRoad::StageOf(0), MatchAssistant::POMELO, false);
  ASSERT_TRUE(road.StepUntil([&] { return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading(); }));
  EXPECT_EQ(PomeloMsgBoxExtensions::QuitBox(), nullptr) << "the town's quit box is not over the stage";
}

}  // namespace
