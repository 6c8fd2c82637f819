/*
 * Finds or creates an assistant's level record, and resets the witch world's record when it opens.
 */
#include "game/shell/user_state_records.h"

CUserAssistLevelInfo& CUserAssistInfo::GetLevelInfo(std::uint32_t itemUID) {
  // try_emplace leaves an existing entry untouched, so its level and experience survive.
  return Items.try_emplace(itemUID, itemUID).first->second;
}

void CUserWitchInfo::SetOpen(platform::UtcStamp stamp) {
  m_recv = false;
  State = WitchState::OPEN;
  m_remainStamp = stamp;
  Refresh = 0;
  Stages.clear();
  Shop.clear();
}
