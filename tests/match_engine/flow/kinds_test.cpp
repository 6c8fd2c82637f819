// The small playground kinds on a headless stage: the single that never
// matches, the dummy that lets a block be swiped into an empty cell, and
// the fusion that stands on a cell while a fused effect plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace {

using S = MatchBlock::BlockState;
using stage_kit::TestDummy;
using stage_kit::TestFusion;
using stage_kit::TestSingle;
// Brick types used as colours; equal numbers match.
constexpr int kRed = 0;
constexpr int kBlue = 1;

// Adds builders for the single and the fusion, and a frame loop that can stop on any condition, to
// the common stage fixture.
class KindsTest : public StageTest {
 protected:
  // Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a
  // function that returns one.
  CTestStage& PlainStage() {
    CTestStage& s = MakeStage();
    EXPECT_TRUE(s.Play());
    return s;
  }

  // Gives null if the builder delivers anything but a TestSingle, so a wrong kind does not pass as
  // one.
  TestSingle* BuildSingle(const CPoint& point, int type) {
    return dynamic_cast<TestSingle*>(
        stage->builder->Build(point, std::make_shared<CSingleSpawnInfo>(type, SpawnUnitFlag::NONE, 1), false));
  }

  TestFusion* BuildFusion(const CPoint& point, int type) {
    return dynamic_cast<TestFusion*>(
        stage->builder->Build(point, std::make_shared<CFusionSpawnInfo>(type, SpawnUnitFlag::NONE), false));
  }

  // Tests the condition before each frame and once more after the last, so 240 frames allow 241
  // calls. It stops without a further step when the condition holds. Some callers record values
  // inside the condition, so it must run exactly once per frame.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 240) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (pred()) return true;
      stage->runtime.Step(1);
    }
    return pred();
  }

  std::string FirstLine() const { return log.Lines().empty() ? "" : log.Lines().front(); }
};

// A life below one is raised to one, so 0 and -3 both become 1, while 5 stays 5.
TEST(SingleSpawnInfo, LifeIsAtLeastOne) {
  const struct {
    int given;
    int stored;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}};
  for (const auto& c : cases) {
    const CSingleSpawnInfo info(2, SpawnUnitFlag::NONE, c.given);
    EXPECT_EQ(info.life, c.stored) << c.given;
    EXPECT_EQ(info.m_unitKind, MatchUnitKind::SINGLE);
    EXPECT_EQ(info.m_unitLayer, MatchUnitLayer::PLAYGROUND);
  }
}

// Three equal singles fall side by side from row 5 to row 8, the arrangement in which bricks would
// match.
TEST_F(KindsTest, ASingleFallsToRestWithoutEverMatching) {
  CTestStage& s = PlainStage();
  std::vector<platform::Ref<TestSingle>> singles;
  for (const int col : {0, 1, 2}) singles.emplace_back(BuildSingle(CPoint(5, col), 3));
  std::vector<S> states;
  ASSERT_TRUE(StepUntil([&] {
    // Notes the state on each frame as a side effect, so that a MATCH passed through on the way is
    // caught, not just the final state.
    states.push_back(singles[0]->CurrentState());
    return singles[0]->CurrentState() == S::STOP && singles[0]->Point().m_row == 8;
  }));
  EXPECT_EQ(std::count(states.begin(), states.end(), S::MATCH), 0);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.db->RowGroups().Count(), 0) << "three singles in a row are no match";
  EXPECT_EQ(s.db->Item(MatchGoalKind::SINGLE, 3), 3);
  EXPECT_EQ(singles[0]->Anim().Count("MoveEnd"), 1);
  // The mask keeps only the bits for the kind of block, so other flags on the cell do not disturb
  // the comparison.
  EXPECT_EQ(s.board->Item(8, 0)->Flags() & MatchGridFlag::BLOCK_TYPE_MASK, MatchGridFlag::SINGLE);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// The swap brings the red from (8, 0) to (8, 1). With reds at 3 and 4 there is a gap at column 2,
