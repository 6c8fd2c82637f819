// The stage's brick colour odds count only from the fifth try on: on
// Stage_MainType BRICK_1 is a main type at every roll (one in 1), and three
// cells take a main-type colour when there is one, any colour their
// neighbours leave otherwise (each has a BRICK_1 to its right, so then it
// is not BRICK_1).
#include <gtest/gtest.h>

#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;
using pomelo_stage::Options;

TEST(BrickOdds, MainTypeColoursAreRolledOnlyFromTheFifthTryOn) {
  struct Case {
    int tries;
    bool mainType;
  };
  const Case cases[] = {{0, false}, {4, false}, {5, true}, {9, true}};
  for (const Case& c : cases) {
    Options o;
    o.scene = "Stage_MainType";
    o.tryStageCount = c.tries;
    CPomeloStage s(o);
    ASSERT_TRUE(s.Open()) << c.tries;
    ASSERT_GE(s.StepUntilPlaying(), 0) << c.tries;
    for (const CPoint cell : {CPoint{1, 4}, CPoint{4, 5}, CPoint{7, 6}}) {
      const MatchBrick* brick = s.BrickAt(cell.m_row, cell.m_col);
      ASSERT_NE(brick, nullptr);
      EXPECT_EQ(brick->UnitType() == 0, c.mainType) << c.tries << " tries, cell " << cell.ToString();
    }
    // The fixed cells keep their colours either way.
    EXPECT_EQ(s.BrickAt(0, 0)->UnitType(), 0);
    EXPECT_EQ(s.BrickAt(1, 5)->UnitType(), 0);
  }
}
