/*
 * Pure functions over the numbers passed in and the match component's tuning constants; they keep
 * no state, so they can be called in any order. Most of the care goes to the edges: negative
 * stages, counts outside a list and the last stage of a page.
 */
#include "match/screens/views/result_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/shell/user_state_records.h"
#include "match/logic/match_game.h"

std::string SecToHour(double sec) {
  // A time span's parts: the hours are those within a day.
  double whole = std::isfinite(sec) ? std::nearbyint(sec) : 0.0;
  if (whole < 0.0) whole = 0.0;
  // The whole days go while the value is still a double, which keeps the cast in range: 90061
  // leaves 3661 and reads "01:01:01".
  const auto total = static_cast<std::int64_t>(std::fmod(whole, 86400.0));
  const auto hours = static_cast<int>(total / 3600);
  const auto minutes = static_cast<int>(total / 60 % 60);
  const auto seconds = static_cast<int>(total % 60);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  return text;
}

StageRewardLap GetStageRewardLapTime(int blockCount) {
  StageRewardLap lap;
  lap.lapTime = LapOfCount(blockCount, MatchGame::StageRewardLowCount, MatchGame::StageRewardLowLapTime,
                           MatchGame::StageRewardLapTime, MatchGame::StageRewardHighCount,
                           MatchGame::StageRewardHighLapTime);
  // A negative count adds no laps, which leaves just the two delays.
  lap.totalLapTime = MatchGame::StageRewardReadyDelay + lap.lapTime * static_cast<float>(std::max(0, blockCount)) +
                     MatchGame::StageRewardEndDelay;
  return lap;
}

bool IsLevelAchievedMilestone(int stageIndex) {
  // The sign test matters because -50 % 50 is 0 as well.
  return stageIndex >= 0 && (stageIndex == 85 || stageIndex % 50 == 0);
}

int MatchListPageOf(int matchStage) {
  // Index 99 is the 100th stage and still on page 1: next is 100, so 1 - 1 + 1. Index 100 gives
  // 101 / 100 + 1, page 2.
  const int next = matchStage + 1;
  return std::max(0, next / 100 - (next % 100 == 0 ? 1 : 0)) + 1;
}

int CompletedStageOfPage(int matchStage, std::size_t pageEntries) {
  const int inPage = matchStage < 0 ? 0 : matchStage % 100;
  // For stage 149 the place in the page is 49: a page of 50 entries gives 149, one of 49 gives
  // 148.
  return static_cast<std::size_t>(inPage) < pageEntries ? matchStage : matchStage - 1;
}

std::optional<std::uint32_t> RetryPriceOf(const std::vector<std::uint32_t>& prices, int remainRetryCount) {
  const auto count = static_cast<std::int64_t>(prices.size());
  // With 3 prices, 3 retries left reads index 0 and 1 left reads index 2; 4 left gives -1 and no
  // price.
  const std::int64_t index = count - remainRetryCount;
  if (remainRetryCount < 1 || index < 0 || index >= count) return std::nullopt;
  return prices[static_cast<std::size_t>(index)];
}

int NextSavedFailCount(int saved) {
  if (saved < 0) return 1;
  return saved < kMaxCashPackageMatchCheck ? saved + 1 : kMaxCashPackageMatchCheck;
}

bool CanReceiveClearReward(int playedStage, int matchStage, int recvRewardMatchStage) {
  return playedStage == matchStage && playedStage >= recvRewardMatchStage;
}

bool ShouldPlayEpisode(const CUserChapterInfo& next, int matchStage) {
  // The sign is tested before the cast, since -1 as unsigned would pass any unlock stage.
  return next.IsPlayable && next.PersistentData.has_value() && matchStage >= 0 &&
         static_cast<std::uint32_t>(matchStage) >= next.PersistentData->MatchStage;
}

int NextCurrentStage(int currentMatchStage, int matchStage) { return std::min(currentMatchStage + 1, matchStage); }
