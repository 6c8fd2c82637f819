#include "framework/app/spawn/opal_auto_core.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"

namespace {
std::unique_ptr<COpalAutoCore>& Slot() {
  static std::unique_ptr<COpalAutoCore> inst;
  return inst;
}
}  // namespace

COpalAutoCore& COpalAutoCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalAutoCore>();
  return *Slot();
}

void COpalAutoCore::__Reset() { Slot().reset(); }

void COpalAutoCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalAuto _Initialized");
  OpalSYSComponent& agent = CreateOpalSystemAgent("_OpalInactiveRoot");
  m_inactiveRoot = &agent.GetGameObject();
  agent.GetGameObject().SetActive(false);
  if (auto* scenes = platform::SceneManager::Current()) {
    scenes->SceneUnloaded().Add([](const platform::SceneInfo& s) { Inst().onNativeSceneUnloaded(s); });
  }
}

void COpalAutoCore::onNativeSceneUnloaded(const platform::SceneInfo&) {}
