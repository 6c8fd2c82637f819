// Block movement and falling: the chained fall's legs, speed and carried
// overshoot, one new cell per frame, stops and the deceleration window,
// fixed-time moves, landing and the stay-in notice, contested cells, black
// holes and skip cells, and the moves made at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;
using D = MatchMovementDepth;
using S = MatchBlock::BlockState;

// Tolerance for positions and speeds built up over several float steps. Values that are set
// outright, such as a landing position, are compared exactly instead.
constexpr float kEps = 1e-4f;

class MovementTest : public StageTest {
 protected:
  // `fixedDelta` is the length of one frame in seconds, so a test picks it to get round numbers
  // per step. `Play()` must have succeeded before blocks leave READY. The check is an EXPECT
  // because gtest's ASSERT macros can't be used in a function that returns a value.
  CTestStage& Start(double fixedDelta = 1.0 / 60.0) {
    StageOptions options;
    options.fixedDelta = fixedDelta;
    CTestStage& s = MakeStage(options);
    EXPECT_TRUE(s.Play());
    return s;
  }

  // The condition is tested before each step, so nothing advances if it already holds, and the
  // stage stops in the very frame where it first holds. Running out of frames is silent: the
  // caller has to check the state it waited for.
  static void StepUntil(CTestStage& s, const std::function<bool()>& done, int limit = 120) {
    for (int frame = 0; frame < limit && !done(); ++frame) s.runtime.Step(1);
  }

  // Falling lowers z by 1 per row: row 0 lies at z 8 and row r at 8 - r.
  static float Z(const MatchBlock* block) { return block->GetGameObject().WorldPosition().z; }
};

