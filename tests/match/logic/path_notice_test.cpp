// The path notice's turn on each cell of a path.
#include <gtest/gtest.h>

#include "match/logic/path_notice.h"

// Runs a table of path cells through `PathNoticeTurn`. A cell with a straight flow turns by that
// flow; on END the direction of entry takes its place, with the same angles: down 0, left 90, up
// 180.
TEST(PathNotice, EachCellTurnsToItsFlowOrOnTheLastCellToWhereItCameFrom) {
  struct Case {
    const char* name;
    MatchMilepost milepost;
    bool hasPrevious;
    MatchDirection entered;
    bool show, rotate;
    float degrees;
  };
  // Diagonals differ by case: a diagonal flow hides the notice even with a straight entry, while
  // an end entered diagonally still shows it, only without a turn.
  const Case cases[] = {
      {"up", MatchMilepost::UP, false, MatchDirection::NONE, true, true, 180.0f},
      {"left", MatchMilepost::LEFT, true, MatchDirection::DOWN, true, true, 90.0f},
      {"down", MatchMilepost::DOWN, false, MatchDirection::NONE, true, true, 0.0f},
      {"right", MatchMilepost::RIGHT, false, MatchDirection::NONE, true, true, -90.0f},
      {"diagonal flow", MatchMilepost::UP_LEFT, true, MatchDirection::UP, false, false, 0.0f},
      {"end entered downwards", MatchMilepost::END, true, MatchDirection::DOWN, true, true, 0.0f},
      {"end entered leftwards", MatchMilepost::END, true, MatchDirection::LEFT, true, true, 90.0f},
      {"end entered upwards", MatchMilepost::END, true, MatchDirection::UP, true, true, 180.0f},
      {"end entered diagonally keeps the last turn", MatchMilepost::END, true, MatchDirection::DOWN_RIGHT, true, false, 0.0f},
      {"end without a previous cell", MatchMilepost::END, false, MatchDirection::NONE, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    const CPathNoticeTurn turn = PathNoticeTurn(c.milepost, c.hasPrevious, c.entered);
    EXPECT_EQ(turn.show, c.show) << c.name;
    EXPECT_EQ(turn.rotate, c.rotate) << c.name;
    // Without a rotation the angle carries no meaning, so it is compared only in the cases that
    // turn.
    if (c.rotate) {
      EXPECT_EQ(turn.degrees, c.degrees) << c.name;
    }
  }
}
