// The turn-limited goal modes on the shipped stage: turns, goals, the
// decision after the board settles, retries, the weekly score and report.
#include <gtest/gtest.h>

#include "tests/match/modes/modes_kit.h"
#include "tests/support/log_recorder.h"

namespace {

using modes_kit::CModeStage;
using modes_kit::GoalOf;

// Plays real boards headless through CModeStage and checks how the goal modes spend turns, count
// goals, decide the end of a stage and score it. A typical test builds a stage row, opens it,
// makes the hinted swap, lets the board settle, then compares the mode with the counts its
// recording views collected. Some tests call OnGoal, OnBoosterAction or OnTurnOver directly to
// reach a state that swaps alone would not give reliably. Mode, goal, booster and input-lock state
// is static and outlives a single stage, so several tests reset or restore it by hand.
constexpr int kBrick1 = 0;
// A goal hash is type x 16 + kind. The same rule gives 33 for type 2 of kind 1, and plain 3 for
// type 0 of kind 3.
constexpr int kBrick1Hash = 1;  // BRICK_1 x 16 + BRICK
constexpr int kBrickKind = 1;

// The goal of 1000 bricks is far more than three swaps break, so running out of turns is what ends
// this stage. The last turn is examined twice: once while the decision is pending and once after
// the board has settled.
TEST(RegularMode, EachGoodSwapSpendsATurnAndTheLastFailsOnceAfterTheBoardSettles) {
  CModeStage play(modes_kit::RegularStage(3, {GoalOf(1000, kBrickKind, {kBrick1})}));
  ASSERT_TRUE(play.Open());
  MatchTurnModeBase* mode = play.Turn();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Type(), 0);
  EXPECT_EQ(mode->RemainTurn(), 3);
  for (int turn = 1; turn <= 2; ++turn) {
    ASSERT_TRUE(play.SwapHint());
    ASSERT_GT(play.Settle(), 0);
    EXPECT_EQ(mode->RemainTurn(), 3 - turn);
  }
  ASSERT_TRUE(play.SwapHint());
  // Stops between the last turn being spent and the decision being made. Calling Settle here
  // instead would run past that window, and neither the absent fail nor the held input lock could
  // be seen.
  ASSERT_GT(play.StepUntilPending(), 0);
  EXPECT_EQ(play.views->fails, 0) << "the decision waits for the board";
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
  ASSERT_GT(play.Settle(), 0);
  EXPECT_EQ(play.views->turnsShown, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(play.views->fails, 1);
  EXPECT_EQ(play.views->successes, 0);
  EXPECT_FALSE(__MODE_::IsCleared());
  // Thirty more frames on a settled board with no turns left: the condition for failing still
  // holds, so a mode that did not remember its decision would report a second fail here.
  play.stage.runtime.Step(30);
  EXPECT_EQ(play.views->fails, 1) << "one decision only";

  EXPECT_FALSE(mode->IsAvailableRetry()) << "no paid retry without the shared prices";
  EXPECT_TRUE(mode->IsAvailableADRetry());
  // The test calls Retry itself, with no fail window to go through, so it drops the input lock
  // taken at the last turn by hand.
  __LOGIC_::LockUserInput.Clear();
  mode->Retry(false);
  EXPECT_EQ(mode->RemainTurn(), 5) << "a retry sets the turns, it does not add";
}

// Follows one switch through the stage: on after Open, still on with one of two turns left, off
// once the fail is decided, on again after Retry.
TEST(RegularMode, TileSpreadingRunsWhileTurnsRemainStopsWithTheLastAndResumesOnARetry) {
  CModeStage play(modes_kit::RegularStage(2, {GoalOf(1000, kBrickKind, {kBrick1})}));
  ASSERT_TRUE(play.Open());
  MatchTurnModeBase* mode = play.Turn();
  EXPECT_TRUE(mode->ExpandTileCtrl().IsEnabled()) << "on from the set-up";
  ASSERT_TRUE(play.SwapHint());
  ASSERT_GT(play.Settle(), 0);
  EXPECT_TRUE(mode->ExpandTileCtrl().IsEnabled());
  ASSERT_TRUE(play.SwapHint());
  ASSERT_GT(play.Settle(), 0);
  ASSERT_EQ(play.views->fails, 1);
  EXPECT_FALSE(mode->ExpandTileCtrl().IsEnabled()) << "nothing spreads after the final move";
  __LOGIC_::LockUserInput.Clear();
  mode->Retry(false);
  EXPECT_TRUE(mode->ExpandTileCtrl().IsEnabled());
}

TEST(RegularMode, ACascadeOfTheLastTurnThatMeetsTheGoalClearsInsteadOfFailing) {
  CModeStage play(modes_kit::RegularStage(1, {GoalOf(400, kBrickKind, {kBrick1})}));
  ASSERT_TRUE(play.Open());
  MatchTurnModeBase* mode = play.Turn();
  ASSERT_TRUE(play.SwapHint());
  // With the only turn spent and the decision still pending, the goals are fed in by hand. This
  // plays the part of late cascade breaks, and shows that the outcome is judged from the goals at
  // settling time and not from those at the moment the turn ran out.
  ASSERT_GT(play.StepUntilPending(), 0);
  // The breaks still to come of this turn's cascade.
  while (mode->GetGoalCount(kBrick1Hash) > 0) mode->OnGoal(kBrick1Hash, true);
  EXPECT_EQ(mode->RemainGoal(), 0);
  ASSERT_GT(play.Settle(), 0);
  EXPECT_EQ(play.views->successes, 1);
  EXPECT_EQ(play.views->fails, 0);
  EXPECT_TRUE(__MODE_::IsCleared());
  EXPECT_FALSE(__GOAL_::IsGoal(MatchGoalKind::BRICK, kBrick1)) << "a reached goal stops counting";
}

// Two goals are set: three bricks of type 0 or 2 sharing one count, and two units of kind 3, type
// 0. A hash that belongs to neither goal answers -1, which keeps "not a goal" distinct from "goal
// reached" at 0.
TEST(RegularMode, GoalQueriesAnswerForTheStagesGoalsOnlyAndTheCounterKeepsItsShortage) {
  CModeStage play(modes_kit::RegularStage(9, {GoalOf(3, kBrickKind, {kBrick1, 2}), GoalOf(2, 3, {0})}));
  ASSERT_TRUE(play.Open());
  MatchTurnModeBase* mode = play.Turn();
  EXPECT_EQ(mode->GetGoalCount(2 * 16 + 1), 3) << "both brick types name the first goal";
  EXPECT_EQ(mode->GetGoalCount(3), 2);
  EXPECT_EQ(mode->GetGoalCount(5 * 16 + 1), -1);
  EXPECT_EQ(mode->GetGoalShortage(5 * 16 + 1), -1);
  // Three units on the board against two needed would be a shortage of -1, and it is reported as
  // 0. The total itself must not be capped at the need: after two removals one unit is left, so
  // the shortage is 2 - 1 = 1, while a total capped at 2 would have dropped to 0 and given 2.
  mode->IncGoalTotal(3);
  mode->IncGoalTotal(3);
  mode->IncGoalTotal(3);
  EXPECT_EQ(mode->GetGoalShortage(3), 0) << "more on the board than still needed";
  mode->DecGoalTotal(3);
  mode->DecGoalTotal(3);
  EXPECT_EQ(mode->GetGoalShortage(3), 1);
  EXPECT_EQ(mode->GoalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  // Aborting twice must reach the views once, so a repeated request does no harm.
  mode->Abort();
  mode->Abort();
  EXPECT_EQ(play.views->aborts, 1);
}

TEST(RegularMode, ABoosterSwapIsConsumedAtOnceAndCostsNoTurnAndBadTapsConsumeNothing) {
  CModeStage play(modes_kit::RegularStage(5, {GoalOf(1000, kBrickKind, {kBrick1})}));
  ASSERT_TRUE(play.Open());
  MatchTurnModeBase* mode = play.Turn();
  // The hint names a cell and a direction whose swap makes a match. Taking both blocks from it
  // gives the booster a valid pair on whatever board was dealt.
  const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
  ASSERT_TRUE(hint);
  MatchBlock* first = play.stage.board->Item(hint->m_point)->Block<MatchBlock>();
  MatchBlock* second =
      play.stage.board->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction))->Block<MatchBlock>();
  mode->OnBoosterAction(CMatchBoosterSwapActionInfo(static_cast<int>(PointKind::BOOSTER_SWAP), first, second));
  // Read before any frame is stepped, so the booster has to be counted inside the call and not
  // when the swap finishes.
  EXPECT_EQ(MatchGame::PlayData->m_consumeBooster[static_cast<int>(PointKind::BOOSTER_SWAP)], 1);
  ASSERT_GT(play.Settle(), 0);
  EXPECT_EQ(mode->RemainTurn(), 5);

