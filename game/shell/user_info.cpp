/*
 * Reads and writes worn player items by slot number, after IsPlayerSlot has refused and logged a
 * slot outside the range.
 */
#include "game/shell/user_info.h"

#include "framework/foundation/opal_log.h"
#include "platform/text/format.h"

namespace {

bool IsPlayerSlot(int pos, const char* operation) {
  if (pos >= 0 && pos < static_cast<int>(LoadoutPosPlayer::COUNT)) return true;
  OpalLog::Error(platform::Format("[Pomelo] UserLoadoutInfo.{0}({1}): Reject, invalid loadout slot.", operation, pos));
  return false;
}

}  // namespace

// A valid but empty slot gives 0, whereas nullopt means the slot number itself was refused.
std::optional<std::uint32_t> UserLoadoutInfo::PlayerAt(int pos) const {
  if (!IsPlayerSlot(pos, "PlayerAt")) return std::nullopt;
  return Player[static_cast<std::size_t>(pos)];
}

bool UserLoadoutInfo::SetPlayerAt(int pos, std::uint32_t itemUID) {
  if (!IsPlayerSlot(pos, "SetPlayerAt")) return false;
  Player[static_cast<std::size_t>(pos)] = itemUID;
  return true;
}