// so the swap is undone and no turn is used. With reds at 2 and 3 it makes a row from 1 to 3: the
// three bricks go, and the single stays at (8, 0).
TEST_F(KindsTest, ABrickSwappedWithASingleIsUndoneUnlessTheBrickMatches) {
  const struct {
    const char* name;
    std::vector<int> redCols;  // besides the red at (8, 0); the single stands at (8, 1)
    bool matches;
  } cases[] = {{"no line", {3, 4}, false}, {"a line", {2, 3}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTestStage& s = PlainStage();
    s.BuildBrick(CPoint(8, 0), kRed);
    TestSingle* single = BuildSingle(CPoint(8, 1), 0);
    for (const int col : c.redCols) s.BuildBrick(CPoint(8, col), kRed);
    ASSERT_GT(s.StepUntilSettled(), 0);
    log.Clear();
    ASSERT_TRUE(s.mode->Swap(single, s.BrickAt(8, 0)));
    ASSERT_GT(s.StepUntilSettled(), 0);
    EXPECT_EQ(s.mode->swapCancels.size(), c.matches ? 0u : 1u);
    EXPECT_EQ(s.mode->turnsUsed, c.matches ? 1 : 0);
    EXPECT_EQ(single->Point().ToString(), CPoint(8, c.matches ? 0 : 1).ToString());
    EXPECT_EQ(single->CurrentState(), S::STOP);
    EXPECT_EQ(FilledCells(), c.matches ? 0 : 3) << "bricks left";
    EXPECT_TRUE(BoardIsConsistent());
    EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
  }
}

// A report needs both conditions. The first single is a goal but its damage does not ask, the
// second meets both, and the third asks but its type 0 is no goal, so exactly one goal is
// recorded.
TEST_F(KindsTest, ASingleReportsItsBreakOnlyWhenTheDamageAsksAndItIsAGoal) {
  CTestStage& s = PlainStage();
  // The sixth list belongs to the singles, and its index is the type: type 0 is no goal, type 1 is
  // one.
  __GOAL_::__Config({{}, {}, {}, {}, {}, {false, true}});
  TestSingle* quiet = BuildSingle(CPoint(8, 0), 1);
  TestSingle* loud = BuildSingle(CPoint(8, 2), 1);
  TestSingle* other = BuildSingle(CPoint(8, 4), 0);
  ASSERT_GT(s.StepUntilSettled(), 0);
  quiet->Suicide(false);
  loud->Suicide(true);
  other->Suicide(true);
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_EQ(s.mode->goals.size(), 1u);
  EXPECT_EQ(s.mode->goals[0].first, CGoalHashHelper::ToGoalHash(MatchGoalKind::SINGLE, 1));
  EXPECT_EQ(s.db->Item(MatchGoalKind::SINGLE, 1), 0);
  EXPECT_EQ(FilledCells(), 0);
}

// The dummy is created in mid-board with nothing beneath it, and neither a hit nor thirty frames
// may move it or report a goal.
TEST_F(KindsTest, ADummyPassesEveryHitAndNeverFalls) {
  CTestStage& s = PlainStage();
  MatchBlock* dummy = s.logic->CreateDummyBlock(CPoint(4, 4));
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->GetGameObject().Name(), "Dummy__4_4");
  EXPECT_EQ(dummy->CurrentState(), S::STOP);
  EXPECT_EQ(dummy->UnitType(), MatchDummy::Type);
  EXPECT_EQ(dummy->GoalHash(), -7);
  EXPECT_EQ(dummy->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::HIT)), 1);
  s.runtime.Step(30);
  EXPECT_EQ(dummy->Point().ToString(), CPoint(4, 4).ToString()) << "a dummy stands where it was put";
  EXPECT_TRUE(s.mode->goals.empty());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// The red stands on the blue at (8, 2) and is swiped sideways over an empty cell. With no match it
