// A whole headless stage: the board fills through its block makers and
// from its brick templates, hits break bricks and the columns above fall
// and refill, blocks slide in under closed cells, and the board settles.
#include <gtest/gtest.h>

#include <vector>

#include "stage_fixture.h"

namespace {

using S = MatchBlock::BlockState;

// A reference whose block is gone counts as not at rest. An empty block group passes as long as
// the board exists, so check the number of filled cells as well before relying on this.
bool AllAtRest(const CTestStage& stage) {
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    const MatchBlock* block = ref.Get();
    if (block == nullptr || block->CurrentState() != S::STOP) return false;
  }
  return stage.board != nullptr;
}

// Three equal colours in a row or a column.
int LinesOfThree(const CTestStage& stage) {
  // Each line is counted from its first cell, to the right and downwards, so longer runs count
  // more than once: four equal bricks in a row give 2.
  int lines = 0;
  const auto typeAt = [&](int row, int col) {
    const TestBrick* brick = stage.BrickAt(row, col);
    // An empty cell gets a negative value of its own, for example -204 for row 2, column 3, so
    // that neighbouring empty cells never look like a line. This holds while there are at most 100
    // columns and brick types are not negative.
    return brick != nullptr ? brick->UnitType() : -1 - row * 100 - col;
  };
  for (int row = 0; row < stage.board->RowNum(); ++row) {
    for (int col = 0; col < stage.board->ColNum(); ++col) {
      const int t = typeAt(row, col);
      // The bounds test comes first, so typeAt is never asked for a cell past the edge.
      if (col + 2 < stage.board->ColNum() && t == typeAt(row, col + 1) && t == typeAt(row, col + 2)) ++lines;
      if (row + 2 < stage.board->RowNum() && t == typeAt(row + 1, col) && t == typeAt(row + 2, col)) ++lines;
    }
  }
  return lines;
}

class StageFlowTest : public StageTest {};

