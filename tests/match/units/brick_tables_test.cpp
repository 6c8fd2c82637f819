// The brick's numbered animation entries and its goal-projectile path weight.
#include <gtest/gtest.h>

#include "match/units/pomelo_brick.h"

// The entry is computed while the array is built, so the loop compares plain ints; the name is
// there for the failure message.
struct EntryCase {
  const char* name;
  int entry;
  int expected;
};

TEST(BrickAnimEntries, DirectionsAndGesturesMapToTheirTableEntries) {
  // The expected numbers are written out, not derived, so moving a table entry has to be matched
  // here. The three damage rows fit 38 plus the argument: 0 gives 38, 1 gives 39 and 8 gives 46.
  const EntryCase cases[] = {
      {"moving up", CBrickAnimEntries::Moving(MatchDirection::UP), 11},
      {"moving right-down", CBrickAnimEntries::Moving(MatchDirection::DOWN_RIGHT), 20},
      {"landing left", CBrickAnimEntries::MoveEnd(MatchDirection::LEFT), 24},
      {"landing up-right", CBrickAnimEntries::MoveEnd(MatchDirection::UP_RIGHT), 29},
      {"merge centre", CBrickAnimEntries::Merge(MatchDirection::NONE), 0},
      {"merge right", CBrickAnimEntries::Merge(MatchDirection::RIGHT), 8},
      {"hint north", CBrickAnimEntries::Hint(CardinalDirection::NORTH), 32},
      {"hint west plays HINT_RIGHT", CBrickAnimEntries::Hint(CardinalDirection::WEST), 33},
      {"hint east plays HINT_LEFT", CBrickAnimEntries::Hint(CardinalDirection::EAST), 35},
      {"damage surfing", CBrickAnimEntries::DamageFX(0), 38},
      {"damage up", CBrickAnimEntries::DamageFX(1), 39},
      {"damage up-right", CBrickAnimEntries::DamageFX(8), 46},
  };
  for (const EntryCase& c : cases) EXPECT_EQ(c.entry, c.expected) << c.name;
}

TEST(BrickGoalPath, WeightFollowsTheDamageIdAndTheSideOfTheGoal) {
  struct Case {
    int dmgID;
    float startZ;
    float targetZ;
    float expected;
  };
  // The magnitudes fit 0.5 + 0.1 * (dmgID % 6): 7 gives 0.6, 8 gives 0.7, 0 gives 0.5 and 5 gives
  // 1.0. In these rows an even id starting at a smaller z than the goal turns negative.
  const Case cases[] = {
      {7, 1.0f, 12.0f, 0.6f},   // odd id below the goal: kept
      {8, 1.0f, 12.0f, -0.7f},  // even id below the goal: negated
      {8, 13.0f, 12.0f, 0.7f},  // beyond the goal: positive
      {0, 1.0f, 12.0f, -0.5f},
      {5, 12.0f, 12.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PomeloBrick::GoalPathWeight(c.dmgID, c.startZ, c.targetZ), c.expected, 1e-5f) << c.dmgID;
  }
}
