#pragma once
// The craft workshop's arithmetic and order, kept apart from its screen so
// every rule is read, and tested, in one place.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/user_state_records.h"

// What one recipe row needs for the list order.
struct CraftOrderKey {
  int craftType = 0;        // CraftType: Point 1 sorts first
  bool bookmarked = false;
  bool crafting = false;    // holds the slot being crafted now
  int unlockStage = 0;
  int slotCount = 0;
  int hasItemCount = 0;
  std::string name;         // localized
};

class CraftRules {
 public:
  // Finish-now price: the remaining time in whole seconds (a started second
  // counts, as the server charges it) over blocks of `blockSeconds`,
  // rounded up; 1 when nothing remains, else blocks times `blockPrice`
  // (saturating). A block length below 1 s is taken as 1 s.
  static std::uint32_t ImmediatePrice(std::chrono::milliseconds remaining, int blockSeconds, std::uint32_t blockPrice);

  // "HH:MM:SS", each part two digits at least; the hours are the whole
  // hours, so a craft of a day and more does not lose its days.
  static std::string TimeText(std::chrono::seconds span);
  static std::string DurationText(int minutes) { return TimeText(std::chrono::minutes(minutes)); }

  // The recipe list's order: true when `a` comes before `b` for a player at
  // `matchStage`.
  static bool Before(const CraftOrderKey& a, const CraftOrderKey& b, int matchStage);
  static void Sort(std::vector<CraftOrderKey>& rows, int matchStage);
};
