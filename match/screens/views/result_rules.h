#pragma once
// The arithmetic of the end of a regular stage, apart from any screen: the
// cooldown text of the advert buttons, the lap of the remaining-turn bonus,
// the clear report's bookkeeping (milestones, the stage-list page and the
// completed stage it gives), the paid retry's price and the saved failure
// count. The views call these; the tests pin them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A count of seconds as "HH:MM:SS": rounded to the nearest whole second
// (halves to the even neighbour), the hours within a day (whole days are
// not shown). Negative or non-finite counts read "00:00:00".
std::string SecToHour(double sec);

// Lap of one converted brick and the conversion's whole time (ready delay,
// one lap per brick, end delay), from the match component's tuning.
struct StageRewardLap {
  float lapTime = 0.0f;
  float totalLapTime = 0.0f;
};
StageRewardLap GetStageRewardLapTime(int blockCount);

// A first clear of these stage indices is reported to the install
// attribution: 85 and every multiple of 50, 0 included.
bool IsLevelAchievedMilestone(int stageIndex);

// The 1-based page of 100 stages that holds stage index `matchStage`.
int MatchListPageOf(int matchStage);

// The completed stage the list page tells: the frontier itself when the page
// lists it (the frontier is the last stage and was cleared), else the one
// before it.
int CompletedStageOfPage(int matchStage, std::size_t pageEntries);

// The price of the next paid retry: the k-th retry of a stage costs the k-th
// price. None when the retries left do not index the list (a content or
// state fault), so the caller offers no paid retry.
std::optional<std::uint32_t> RetryPriceOf(const std::vector<std::uint32_t>& prices, int remainRetryCount);

// The saved count of failed stages that drives the heart offer: one more,
// never above its cap of 10.
constexpr int kMaxCashPackageMatchCheck = 10;
int NextSavedFailCount(int saved);

// The first-clear reward applies: the played stage is the frontier and its
// reward was not received yet.
bool CanReceiveClearReward(int playedStage, int matchStage, int recvRewardMatchStage);

// The chapter that a won stage opens plays before the result screen: a
// chapter is left and the frontier has reached the stage that unlocks it.
struct CUserChapterInfo;
bool ShouldPlayEpisode(const CUserChapterInfo& next, int matchStage);

// The stage that Next offers: one on, never past the frontier.
int NextCurrentStage(int currentMatchStage, int matchStage);
