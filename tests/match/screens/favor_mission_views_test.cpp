// The favour mission's views over the shipped stage: the clock and its
// bars, the time-out warning, the fever gauge, the pooled combo counters,
// the opening's start effects, and the end of the run (the clear report
// with the result popup, the fail popup's report, the abort).
#include <gtest/gtest.h>

#include "game/shell/full_set_manager.h"
#include "match/logic/match_game.h"
#include "match/screens/views/stage_exit.h"
#include "tests/match/screens/favor_kit.h"
#include "tests/support/log_capture.h"

namespace {

using favor_kit::CFavorScreens;
using favor_kit::CFavorStage;
using result_kit::ScriptedServer;

TEST(FavorClock, ShowsMinutesSecondsAndHundredths) {
  struct Case {
    float seconds;
    const char* min;
    const char* sec;
    const char* hundredths;
  };
  const Case cases[] = {
      {90.0f, "01", "30", "00"}, {75.5f, "01", "15", "50"}, {0.004f, "00", "00", "00"},
      {3661.0f, "01", "01", "00"}, {59.999f, "01", "00", "00"}, {0.0f, "00", "00", "00"}, {-2.0f, "00", "00", "00"},
  };
  for (const Case& c : cases) {
    const CRemainTimeTexts t = RemainTimeTexts(c.seconds);
    EXPECT_EQ(t.minutes, c.min) << c.seconds;
    EXPECT_EQ(t.seconds, c.sec) << c.seconds;
    EXPECT_EQ(t.hundredths, c.hundredths) << c.seconds;
  }
}

TEST(FavorStartEffects, TimeAlwaysAppliesAndTheChancesAreInclusive) {
  struct Case {
    std::map<PomeloAbility, float> abilities;
    float roll;
    bool time, bomb, fever;
    float seconds;
  };
  const Case cases[] = {
      {{{PomeloAbility::FM_Time, 10.0f}}, 100.0f, true, false, false, 10.0f},
      {{{PomeloAbility::FM_BoosterBomb, 100.0f}, {PomeloAbility::FM_BoosterFever, 100.0f}}, 100.0f, false, true, true,
       0.0f},
      {{{PomeloAbility::FM_BoosterBomb, 0.0f}}, 0.0f, false, true, false, 0.0f},
      {{{PomeloAbility::FM_BoosterBomb, 0.0f}, {PomeloAbility::FM_BoosterFever, 30.0f}}, 30.5f, false, false, false,
       0.0f},
      {{{PomeloAbility::FM_AddBomb, 100.0f}}, 0.0f, false, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    static float roll = 0.0f;
    roll = c.roll;
    const CFavorStartEffects e = DecideFavorStartEffects(c.abilities, [] { return roll; });
    EXPECT_EQ(e.time, c.time) << c.roll;
    EXPECT_EQ(e.touchBomb, c.bomb) << c.roll;
    EXPECT_EQ(e.fever, c.fever) << c.roll;
    EXPECT_FLOAT_EQ(e.seconds, c.seconds) << c.roll;
  }
}

class FavorViewsTest : public ::testing::Test {
 protected:
  explicit FavorViewsTest(int seconds = 90, int clearScore = 0, std::map<PomeloAbility, float> abilities = {})
      : s(seconds, clearScore, std::move(abilities)) {}
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ui = s.MakeScreens();
    failRef = ui.fail;
    main = s.Main();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->MainUI(), nullptr) << "the HUD registered with the favour-mission view";
    townLoadsBefore = StageExit::__townLoads;
  }
  // The popup's object, read only while it lives (the town replaces the stage).
  bool FailShown() const { return failRef.Get() != nullptr && failRef->GetGameObject().ActiveSelf(); }
  bool LeftForTown() const { return StageExit::__townLoads > townLoadsBefore; }
  static bool On(const platform::Ref<platform::GameObject>& o) { return o->ActiveSelf(); }

  CFavorStage s;
  CFavorScreens ui;
  platform::Ref<MatchTimeScore_StageFailUI_FM> failRef;
  MatchTimeScoreView_FM_Main* main = nullptr;
  int townLoadsBefore = 0;
  LogCapture log;
};

