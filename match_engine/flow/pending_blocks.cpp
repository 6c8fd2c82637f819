/*
 * Unregisters a turn action: one matching entry goes per call, and a null or unlisted action
 * answers false.
 */
#include "match_engine/flow/pending_blocks.h"

#include <algorithm>

bool CTurnActionControl::Unregister(ITurnAction* action) {
  const platform::Ref<ITurnAction> target(action);
  if (target.IsNull()) return false;
  const auto it = std::find(m_actions.begin(), m_actions.end(), target);
  if (it == m_actions.end()) return false;
  m_actions.erase(it);
  return true;
}
