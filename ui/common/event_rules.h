#pragma once
// The rules of the cashback and roulette event popups, apart from their
// screens: when the daily popup opens, what a step's buttons show, whether
// the cashback dot stays lit, where the wheel stops and what a payment
// lists. The screens call these; tests pin them without a window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/event_tables.h"
#include "game/shell/reward_records.h"
#include "platform/text/stamp.h"

class CCashbackRules {
 public:
  static constexpr int kAutoOpenStage = 9;

  // The automatic popup opens once per game day, from stage 9 on, while
  // the event runs: after the stamp of the last opening has passed.
  static bool ShouldAutoOpen(int matchStage, platform::UtcStamp now, platform::UtcStamp todayStamp,
                             platform::UtcStamp start, platform::UtcStamp end);

  enum class StepButtons { Completed, Shop, Reward };
  static StepButtons Buttons(bool isCompleted, std::uint32_t accCashback, std::uint32_t accPrice);

  // Whether a reached step is still untaken: the first untaken step in
  // table order decides.
  static bool RewardWaiting(const std::vector<CPersistentCashbackData>& table, const std::vector<int>& recv,
                            std::uint32_t accCashback);

  // What a step's reward icons show, in order: its items, then its points,
  // as far as the icons go.
  struct Icon {
    std::optional<RewardItemInfo> item;
    std::optional<PointInfo> point;
  };
  static std::vector<Icon> StepIcons(const CPersistentCashbackData& step, std::size_t iconCount);
};

class CRouletteRules {
 public:
  // Degrees per slice; none for a wheel without prizes.
  static std::optional<float> DegOfSlice(std::size_t prizeCount);
  // The prize the server named, or none when its id is outside 1..count.
  static const CPersistentRouletteEventRewardData* Prize(const PersistentRouletteEventTable& table, int rewardUID);
  static float TargetDeg(float degOfSlice, int rewardUID) { return degOfSlice * static_cast<float>(rewardUID - 1); }
  // Ten whole turns on top of the plain difference.
  static float SpinDelta(float startDeg, float targetDeg) { return targetDeg - startDeg + 3600.0f; }
  static float SpinAngle(float startDeg, float delta, float curveValue) { return startDeg + curveValue * delta; }

  // The ROULETTE rewards a payment from `oldLast` to `newLast` lists.
  static std::vector<PointInfo> PaidSteps(const PersistentRouletteEventTable& table, int oldLast, int newLast);

  // The event window includes its start and excludes its end.
  static bool IsOpen(platform::UtcStamp now, platform::UtcStamp start, platform::UtcStamp end) {
    return start <= now && now < end;
  }
  static std::string PointText(std::uint32_t points);
  static std::string ChanceText(int weight, int totalWeight);
};
