/*
 * Pins down the rules behind the result and fail screens by calling them with plain values,
 * without a running stage. Most cases sit on either side of a boundary, so a shifted limit or a
 * changed rounding shows up here.
 */
#include "match/screens/views/result_rules.h"

#include <gtest/gtest.h>

#include "game/shell/user_state_records.h"
#include "match/logic/match_game.h"

TEST(SecToHourTest, RoundsToWholeSecondsAndDropsDays) {
  // Rounding comes before the split into fields, so 7199.6 gives 02:00:00. Halves go to the even
  // second: 0.5 gives 0, while 1.5 and 2.5 both give 2. 90061 is a day plus 3661 seconds, and
  // negative time shows as zero.
  const struct {
    double sec;
    const char* text;
  } cases[] = {
      {3725.4, "01:02:05"}, {90061, "01:01:01"}, {7200, "02:00:00"},  {3909, "01:05:09"},
      {0.5, "00:00:00"},    {1.5, "00:00:02"},   {2.5, "00:00:02"},   {7199.6, "02:00:00"},
      {-3, "00:00:00"},     {86399.4, "23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(SecToHour(c.sec), c.text) << c.sec;
}

TEST(StageRewardLapTest, LapFollowsTheConvertedCount) {
  // The total is count times lap plus 0.5: 5 x 0.3 + 0.5 = 2.0, then 6 x 0.2 + 0.5 = 1.7. The lap
  // shortens at 6 and again at 15.
  const struct {
    int count;
    float lap;
    float total;
  } cases[] = {
      {1, 0.3f, 0.8f}, {4, 0.3f, 1.7f}, {5, 0.3f, 2.0f}, {6, 0.2f, 1.7f},
      {10, 0.2f, 2.5f}, {14, 0.2f, 3.3f}, {15, 0.1f, 2.0f}, {0, 0.3f, 0.5f},
  };
  for (const auto& c : cases) {
    const StageRewardLap lap = GetStageRewardLapTime(c.count);
    EXPECT_FLOAT_EQ(lap.lapTime, c.lap) << c.count;
    EXPECT_NEAR(lap.totalLapTime, c.total, 1e-5) << c.count;
  }
}

TEST(ClearReportRulesTest, MilestonesPagesAndCompletedStage) {
  for (const int stage : {0, 50, 85, 100, 150}) EXPECT_TRUE(IsLevelAchievedMilestone(stage)) << stage;
  for (const int stage : {75, 1, 49, 86, -50}) EXPECT_FALSE(IsLevelAchievedMilestone(stage)) << stage;

  const struct {
    int matchStage;
    int page;
  } pages[] = {{0, 1}, {98, 1}, {99, 1}, {100, 2}, {199, 2}, {200, 3}};
  for (const auto& p : pages) EXPECT_EQ(MatchListPageOf(p.matchStage), p.page) << p.matchStage;

  // Here 51 returns the stage itself, while 50, 5 and 0 return one less, so stage 0 yields -1.
  EXPECT_EQ(CompletedStageOfPage(150, 51), 150);
  EXPECT_EQ(CompletedStageOfPage(150, 50), 149);
  EXPECT_EQ(CompletedStageOfPage(0, 0), -1);
  EXPECT_EQ(CompletedStageOfPage(5, 5), 4);
}

TEST(FailRulesTest, RetryPriceAndSavedFailCount) {
  const std::vector<std::uint32_t> prices{300, 500, 700};
  // The list is read by retries used: with three prices and 3 left the first applies, with 1 left
  // the last.
  EXPECT_EQ(RetryPriceOf(prices, 3), 300u);
  EXPECT_EQ(RetryPriceOf(prices, 2), 500u);
  EXPECT_EQ(RetryPriceOf(prices, 1), 700u);
  // No retry left, or more left than the list prices: no paid retry.
  EXPECT_EQ(RetryPriceOf(prices, 0), std::nullopt);
  EXPECT_EQ(RetryPriceOf(prices, 4), std::nullopt);
  EXPECT_EQ(RetryPriceOf({}, 1), std::nullopt);

  // The count goes up by one but stays within 1 to 10, even from a stored value outside that
  // range.
  EXPECT_EQ(NextSavedFailCount(0), 1);
  EXPECT_EQ(NextSavedFailCount(9), 10);
  EXPECT_EQ(NextSavedFailCount(10), 10);
  EXPECT_EQ(NextSavedFailCount(25), 10);
  EXPECT_EQ(NextSavedFailCount(-4), 1);
}

TEST(SuccessRulesTest, FirstClearRewardEpisodeAndNextStage) {
  EXPECT_TRUE(CanReceiveClearReward(5, 5, 5));
  EXPECT_TRUE(CanReceiveClearReward(5, 5, 3));
  EXPECT_FALSE(CanReceiveClearReward(4, 5, 4));  // a replayed stage
  EXPECT_FALSE(CanReceiveClearReward(5, 5, 6));  // its reward already taken

  CUserChapterInfo next;
  next.IsPlayable = true;
  next.PersistentData = PersistentChapter{};
  next.PersistentData->MatchStage = 10;
  EXPECT_TRUE(ShouldPlayEpisode(next, 10));
  EXPECT_TRUE(ShouldPlayEpisode(next, 11));
  EXPECT_FALSE(ShouldPlayEpisode(next, 9));
  EXPECT_FALSE(ShouldPlayEpisode(next, -1));
  next.IsPlayable = false;  // the last chapter was played
  EXPECT_FALSE(ShouldPlayEpisode(next, 50));
  next.IsPlayable = true;
  // IsPlayable is true again, so the missing record alone causes the refusal.
  next.PersistentData.reset();
  EXPECT_FALSE(ShouldPlayEpisode(next, 50));

  // The result is the smaller of the cleared stage plus one and the second argument.
  EXPECT_EQ(NextCurrentStage(3, 7), 4);   // a replayed stage: the one after it
  EXPECT_EQ(NextCurrentStage(7, 8), 8);   // the frontier the clear raised
  EXPECT_EQ(NextCurrentStage(7, 7), 7);   // never past the frontier
}