  const int sphere = static_cast<int>(PointKind::BOOSTER_S_SPHERE_HIT);
  const int oneHit = static_cast<int>(PointKind::BOOSTER_ONE_HIT);
  // Both points lie off the board, one through a negative coordinate and one past the far edge, so
  // each bound is tried.
  mode->OnBoosterAction(CMatchBoosterItemActionInfo(sphere, CPoint(-1, 4)));
  mode->OnBoosterAction(CMatchBoosterItemActionInfo(oneHit, CPoint(4, 40)));
  // Uses count, not indexing, because indexing would insert the very entry whose absence is being
  // checked.
  EXPECT_EQ(MatchGame::PlayData->m_consumeBooster.count(sphere), 0u);
  EXPECT_EQ(MatchGame::PlayData->m_consumeBooster.count(oneHit), 0u);
  // The one action on record is the earlier swap.
  EXPECT_EQ(play.views->boosterActions, 1) << "a refused tap tells nobody";
  mode->OnBoosterAction(CMatchBoosterItemActionInfo(sphere, CPoint(4, 4)));
  EXPECT_EQ(MatchGame::PlayData->m_consumeBooster[sphere], 1);
  // No frame has run since the tap, so a stun seen here was set by the call itself. Either of two
  // neighbouring cells will do.
  EXPECT_TRUE(play.stage.board->Item(4, 4)->StunCount() > 0 || play.stage.board->Item(4, 3)->StunCount() > 0)
      << "the hits are announced at once";
  ASSERT_GT(play.Settle(), 0);
  EXPECT_EQ(mode->RemainTurn(), 5);
}

