// Coordinates, directions, barrier tests, circle patterns and flow detection.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "board_fixture.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/pipeline_flow.h"

namespace {

using M = MatchMilepost;
using B = CardinalDirectionBit;

// CPoint is written row first, then column, and 99999 in either coordinate marks the whole point
// as invalid. Validity says nothing about the board: (-1, 0) lies above the first row and still
// counts as valid, so a caller needs its own bounds check. Clear() puts the marker in both
// coordinates, as the text form shows.
TEST(PointTest, ValidityAndText) {
  EXPECT_FALSE(CPoint(99999, 5).IsValid());
  EXPECT_FALSE(CPoint(5, 99999).IsValid());
  EXPECT_TRUE(CPoint(-1, 0).IsValid());
  CPoint point(3, 4);
  EXPECT_EQ(point.ToString(), "Row[3],Col[4]");
  point.Clear();
  EXPECT_FALSE(point.IsValid());
  EXPECT_EQ(point.ToString(), "Row[99999],Col[99999]");
  EXPECT_EQ(CRect(2, 0, 9, 7).ToString(), "Row=2,Col=0,Width=9,Height=7 ");
}

TEST(PointTest, DirectionsAndLengths) {
  struct Case {
    CPoint to;
    MatchDirection direction;
    int length;
  };
  const CPoint origin(3, 3);
  // Rows grow downwards, so from (3,3) to (1,3) is UP with length 2. A length is given for
  // straight moves only. Diagonals report 0, and they need not be exact: (5,4) is two rows down
  // and one column right, yet it is DOWN_RIGHT.
  for (const Case& c : {Case{{3, 3}, MatchDirection::NONE, 0}, Case{{1, 3}, MatchDirection::UP, 2},
                        Case{{3, 0}, MatchDirection::LEFT, 3}, Case{{5, 4}, MatchDirection::DOWN_RIGHT, 0},
                        Case{{2, 2}, MatchDirection::UP_LEFT, 0}}) {
    // Starting at -1 exposes a path that returns a direction without writing the out parameter; a
    // start of 0 would hide it in the NONE and diagonal cases.
    int length = -1;
    EXPECT_EQ(MatchPointHelper::ToDirection(origin, c.to, length), c.direction) << c.to.ToString();
    EXPECT_EQ(length, c.length) << c.to.ToString();
  }
}

TEST_F(BoardTest, NavigationAndTurning) {
  const CPoint up = MatchPointHelper::Navigate(CPoint(0, 0), M::UP);
  EXPECT_EQ(up.m_row, -1);
  EXPECT_EQ(up.m_col, 0);
  EXPECT_FALSE(MatchPointHelper::Navigate(CPoint(0, 0), M::END).IsValid());
  // This check has to stay ahead of the next call: Navigate() turns END into an invalid point
  // silently, while _Navigate() gives the same result and logs a rejection.
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(MatchPointHelper::_Navigate(CPoint(0, 0), M::END).IsValid());
  EXPECT_EQ(log.Count("MatchPointHelper._Navigate(Row[0],Col[0],END): Reject, milepost is END!"), 1);

  // CW and CCW move one of eight steps round the compass, so LEFT turns clockwise into UP_LEFT.
  // END has no neighbours and comes back unchanged, with a log entry.
  EXPECT_EQ(MilepostHelper::CCW(M::UP_RIGHT), M::UP);
  EXPECT_EQ(MilepostHelper::CW(M::UP), M::UP_RIGHT);
  EXPECT_EQ(MilepostHelper::CW(M::LEFT), M::UP_LEFT);
  EXPECT_EQ(MilepostHelper::CW(M::END), M::END);
  EXPECT_EQ(log.Count("MilepostHelper.CW(END): Invalid Call!"), 1);
}

TEST(DirectionTest, SideRotationsLookAcrossTheCell) {
  struct Case {
    CardinalDirection side;
    glm::vec3 look;
  };
  // The rotation faces away from the named side, towards the opposite one: NORTH looks along -z
  // and WEST along +x.
  for (const Case& c : {Case{CardinalDirection::NORTH, {0, 0, -1}}, Case{CardinalDirection::WEST, {1, 0, 0}},
                        Case{CardinalDirection::SOUTH, {0, 0, 1}}, Case{CardinalDirection::EAST, {-1, 0, 0}}}) {
    const glm::vec3 forward = CCardinalDirectionHelper::Rotation(c.side) * glm::vec3(0, 0, 1);
    // Rotating by floating-point values leaves small rounding errors, so the distance between the
    // vectors is checked against a tolerance instead of exact equality.
    EXPECT_NEAR(glm::length(forward - c.look), 0.0f, 1e-5f) << static_cast<int>(c.side);
  }
}

// OUT answers whether a move may leave the cell, so true means free. A straight move is stopped by
// the one side it crosses. A diagonal passes a corner and is stopped only when both sides of that
// corner are barred: WEST alone lets UP_LEFT through, WEST with NORTH does not.
TEST(BarrierTest, StraightMovesNeedOneSideDiagonalsBoth) {
  EXPECT_FALSE(CBarrierHelper::OUT(B::WEST, M::LEFT));
  EXPECT_TRUE(CBarrierHelper::OUT(B::WEST, M::UP_LEFT));
  EXPECT_TRUE(CBarrierHelper::OUT(B::WEST, M::LEFT_DOWN));
  EXPECT_FALSE(CBarrierHelper::OUT(B::WEST | B::NORTH, M::UP_LEFT));
  EXPECT_FALSE(CBarrierHelper::IN(B::NORTH, M::DOWN));
  // Entering is leaving in the opposite direction, for every side set.
  for (std::uint32_t flags = 0; flags < 16; ++flags) {
    // The eight directions are numbered round the compass, so adding 4 modulo 8 gives the opposite
    // one; m = 6 pairs with 2. A new direction inserted into the enum would break this arithmetic.
    for (int m = 0; m < 8; ++m) {
      EXPECT_EQ(CBarrierHelper::IN(static_cast<B>(flags), static_cast<M>(m)),
                CBarrierHelper::OUT(static_cast<B>(flags), static_cast<M>((m + 4) % 8)))
          << flags << " " << m;
    }
    EXPECT_TRUE(CBarrierHelper::OUT(B::NONE, static_cast<M>(flags % 8)));
  }
}

// The limit is on squared distance, and the centre cell is left out. Radius 2.3 allows up to 5.29,
// which admits the offsets such as (1,2) with 1 + 4 = 5 and gives 20 cells; radius 2.0 stops at 4
// and gives 12.
TEST_F(BoardTest, CirclePatternsHoldEveryCellWithinTheRadius) {
  for (const auto& [radius, count] :
       std::vector<std::pair<float, std::size_t>>{{0.5f, 0}, {1.0f, 4}, {1.5f, 8}, {2.0f, 12}, {2.3f, 20}, {3.0f, 28}}) {
    EXPECT_EQ(CCastHelper::GetCirclePattern(radius).size(), count) << radius;
  }
  for (const float radius : {1.0f, 2.3f, 3.7f, 4.0f, 5.5f, 6.5f}) {
    std::set<std::pair<int, int>> expected;
    // Cutting off the fraction loses no cell, since offsets are whole numbers: for 3.7 no row or
    // column beyond 3 can lie within the radius.
    const int r = static_cast<int>(radius);
    for (int row = -r; row <= r; ++row) {
      for (int col = -r; col <= r; ++col) {
        if ((row != 0 || col != 0) && static_cast<float>(row * row + col * col) <= radius * radius) {
          expected.emplace(row, col);
        }
      }
    }
    std::set<std::pair<int, int>> got;
    for (const CPoint& p : CCastHelper::GetCirclePattern(radius)) got.emplace(p.m_row, p.m_col);
    EXPECT_EQ(got, expected) << radius;
    // The set swallows repeated points, so only the comparison of sizes can reveal a cell listed
    // twice.
    EXPECT_EQ(got.size(), CCastHelper::GetCirclePattern(radius).size()) << "duplicates at " << radius;
  }
  // The order of the points is fixed as well as their membership: for this radius the diagonals
  // come before the straight neighbours.
  const auto& small = CCastHelper::GetCirclePattern(1.5f);
  const std::vector<std::pair<int, int>> first{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(small[i].m_row, first[i].first) << i;
    EXPECT_EQ(small[i].m_col, first[i].second) << i;
  }
  EXPECT_EQ(&CCastHelper::GetCirclePattern(1.5f), &small) << "patterns are built once per radius";
}

struct FlowRow {
  PipelineFlow flow;
  // Clockwise is seen along the direction of travel: for a cell falling DOWN it is the WEST side,
  // for one moving UP it is EAST.
  std::uint32_t cw;   // sides that must all be barred; 0: never
  std::uint32_t ccw;
};

TEST(FlowDetectionTest, TellingRows) {
  constexpr std::uint32_t N = 1, W = 2, S = 4, E = 8;
  using P = PipelineFlow;
  const FlowRow rows[] = {
      {P::DOWN_2_DOWN, W, E},
      {P::UP_2_UP, E, W},
      {P::LEFT_2_LEFT, N, S},
      {P::RIGHT_2_RIGHT, S, N},
      {P::DOWN_2_LEFT_DOWN, W, S | E},
      {P::DOWN_2_LEFT, 0, S | E},
      {P::UP_2_LEFT, N | E, 0},
      {P::UP_2_LEFT_DOWN, N | W | E, 0},
      {P::RIGHT_DOWN_2_RIGHT_DOWN, W | S, N | E},
      {P::RIGHT_2_RIGHT_DOWN, S, N | E},
      {P::UP_RIGHT_2_UP, S | E, W},
      {P::UP_RIGHT_2_UP_LEFT, N | S | E, W},
      {P::UP_RIGHT_2_DOWN, 0, N | W | E},
      {P::RIGHT_2_UP_LEFT, N | S | E, 0},
  };
  for (const FlowRow& row : rows) {
    for (std::uint32_t flags = 0; flags < 16; ++flags) {
      const std::uint32_t got = ToBits(CMatchPipelineHelper::DetectFlow(row.flow, static_cast<B>(flags)));
      // Bit 1 stands for CW and bit 2 for CCW. For DOWN_2_LEFT_DOWN, flags 2 (WEST) give 1, flags
      // 12 (SOUTH and EAST) give 2, and flags 14 give 3. The test for 0 is needed because (flags &
      // 0) == 0 holds for every flag set and would turn "never" into "always".
      const std::uint32_t want = ((row.cw != 0 && (flags & row.cw) == row.cw) ? 1u : 0u) |
                                 ((row.ccw != 0 && (flags & row.ccw) == row.ccw) ? 2u : 0u);
      EXPECT_EQ(got, want) << static_cast<int>(row.flow) << " flags " << flags;
    }
  }
}

TEST(FlowDetectionTest, EdgeCases) {
  for (int flow = 0; flow < kPipelineFlowCount; ++flow) {
    EXPECT_EQ(CMatchPipelineHelper::DetectFlow(static_cast<PipelineFlow>(flow), B::NONE), FlowFlag::NONE) << flow;
    const MatchMilepost in = FlowIn(static_cast<PipelineFlow>(flow));
    const MatchMilepost out = FlowOut(static_cast<PipelineFlow>(flow));
    // In and out are directions of travel, so a flow that turned straight back would have them
    // four steps apart, for example in DOWN and out UP.
    EXPECT_NE((static_cast<int>(in) + 4) % 8, static_cast<int>(out)) << "no flow reverses";
  }
  // With all sides barred, a straight flow is closed on both sides, but a right-angle turn reports
  // only one: its other side can never be flagged, whatever the walls.
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::DOWN_2_DOWN, B::ALL), FlowFlag::BOTH);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::UP_2_LEFT, B::ALL), FlowFlag::CW);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::DOWN_2_LEFT, B::ALL), FlowFlag::CCW);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::DOWN_2_DOWN, B::NORTH), FlowFlag::NONE);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::DOWN_2_DOWN, B::SOUTH), FlowFlag::NONE);
  // These two flows mirror each other left to right, which swaps WEST with EAST and CCW with CW.
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::LEFT_2_UP_RIGHT, B::NORTH | B::WEST | B::SOUTH),
            FlowFlag::CCW);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(PipelineFlow::RIGHT_2_UP_LEFT, B::NORTH | B::EAST | B::SOUTH),
            FlowFlag::CW);
}

}  // namespace