TEST_F(MovementTest, TheWorkedExampleOfAChainedFall) {
  CTestStage& s = Start(0.1);
  TestBrick* brick = s.BuildBrick(CPoint(0, 4), 0);
  StepUntil(s, [&] { return brick->CurrentState() == S::MOVE; });
  ASSERT_TRUE(brick->IsMoving());
  EXPECT_FLOAT_EQ(Z(brick), 8.0f);
  s.runtime.Step(1);
  EXPECT_NEAR(Z(brick), 8.0f - 0.6f, kEps) << "frame 1 moves 0.6";
  EXPECT_NEAR(brick->Movement()->CurrentSpeed(), 6.5f, kEps);
  // The block already belongs to the cell it is heading for while its object is still 0.4 short of
  // it, so `Point()` runs ahead of the world position during a leg.
  EXPECT_EQ(brick->Point().ToString(), "Row[1],Col[4]");
  s.runtime.Step(1);
  EXPECT_NEAR(brick->Movement()->CurrentSpeed(), 7.0f, kEps);
  EXPECT_EQ(brick->Point().ToString(), "Row[2],Col[4]") << "the next cell was entered";
  EXPECT_NEAR(brick->Movement()->Elapsed(), 0.25f, kEps) << "the new leg starts 0.25 into it";
  EXPECT_NEAR(Z(brick), 8.0f - 1.25f, kEps);
  EXPECT_FLOAT_EQ(brick->GetGameObject().WorldPosition().y, 0.0f) << "depth 1 moves at height 0";
  StepUntil(s, [&] { return !brick->IsMoving(); });
  EXPECT_EQ(brick->Point().ToString(), "Row[8],Col[4]");
  // Exact comparison: landing must leave the object on the cell's own position, with no remainder
  // of the last leg.
  EXPECT_EQ(brick->GetGameObject().WorldPosition(), s.logic->PointToWorld(CPoint(8, 4)));
  EXPECT_LE(brick->Movement()->CurrentSpeed(), 30.0f);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// At speed 28 a 0.5 s frame would cover 14 cells. Cells are claimed one at a time, so jumping
// several in a frame would pass over occupied or closed ones. The block advances one row per
// frame, and the distance beyond that is dropped rather than carried.
TEST_F(MovementTest, AHalfSecondFrameAtFullSpeedStillEntersOnlyOneCell) {
  CTestStage& s = Start(0.5);
  MatchBlock::__BlockSpeed = 28.0f;
  TestBrick* brick = s.BuildBrick(CPoint(0, 2), 3);
  StepUntil(s, [&] { return brick->CurrentState() == S::MOVE; });
  std::vector<int> rows;
  for (int frame = 0; frame < 4; ++frame) {
    s.runtime.Step(1);
    rows.push_back(brick->Point().m_row);
    // Being exactly on the cell, not part of the way into another leg, shows that no overshoot was
    // kept.
    EXPECT_NEAR(Z(brick), 8.0f - static_cast<float>(brick->Point().m_row), kEps) << "on the new cell's position";
  }
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_GE(log.Count("over speed["), 4);
  // At the gain seen in the worked example, 5 per second, the first frame would bring 28 to 30.5,
  // already above the cap of 30.
  EXPECT_FLOAT_EQ(brick->Movement()->CurrentSpeed(), 30.0f) << "the speed stops at its cap";
}

// The lander starts on row 4 and comes to rest on row 7, above the brick on the bottom row. The
// listener sits on the landing cell and counts how often that cell is told a block stays.
TEST_F(MovementTest, ALandingBlockSpendsItsFirstStopStepOnTheStayInNotice) {
  CTestStage& s = Start();
  TestBrick* below = s.BuildBrick(CPoint(8, 6), 1);
  TestBrick* lander = s.BuildBrick(CPoint(4, 6), 2);
  int stays = 0;
  s.board->Item(7, 6)->AddStayInListener([&stays](MatchBlock*) { ++stays; });
  // Stops in the frame where STOP is entered, while the notice is still due. One step later
  // `NotiStayIn()` would be false and the order of notice and fall could no longer be seen.
  StepUntil(s, [&] { return lander->CurrentState() == S::STOP && lander->Point().m_row == 7; });
  ASSERT_TRUE(lander->NotiStayIn());
  EXPECT_EQ(stays, 0);
  // The way down is opened before the notice has gone out, so the next step has both a notice to
  // give and a fall to start. The notice wins, and the fall begins one step later.
  below->Vanish();
  s.runtime.Step(1);
  EXPECT_EQ(stays, 1) << "the first STOP step is the notice";
  EXPECT_EQ(lander->CurrentState(), S::STOP);
  EXPECT_EQ(lander->Point().m_row, 7) << "even with the cell below free";
  s.runtime.Step(1);
  EXPECT_EQ(lander->CurrentState(), S::MOVE);
  EXPECT_EQ(lander->Point().m_row, 8);
  EXPECT_EQ(stays, 1);
}

// A stop keeps the speed reached for a short window, so a block held up briefly doesn't start
// again from the base speed. The window here is 0.3 s, or 6 frames of 0.05 s.
TEST_F(MovementTest, AFallThatTheBoardRefusesEndsOnItsCellAndOpensTheDecelerationWindow) {
  CTestStage& s = Start(0.05);
  __LOGIC_::SetDecelerationSecOfBlock(0.3f);
  TestBrick* brick = s.BuildBrick(CPoint(0, 1), 4);
  int stops = 0;
  brick->Movement()->SetOnStopMove([&stops] { ++stops; });
  StepUntil(s, [&] { return brick->IsMoving() && brick->Point().m_row == 3; });
  // The brick is already on its way into row 3, so stunning row 4 doesn't cut that leg short. It
  // is the next leg that gets refused, and the fall ends on row 3.
  s.board->Item(4, 1)->StunON();
  StepUntil(s, [&] { return !brick->IsMoving(); });
  EXPECT_EQ(brick->Point().m_row, 3);
  EXPECT_EQ(brick->GetGameObject().WorldPosition(), s.logic->PointToWorld(CPoint(3, 1)));
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(brick->Movement()->IsDecelerating());
  const float reached = brick->Movement()->CurrentSpeed();
  EXPECT_GT(reached, 6.0f) << "faster than the base speed";
  // Freed right after the stop, within the 6 frames, so the new fall starts from `reached`.
  s.board->Item(4, 1)->StunOFF();
  StepUntil(s, [&] { return brick->IsMoving(); });
  EXPECT_GE(brick->Movement()->CurrentSpeed(), reached) << "a fall inside the window keeps its speed";

  StepUntil(s, [&] { return !brick->IsMoving() && brick->Point().m_row == 8; });
  // 10 frames are 0.5 s, longer than the 0.3 s window, so the speed must be back at its base.
  s.runtime.Step(10);
  EXPECT_FALSE(brick->Movement()->IsDecelerating());
  EXPECT_FLOAT_EQ(brick->Movement()->CurrentSpeed(), 6.0f) << "after the window, the base speed";
}

TEST_F(MovementTest, FixedTimeMovesAndRefusedStarts) {
  CTestStage& s = Start();
  TestBrick* brick = s.BuildBrick(CPoint(8, 0), 1);
  StepUntil(s, [&] { return brick->CurrentState() == S::STOP; });
  MatchBlockMovementCore* movement = brick->Movement();
  int stops = 0;
  movement->SetOnStopMove([&stops] { ++stops; });
  // The brick rests on its own cell, so this move has no distance to cover. It still counts as
  // moving until the next step, which is why the second start is refused. It then ends at once
  // instead of lasting 0.15 s, which would be 9 frames.
  movement->StartOneMove(D::DEPTH_2, 0.15f);
  EXPECT_TRUE(movement->IsMoving());
  movement->StartOneMove(D::DEPTH_1, 0.15f);
  EXPECT_EQ(log.Count(".StartOneMove(DEPTH_1): Reject, Already moving[True] or Invalid point!"), 1);
  s.runtime.Step(1);
  EXPECT_FALSE(movement->IsMoving()) << "a move of no distance ends at the next step";
  EXPECT_EQ(stops, 1);

  // Only the object is put three columns away; the brick's point stays at column 0. That gives the
  // deploy a real distance back to its cell.
  brick->GetGameObject().SetWorldPosition(s.logic->PointToWorld(CPoint(8, 3)));
  movement->DeployTo(CPoint(8, 0), D::DEPTH_3);
  EXPECT_FLOAT_EQ(brick->GetGameObject().WorldPosition().y, -20.0f) << "raised to its depth";
  s.runtime.Step(20);
  EXPECT_FALSE(movement->IsMoving());
  EXPECT_EQ(brick->GetGameObject().WorldPosition(), s.logic->PointToWorld(CPoint(8, 0)));
  EXPECT_EQ(stops, 1) << "a deploy calls no listener";
  // The message reports `move[False]`, so the refusal comes from the invalid point and not from a
  // move under way.
  movement->DeployTo(CPoint::Invalid, D::DEPTH_1);
  EXPECT_EQ(log.Count(".DeployTo(Row[99999],Col[99999]): Already move[False] or Invalid point!"), 1);
}

// Rows 5 to 8 of the column are free, so only the hole can be what ends the fall on row 4. The
// listener warps the block from inside the staying notice, and the block must come out of that
// call on its new cell and falling.
TEST_F(MovementTest, AFallEndsOnABlackHoleEvenWithAFreeCellBelow) {
  CTestStage& s = Start();
  s.board->Item(4, 7)->SetFlagON(F::B_HOLE);
  int staying = 0;
  // The wormhole carries the block to its white hole.
  s.board->Item(4, 7)->AddStayingBlackHoleListener([&staying](MatchBlock* block) {
    ++staying;
    block->WarpTo(CPoint(0, 0));
  });
  TestBrick* brick = s.BuildBrick(CPoint(0, 7), 5);
  std::vector<int> stoppedOn;
  brick->Movement()->SetOnStopMove([&] { stoppedOn.push_back(brick->Point().m_row); });
  StepUntil(s, [&] { return !stoppedOn.empty(); });
  EXPECT_EQ(stoppedOn, std::vector<int>{4});
  StepUntil(s, [&] { return staying > 0; });
  EXPECT_EQ(staying, 1) << "the resting block tells the hole it stays";
  EXPECT_EQ(brick->Point().ToString(), "Row[0],Col[0]");
  EXPECT_EQ(brick->CurrentState(), S::MOVE) << "warped, it falls from the white hole";
  // No block on the cell below the hole: the fall didn't run past it.
  EXPECT_EQ(s.board->Item(5, 7)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
}

TEST_F(MovementTest, ARestingBlockOnASwitchedOffSkipCellSkips) {
  CTestStage& s = Start();
  TestBrick* brick = s.BuildBrick(CPoint(8, 8), 6);
  // Waits for the stay-in notice as well, because a block that has just landed spends its next
  // step on that and would not yet react to the cell.
  StepUntil(s, [&] { return brick->CurrentState() == S::STOP && !brick->NotiStayIn(); });
  brick->Grid()->TurnOFF(F::SKIP);
  s.runtime.Step(1);
  EXPECT_EQ(brick->CurrentState(), S::SKIP);
  EXPECT_EQ(s.board->Item(8, 8)->CandidateCount(), 0) << "it registered no move";
}

// Cells outside the available area are switched off with SKIP. A block built there isn't counted,
// passes through the SKIP and SKIP_MOVE states on its way down, and enters the count and the brick
// table when it stands in play.
TEST_F(MovementTest, ABlockComesDownASkipLaneIntoPlayAndIsCountedThere) {
  CTestStage& s = Start();
  s.logic->SetAvailableAreaBySkip(CRect(3, 0, 9, 6));
  ASSERT_TRUE(s.board->Item(1, 4)->IsFlagON(F::TURNOFF | F::SKIP));
  TestBrick* brick = s.BuildBrick(CPoint(0, 4), 5);
  EXPECT_EQ(s.db->Item(5), 0) << "built outside the window";
  std::vector<S> seen;
  StepUntil(
      s,
      [&] {
        // The predicate also records. It runs before each step and adds a state only when it
        // differs from the last one, so `seen` holds the sequence of states as observed between
        // frames.
        if (seen.empty() || seen.back() != brick->CurrentState()) seen.push_back(brick->CurrentState());
        return brick->Point().m_row == 8 && brick->CurrentState() == S::STOP;
      },
      600);
  EXPECT_EQ(brick->Point().ToString(), "Row[8],Col[4]");
  EXPECT_NE(std::find(seen.begin(), seen.end(), S::SKIP), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), S::SKIP_MOVE), seen.end());
  EXPECT_EQ(s.db->Item(5), 1) << "counted once it stands in play";
  EXPECT_TRUE(s.db->PureBrickTable()[5].Has(brick));
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(MovementTest, MovesMadeAtOnceAndTheirRefusals) {
  CTestStage& s = Start();
  TestBrick* a = s.BuildBrick(CPoint(8, 1), 1);
  TestBrick* b = s.BuildBrick(CPoint(8, 2), 2);
  StepUntil(s, [&] { return a->CurrentState() == S::STOP && b->CurrentState() == S::STOP; });
  // `moving=False` in the log shows that the refusal isn't about a move: the brick still has its
  // cell. The same call is accepted further down, after `PrepareTranslate()` has released the
  // cell.
  a->Translate(CPoint(0, 0));
  EXPECT_EQ(log.Count(".Translate( Row[0],Col[0]): Reject, moving=False,owner="), 1);
  a->ExchangeTo(b);
  EXPECT_EQ(a->Point().m_col, 2);
  EXPECT_EQ(b->Point().m_col, 1);
  EXPECT_EQ(a->CurrentState(), S::MOVE);
  // The cell flags follow the swap too. `b` has type 2, whose flag is BRICK_3, since the flag
  // numbers start at 1.
  EXPECT_TRUE(s.board->Item(8, 1)->IsFlagON(F::BRICK_3));
  StepUntil(s, [&] { return a->CurrentState() == S::STOP && b->CurrentState() == S::STOP; });
  // A dying brick can't be swapped. `a` stays where it is and the call just logs.
  b->Suicide(true);
  a->ExchangeTo(b);
  EXPECT_EQ(log.Count(".ExchangeTo(): Rejected!"), 1);

  a->PrepareTranslate();
  EXPECT_FALSE(a->HasGrid());
  a->Translate(CPoint(3, 3));
  EXPECT_EQ(a->Point().ToString(), "Row[3],Col[3]");
  EXPECT_EQ(a->CurrentState(), S::MOVE);
  a->WarpTo(CPoint::Invalid);
  EXPECT_EQ(log.Count(".WarpTo(): Invalid point!"), 1);
}

}  // namespace