// Step 15 excuses only the one-hit booster and step 20 only the swap. Each is also paired with a
// booster it does not excuse, so a rule that spared every booster during any tutorial would fail.
TEST(RegularMode, ABoosterOfTheTutorialStepPlayingIsAppliedButNotConsumed) {
  const int sphere = static_cast<int>(PointKind::BOOSTER_S_SPHERE_HIT);
  const int oneHit = static_cast<int>(PointKind::BOOSTER_ONE_HIT);
  const int swap = static_cast<int>(PointKind::BOOSTER_SWAP);
  struct Case {
    int playing;  // the tutorial step playing
    int booster;
    int consumed;
  } cases[] = {{15, oneHit, 0}, {15, sphere, 1}, {20, oneHit, 1}, {20, swap, 0}, {15, swap, 1}};
  for (const Case& c : cases) {
    CModeStage play(modes_kit::RegularStage(5, {GoalOf(1000, kBrickKind, {kBrick1})}));
    ASSERT_TRUE(play.Open());
    // Stands in for the tutorial system: just the step of this case answers as playing. The lambda
    // holds a reference to the case, and the hook is static, so it is set back to null at the end
    // of the pass.
    MatchTurnModeBase::__IsTutorialPlaying = [&c](int id) { return id == c.playing; };
    MatchTurnModeBase* mode = play.Turn();
    if (c.booster == swap) {
      const CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
      ASSERT_TRUE(hint);
      MatchBlock* first = play.stage.board->Item(hint->m_point)->Block<MatchBlock>();
      MatchBlock* second =
          play.stage.board->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction))->Block<MatchBlock>();
      mode->OnBoosterAction(CMatchBoosterSwapActionInfo(swap, first, second));
    } else {
      mode->OnBoosterAction(CMatchBoosterItemActionInfo(c.booster, CPoint(4, 4)));
    }
    EXPECT_EQ(play.views->boosterActions, 1) << "applied: step " << c.playing << ", booster " << c.booster;
    // A booster that was not consumed may have no entry at all; indexing then yields 0, which is
    // the expected value.
    EXPECT_EQ(MatchGame::PlayData->m_consumeBooster[c.booster], c.consumed)
        << "step " << c.playing << ", booster " << c.booster;
    ASSERT_GT(play.Settle(), 0);
    MatchTurnModeBase::__IsTutorialPlaying = nullptr;
  }
}

