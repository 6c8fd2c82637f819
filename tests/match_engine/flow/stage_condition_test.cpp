// Stage conditions and their logical operators on a headless stage: the
// first check after the mode starts, change reports, the AND and OR rules,
// passing, finishing and resetting.
#include <string>
#include <vector>

#include "framework/foundation/opal_errors.h"
#include "stage_fixture.h"
#include "stage_script_kit.h"

namespace {

using stage_kit::TestBrickSumCond;
using stage_kit::TestGoalCond;
using stage_kit::TestStayAreaCond;
using stage_kit::TestStayCond;

class StageConditionTest : public StageTest {
 protected:
  void SetUp() override { MakeStage(); }

  // Creates the script object with its operator. It has to come before Cond and Activate, which
  // both work on the object stored here. The listeners only count, so a test can tell a pass from
  // a finish and notice either one happening twice.
  template <class TOp = MatchLogicalAnd>
  TOp& Script(const std::string& name = "Script") {
    script = &stage_kit::MakeScriptObject(stage->world, name);
    auto& op = stage->world.AddComponent<TOp>(*script);
    op.AddFinishedListener([this] { ++finished; });
    op.AddPassedListener([this] { ++passed; });
    return op;
  }

  template <class T>
  T& Cond() {
    // The condition joins the same object as the operator. Tests fill in its fields after this
    // returns and before Activate, so that the values are in place when the condition is enabled.
    return stage->world.AddComponent<T>(*script);
  }

  void Activate() {
    stage->world.SetActive(*script, true);
    // One frame lets the switched-on components start before a test looks at the operator's
    // counts.
    stage->runtime.Step(1);
  }

  // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
  // recorded.
  void Play() { ASSERT_TRUE(stage->Play()); }