namespace {

// A full column with empty columns either side, its top block held still:
// with nothing pulling from below (no blocked pipeline, no flow), only the
// top block of a column may slide diagonally, so the held top holds every
// block under it in the column.
TEST_F(MovementTest, WithNoPullFromBelowOnlyTheTopBlockOfAColumnSlidesDiagonally) {
  StageOptions options;
  options.boardFile = "boards/closed_slides_9x9.json";  // every cell slides both ways
  CTestStage& s = MakeStage(options);
  ASSERT_TRUE(s.Play());
  ASSERT_EQ(s.board->Item(4, 4)->MoveType(), MatchMoveType::FORWARD_BOTH);
  // The types alternate 0, 1, 0, 1 down the column, so no run of equal bricks can match and break
  // it.
  for (int row = 0; row < 9; ++row) s.BuildBrick(CPoint(row, 4), row % 2);
  s.board->Item(0, 4)->StunON();
  s.runtime.Step(60);
  // Looks at both sides of a slide: column 4 must still be full, and columns 3 and 5, the places a
  // sliding block would enter, must be empty.
  const auto expectTheColumnStands = [&](const char* when) {
    for (int row = 0; row < 9; ++row) {
      EXPECT_NE(s.board->Item(row, 4)->Block<MatchBlock>(), nullptr) << when << ": row " << row << " left the column";
    }
    for (const int col : {3, 5}) {
      for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(s.board->Item(row, col)->Block<MatchBlock>(), nullptr) << when << ": " << CPoint(row, col).ToString();
      }
    }
  };
  expectTheColumnStands("built");
  ASSERT_TRUE(s.board->Item(0, 4)->IsTop()) << "the held block is the column's top";
  // These three checks make sure the column stands for the intended reason. If the cell beside
  // were not above its column's top, or its pipeline were blocked, the pull from below would come
  // into play and the result would say nothing about the rule for the top block.
  const CGrid* beside = s.board->Item(6, 3);
  ASSERT_TRUE(beside->IsTopOver()) << "the empty column beside lies above its top";
  ASSERT_FALSE(beside->IsPipelineBlocked()) << "the empty column beside still has an open way in";
  // Row 0 is the held top, and row 8 is the bottom row with no row beneath it to slide into, so
  // rows 1 to 7 are the ones asked.
  for (int row = 1; row < 8; ++row) {
    const MatchBlock* block = s.board->Item(row, 4)->Block<MatchBlock>();
    ASSERT_NE(block, nullptr) << row;
    EXPECT_FALSE(block->Movement()->DetectNextGrid().IsValid()) << "row " << row << " would slide out under the top";
  }
  // Woken, the blocks under the top still stay.
  for (int row = 1; row < 9; ++row) s.board->Item(row, 4)->Block<MatchBlock>()->WakeUp();
  s.runtime.Step(60);
  expectTheColumnStands("woken");
  EXPECT_TRUE(BoardIsConsistent());
}

}  // namespace