TEST(RegularMode, StartBoostersOfTheStageRecordAreAppliedOnceWhenPlayBegins) {
  // The passive bits are static, so whatever an earlier test left is cleared before the stage is
  // built.
  MatchGame::SetBoosterPassive(0);
  // No intro on screen: the mode applies them itself.
  CModeStage play(modes_kit::RegularStage(5, {GoalOf(1000, kBrickKind, {kBrick1})}), 7, false);
  // The mask has one bit per PointKind value. It is set before Open because the mode takes the
  // bits when play begins.
  MatchGame::SetBoosterPassive(1u << static_cast<int>(PointKind::BOOSTER_AIRPLANE));
  ASSERT_TRUE(play.Open());
  EXPECT_TRUE(play.Turn()->PassiveBoosterAirplane());
  EXPECT_EQ(MatchGame::m_boosterPassiveBits, 0u) << "taken once";
  std::vector<CPoint> cells;
  play.Turn()->OnPassiveBoosterAction({3, 1}, &cells);
  ASSERT_EQ(cells.size(), 2u);
  // The cells handed back must have this flag mask clear on the real board.
  for (const CPoint& p : cells) EXPECT_TRUE(play.stage.board->Item(p)->IsFlagOFF(static_cast<MatchGridFlag>(67125376u)));
}

// ---- weekly --------------------------------------------------------------------------------

TEST(WeeklyScore, CountersScoreByTheirPoints) {
  WeeklyCounters c{};
  c[0] = 10;  // BRICK_1 broken
  c[5] = 1;   // an airplane made
  c[6] = 1;   // an airplane broken
  // The second argument is a bonus added on top of the counters' points, so 0 leaves the bare
  // score.
  EXPECT_EQ(WeeklyScoreOf(c, 0), 200);
  c = {};
  c[5] = 0;
  c[17] = 1;  // a bomb-airplane fusion broken ...
  c[18] = 1;  // ... is also a fusion of some type
  // One fusion raises two counters and earns both: 150 for the general one, as the next case
  // shows, and so 140 for the bomb-airplane one.
  EXPECT_EQ(WeeklyScoreOf(c, 0), 290);
  c = {};
  c[18] = 1;
  EXPECT_EQ(WeeklyScoreOf(c, 5000), 5150);
}

