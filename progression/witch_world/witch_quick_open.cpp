/*
 * Decides whether an invitation is due today and latches the gate once its two conditions hold.
 */
#include "progression/witch_world/witch_quick_open.h"

#include <chrono>

#include "game/shell/pomelo_helper.h"

bool TownQuickOpenWitchGate::IsDue(std::string_view stamp, platform::UtcStamp now) {
  const platform::UtcStamp last = stamp.empty() ? platform::kMinStamp : CPomeloHelper::ToDateTime(stamp);
  if (last == platform::kMinStamp) return true;
  // Calendar days are compared, not elapsed time: 23:59 and 00:01 of the next day are already
  // different.
  return std::chrono::floor<std::chrono::days>(last) != std::chrono::floor<std::chrono::days>(now);
}

bool TownQuickOpenWitchGate::TryOpen() {
  if (m_bits != (WITCH_OPEN | MAIN_ACTION)) return false;
  // The bits go from 3 to 7, and the test above wants exactly 3, so later calls fail while LOCK is
  // set.
  m_bits = WITCH_OPEN | MAIN_ACTION | LOCK;
  return true;
}
