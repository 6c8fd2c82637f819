// Building later: the target cell is closed to entering blocks until the
// pooled job runs, and the unit is then built whatever arrived meanwhile.
#include <gtest/gtest.h>

#include <memory>

#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;
using S = MatchBlock::BlockState;

// Follows one delayed build from its request to its result on a live stage. BuildLater takes a job
// from the pool and closes the target cell; a brick dropped into the column must stop above it,
// and another is then put into the cell directly. When the delay is over, the job replaces that
// brick, opens the cell and returns to the pool.
class DelayedBuildTest : public StageTest {};

TEST_F(DelayedBuildTest, ADelayedBuildKeepsItsCellClosedAndThenBuildsByForce) {
  StageOptions options;
  options.fixedDelta = 0.05;
  CTestStage& s = MakeStage(options);
  ASSERT_TRUE(s.Play());
  for (int row = 6; row < 9; ++row) s.BuildBrick(CPoint(row, 3), row == 7 ? 3 : 1);  // no line
  const int spare = s.builder->SpareSpawnUnitJobs();
  CGrid* target = s.board->Item(5, 3);
  // At 0.05 seconds a frame the delay is about 40 frames, longer than the 30 frames the falling
  // brick is given, so the cell is still closed when the brick stops.
  s.builder->BuildLater(2.0f, target->Point(), std::make_shared<CBrickSpawnInfo>(6, SpawnUnitFlag::NONE));
  EXPECT_TRUE(target->IsFlagON(F::NO_ENTRY_REF));
  EXPECT_EQ(s.builder->SpareSpawnUnitJobs(), spare - 1);
  TestBrick* faller = s.BuildBrick(CPoint(0, 3), 2);
  for (int frame = 0; frame < 30 && faller->CurrentState() != S::STOP; ++frame) s.runtime.Step(1);
  EXPECT_FALSE(__LOGIC_::InStabilization) << "the pending build keeps the board busy";
  EXPECT_EQ(faller->Point().m_row, 4) << "the falling brick stops above the closed cell";
  TestBrick* squatter = s.builder->AssignBrick(0);
  // Placing the unit straight on the board goes round the closed entry, which holds back falling
  // blocks only.
  s.board->DisposeUnit(target->Point(), squatter);
  squatter->OnDynamicSpawned(std::make_shared<CBrickSpawnInfo>(0, SpawnUnitFlag::NONE));
  // The reference reads null once the brick is destroyed, where a plain pointer would dangle.
  const platform::Ref<TestBrick> squatterRef(squatter);
  s.runtime.Step(30);
  EXPECT_FALSE(target->IsFlagON(F::NO_ENTRY_REF));
  ASSERT_NE(s.BrickAt(5, 3), nullptr);
  EXPECT_EQ(s.BrickAt(5, 3)->UnitType(), 6) << "built with force on";
  EXPECT_EQ(squatterRef.Get(), nullptr) << "what stood there vanished";
  EXPECT_EQ(s.builder->SpareSpawnUnitJobs(), spare) << "the job went back to the pool";
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