// A 90 s stage: the prepared HUD, the bars as time runs and after extra
// time, the warning from 10 s on that never restarts while it shows.
TEST_F(FavorViewsTest, ClockBarsAndWarningFollowTheRemainingTime) {
  EXPECT_EQ(ui.hud->m_remainMinText->GetText(), "01");
  EXPECT_EQ(ui.hud->m_remainSecText->GetText(), "30");
  EXPECT_EQ(ui.hud->m_remainMSText->GetText(), "00");
  EXPECT_FLOAT_EQ(ui.hud->m_remainProgess->FillAmount(), 1.0f);
  EXPECT_EQ(ui.hud->m_assistGoalText->GetText(), "40") << "bricks until the first touch bomb";

  main->UpdateRemainTime(45.0f);
  EXPECT_FLOAT_EQ(ui.hud->m_remainProgess->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(ui.hud->m_remainProgessOver->FillAmount(), 0.0f);
  main->UpdateRemainTime(100.0f);
  EXPECT_NEAR(ui.hud->m_remainProgessOver->FillAmount(), 1.0f / 9.0f, 1e-5);
  EXPECT_FLOAT_EQ(ui.hud->m_remainProgess->FillAmount(), 0.5f) << "over the limit only the over-time bar moves";

  main->UpdateRemainTime(10.01f);
  EXPECT_FALSE(main->IsTimeoutWarning());
  EXPECT_FALSE(ui.hud->m_timeoutWarning.m_panel->ActiveSelf());
  main->UpdateRemainTime(10.0f);
  EXPECT_TRUE(main->IsTimeoutWarning()) << "the warning starts at exactly ten seconds";
  EXPECT_TRUE(ui.hud->m_timeoutWarning.m_panel->ActiveSelf());
  main->UpdateRemainTime(4.0f);
  EXPECT_EQ(ui.hud->m_timeoutWarning.m_director->PlayCount(), 1) << "a showing warning is not restarted";
  main->UpdateRemainTime(0.0f);
  EXPECT_EQ(ui.hud->m_remainSecText->GetText(), "00");
  EXPECT_FLOAT_EQ(ui.hud->m_remainProgess->FillAmount(), 4.0f / 90.0f) << "no time left leaves the bars";
  main->StopTimeoutWarning();
  EXPECT_FALSE(ui.hud->m_timeoutWarning.m_panel->ActiveSelf());
}

TEST_F(FavorViewsTest, FeverGaugeLightsSegmentsWalksItsHighlightAndClears) {
  const auto& seg = ui.hud->m_feverLevelObj;
  const auto& focus = ui.hud->m_feverFocusLevelObj;
  main->UpdateFeverCount(1);
  main->UpdateFeverCount(2);
  main->UpdateFeverCount(3);
  EXPECT_TRUE(On(seg[0]) && On(seg[1]) && On(seg[2]));
  EXPECT_FALSE(On(seg[3]));
  EXPECT_FALSE(On(focus[0]) || On(focus[1])) << "the highlight walks with the newest segment";
  EXPECT_TRUE(On(focus[2]));
  main->ResetFeverCombo();
  for (int i = 0; i < CFavorStage::kFeverLevels; ++i) EXPECT_FALSE(On(seg[i]) || On(focus[i])) << i;

  for (int c = 1; c < CFavorStage::kFeverLevels; ++c) main->UpdateFeverCount(c);
  main->UpdateFeverCount(CFavorStage::kFeverLevels);
  main->OnDoFever();
  EXPECT_TRUE(On(seg[4])) << "the segments stay lit in a fever";
  EXPECT_FALSE(On(focus[4]));
  EXPECT_TRUE(ui.hud->m_doFeverPD->IsPlaying());
  main->FeverTimeout();
  EXPECT_FALSE(ui.hud->m_doFeverPD->IsPlaying());
  for (int i = 0; i < CFavorStage::kFeverLevels; ++i) EXPECT_FALSE(On(seg[i])) << i;
  EXPECT_EQ(ui.hud->m_feverTimeOutPD->PlayCount(), 1);
}

// Pool 0 serves the first combo, pool level + 1 every other; each pool
// was made with one counter and makes a new one only when it has none.
TEST_F(FavorViewsTest, ComboCountersComeFromThePoolOfTheirLevel) {
  ASSERT_EQ(main->ComboPoolCount(), static_cast<std::size_t>(CFavorStage::kComboTemplates));
  struct Case {
    int combo, level;
    std::size_t pool;
  };
  for (const Case c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{7, 2, 3}}) {
    ASSERT_EQ(main->ComboPool(c.pool)->Count(), 1u);
    main->UpdateComboUI(c.combo, c.level, {});
    EXPECT_EQ(main->ComboPool(c.pool)->Count(), 0u) << "combo " << c.combo << " level " << c.level;
  }
  main->UpdateComboUI(3, 0, {});
  EXPECT_EQ(main->ComboPool(1)->Count(), 0u) << "a busy pool makes a new counter";
  s.Step(120);
  EXPECT_EQ(main->ComboPool(1)->Count(), 2u) << "both counters went back to their pool";
  EXPECT_EQ(main->ComboPool(2)->Count(), 1u);
}