// An empty string means accepted; anything else is a refusal. The report is the 25 counters
// followed by the check value, 26 numbers in all.
TEST(WeeklyReport, TheServerTakesATotalOnlyWhenTheCountersAndCheckValueAgree) {
  WeeklyCounters c{};
  c[0] = 10;
  c[5] = 1;
  c[6] = 1;
  std::vector<int> scores(c.begin(), c.end());
  // The counters are worth 200, as in the score test, and 5200 is that plus the 5000 goal bonus.
  // The check value is worked out from the counters and the total together.
  scores.push_back(WeeklyCheckValue(c, 5200));
  EXPECT_EQ(scores.size(), 26u);
  EXPECT_EQ(CheckWeeklyReport(5200, scores), "");
  EXPECT_NE(CheckWeeklyReport(9999, scores), "") << "a total the counters are not worth";
  std::vector<int> forged = scores;
  // The total goes up by 10 along with the extra brick, so that the old check value is what gives
  // the change away.
  forged[0] = 11;
  EXPECT_NE(CheckWeeklyReport(5210, forged), "") << "the check value no longer matches";
  forged = scores;
  forged[3] = -5;
  EXPECT_NE(CheckWeeklyReport(5200, forged), "");
  // One number short of the 26 a report needs.
  EXPECT_NE(CheckWeeklyReport(5200, std::vector<int>(25, 0)), "");
}

TEST(WeeklyInfo, ScoreLevelsAndPricesFromTheServersAnswer) {
  CMyWeeklyChallengeInfo answer;
  answer.score_levels = "1000:2000:3000";
  answer.cost = "10:20:30";
  // The level is the number of thresholds reached: 2500 passes 1000 and 2000 and gives 2, and 5000
  // passes all three and stays at 3.
  const std::pair<int, int> levels[] = {{2500, 2}, {0, 0}, {5000, 3}};
  for (const auto& [best, level] : levels) {
    answer.best_score = best;
    EXPECT_EQ(MakeWeeklyChallengeInfo(answer).scoreLevel, level) << best;
  }
  const WeeklyChallengeInfo info = MakeWeeklyChallengeInfo(answer);
  EXPECT_EQ(info.cost1, "10");
  EXPECT_EQ(info.cost3, "30");
  // Prices missing from the list come out as empty strings, not as an error.
  answer.cost = "10";
  const WeeklyChallengeInfo shortCost = MakeWeeklyChallengeInfo(answer);
  EXPECT_EQ(shortCost.cost1, "10");
  EXPECT_EQ(shortCost.cost2, "");
  EXPECT_EQ(shortCost.cost3, "");
}

TEST(WeeklyMode, GoalsMetWithTurnsLeftAddTheBonusAndPlayGoesOnUntilTheTurnsEnd) {
  CModeStage play(modes_kit::WeeklyStage(2, {GoalOf(400, kBrickKind, {kBrick1})}));
  ASSERT_TRUE(play.Open());
  MatchWeeklyChallengeMode* mode = play.Weekly();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Type(), 0);
  // The opening may already have moved the counters, so the points are measured as a difference
  // from this reading.
  const std::int64_t before = WeeklyScoreOf(ReadWeeklyCounters(), 0);
  PomeloDB::Ext()->IncInGameMadeSkillSum(0);
  for (int i = 0; i < 10; ++i) PomeloDB::Ext()->IncRunningSum(MatchGoalKind::BRICK, kBrick1);
  PomeloDB::Ext()->IncRunningSum(MatchGoalKind::SKILL, 0);
  // Ten bricks, one skill made and one skill broken give the same 200 as the counters in the score
  // test, which ties the live counters to the point table.
  EXPECT_EQ(std::stoll(mode->CalculateScore(0)) - before, 200);

  while (mode->GetGoalCount(kBrick1Hash) > 0) mode->OnGoal(kBrick1Hash, true);
  // The goals are met before any swap, so both turns are still left when the mode settles the
  // matter.
  ASSERT_GT(play.Settle(), 0);
  EXPECT_TRUE(mode->IsGoalClear());
  EXPECT_TRUE(play.views->goalClear);
  EXPECT_FALSE(mode->IsFinished());
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON()) << "play goes on";
  ASSERT_FALSE(play.views->scoresShown.empty());
  // The score shown already includes the 5000 bonus, while CalculateScore(0) leaves it out.
  EXPECT_EQ(std::stoll(play.views->scoresShown.back()), std::stoll(mode->CalculateScore(0)) + 5000);

  for (int turn = 0; turn < 2; ++turn) {
    ASSERT_TRUE(play.SwapHint());
    ASSERT_GT(play.Settle(), 0);
  }
  EXPECT_EQ(mode->RemainTurn(), 0);
  EXPECT_TRUE(mode->IsFinished());
  EXPECT_EQ(play.views->successes, 1);
  EXPECT_EQ(play.views->fails, 0) << "the weekly stage never fails";
  EXPECT_FALSE(__MODE_::IsCleared()) << "the counters go on counting";
  EXPECT_EQ(play.views->finalScore, mode->FinalScore());
  EXPECT_EQ(std::stoll(mode->FinalScore()), std::stoll(mode->CalculateScore(0)) + 5000);
  std::vector<int> scores;
  // Builds the report from the live counters and the final total, then passes it through the
  // server's own check, so the mode's score and the report rules cannot drift apart unnoticed.
  CalculateCode(scores, std::stoi(mode->FinalScore()));
  ASSERT_EQ(scores.size(), 26u);
  EXPECT_EQ(CheckWeeklyReport(std::stoi(mode->FinalScore()), scores), "");
}

