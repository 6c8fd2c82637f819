// Whole stages of the game's own stage played by autoplay: each reaches its
// decision with no block lost or duplicated. The long soak is in bench/.
#include <gtest/gtest.h>

#include "tests/match/logic/pomelo_autoplay.h"

TEST(StageSoak, TenSeededStagesEachReachTheirDecisionWithEveryBlockAccountedFor) {
  int cleared = 0;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    pomelo_autoplay::Autoplay play(seed);
    const pomelo_autoplay::Result result = play.Run();
    ASSERT_TRUE(result.failure.empty()) << "seed " << seed << ": " << result.failure;
    EXPECT_TRUE(result.decided) << "seed " << seed;
    EXPECT_GT(result.turnsPlayed, 0) << "seed " << seed;
    cleared += result.cleared ? 1 : 0;
  }
  EXPECT_GT(cleared, 0) << "ten BRICK_4 in twenty turns is within reach";
}