TEST_F(StageFlowTest, AnEmptyBoardFillsThroughItsBlockMakers) {
  StageOptions options;
  options.spawnerRows = {0};
  CTestStage& s = MakeStage(options);
  ASSERT_NE(s.board, nullptr);
  ASSERT_TRUE(s.Play());
  bool consistent = true;
  bool settled = false;
  // The callback sets the flag that ends the loop below, and is registered before the first step.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_2, [&settled] { settled = true; });
  int frames = 0;
  for (; frames < 2000 && !settled; ++frames) {
    s.runtime.Step(1);
    // The board is checked after every frame, not just at the end, so a state that is wrong only
    // while bricks fall also fails the test. Once false, the result stays false.
    consistent = consistent && BoardIsConsistent();
  }
  EXPECT_TRUE(consistent) << BoardIsConsistent().message();
  ASSERT_TRUE(settled);
  EXPECT_EQ(FilledCells(), 81);
  EXPECT_TRUE(AllAtRest(s));
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const TestBrick* brick = s.BrickAt(row, col);
      ASSERT_NE(brick, nullptr);
      const glm::vec3 at = brick->GetGameObject().WorldPosition();
      // The comparison is exact, with no tolerance: a resting brick must sit precisely on the
      // point of its cell.
      EXPECT_EQ(at, s.logic->PointToWorld(CPoint(row, col))) << row << "," << col;
    }
  }
  int spawned = 0;
  for (const auto* maker : s.makers) spawned += maker->Spawned();
  // Bricks broken during the fill had to be replaced. If 3 were matched away, the makers must have
  // spawned 84.
  EXPECT_EQ(spawned, 81 + s.db->GetInGameBrokenGoalSumTotal(MatchGoalKind::BRICK))
      << "every brick came through a maker, matched ones included";
  EXPECT_TRUE(s.board->Item(0, 4)->IsPipelineOrigin());
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(StageFlowTest, UnderClosedCellsBlocksSlideIn) {
  StageOptions options;
  options.boardFile = "boards/closed_slides_9x9.json";
  options.spawnerRows = {0};
  CTestStage& s = MakeStage(options);
  ASSERT_NE(s.board, nullptr);
  // Confirms that the loaded board has the expected slide cell before anything depends on it.
  ASSERT_EQ(s.board->Item(1, 0)->MoveType(), MatchMoveType::FORWARD_BOTH);
  ASSERT_TRUE(s.Play());
  ASSERT_GT(s.StepUntilSettled(), 0);
  // Compared with the open cells rather than 81, because closed cells hold no brick.
  EXPECT_EQ(FilledCells(), OpenCells());
  for (int row = 1; row < 9; ++row) {
    EXPECT_NE(s.BrickAt(row, 0), nullptr) << "column 0 has no maker, row " << row;
    EXPECT_NE(s.BrickAt(row, 8), nullptr) << "column 8 has no maker, row " << row;
  }
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(StageFlowTest, AHitBreaksABrickAndTheColumnAboveFallsAndRefills) {
  StageOptions options;
  options.spawnerRows = {0};
  // The speed and death delay checks below depend on this step length.
  options.fixedDelta = 0.05;
  CTestStage& s = MakeStage(options);
  ASSERT_TRUE(s.Play());
  ASSERT_GT(s.StepUntilSettled(), 0);
  TestBrick* target = s.BrickAt(6, 4);
  TestBrick* above = s.BrickAt(5, 4);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(above, nullptr);
  const int colour = target->UnitType();
  // Matches made while the board filled count too.
  const int brokenBefore = s.db->GetInGameBrokenGoalSum(MatchGoalKind::BRICK, colour);
  std::vector<int> sums;
  s.db->AddChangedRunningSum(MatchGoalKind::BRICK, colour, [&sums](int sum) { sums.push_back(sum); });
  // The raw pointer can't tell when the brick is destroyed; this reference then gives null, which
  // the wait loop below relies on.
  const platform::Ref<TestBrick> broken(target);

  s.damage->Hit(0.0f, s.board->Item(6, 4), MatchDamageType::HIT);
  EXPECT_TRUE(s.board->Item(6, 4)->IsFlagON(MatchGridFlag::STUN_REF)) << "the hit is announced at once";
  s.runtime.Step(1);
  ASSERT_NE(broken.Get(), nullptr);
  // The hit lands from the job service and the brick takes its DIE step in
  // the same frame: it waits out its death delay.
  EXPECT_EQ(target->CurrentState(), S::DELAY);
  EXPECT_EQ(target->DelayState(), S::DEATH);
  EXPECT_EQ(target->Anim().Count("Die"), 1);
  EXPECT_EQ(target->BrokenType(), MatchBrokenType::HIT);
  EXPECT_TRUE(target->IsDied());
  const double dieTime = target->DieTime();
  std::vector<float> speeds;
  double deathTime = -1.0;
  const auto columnHasTop = [&s] {
    bool top = false;
    for (int row = 0; row < 9; ++row) top = top || s.board->Item(row, 4)->IsTop();
    return top;
  };
  ASSERT_TRUE(columnHasTop());
  for (int frame = 0; frame < 40 && broken.Get() != nullptr; ++frame) {
    // Read before the step, since the step may destroy the brick. The last value read survives the
    // loop.
    deathTime = target->DeathTime();
    s.runtime.Step(1);
  }
  EXPECT_EQ(broken.Get(), nullptr) << "the broken brick is gone";
  EXPECT_FALSE(columnHasTop()) << "its death marked the column's pipeline dirty";
  // The tolerance is one step of 0.05, so a gap of about 0.2 to 0.3 passes.
  EXPECT_NEAR(deathTime - dieTime, 0.25, 0.05 + 1e-6) << "DEATH follows DIE after the death delay";
  // Comparing the whole list also proves that the listener ran exactly once.
  EXPECT_EQ(sums, std::vector<int>{brokenBefore + 1}) << "the running sum saw the break";
  EXPECT_EQ(s.db->GetInGameBrokenGoalSum(MatchGoalKind::BRICK, colour), brokenBefore + 1);

  // The brick above falls into the freed cell: speed 6, growing by 5 a second.
  for (int frame = 0; frame < 10 && !above->IsMoving(); ++frame) s.runtime.Step(1);
  ASSERT_TRUE(above->IsMoving());
  EXPECT_EQ(above->Point().ToString(), "Row[6],Col[4]") << "a falling block belongs to the cell it moves into";
  while (above->IsMoving()) {
    // Sampled before each step, so the first entry is the starting speed: 6, then 6.25, 6.5 and so
    // on.
    speeds.push_back(above->Movement()->CurrentSpeed());
    s.runtime.Step(1);
  }
  ASSERT_FALSE(speeds.empty());
  EXPECT_NEAR(speeds.front(), 6.0f, 1e-4);
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    // The 0.05 repeats fixedDelta from the options; change both together.
    EXPECT_NEAR(speeds[i] - speeds[i - 1], 5.0f * 0.05f, 1e-4);
  }

  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(FilledCells(), 81) << "the maker refilled the column";
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// The parameter is the seed, so each listed value runs the test body as a case of its own.
class OpeningColours : public StageTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(OpeningColours, TheOpeningBricksComeFromTheTemplatesWithoutALineOfThree) {
  StageOptions options;
  options.templates = true;
  options.seed = GetParam();
  CTestStage& s = MakeStage(options);
  ASSERT_NE(s.board, nullptr);
  // Stepped before Play, so the bricks counted next are there before play starts.
  s.runtime.Step(3);
  EXPECT_EQ(FilledCells(), 81) << "the templates build in the third frame";
  EXPECT_TRUE(s.logic->HasBrickControl()) << "the control goes a frame later";
  ASSERT_TRUE(s.Play());
  // Zero lines means something only because the board was found full above; empty cells never form
  // a line.
  EXPECT_EQ(LinesOfThree(s), 0);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(LinesOfThree(s), 0) << "nothing moved";
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

INSTANTIATE_TEST_SUITE_P(Seeds, OpeningColours, ::testing::Values(1u, 2u, 3u, 42u, 2024u));

}  // namespace
