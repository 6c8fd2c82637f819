/*
 * Counts loads in and out, and calls the completion delegate once, when the count reaches zero or
 * on Purge, whichever comes first.
 */
#include "framework/app/resources/opal_async_resource_disposer.h"

#include "platform/text/format.h"

std::shared_ptr<COpalPrefab> CAsyncResourceDisposer::GetPrefab(platform::AssetReference& ref, bool /*tracking*/) {
  // Raised before add, so a completion that fires during add still finds its load counted.
  ++m_remainJob;
  return add(OpalRes::GetPrefab(ref, m_tracking));
}

void CAsyncResourceDisposer::onResourceCompleted() {
  const std::int32_t before = m_remainJob--;
  if (before == 1 && m_completed) {
    // Detached before the call, so it runs once even if the delegate starts new loads or purges.
    const VoidDelegate<> completed = m_completed;
    m_completed = nullptr;
    completed();
  }
  if (m_remainJob < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.onResourceCompleted(): Invalid responded, m_remainJob={1}.",
                                    platform::TypeName(typeid(*this)), m_remainJob));
    throw OpalInvalidOperationError("Invalid responded.");
  }
}

void CAsyncResourceDisposer::Purge() {
  std::vector<IOpalResourcePtr> handles = std::move(m_resTable);
  m_resTable.clear();
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) (*it)->Dispose();
  if (m_completed) {
    const VoidDelegate<> completed = m_completed;
    m_completed = nullptr;
    completed();
  }
}
