// What the stage's screens ask the rest of the game, on the shipped game
// from a fresh data folder: the booster bar opens a booster's slot only
// once the player has come as far as that booster's first-use step, and the
// result screen hides Next while the next stage's district-unlock step waits
// in the town.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "match/screens/hud/match_booster_bar.h"
#include "match/screens/views/match_regular_binders.h"
#include "tests/app/road_fixture.h"

namespace {

struct Reach {
  const char* name;
  int matchStage;                 // the stage the account has reached
  std::array<bool, 3> slotsOpen;  // swap, one hit, sphere hit
  bool nextShown;
};

void PrintTo(const Reach& reach, std::ostream* os) { *os << reach.name; }

class StageHooks : public stage_road::CRoadTest, public ::testing::WithParamInterface<Reach> {
 protected:
  StageHooks() : CRoadTest("pomelo_stage_hooks") {}
};

TEST_P(StageHooks, TheBoosterBarAndTheResultScreensNextFollowHowFarThePlayerHasCome) {
  const Reach& reach = GetParam();
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  if (reach.matchStage > 0) {
    CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStage = reach.matchStage;
    PomeloGame::MyUserInfo().MatchStage = reach.matchStage;
  }
  std::string why;
  ASSERT_TRUE(road.StartStage(0, &why)) << why;
  ASSERT_TRUE(road.WaitUntilPlaying(&why)) << why;

  MatchBoosterActive_UICtrl* bar = road.Find<MatchBoosterActive_UICtrl>();
  ASSERT_NE(bar, nullptr) << "the stage's HUD has no booster bar";
  ASSERT_EQ(bar->BoosterPiece.size(), reach.slotsOpen.size());
  for (std::size_t i = 0; i < reach.slotsOpen.size(); ++i) {
    const MatchBoosterActivePiece_UICtrl& slot = *bar->BoosterPiece[i].Get();
    const bool open = slot.SelectBtn->IsInteractable() && !slot.LockPanel->ActiveSelf();
    EXPECT_EQ(open, reach.slotsOpen[i]) << "slot " << i;
  }

  ASSERT_TRUE(road.PlayLoadedStage(&why)) << why;
  MatchRegular_ResultUI_Basic* ui = nullptr;
  ASSERT_TRUE(road.StepUntil(
      [&] {
        road.CloseRewardPopups();
        MatchRegularView_Basic_Main* main = MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
        ui = main != nullptr ? main->ResultUI() : nullptr;
        return ui != nullptr && ui->m_closeUI.m_townBtn && ui->m_closeUI.m_townBtn->IsInteractable();
      },
      stage_road::kAnswerFrames))
      << "the result screen never offered its buttons";
  EXPECT_EQ(ui->m_closeUI.m_nextBtn->GetGameObject().ActiveSelf(), reach.nextShown);
  EXPECT_TRUE(ui->m_closeUI.m_townBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(road.Report(0, true));
}

INSTANTIATE_TEST_SUITE_P(
    StageRoad, StageHooks,
    ::testing::Values(
        // A new player has reached no booster's step; the sphere hit has
        // none of its own. Stage 2 unlocks no district.
        Reach{"NewPlayer", 0, {false, false, true}, true}),
    [](const ::testing::TestParamInfo<Reach>& info) { return std::string(info.param.name); });

}  // namespace
