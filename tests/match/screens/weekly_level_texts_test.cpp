/*
 * Checks how ParseWeeklyLevelTexts turns two packed strings into four score thresholds and four
 * optional rewards. Colons part the levels, an at sign parts several rewards of one level, and
 * underscores part kind, id and amount. Faults do not stop the parse: the good parts are still
 * filled in and a single error text is returned.
 */
#include "match/screens/views/weekly_level_texts.h"

#include <gtest/gtest.h>

TEST(WeeklyLevelTextsTest, ReadsTheFourLevelsAndTheFirstRewardOfEach) {
  // The first level lists two rewards, 1_101_1 and 2_0_50, and the result keeps just the first.
  const WeeklyLevelTexts texts = ParseWeeklyLevelTexts("1000:3000:6000:10000", "1_101_1@2_0_50:2_0_300:3_0_20:1_7_2");
  EXPECT_EQ(texts.error, "");
  EXPECT_EQ(texts.thresholds, (std::array<int, 4>{1000, 3000, 6000, 10000}));
  EXPECT_EQ(texts.rewards[0], (WeeklyLevelReward{1, 101, 1}));
  EXPECT_EQ(texts.rewards[1], (WeeklyLevelReward{2, 0, 300}));
  EXPECT_EQ(texts.rewards[2], (WeeklyLevelReward{3, 0, 20}));
  EXPECT_EQ(texts.rewards[3], (WeeklyLevelReward{1, 7, 2}));
}

// A bad score becomes 0 and a bad reward stays empty, without shifting its neighbours. In the
// fourth row the rewards fail for a missing field, an unknown kind, a negative amount and an
// amount too large for a 32-bit int, yet the error names part 1 alone.
TEST(WeeklyLevelTextsTest, BadPartsKeepTheirDefaultsAndReportTheFirstFault) {
  const struct {
    const char* levels;
    const char* rewards;
    std::array<int, 4> thresholds;
    std::array<bool, 4> hasReward;
    const char* error;
  } cases[] = {
      {"100:x:300:400", "2_0_1:2_0_1:2_0_1:2_0_1", {100, 0, 300, 400}, {1, 1, 1, 1},
       "scoreLevels: part 2: \"x\" is not a score"},
      {"100:200", "2_0_1:2_0_1:2_0_1:2_0_1", {100, 200, 0, 0}, {1, 1, 1, 1}, "scoreLevels: expected 4 parts, found 2"},
      {"1:2:3:4:5", "", {1, 2, 3, 4}, {0, 0, 0, 0}, "scoreLevels: expected 4 parts, found 5"},
      {"1:2:3:4", "2_0:9_0_1:2_0_-1:2_0_99999999999", {1, 2, 3, 4}, {0, 0, 0, 0},
       "str_add_rwd: part 1: \"2_0\" is not kind_id_amount"},
      {"-5:2:3:4", "2_0_1:2_0_1:2_0_1:2_0_1", {0, 2, 3, 4}, {1, 1, 1, 1}, "scoreLevels: part 1: \"-5\" is not a score"},
  };
  for (const auto& c : cases) {
    const WeeklyLevelTexts texts = ParseWeeklyLevelTexts(c.levels, c.rewards);
    EXPECT_EQ(texts.thresholds, c.thresholds) << c.levels;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(texts.rewards[i].has_value(), c.hasReward[i]) << c.rewards << i;
    EXPECT_EQ(texts.error, c.error) << c.levels << " / " << c.rewards;
  }
}
