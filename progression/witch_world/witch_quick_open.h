#pragma once
// When the town invites the player into the witch world: once per UTC
// calendar day (the day of the last invitation is kept in the save file),
// and only while the world is unlocked and open and the town is idle. The
// gate follows the two conditions and opens at most once per town entry.
#include <cstdint>
#include <string_view>

#include "platform/text/stamp.h"

class TownQuickOpenWitchGate {
 public:
  enum UIConditionFlag : std::uint32_t { WITCH_OPEN = 1, MAIN_ACTION = 2, LOCK = 4 };

  // Due when the stamp is the minimum date (never shown, or a text that is
  // not a date) or falls on another UTC day than `now`.
  static bool IsDue(std::string_view stamp, platform::UtcStamp now);

  void setON(UIConditionFlag flag) { m_bits |= flag; }
  void setOFF(UIConditionFlag flag) { m_bits &= ~static_cast<std::uint32_t>(flag); }
  // True once, when the world is open and the town idle: the gate locks.
  bool TryOpen();
  std::uint32_t Bits() const { return m_bits; }

 private:
  std::uint32_t m_bits = 0;
};
