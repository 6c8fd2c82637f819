// One drawn frame of each screen a stage opens over its board, in the shipped
// game: the town booted as for `bench_hud_screens` (a new account on SDL's
// offscreen software renderer at 720 x 1280), then the first stage started
// on the offline server and loaded by the match loader as from its ready
// popup, played by the hint search's move each turn; the screen reached as
// the player reaches it and past its opening; each frame is then its logic
// and its drawing.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/road/town_screens_fixture.h"
#include "match/screens/hud/match_option_panel.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/views/match_regular_binders.h"

namespace {

using town_screens::HudScreens;
using town_screens::Timed;
using stage_road::CStageRoad;

// The first stage: the hint player clears it, and with one turn loses it.
constexpr int kStageIndex = 0;

// The stage started and playing; a step that explains a piece over the
// board has its line tapped away, as the player taps it.
bool Playing(HudScreens& town) {
  std::string why;
  if (!town.road.StartStage(kStageIndex, &why) || !town.road.WaitUntilPlaying(&why)) return town.Fail(why);
  for (int frame = 0; frame < 600 && town.road.StepOverTheBoard(); frame += 5) {
    TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
    if (pauser != nullptr && pauser->IsPaused()) pauser->DoNextButton();
    town.road.runtime->Step(5);
  }
  return !town.road.StepOverTheBoard() || town.Fail("the stage's tutorial step never let the board go");
}

MatchRegularView_Basic_Main* MainView() {
  return MatchRegularView_Basic_Main::IsExist() ? MatchRegularView_Basic_Main::Ext() : nullptr;
}

// The stage's options over its board, from the HUD's options button.
void BM_StageOptionsFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    if (!Playing(town)) return false;
    auto* hud = town.road.Find<MatchRegular_MainUI_Basic>();
    return hud != nullptr && town.Press(hud->m_optionBtn.Get()) &&
           town.Open<MatchOption_UICtrl>([] {}, "stage_options");
  });
}
POMELO_SCREEN_BENCHMARK(BM_StageOptionsFrame, ->Unit(benchmark::kMillisecond));

// The cleared stage's result once its reward popups are touched away and
// the clear's answer is in (its buttons wait for it).
bool ResultOffered(HudScreens& town) {
  std::string why;
  if (!town.road.PlayStage(kStageIndex, &why)) return town.Fail(why.empty() ? "the hint player lost the stage" : why);
  const bool offered = town.road.StepUntil([&] {
    town.road.CloseRewardPopups();
    CStageRoad::SkipCutScene();
    MatchRegularView_Basic_Main* main = MainView();
    MatchRegular_ResultUI_Basic* ui = main != nullptr ? main->ResultUI() : nullptr;
    return ui != nullptr && ui->m_closeUI.m_nextBtn && ui->m_closeUI.m_nextBtn->IsInteractable();
  }, stage_road::kAnswerFrames);
  return offered || town.Fail("the result never offered its next stage");
}
void BM_StageClearFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    if (!ResultOffered(town)) return false;
    town.Settle("stage_clear");
    return true;
  });
}
// The result's Next: the next stage's ready popup over the finished board.
void BM_NextStageReadyFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    return ResultOffered(town) &&
           town.Open<BasicMatchReadyPopup_UICtrl>(MainView()->ResultUI()->m_closeUI.m_nextBtn.Get(), "next_stage_ready");
  });
}
POMELO_SCREEN_BENCHMARK(BM_StageClearFrame, ->Unit(benchmark::kMillisecond));
POMELO_SCREEN_BENCHMARK(BM_NextStageReadyFrame, ->Unit(benchmark::kMillisecond));

// The stage lost with one turn: the fail screen with its offer to go on,
// once the fail's answer is in.
void BM_StageFailFrame(benchmark::State& state) {
  Timed(state, [](HudScreens& town) {
    std::string why;
    if (town.road.PlayStage(kStageIndex, &why, 1) || !CStageRoad::Lost()) {
      return town.Fail(why.empty() ? "one turn did not lose the stage" : why);
    }
    const bool offered = town.road.StepUntil([] {
      MatchRegularView_Basic_Main* main = MainView();
      MatchRegular_StageFailUI_Basic* ui = main != nullptr ? main->FailUI() : nullptr;
      return ui != nullptr && ui->m_closeBtn && ui->m_closeBtn->IsInteractable() && !CStageRoad::FailView()->IsBusy();
    }, stage_road::kAnswerFrames);
    if (!offered) return town.Fail("the fail screen never offered its close");
    town.Settle("stage_fail");
    return true;
  });
}
POMELO_SCREEN_BENCHMARK(BM_StageFailFrame, ->Unit(benchmark::kMillisecond));

}  // namespace