TEST_F(FavorViewsTest, AssistCounterRestartsItsChargeAndATouchBombResetsIt) {
  main->UpdateAssistCountText(7);
  EXPECT_EQ(ui.hud->m_assistGoalText->GetText(), "07");
  s.Step(10);
  main->UpdateAssistCountText(6);
  EXPECT_EQ(ui.hud->m_chargePD->PlayCount(), 2);
  EXPECT_TRUE(ui.hud->m_chargePD->IsPlaying());
  EXPECT_NEAR(ui.hud->m_chargePD->Time(), 0.0, 1e-9) << "the second count plays the charge from its start";
  main->OnActivatedAssist();
  EXPECT_EQ(ui.hud->m_assistGoalText->GetText(), "40");
}

// The seconds ability of the player's costume sets at the opening of a 90 s
// stage: the clock climbs from 01:30 to 01:40 over one second while the
// mode's own time stays, the over-time bar then holds the extra ninth,
// the mission banner reads 01:40, and only then does the clock run.
class FavorOpeningTest : public FavorViewsTest {
 protected:
  FavorOpeningTest() : FavorViewsTest(90, 0, {{PomeloAbility::FM_Time, 10.0f}}) {}
};

TEST_F(FavorOpeningTest, TimeAbilityAnimatesTenSecondsOntoTheClockBeforeItRuns) {
  MatchTimeScoreView_FM_Start* start = MatchTimeScoreView_FM_Start::Ext();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->HasProjectile());
  int climbing = 0;
  int sawSeconds = 30;
  for (int frame = 0; frame < 1200 && s.Mode()->IsPaused(); ++frame) {
    s.Step(1);
    const int sec = std::stoi(ui.hud->m_remainSecText->GetText());
    if (sec > 30 && sec < 40) {
      ++climbing;
      EXPECT_FLOAT_EQ(s.Mode()->GetRemainTime(), 90.0f) << "the seconds join the mode when the animation ends";
    }
    sawSeconds = std::max(sawSeconds, sec);
  }
  ASSERT_FALSE(s.Mode()->IsPaused()) << "the opening ended";
  EXPECT_TRUE(start->Effects().time);
  EXPECT_GT(climbing, 30) << "the clock climbed over about a second of frames";
  EXPECT_LT(climbing, 75);
  EXPECT_EQ(sawSeconds, 40);
  EXPECT_NEAR(s.Mode()->GetRemainTime(), 100.0f, 0.1f);
  EXPECT_NEAR(ui.hud->m_remainProgessOver->FillAmount(), 1.0f / 9.0f, 0.01f);
  EXPECT_EQ(ui.mission->m_timeText->GetText(), "01:40");
}

// The time-up with the score reached: the clear goes out with the score,
// the result popup shows it with the top-score mark, and its close goes to
// the town; a failed report retries with a new request.
class FavorWinTest : public FavorViewsTest {
 protected:
  FavorWinTest() : FavorViewsTest(2, 0) {}
};