// has to return to (7, 2) instead of falling from (7, 3), and the dummy must leave nothing behind.
TEST_F(KindsTest, ASwipeIntoAnEmptyCellWithoutAMatchGivesOneCancelAndLeavesTheBoardAsItWas) {
  CTestStage& s = PlainStage();
  s.BuildBrick(CPoint(8, 0), kRed);
  s.BuildBrick(CPoint(8, 2), kBlue);
  s.BuildBrick(CPoint(7, 2), kRed);
  ASSERT_GT(s.StepUntilSettled(), 0);
  TestBrick* red = s.BrickAt(7, 2);
  // Held by a reference, which turns null when the dummy is destroyed; a plain pointer could not
  // show that.
  const platform::Ref<MatchBlock> dummy(s.logic->CreateDummyBlock(CPoint(7, 3)));
  ASSERT_TRUE(s.mode->Swap(red, dummy.Get()));
  // Checked before any frame: the swap changes the cell at once, and the visible move follows.
  EXPECT_EQ(red->Point().ToString(), CPoint(7, 3).ToString());
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->swapCancels, std::vector<int>{s.mode->LastSwapID()});
  EXPECT_TRUE(s.mode->swapOks.empty());
  EXPECT_EQ(dummy.Get(), nullptr) << "the dummy is gone";
  EXPECT_EQ(s.BrickAt(7, 2), red);
  EXPECT_EQ(s.board->Item(7, 3)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
  EXPECT_EQ(FilledCells(), 3);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// Reds stand at columns 0, 1 and 3. Moving the last one into the empty column 2 closes the row, so
// the swap is confirmed, not cancelled, and all three bricks go.
TEST_F(KindsTest, ASwipeIntoAnEmptyCellThatMatchesKeepsTheBlockThere) {
  CTestStage& s = PlainStage();
  for (const int col : {0, 1, 3}) s.BuildBrick(CPoint(8, col), kRed);
  ASSERT_GT(s.StepUntilSettled(), 0);
  TestBrick* red = s.BrickAt(8, 3);
  const platform::Ref<MatchBlock> dummy(s.logic->CreateDummyBlock(CPoint(8, 2)));
  ASSERT_TRUE(s.mode->Swap(red, dummy.Get()));
  // Waits for the first brick action, because the next line reads the first recorded point and
  // needs it to exist.
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }));
  EXPECT_EQ(s.mode->brickPoints[0].ToString(), CPoint(8, 2).ToString()) << "the red fires from the empty cell";
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(dummy.Get(), nullptr);
  EXPECT_EQ(s.mode->swapOks, std::vector<int>{s.mode->LastSwapID()});
  EXPECT_TRUE(s.mode->swapCancels.empty());
  EXPECT_EQ(FilledCells(), 0);
  EXPECT_EQ(s.board->Item(8, 3)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// Measures two spans on the game clock: from the build to the fusion's action, and from the action
// to its disappearance, which the mode sets to half a second. The board may not count as settled
// before the second has ended.
TEST_F(KindsTest, AFusionKeepsTheBoardBusyUntilItGoesAndTheModeSetsItsDeathDelay) {
  CTestStage& s = PlainStage();
  ASSERT_GT(s.StepUntilSettled(), 0);
  s.mode->onFusionAction = [](MatchFusion* fusion) { fusion->SetDeathDelay(0.5f); };
  // The eighth list belongs to the fusions; its third entry makes type 2 a goal.
  __GOAL_::__Config({{}, {}, {}, {}, {}, {}, {}, {false, false, true}});
  const double builtAt = platform::Time::GameTime();
  const platform::Ref<TestFusion> fusion(BuildFusion(CPoint(8, 4), 2));
  ASSERT_NE(fusion.Get(), nullptr);
  bool settled = false;
  // Asked only once the fusion stands on the board. The board had settled before, so an earlier
  // request could be answered without waiting for the fusion.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_2, [&settled] { settled = true; });
  double goneAt = -1.0;
  ASSERT_TRUE(StepUntil([&] {
    // Keeps only the first frame on which the fusion is gone; -1 means that it has not gone yet.
    if (fusion.Get() == nullptr && goneAt < 0.0) goneAt = platform::Time::GameTime();
    EXPECT_TRUE(fusion.Get() == nullptr || !settled) << "settled while the fusion stands";
    return settled;
  }));
  ASSERT_EQ(s.mode->fusionActions.size(), 1u);
  // The clock is read once per frame, so a tolerance of two frames at 60 per second is allowed,
  // about 0.033 seconds.
  EXPECT_NEAR(s.mode->fusionActions[0] - builtAt, MatchFusion::kActionDelay, 2.0 / 60.0);
  EXPECT_NEAR(goneAt - s.mode->fusionActions[0], 0.5, 2.0 / 60.0);
  ASSERT_EQ(s.mode->goals.size(), 1u);
  EXPECT_EQ(s.mode->goals[0], std::make_pair(CGoalHashHelper::ToGoalHash(MatchGoalKind::FUSION, 2), true));
  EXPECT_EQ(s.db->GetRunningSum(MatchGoalKind::FUSION, 2), 1);
  EXPECT_EQ(s.board->Item(8, 4)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// Takes the spawning steps by hand, so that the fusion can be given a brick's spawn info. It must
// log the refusal once and remove itself without ever reporting an action.
TEST_F(KindsTest, AFusionBuiltWithAWrongSpawnInfoVanishesWithALogLine) {
  CTestStage& s = PlainStage();
  ASSERT_GT(s.StepUntilSettled(), 0);
  const platform::Ref<TestFusion> fusion(s.builder->AssignBlock<TestFusion>("Fusion", 1));
  s.board->DisposeUnit(CPoint(8, 4), fusion.Get());
  fusion->GetGameObject().SetActive(true);  // a pooled object comes back active
  fusion->OnDynamicSpawned(std::make_shared<CBrickSpawnInfo>(1, SpawnUnitFlag::NONE));
  EXPECT_EQ(log.Count(".OnDynamicSpawned(): Reject, fusionSpawnInfo is null!"), 1);
  // A refused fusion must not keep the board busy, so the board has to settle within 120 frames.
  EXPECT_GT(s.StepUntilSettled(120), 0) << "the board settles";
  EXPECT_EQ(fusion.Get(), nullptr);
  EXPECT_EQ(s.board->Item(8, 4)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
  EXPECT_TRUE(s.mode->fusionActions.empty());
}

}  // namespace
