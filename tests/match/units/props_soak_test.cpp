// Whole stages of Stage_Props01 (the shipped board with a delivery box, a
// stone, a big thread, a brick glass box, a gift box, a big stone, a steak
// and a grill on it, the last two throwing ash) played by autoplay: each reaches its decision with every block and
// every prop cell accounted for after each settled turn.
#include <gtest/gtest.h>

#include "tests/match/logic/pomelo_autoplay.h"

TEST(PropStageSoak, SixSeededStagesReachTheirDecisionWithNoBlockLost) {
  int broken = 0;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    pomelo_autoplay::Autoplay play(seed, 20, "Stage_Props01");
    const pomelo_autoplay::Result result = play.Run();
    ASSERT_TRUE(result.failure.empty()) << "seed " << seed << ": " << result.failure;
    EXPECT_TRUE(result.decided) << "seed " << seed;
    EXPECT_GT(result.turnsPlayed, 0) << "seed " << seed;
    for (int type = 0; type < 12; ++type) broken += PomeloDB::Ext()->GetRunningSum(MatchGoalKind::PROP, type);
  }
  EXPECT_GT(broken, 0) << "matches beside the boxes and the thread break some of them";
}