TEST_F(FavorWinTest, ClearReportThenResultPopupThenTown) {
  ScriptedServer::favorClearAnswers = {{PomeloREQError::Unknown, {}, false}, {PomeloREQError::NONE, {}, true}};
  ASSERT_GT(s.StepUntilClockRuns(), 0);
  MatchTimeScoreView_FM_Success* success = MatchTimeScoreView_FM_Success::Ext();
  ASSERT_NE(success, nullptr);
  for (int i = 0; i < 600 && success->Requests() == 0; ++i) s.Step(1);
  s.Step(5);
  ASSERT_EQ(ScriptedServer::Count("ClearMatchTimeScore_FM"), 1) << "the time ran out with the score reached";
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "3") << "the mission's character";
  EXPECT_FALSE(ui.result->GetGameObject().ActiveSelf()) << "an error answer shows no result";
  EXPECT_FALSE(ui.result->m_topScoreObj->ActiveSelf());

  // The error box's retry button: a new request, the atlas asked for once.
  success->RetryClearReport();
  s.Step(5);
  EXPECT_EQ(ScriptedServer::Count("ClearMatchTimeScore_FM"), 2);
  EXPECT_EQ(success->AtlasRequests(), 1);
  for (int i = 0; i < 120 && !ui.result->m_closeUI.CloseBtn->GetGameObject().ActiveSelf(); ++i) s.Step(1);
  ASSERT_TRUE(ui.result->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui.result->m_topScoreObj->ActiveSelf()) << "the answer reported a top score";
  EXPECT_EQ(ui.result->m_scoreText->GetText(), std::to_string(s.Mode()->Score()));
  EXPECT_EQ(ScriptedServer::lastPlay.m_score, s.Mode()->Score());
  EXPECT_EQ(ScriptedServer::lastPlay.RemainLimit, 0);

  ui.result->m_closeUI.CloseBtn->OnClick().Invoke();
  s.Step(5);
  EXPECT_TRUE(MatchGame::IsClear);
  EXPECT_TRUE(LeftForTown());
}

// Time up below the clear score: the fail popup, a report on each tap
// until one goes through, then the town; an abort reports at once.
class FavorFailTest : public FavorViewsTest {
 protected:
  FavorFailTest() : FavorViewsTest(2, 1000000) {}
};

TEST_F(FavorFailTest, FailPopupReportsOnTapUntilTheReportGoesThrough) {
  ScriptedServer::failAnswers = {false, true};
  ASSERT_GT(s.StepUntilClockRuns(), 0);
  for (int i = 0; i < 600 && !FailShown(); ++i) s.Step(1);
  ASSERT_TRUE(FailShown()) << "the time ran out below the clear score";
  s.Step(2);
  EXPECT_TRUE(ui.fail->m_canvasGroup->Interactable());
  EXPECT_EQ(ScriptedServer::Count("FailMatch_FM"), 0) << "nothing is reported before the tap";
  EXPECT_EQ(ScriptedServer::Count("ClearMatchTimeScore_FM"), 0);

  ui.fail->m_BGBtn->OnClick().Invoke();
  ui.fail->m_BGBtn->OnClick().Invoke();
  s.Step(4);
  EXPECT_EQ(ScriptedServer::Count("FailMatch_FM"), 1) << "a tap while the report is on its way is ignored";
  EXPECT_TRUE(FailShown()) << "a failed report keeps the popup";
  EXPECT_FALSE(LeftForTown());
  ui.fail->m_BGBtn->OnClick().Invoke();
  s.Step(6);
  ASSERT_EQ(ScriptedServer::Count("FailMatch_FM"), 2);
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "fail");
  EXPECT_TRUE(LeftForTown());
}

TEST_F(FavorFailTest, AbortReportsAtOnceWithoutAPopup) {
  ScriptedServer::failAnswers = {false, true};
  ASSERT_GT(s.StepUntilClockRuns(), 0);
  s.Mode()->Abort();
  s.Mode()->Abort();
  s.Step(4);
  ASSERT_EQ(ScriptedServer::Count("FailMatch_FM"), 1) << "the mode passes one abort on";
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "abort");
  EXPECT_FALSE(LeftForTown()) << "a failed abort report waits for the box's button";
  MatchTimeScoreView_FM_Fail::Ext()->Abort();  // the box's button
  s.Step(4);
  EXPECT_EQ(ScriptedServer::Count("FailMatch_FM"), 2);
  EXPECT_TRUE(LeftForTown());
}

}  // namespace
