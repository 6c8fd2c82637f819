/*
 * Works from its arguments alone and reads no game state, so the same input gives the same result.
 * Price and time use 64-bit whole numbers; the sort passes pairs of rows to one chain of tests in
 * which the first difference decides.
 */
#include "collections/craft/craft_rules.h"

#include <algorithm>
#include <limits>

#include "platform/text/format.h"

std::uint32_t CraftRules::ImmediatePrice(std::chrono::milliseconds remaining, int blockSeconds, std::uint32_t blockPrice) {
  if (remaining.count() <= 0) return 1;
  // Both divisions round up: 61,001 ms becomes 62 s, and with 60 s blocks (62 + 59) / 60 gives 2
  // blocks.
  const long long seconds = (remaining.count() + 999) / 1000;
  const long long block = std::max(blockSeconds, 1);
  const long long blocks = (seconds + block - 1) / block;
  const unsigned long long price = static_cast<unsigned long long>(blocks) * blockPrice;
  constexpr unsigned long long kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::min(price, kMax));
}

std::string CraftRules::TimeText(std::chrono::seconds span) {
  // A negative span shows as 00:00:00; 90,061 s shows as 25:01:01.
  const long long total = std::max<long long>(span.count(), 0);
  return platform::Format("{0:00}:{1:00}:{2:00}", total / 3600, (total / 60) % 60, total % 60);
}

bool CraftRules::Before(const CraftOrderKey& a, const CraftOrderKey& b, int matchStage) {
  if (a.craftType != b.craftType) return a.craftType > b.craftType;
  if (a.bookmarked != b.bookmarked) return a.bookmarked;
  if (a.crafting != b.crafting) return a.crafting;
  const bool aLocked = matchStage < a.unlockStage;
  const bool bLocked = matchStage < b.unlockStage;
  if (aLocked != bLocked) return !aLocked;
  // A recipe without slots has 0 of 0 and so counts as finished.
  const bool aFinished = a.hasItemCount == a.slotCount;
  const bool bFinished = b.hasItemCount == b.slotCount;
  if (aFinished != bFinished) return !aFinished;
  // Finished rows skip the stage and go by name.
  if (!aFinished && a.unlockStage != b.unlockStage) return a.unlockStage < b.unlockStage;
  return a.name < b.name;
}

void CraftRules::Sort(std::vector<CraftOrderKey>& rows, int matchStage) {
  std::stable_sort(rows.begin(), rows.end(),
                   [matchStage](const CraftOrderKey& a, const CraftOrderKey& b) { return Before(a, b, matchStage); });
}