  // Belongs to the world of the current stage. After the stage is rebuilt, Script must run again
  // before this is used.
  platform::GameObject* script = nullptr;
  int finished = 0;
  int passed = 0;
};

TEST_F(StageConditionTest, ComparisonsReadObservedThenTarget) {
  struct Case {
    Comparison op;
    int lhs;
    int rhs;
    bool result;
  };
  // The left number is the observed value and the right one the target, so LESS with 3 and 4 holds
  // while 4 and 3 does not. Equal pairs separate the strict comparisons from the inclusive ones,
  // and the value 9, which names no comparison, yields false even for equal numbers.
  const std::vector<Case> cases{
      {Comparison::EQUAL, 3, 3, true},
      {Comparison::EQUAL, 3, 4, false},
      {Comparison::LESS, 3, 4, true},
      {Comparison::LESS, 4, 3, false},
      {Comparison::LESS_EQUAL, 4, 4, true},
      {Comparison::LESS_EQUAL, 5, 4, false},
      {Comparison::GREATE, 5, 4, true},
      {Comparison::GREATE, 4, 4, false},
      {Comparison::GREATE_EQUAL, 4, 4, true},
      {Comparison::GREATE_EQUAL, 3, 4, false},
      {static_cast<Comparison>(9), 4, 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchConditionHelper::Compare(c.op, c.lhs, c.rhs), c.result)
        << static_cast<int>(c.op) << " " << c.lhs << " " << c.rhs;
  }
}

TEST_F(StageConditionTest, ASumAlreadyMetReportsOneFrameAfterTheModeStarts) {
  auto& op = Script();
  auto& sum = Cond<TestBrickSumCond>();
  sum.m_sum = 5;
  Activate();
  EXPECT_EQ(op.CondTotal(), 1);
  // Seven bricks are more than the target of 5 before the mode even starts, so only the missing
  // start can hold the condition back during the next three frames.
  for (int i = 0; i < 7; ++i) stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  stage->runtime.Step(3);
  EXPECT_FALSE(sum.IsOk()) << "nothing is judged before the mode starts";
  EXPECT_TRUE(sum.IsFirstChecking());
  Play();
  stage->runtime.Step(1);
  EXPECT_FALSE(sum.IsOk()) << "the start is seen this frame, judged the next";
  stage->runtime.Step(1);
  EXPECT_TRUE(sum.IsOk());
  EXPECT_TRUE(op.IsPassed());
  // An eighth brick arrives after the pass and must not disturb it.
  stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  EXPECT_TRUE(op.IsPassed());
}

TEST_F(StageConditionTest, ChangesDuringTheFirstCheckAreIgnoredAndALaterDropCancels) {
  auto& op = Script();
  auto& fewer = Cond<TestBrickSumCond>();
  fewer.m_sum = 2;
  fewer.m_comparison = Comparison::LESS;
  // This condition is never met and so keeps the AND from passing. Without it the operator would
  // pass on the first ok, and a passed operator no longer takes cancels off its count.
  auto& never = Cond<TestBrickSumCond>();
  never.m_sum = -1;
  never.m_type = 1;
  never.m_comparison = Comparison::LESS_EQUAL;
  Activate();
  Play();
  // The sum is now 1, which is below 2, so the condition would be met if the change were judged
  // here. The first check finds it later. The next brick makes the sum 2, and 2 < 2 fails, which
  // cancels the ok.
  stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  EXPECT_FALSE(fewer.IsOk()) << "the change during the wait is not judged";
  stage->runtime.Step(3);
  EXPECT_TRUE(fewer.IsOk()) << "the first check reads the current sum itself";
  EXPECT_FALSE(never.IsOk()) << "a negative target never passes its first check";
  EXPECT_EQ(op.PassedCount(), 1);
  stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  EXPECT_FALSE(fewer.IsOk());
  EXPECT_EQ(op.PassedCount(), 0) << "the cancel is counted";
  EXPECT_FALSE(op.IsPassed());
}

TEST_F(StageConditionTest, AnOperatorWithoutDecoratorsFinishesAtTheFirstStillBoard) {
  for (const bool pendingStable : {false, true}) {
    SCOPED_TRACE(pendingStable ? "pending stable" : "next frame");
    // The old stage is torn down before the new one is built, and the counters restart, so the
    // second round of the loop inherits nothing from the first.
    stage.reset();
    MakeStage();
    finished = passed = 0;
    auto& op = Script<MatchLogicalOr>();
    op.m_pendingStable = pendingStable;
    op.m_userInputLock = true;
    auto& sum = Cond<TestBrickSumCond>();
    sum.m_sum = 0;
    Activate();
    Play();
    // Read after the start of play, so that locks already held by then are not mistaken for the
    // operator's own.
    const int lockBefore = __LOGIC_::LockUserInput.RefCount();
    stage->runtime.Step(2);
    ASSERT_TRUE(op.IsPassed());
    EXPECT_EQ(__LOGIC_::LockUserInput.RefCount(), lockBefore + 1) << "input locked from the pass";
    for (int frame = 0; frame < 4; ++frame) {
      // Cleared again before each step, since one still frame would be enough to let the finish
      // through.
      __LOGIC_::InStabilization = false;
      stage->runtime.Step(1);
      EXPECT_EQ(finished, 0) << "no finish while the board moves";
    }
    // With the pending setting the pass report itself waits for a still board. Without it the pass
    // is reported while the board moves and only the finish waits.
    EXPECT_EQ(passed, pendingStable ? 0 : 1);
    // The limit of ten frames turns a finish that never comes into a failed check below instead of
    // an endless loop.
    for (int frame = 0; frame < 10 && finished == 0; ++frame) stage->runtime.Step(1);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(script->ActiveSelf()) << "the script switches its object off";
    EXPECT_EQ(__LOGIC_::LockUserInput.RefCount(), lockBefore) << "released at the finish";
    EXPECT_EQ(op.CondTotal(), 0) << "the switched-off condition unregistered";
  }
}

TEST_F(StageConditionTest, TurnConditionsCountAndReadTheRemainingTurns) {
  auto& op = Script();
  op.m_limitPassCount = 0;
  auto& remain = Cond<MatchCondTurnRemain>();
  remain.m_remainCount = 5;
  auto& consume = Cond<MatchCondTurnConsume>();
  consume.m_consumeTurn = 1;
  // The turns run 8, 7, 6, 5 over the three calls below. The first call falls into the wait before
  // the first check, and the last one reaches the target of 5.
  stage->mode->remainTurn = 8;
  Activate();
  Play();
  stage->mode->ConsumeTurn();
  EXPECT_EQ(consume.CurrentConsumeCount(), 1) << "a turn during the first check's wait is counted";
  EXPECT_FALSE(consume.IsOk());
  stage->runtime.Step(2);
  EXPECT_TRUE(consume.IsOk()) << "and judged at the first check";
  EXPECT_FALSE(remain.IsOk());
  stage->mode->ConsumeTurn();
  EXPECT_FALSE(remain.IsOk()) << "6 turns left";
  stage->mode->ConsumeTurn();
  EXPECT_TRUE(remain.IsOk()) << "reported on the turn that leaves 5";
  EXPECT_TRUE(op.IsPassed());
}

// Four conditions are registered but two oks are enough. Each goal starts at 3 against a target of
// 0, and 3 <= 0 fails, so none is met until its count is set to 0.
TEST_F(StageConditionTest, AnAndWithALimitPassesAtThatManyOksAndIgnoresLaterCancels) {
  auto& op = Script();
  op.m_limitPassCount = 2;
  std::vector<TestGoalCond*> goals;
  for (int hash : {17, 33, 49}) {
    auto& goal = Cond<TestGoalCond>();
    goal.m_hash = hash;
    goal.m_goalCount = 0;
    goal.m_comparison = Comparison::LESS_EQUAL;
    // Written straight into the map before the mode starts, so the first check finds 3. The later
    // changes go through SetGoalCount, which the conditions react to at once.
    stage->mode->goalCounts[hash] = 3;
    goals.push_back(&goal);
  }
  auto& missing = Cond<TestGoalCond>();
  missing.m_hash = 65;
  missing.m_comparison = Comparison::LESS_EQUAL;
  Activate();
  Play();
  stage->runtime.Step(2);
  EXPECT_EQ(op.CondTotal(), 4);
  EXPECT_FALSE(missing.IsOk()) << "a goal the stage does not have is never met";
  stage->mode->SetGoalCount(17, 0);
  EXPECT_FALSE(op.IsPassed());
  stage->mode->SetGoalCount(33, 0);
  EXPECT_TRUE(op.IsPassed()) << "the second ok reaches the limit";
  // The goal condition itself goes back to not ok, since 2 <= 0 fails, but the count of the
  // operator stays at 2.
  stage->mode->SetGoalCount(17, 2);
  EXPECT_FALSE(goals[0]->IsOk());
  EXPECT_EQ(op.PassedCount(), 2) << "a passed operator no longer counts";
}

TEST_F(StageConditionTest, AGoalConditionChecksWithoutTheExtraFrame) {
  Script<MatchLogicalOr>();
  auto& goal = Cond<TestGoalCond>();
  goal.m_hash = 17;
  goal.m_goalCount = 10;
  goal.m_comparison = Comparison::LESS_EQUAL;
  stage->mode->goalCounts[17] = 8;
  Activate();
  Play();
  // One frame is enough here, whereas the sum conditions need two after the start. The count of 8
  // already satisfies 8 <= 10.
  stage->runtime.Step(1);
  EXPECT_TRUE(goal.IsOk());
}

TEST_F(StageConditionTest, MatchingConditionsCountFiredMatches) {
  auto& op = Script();
  auto& counter = Cond<MatchCondMatchingCounter>();
  counter.m_matchingCount = 2;
  auto& total = Cond<MatchCondMatchingTotal>();
  total.m_matchingTotal = 3;
  // Two matches before the script is enabled count for the total but not for the counter. The
  // third match brings the total to 3 of 3 and the counter to 1 of 2; the fourth completes the
  // counter.
  stage->db->IncMatchingTotal();
  stage->db->IncMatchingTotal();
  Activate();
  Play();
  stage->runtime.Step(2);
  EXPECT_EQ(counter.CurrentCount(), 0) << "only matches after its enable count";
  stage->db->IncMatchingTotal();
  EXPECT_TRUE(total.IsOk());
  EXPECT_FALSE(counter.IsOk());
  stage->db->IncMatchingTotal();
  EXPECT_TRUE(counter.IsOk());
  EXPECT_TRUE(op.IsPassed());
}

TEST_F(StageConditionTest, AStayConditionFollowsTheBlockInItsCell) {
  auto& op = Script();
  // With a limit of one, the first ok passes the operator. The condition goes on following its
  // cell after that, as the vanished brick shows.
  op.m_limitPassCount = 1;
  auto& stay = Cond<TestStayCond>();
  stay.m_point = CPoint(8, 4);
  stay.m_type = 3;
  auto& other = Cond<TestStayCond>();
  other.m_point = CPoint(8, 5);
  Activate();
  // The bricks stand in their cells before play starts, so the first check has to find them
  // without any block arriving.
  stage->BuildBrick(CPoint(8, 4), 3);
  stage->BuildBrick(CPoint(8, 5), 3);
  Play();
  stage->runtime.Step(2);
  EXPECT_TRUE(stay.IsOk()) << "a matching block already in the cell";
  EXPECT_FALSE(other.IsOk()) << "a block of another colour";
  stage->BrickAt(8, 4)->Vanish();
  EXPECT_FALSE(stay.IsOk()) << "cancelled when the block leaves";
}

TEST_F(StageConditionTest, AnAreaConditionNeedsEveryCellAtOnce) {
  auto& op = Script();
  auto& area = Cond<TestStayAreaCond>();
  // Cells apart, so that equal bricks on them never make a line.
  area.m_subArea = &stage_kit::MakeSubarea(stage->world, {CPoint(8, 1), CPoint(8, 3), CPoint(8, 5)});
  area.m_type = 2;
  Activate();
  EXPECT_EQ(op.CondTotal(), 3) << "one per cell";
  stage->BuildBrick(CPoint(8, 1), 2);
  stage->BuildBrick(CPoint(8, 3), 2);
  // The wrong colour in the third cell holds the area at two of three, so the AND stays open and
  // its count can still go down.
  stage->BuildBrick(CPoint(8, 5), 5);
  Play();
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(area.OkCells(), 2);
  EXPECT_EQ(op.PassedCount(), 2);
  EXPECT_FALSE(op.IsPassed());
  stage->BrickAt(8, 3)->Vanish();
  EXPECT_EQ(area.OkCells(), 1) << "the cell whose block left cancels";
  EXPECT_EQ(op.PassedCount(), 1);

  // The brick at (8, 1) still stands and still matches, but a reset cell is not tested again until
  // a block arrives in it. That is why the count stays at 0 over the next frames.
  area.Reset();
  EXPECT_EQ(area.OkCells(), 0) << "a reset clears the cells";
  stage->runtime.Step(3);
  EXPECT_EQ(area.OkCells(), 0) << "without testing them again";

  stage->BrickAt(8, 5)->Vanish();
  // Both bricks start in row 0 and fall down their columns into the watched cells at (8, 5) and
  // (8, 3). They give the count of 2; the brick that never left (8, 1) adds nothing.
  stage->BuildBrick(CPoint(0, 5), 2);
  stage->BuildBrick(CPoint(0, 3), 2);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(area.OkCells(), 2) << "the bricks that fell into the cells";
}

// A cell cleared by a reset used to keep its ok in the operator's count, so
// two fresh cells of three passed the AND, whose finish then switched the
// area off and dropped every cell.
TEST_F(StageConditionTest, AResetAreaCancelsItsOkCellsSoTheAndCountsOnlyLiveOnes) {
  auto& op = Script();
  auto& area = Cond<TestStayAreaCond>();
  area.m_subArea = &stage_kit::MakeSubarea(stage->world, {CPoint(8, 1), CPoint(8, 2), CPoint(8, 3)});
  area.m_type = 2;
  Activate();
  stage->BuildBrick(CPoint(8, 1), 2);
  stage->BuildBrick(CPoint(8, 2), 2);
  stage->BuildBrick(CPoint(8, 3), 5);
  Play();
  ASSERT_GT(stage->StepUntilSettled(), 0);
  ASSERT_EQ(area.OkCells(), 2);
  // Leaves one ok cell, (8, 1), for the reset to cancel. If that ok stayed in the operator, the
  // two bricks dropped later would make 1 + 2 = 3 and pass the AND with (8, 1) empty.
  stage->BrickAt(8, 2)->Vanish();
  ASSERT_EQ(op.PassedCount(), 1);

  area.Reset();
  EXPECT_EQ(area.OkCells(), 0);
  EXPECT_EQ(op.PassedCount(), 0) << "the cleared cell cancelled";
  stage->runtime.Step(3);
  stage->BrickAt(8, 1)->Vanish();
  stage->BrickAt(8, 3)->Vanish();
  // A pair side by side, no line.
  stage->BuildBrick(CPoint(0, 2), 2);
  stage->BuildBrick(CPoint(0, 3), 2);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  // Extra frames give a wrongly passed operator time to finish and switch its object off, which
  // the last check would then notice.
  for (int frame = 0; frame < 5; ++frame) stage->runtime.Step(1);
  ASSERT_NE(stage->BrickAt(8, 2), nullptr);
  ASSERT_NE(stage->BrickAt(8, 3), nullptr);
  EXPECT_EQ(area.OkCells(), 2) << "both fallen bricks hold their cells";
  EXPECT_EQ(op.PassedCount(), 2);
  EXPECT_FALSE(op.IsPassed()) << "(8, 1) is empty";
  EXPECT_TRUE(script->ActiveSelf());
}

TEST_F(StageConditionTest, AResetConditionThatStillHoldsIsCountedOnce) {
  auto& op = Script();
  auto& sum = Cond<TestBrickSumCond>();
  sum.m_sum = 0;
  auto& never = Cond<TestBrickSumCond>();
  // A target of -1 is never met, so the AND stays open and its count can be seen going from 1 to 0
  // and back to 1.
  never.m_sum = -1;
  Activate();
  Play();
  stage->runtime.Step(2);
  ASSERT_TRUE(sum.IsOk());
  ASSERT_EQ(op.PassedCount(), 1);
  // The sum of 0 still meets the target after the reset, so the condition has to go through its
  // first check again, two frames later, to be counted.
  sum.Reset();
  EXPECT_EQ(op.PassedCount(), 0) << "the reset cancels what it reported";
  stage->runtime.Step(2);
  EXPECT_TRUE(sum.IsOk());
  EXPECT_EQ(op.PassedCount(), 1) << "the first check reports it again, once";
  EXPECT_FALSE(op.IsPassed());
}

TEST_F(StageConditionTest, AnAreaWithoutASubareaWatchesNothingAndItsCountLeavesWithIt) {
  auto& op = Script();
  // Has no subarea, so it logs a rejection and adds nothing to the total. The two cells of the
  // other area are all that is registered.
  auto& bare = Cond<TestStayAreaCond>();
  auto& area = Cond<TestStayAreaCond>();
  MatchSubarea& subarea = stage_kit::MakeSubarea(stage->world, {CPoint(8, 1), CPoint(8, 3)});
  area.m_subArea = &subarea;
  Activate();
  EXPECT_EQ(log.Count(".enable(): Reject, Not found subarea!"), 1);
  EXPECT_EQ(bare.OkCells(), 0);
  EXPECT_EQ(op.CondTotal(), 2) << "only the area's cells count";
  stage->world.Destroy(subarea.GetGameObject());
  // The destroyed subarea reads as null after this frame. Switching the script off must then take
  // away the two cells counted at registration, as the subarea can no longer be asked for its
  // size.
  stage->runtime.Step(1);
  ASSERT_TRUE(area.m_subArea.IsNull());
  stage->world.SetActive(*script, false);
  EXPECT_EQ(op.CondTotal(), 0) << "unregistered with the count it registered";
}

TEST_F(StageConditionTest, DoubleRegistrationsAreSetUpErrors) {
  auto& op = Script();
  auto& sum = Cond<TestBrickSumCond>();
  Activate();
  // Activate has already registered this condition, so the second call is refused with a log entry
  // and an exception. Removing one that was never registered is refused in the same way.
  EXPECT_THROW(op.RegisterCond(&sum), OpalInvalidOperationError);
  EXPECT_EQ(log.Count("): Reject, already exits."), 1);
  auto& stranger = stage->world.AddComponent<TestBrickSumCond>(stage->world.CreateObject("Stranger"));
  EXPECT_THROW(op.UnregisterCond(&stranger), OpalInvalidOperationError);
  EXPECT_EQ(log.Count("): Reject, Not found."), 1);
  EXPECT_EQ(log.Count(".initialize( ): Not found Logical operator!"), 1) << "the stranger has no operator";
}

TEST_F(StageConditionTest, ResetReturnsOnlyAFinishedOperatorToWaiting) {
  auto& op = Script<MatchLogicalOr>();
  auto& sum = Cond<TestBrickSumCond>();
  sum.m_sum = 1;
  Activate();
  Play();
  stage->runtime.Step(2);
  stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  ASSERT_TRUE(op.IsPassed());
  // The operator has passed but not finished, so this call changes nothing. Only the same call
  // after the finish clears both states.
  op.Reset();
  EXPECT_TRUE(op.IsPassed()) << "not finished yet";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  ASSERT_TRUE(op.IsDone());
  op.Reset();
  EXPECT_FALSE(op.IsPassed());
  EXPECT_FALSE(op.IsDone());
  EXPECT_FALSE(script->ActiveSelf()) << "a reset does not reactivate the object";
  stage->world.SetActive(*script, true);
  EXPECT_EQ(finished, 1);
  // The brick counted earlier is still in the database, so the condition is met again without a
  // new one. The listeners also survive the reset, which brings both counters to 2.
  for (int frame = 0; frame < 20 && finished < 2; ++frame) stage->runtime.Step(1);
  EXPECT_EQ(passed, 2) << "the script runs again";
  EXPECT_EQ(finished, 2);
}

}  // namespace
