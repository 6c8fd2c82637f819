/*
 * Starts content initialisation and catalogue updates as routines and lets callers wait on them.
 * The awaitable calls create an awaitable, pass it to a routine hosted by the agent and return it;
 * the routine marks it done at the end. _Initialize has to run first, because start drops a
 * routine when there is no agent.
 */
#include "framework/app/resources/opal_addressable_sys.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"
#include "platform/content/content_service.h"
#include "platform/routine/scheduler.h"

namespace {
std::unique_ptr<COpalAddressableSYSCore>& Slot() {
  static std::unique_ptr<COpalAddressableSYSCore> inst;
  return inst;
}

}  // namespace

COpalAddressableSYSCore& COpalAddressableSYSCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalAddressableSYSCore>();
  return *Slot();
}

// References taken from Inst before this dangle; the next Inst builds a new instance, without
// agent and not initialised.
void COpalAddressableSYSCore::__Reset() { Slot().reset(); }

void COpalAddressableSYSCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalAddressableSYS _Initialized");
  m_sysComp = &CreateOpalSystemAgent("_OpalAddressableAgent");
}

OpalSYSComponent* COpalAddressableSYSCore::SysComp() const { return m_sysComp.Get(); }

void COpalAddressableSYSCore::start(platform::Routine routine) {
  OpalSYSComponent* host = m_sysComp.Get();
  if (host == nullptr) {
    OpalLog::Error("[Opal] COpalAddressableSYSCore: Reject, no agent (boot has not run)");
    return;
  }
  platform::StartRoutine(*host, std::move(routine));
}

void COpalAddressableSYSCore::InitAddressable() {
  if (m_isInitialized) return;
  start(co_initialize(nullptr));
}

IOpalAsyncPtr COpalAddressableSYSCore::InitAddressableAsync() {
  if (m_isInitialized) return OpalAsync::Break();
  std::shared_ptr<IWaitDoneAsync> waitAsync = OpalAsync::WaitDone();
  start(co_initialize(waitAsync));
  return waitAsync;
}

IOpalAsyncPtr COpalAddressableSYSCore::UpdatingCatalogAsync() {
  std::shared_ptr<IWaitDoneAsync> waitAsync = OpalAsync::WaitDone();
  start(co_updatingCatalog(waitAsync));
  return waitAsync;
}

platform::Routine COpalAddressableSYSCore::co_initialize(std::shared_ptr<IWaitDoneAsync> waitAsync) {
  // Without a content service there is nothing to wait for.
  if (platform::ContentService* service = platform::ContentService::Current()) co_yield service->InitializeAsync();
  // Set before Done, so code woken by the awaitable already sees the system initialised.
  m_isInitialized = true;
  if (waitAsync) waitAsync->Done();
}

// The awaitable is taken by value: the suspended routine keeps its own share, where a reference
// could outlive the caller's variable.
platform::Routine COpalAddressableSYSCore::co_updatingCatalog(std::shared_ptr<IWaitDoneAsync> waitAsync) {
  platform::ContentService* service = platform::ContentService::Current();
  if (!m_isInitialized && service != nullptr) co_yield service->InitializeAsync();
  std::vector<std::string> catalogs;
  // Looked up again after each wait, since the current service may have changed or gone meanwhile.
  service = platform::ContentService::Current();
  if (service != nullptr) {
    const platform::ContentOperationPtr check = service->CheckForCatalogUpdates();
    co_yield check;
    if (check->Succeeded()) catalogs = check->CatalogIds();
  }
  // No service, a failed check and no updates all end here, so done means the attempt is over, not
  // that anything was updated.
  if (catalogs.empty()) {
    waitAsync->Done();
    co_return;
  }
  OpalLog::Log("[Opal] ######## OpalAddressableSYS Updating catalogs");
  service = platform::ContentService::Current();
  if (service != nullptr) co_yield service->UpdateCatalogs(catalogs);
  waitAsync->Done();
}