TEST(WeeklyMode, AUnitCounterRunningOutWithGoalsOpenEarnsNoBonus) {
  CModeStage play(modes_kit::WeeklyStage(5, {GoalOf(400, kBrickKind, {kBrick1})}));
  ASSERT_TRUE(play.Open());
  MatchWeeklyChallengeMode* mode = play.Weekly();
  // Plays a unit's counter reaching zero. The weekly stage answers without a fail, a bonus or an
  // end, and hands input back to the player.
  mode->OnTurnOver(nullptr);
  ASSERT_GT(play.Settle(), 0);
  EXPECT_FALSE(mode->IsGoalClear());
  EXPECT_FALSE(mode->IsFinished());
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
}

}  // namespace

namespace {

// The weekly mode with its fail step in reach: the engine calls it only for
// a board that no shuffle can mend.
class CWeeklyProbe final : public MatchWeeklyChallengeMode {
 public:
  using MatchWeeklyChallengeMode::showFailUI;
};

TEST(WeeklyMode, ABoardNoShuffleCanMendEndsTheStageWithTheScoreEarned) {
  CModeStage play(modes_kit::WeeklyStage(5, {GoalOf(400, kBrickKind, {kBrick1})}));
  // Open creates the mode through this adder, so the replacement has to be in place first. The
  // cast below confirms that the probe is the mode in play.
  PomeloLogic::__SetModeAdder(MatchModeType::WEEKLY_CHALLENGE,
                              [](platform::World& world, platform::GameObject& object) -> MatchModeBase* {
                                return &world.AddComponent<CWeeklyProbe>(object);
                              });
  ASSERT_TRUE(play.Open());
  auto* mode = dynamic_cast<CWeeklyProbe*>(__LOGIC_::Mode());
  ASSERT_NE(mode, nullptr);
  // Called directly, since a board beyond shuffling is hard to deal on purpose. The weekly mode
  // turns the fail step into a success with the score earned so far.
  mode->showFailUI();
  EXPECT_TRUE(mode->IsFinished());
  EXPECT_EQ(play.views->successes, 1);
  EXPECT_EQ(play.views->fails, 0);
  EXPECT_EQ(play.views->finalScore, mode->CalculateScore(0)) << "no bonus with the goals open";
  mode->showFailUI();
  EXPECT_EQ(play.views->successes, 1) << "the stage ends once";
  // Puts the regular adders back; the replaced one is registered globally and would otherwise hand
  // the probe to later weekly stages.
  RegisterMatchModes();
}

}  // namespace
