// What the stage's screens ask the rest of the game, on the shipped game
// from a fresh data folder: the booster bar opens a booster's slot only
// once the player has come as far as that booster's first-use step, and the
// result screen shows Next when no district-unlock step waits in the town,
// and hides it when the next stage's district step does.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/shell/pomelo_game.h"
#include "match/screens/hud/match_booster_bar.h"
#include "match/screens/views/match_regular_binders.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/road_fixture.h"

namespace {

class StageHooks : public stage_road::CRoadTest {
 protected:
  StageHooks() : CRoadTest("pomelo_stage_hooks") {}

  // The result screen of a cleared stage, once it offers its buttons (the
  // story's next chapter, when one plays first, skipped as a player may).
  MatchRegular_ResultUI_Basic* ResultScreen() {
    MatchRegular_ResultUI_Basic* ui = nullptr;
    const bool offered = road.StepUntil(
        [&] {
          road.SkipCutScene();
          road.CloseRewardPopups();
          MatchRegularView_Basic_Main* main =
              MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
          ui = main != nullptr ? main->ResultUI() : nullptr;
          return ui != nullptr && ui->m_closeUI.m_townBtn && ui->m_closeUI.m_townBtn->IsInteractable();
        },
        stage_road::kAnswerFrames);
    return offered ? ui : nullptr;
  }
};

// A new player has reached no booster's first-use step, so the swap and
// one-hit slots stay locked; the sphere hit has no step of its own. Stage 2
// unlocks no district, so Next shows.
TEST_F(StageHooks, ANewPlayersBoosterBarLocksTheBoostersNotYetReachedAndNextShows) {
  constexpr std::array<bool, 3> kSlotsOpen{false, false, true};  // swap, one hit, sphere hit
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  std::string why;
  ASSERT_TRUE(road.StartStage(0, &why)) << why;
  ASSERT_TRUE(road.WaitUntilPlaying(&why)) << why;

  MatchBoosterActive_UICtrl* bar = road.Find<MatchBoosterActive_UICtrl>();
  ASSERT_NE(bar, nullptr) << "the stage's HUD has no booster bar";
  ASSERT_EQ(bar->BoosterPiece.size(), kSlotsOpen.size());
  for (std::size_t i = 0; i < kSlotsOpen.size(); ++i) {
    const MatchBoosterActivePiece_UICtrl& slot = *bar->BoosterPiece[i].Get();
    const bool open = slot.SelectBtn->IsInteractable() && !slot.LockPanel->ActiveSelf();
    EXPECT_EQ(open, kSlotsOpen[i]) << "slot " << i;
  }

  ASSERT_TRUE(road.PlayLoadedStage(&why)) << why;
  MatchRegular_ResultUI_Basic* ui = ResultScreen();
  ASSERT_NE(ui, nullptr) << "the result screen never offered its buttons";
  EXPECT_TRUE(ui->m_closeUI.m_nextBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui->m_closeUI.m_townBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(road.Report(0, true));
}

// A player who has reached the stage that opens the indoor district (as the
// server's database and the login's state hold it, the tutorial's steps
// counted again from them) and has not been back to the town replays the
// first stage: the district's step still waits in the town, so the result
// screen offers the town only.
TEST_F(StageHooks, AClearWhileTheNextDistrictsStepWaitsHidesNext) {
  constexpr int kReached = TutorialMgr::_UNLOCK_INDOOR_STAGE - 1;  // the furthest stage, counted from 0
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  ASSERT_NE(CPomeloProtocolWithDummy::DummyDB(), nullptr);
  CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStage = kReached;
  PomeloGame::MyUserInfo().MatchStage = kReached;
  TutorialMgr::FW()->Clear();
  TutorialMgr::FW()->InitAvailableList();
  std::optional<TutorialMgr::CStartTownDistrictInfo> info;
  ASSERT_TRUE(TutorialMgr::TryGetStartTownDistrictInfo(kReached + 1, info)) << "the district's step waits";

  std::string why;
  ASSERT_TRUE(road.PlayStage(0, &why)) << why;
  MatchRegular_ResultUI_Basic* ui = ResultScreen();
  ASSERT_NE(ui, nullptr) << "the result screen never offered its buttons";
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, kReached) << "a replay moves no progress";
  EXPECT_FALSE(ui->m_closeUI.m_nextBtn->GetGameObject().ActiveSelf()) << "Next leads past the district's step";
  EXPECT_TRUE(ui->m_closeUI.m_townBtn->GetGameObject().ActiveInHierarchy());
}

}  // namespace
