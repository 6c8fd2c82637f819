// The timed score run on the shipped stage: the clock on scaled time,
// combos and fever, touch-bomb counting and the clear threshold.
#include <gtest/gtest.h>

#include "framework/app/core/opal_framework.h"
#include "game/shell/full_set_manager.h"
#include "platform/core/clock.h"
#include "tests/match/modes/modes_kit.h"

namespace {

using modes_kit::CModeStage;

// Each test builds a timed stage and drives its mode, either by stepping frames or by reporting
// brick actions and breaks straight to it, then reads the result from the mode and from the
// recording views. Direct reports make scores and counts exact, without depending on which matches
// the board offers. The combo configuration and the time scale are static, so the fixture loads
// the first before a stage exists and restores both afterwards.
class TimeScore : public ::testing::Test {
 protected:
  void SetUp() override {
    MatchTimeScoreConfig config;
    config.m_comboTable = {{2, 2.0f}, {4, 1.5f}, {7, 1.2f}, {1000, 1.0f}};
    MatchTimeScoreConfig::__SetLoaded(config);
  }
  void TearDown() override {
    MatchTimeScoreConfig::__SetLoaded(std::nullopt);
    // The clock test leaves the scale at 0.5. Resetting it here also covers a test that a failed
    // assertion ended early.
    platform::Time::SetTimeScale(1.0);
  }

  // Five combo steps in one frame: 100, 200, 300, 400, then 500 at the
  // fever rate.
  static void FiveSteps(CModeStage& play) {
    MatchBrick* brick = play.stage.BrickAt(8, 0);
    // No frame passes between the steps, so no time runs that could end the combo. The same brick
    // serves for all five.
    for (int i = 0; i < 5; ++i) play.TimeScore()->OnBrickAction(brick);
  }
};

TEST_F(TimeScore, TheClockRunsOnScaledTimeAndStandsStillUntilTheOpeningEnds) {
  CModeStage play(modes_kit::TimeScoreStage(60, 1000));
  // The stage is opened by hand rather than through Open(), so that the clock can be read while
  // the opening is still running. The recording views therefore have to be attached by hand too.
  ASSERT_TRUE(play.stage.LoadConfig() && play.stage.LoadScene());
  play.views = &play.stage.world.AddComponent<modes_kit::CRecordingViews>(play.stage.logic->GetGameObject());
  MatchTimeScoreMode* mode = play.TimeScore();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Type(), 1);
  EXPECT_FLOAT_EQ(mode->GetRemainTime(), 60.0f);
  EXPECT_TRUE(mode->IsPaused());
  ASSERT_GT(play.stage.StepUntilPlaying(), 0);
  ASSERT_GT(play.Settle(), 0);
  ASSERT_FALSE(mode->IsPaused()) << "the clock starts on the settled board";
  // Settling may already have used some of the 60 seconds, so the times below are measured from
  // here.
  const float start = mode->GetRemainTime();
  play.stage.runtime.Step(60);
  EXPECT_NEAR(start - mode->GetRemainTime(), 1.0f, 0.02f);
  platform::Time::SetTimeScale(0.5);
  play.stage.runtime.Step(60);
  // Sixty frames at full scale take 1 second and sixty at half scale take 0.5, which makes 1.5 in
  // total.
  EXPECT_NEAR(start - mode->GetRemainTime(), 1.5f, 0.03f);
  EXPECT_NEAR(play.views->remainTime, mode->GetRemainTime(), 1e-5f);
}

TEST_F(TimeScore, TheFifthComboStepStartsFeverAndIsItselfScoredAtTheFeverRate) {
  CModeStage play(modes_kit::TimeScoreStage(60, 1000));
  ASSERT_TRUE(play.Open());
  MatchTimeScoreMode* mode = play.TimeScore();
  const int before = mode->Score();
  FiveSteps(play);
  EXPECT_TRUE(mode->IsFever());
  // The fifth step is worth 500 and fever multiplies it by 1.5, giving 750 and a sum of 1750. Had
  // fever begun only after that step, the sum would be 1500.
  EXPECT_EQ(mode->Score() - before, 100 + 200 + 300 + 400 + 750);
  EXPECT_EQ(play.views->fevers, 1);
  EXPECT_EQ(mode->ComboLevel(), 2);
  const int fever = mode->FeverComboCount();
  mode->OnBrickAction(play.stage.BrickAt(8, 0));
  EXPECT_EQ(mode->FeverComboCount(), fever) << "steps in fever do not count towards the next";
}

