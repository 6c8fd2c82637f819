#include "framework/app/core/opal_singleton_mgr.h"

#include "framework/foundation/opal_log.h"

namespace {
std::unique_ptr<COpalSingletonMgrCore>& Slot() {
  static std::unique_ptr<COpalSingletonMgrCore> inst;
  return inst;
}
}  // namespace

COpalSingletonMgrCore& COpalSingletonMgrCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalSingletonMgrCore>();
  return *Slot();
}

void COpalSingletonMgrCore::__Reset() { Slot().reset(); }

void COpalSingletonMgrCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalSingletonMgr _Initialized");
  if (auto* scenes = platform::SceneManager::Current()) {
    scenes->SceneUnloaded().Add([](const platform::SceneInfo& s) { Inst().onNativeSceneUnloaded(s); });
  }
  m_initialized = true;
}

void COpalSingletonMgrCore::onNativeSceneUnloaded(const platform::SceneInfo&) {}
