// Whole stages of the game's own stages played by autoplay: each reaches its
// decision with no block lost or duplicated. The long soak is in bench/.
#include <gtest/gtest.h>

#include "tests/match/logic/pomelo_autoplay.h"

TEST(StageSoak, TenSeededStagesEachReachTheirDecisionWithEveryBlockAccountedFor) {
  constexpr int kTurns = 20;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    pomelo_autoplay::Autoplay play(seed, kTurns);
    const pomelo_autoplay::Result result = play.Run();
    ASSERT_TRUE(result.failure.empty()) << "seed " << seed << ": " << result.failure;
    EXPECT_TRUE(result.decided) << "seed " << seed;
    // Every move settled with no block lost or doubled (checked after each).
    EXPECT_GT(result.movesMade, 0) << "seed " << seed;
    EXPECT_EQ(result.movesSettled, result.movesMade) << "seed " << seed;
    EXPECT_LE(result.turnsPlayed, kTurns) << "seed " << seed;
    // A stage lost is lost on its last turn: no turn goes missing.
    if (!result.cleared) {
      EXPECT_EQ(result.turnsPlayed, kTurns) << "seed " << seed;
    }
  }
}

// The later stages the shipped tables name, each on a shaped board whose
// closed cells hold nothing: a block lost under a closed cell or two on one
// cell shows in the count of every settled turn.
class ShapedStageSoak : public ::testing::TestWithParam<const char*> {};

TEST_P(ShapedStageSoak, SeededStagesReachTheirDecisionWithEveryBlockAccountedFor) {
  for (const std::uint64_t seed : {2u, 9u}) {
    pomelo_autoplay::Autoplay play(seed, 20, GetParam());
    const pomelo_autoplay::Result result = play.Run();
    ASSERT_TRUE(result.failure.empty()) << "seed " << seed << ": " << result.failure;
    EXPECT_TRUE(result.decided) << "seed " << seed;
    EXPECT_GT(result.turnsPlayed, 0) << "seed " << seed;
    EXPECT_LT(play.stage.CellCount(), play.stage.logic->RowNum * play.stage.logic->ColNum)
        << "the board has closed cells";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, ShapedStageSoak,
                         ::testing::Values("Stage_0002", "Stage_0003", "FM_Stage_0001", "FM_Stage_0002",
                                           "WW_Stage_0001", "WW_Stage_0002", "WW_Stage_0003"));