TEST_F(TimeScore, TheFortiethCountedBrickMakesATouchBombAndTouchBombBreaksNeverCount) {
  CModeStage play(modes_kit::TimeScoreStage(60, 1000));
  ASSERT_TRUE(play.Open());
  MatchTimeScoreMode* mode = play.TimeScore();
  const int start = mode->BrokenBrickCount();
  const CDamageInfoPtr plain = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  CDamageInfoPtr touch = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // Both damages are of type HIT and differ only in this flag, so the flag alone keeps a break out
  // of the count.
  touch->Flags = 2;
  for (int i = 0; i < 10; ++i) mode->OnAssistBrickBroken(MatchBrokenType::HIT, touch);
  EXPECT_EQ(mode->BrokenBrickCount(), start);
  // The opening may have counted some bricks already, so the loop starts from the current count to
  // stop at exactly 39.
  for (int i = start; i < 39; ++i) mode->OnAssistBrickBroken(MatchBrokenType::HIT, plain);
  EXPECT_EQ(mode->BrokenBrickCount(), 39);
  // The view is given what is still missing: 40 - 39 = 1.
  EXPECT_EQ(play.views->assistCount, 1);
  EXPECT_EQ(play.views->assistActivations, 0);
  mode->OnAssistBrickBroken(MatchBrokenType::HIT, plain);
  // The count starts again from zero once the bomb is made.
  EXPECT_EQ(mode->BrokenBrickCount(), 0);
  EXPECT_EQ(play.views->assistActivations, 1);
}

TEST_F(TimeScore, TimeUpClearsExactlyWhenTheScoreReachesTheFirstThreshold) {
  // Five steps score 1750, so the two thresholds lie on either side of the limit: 1750 is reached
  // and clears, 1751 is missed by one point and fails.
  for (const int threshold : {1750, 1751}) {
    CModeStage play(modes_kit::TimeScoreStage(1, threshold), 5);
    ASSERT_TRUE(play.Open());
    MatchTimeScoreMode* mode = play.TimeScore();
    ASSERT_EQ(mode->Score(), 0) << "the opening board scores nothing";
    FiveSteps(play);
    // The loop ends at the first decision, and its limit of 600 frames keeps a stage that never
    // decides from hanging the test.
    for (int frame = 0; frame < 600 && play.views->successes + play.views->fails == 0; ++frame) {
      play.stage.runtime.Step(1);
    }
    EXPECT_EQ(mode->Score(), 1750);
    EXPECT_TRUE(mode->IsPaused());
    EXPECT_EQ(play.views->successes, threshold <= 1750 ? 1 : 0) << threshold;
    EXPECT_EQ(play.views->fails, threshold <= 1750 ? 0 : 1) << threshold;
  }
}

// The full sets' abilities at 100 %: every fever lasts 2 s longer and the
// fortieth brick makes two touch bombs; without the sets, neither.
TEST_F(TimeScore, FullSetAbilitiesLengthenFeverAndDoubleTheTouchBomb) {
  for (const bool owned : {false, true}) {
    CModeStage play(modes_kit::TimeScoreStage(60, 1000));
    // The object stays inactive until both components are on it, so they become active together,
    // before the stage opens.
    platform::GameObject& fw = play.stage.world.CreateInactiveObject("Framework");
    play.stage.world.AddComponent<OpalFramework>(fw);
    FullSetManager& sets = play.stage.world.AddComponent<FullSetManager>(fw);
    play.stage.world.SetActive(fw, true);
    ASSERT_TRUE(play.Open());
    PersistentFullSetTable table;
    // The set consists of item 77 alone, so adding that one item completes it. At 100 percent the
    // outcome does not hang on chance.
    table.m_datas = {{3, {77}, {{PomeloAbility::FM_AddSecFever, 100.0f}, {PomeloAbility::FM_AddBomb, 100.0f}}}};
    sets.Build(table);
    if (owned) sets.AddItem(77);
    MatchTimeScoreMode* mode = play.TimeScore();
    FiveSteps(play);
    ASSERT_TRUE(mode->IsFever());
    // Fever lasts 5 seconds by itself, and 5 + 2 = 7 with the set.
    EXPECT_FLOAT_EQ(mode->RemainFeverSec(), owned ? 7.0f : 5.0f);
    const auto touchBombs = [&play] {
      int n = 0;
      for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
          const MatchSkill* skill = play.stage.board->Item(row, col)->Block<MatchSkill>();
          n += skill != nullptr && skill->UnitType() == static_cast<int>(MatchSkillType::TOUCH_BOMB) ? 1 : 0;
        }
      }
      return n;
    };
    // Touch bombs already on the board are subtracted, so only the new ones count.
    const int before = touchBombs();
    const CDamageInfoPtr plain = MatchDMG::GEN().Generate(MatchDamageType::HIT);
    while (mode->BrokenBrickCount() < 39) mode->OnAssistBrickBroken(MatchBrokenType::HIT, plain);
    mode->OnAssistBrickBroken(MatchBrokenType::HIT, plain);
    for (int frame = 0; frame < 120 && touchBombs() - before < (owned ? 2 : 1); ++frame) play.stage.runtime.Step(1);
    // The wait above stops as soon as the expected number is there. These extra frames give a
    // surplus bomb time to appear and fail the check.
    play.stage.runtime.Step(30);
    EXPECT_EQ(touchBombs() - before, owned ? 2 : 1) << (owned ? "with the sets" : "without");
  }
}

}  // namespace
