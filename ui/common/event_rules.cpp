/*
 * Works only on the tables and values passed in and keeps nothing between calls, so the same input
 * gives the same answer. Step and prize ids count from 1 while the tables are indexed from 0, and
 * the functions convert between the two.
 */
#include "ui/common/event_rules.h"

#include <algorithm>

#include "platform/text/format.h"

bool CCashbackRules::ShouldAutoOpen(int matchStage, platform::UtcStamp now, platform::UtcStamp todayStamp,
                                    platform::UtcStamp start, platform::UtcStamp end) {
  if (matchStage < kAutoOpenStage) return false;
  // A stamp equal to `now` counts as passed; only a later one holds the popup back.
  if (todayStamp > now) return false;
  return start <= now && now < end;
}

CCashbackRules::StepButtons CCashbackRules::Buttons(bool isCompleted, std::uint32_t accCashback,
                                                    std::uint32_t accPrice) {
  if (isCompleted) return StepButtons::Completed;
  // Reaching the price exactly is enough: 500 of 500 gives Reward, 499 gives Shop.
  return accCashback < accPrice ? StepButtons::Shop : StepButtons::Reward;
}

bool CCashbackRules::RewardWaiting(const std::vector<CPersistentCashbackData>& table, const std::vector<int>& recv,
                                   std::uint32_t accCashback) {
  // Covers an empty table as well as one whose steps have all been taken.
  if (recv.size() >= table.size()) return false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int id = static_cast<int>(i) + 1;
    if (std::find(recv.begin(), recv.end(), id) != recv.end()) continue;
    // Later steps are not looked at. With prices 100 and 200, `recv` {1} and 150 accumulated, step
    // 1 is skipped and step 2 answers false.
    return accCashback >= table[i].m_accPrice;
  }
  return false;
}

std::vector<CCashbackRules::Icon> CCashbackRules::StepIcons(const CPersistentCashbackData& step,
                                                           std::size_t iconCount) {
  std::vector<Icon> out;
  for (const RewardItemInfo& item : step.m_items) {
    // Tested before each push, so a count of 0 gives an empty list, and three items with two icons
    // leave no room for points.
    if (out.size() == iconCount) return out;
    out.push_back({item, std::nullopt});
  }
  for (const PointInfo& point : step.m_points) {
    if (out.size() == iconCount) return out;
    out.push_back({std::nullopt, point});
  }
  return out;
}

std::optional<float> CRouletteRules::DegOfSlice(std::size_t prizeCount) {
  if (prizeCount == 0) return std::nullopt;
  return 360.0f / static_cast<float>(prizeCount);
}

const CPersistentRouletteEventRewardData* CRouletteRules::Prize(const PersistentRouletteEventTable& table,
                                                                int rewardUID) {
  // The lower bound is tested first, so the cast to an unsigned type never sees a negative id.
  if (rewardUID < 1 || static_cast<std::size_t>(rewardUID) > table.m_rewards.size()) return nullptr;
  return &table.m_rewards[static_cast<std::size_t>(rewardUID - 1)];
}

std::vector<PointInfo> CRouletteRules::PaidSteps(const PersistentRouletteEventTable& table, int oldLast,
                                                 int newLast) {
  std::vector<PointInfo> out;
  const int last = std::min(newLast, static_cast<int>(table.m_accPoints.size()));
  // `oldLast` is the number of steps already paid and so the index of the next one: from 1 to 3
  // lists indexes 1 and 2, the second and third steps. A `newLast` beyond the table stops at its
  // end.
  for (int i = std::max(oldLast, 0); i < last; ++i) {
    out.emplace_back(PointKind::ROULETTE, table.m_accPoints[static_cast<std::size_t>(i)].m_roulettePoint);
  }
  return out;
}

// Pads to three digits: 7 becomes 007, while 1234 keeps all four.
std::string CRouletteRules::PointText(std::uint32_t points) { return platform::Format("{0:000}", points); }

std::string CRouletteRules::ChanceText(int weight, int totalWeight) {
  // Keeps the division below from a zero total; a weight of 1 in 4 then gives 0.25, formatted as a
  // percentage without decimals.
  if (totalWeight <= 0) return "";
  return platform::Format("{0:P0}", static_cast<double>(weight) / static_cast<double>(totalWeight));
}
