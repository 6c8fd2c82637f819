#include "framework/app/scene/opal_scene_sys.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"

namespace {
std::unique_ptr<COpalSceneSYSCore>& Slot() {
  static std::unique_ptr<COpalSceneSYSCore> inst;
  return inst;
}
}  // namespace

COpalSceneSYSCore& COpalSceneSYSCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalSceneSYSCore>();
  return *Slot();
}

void COpalSceneSYSCore::__Reset() { Slot().reset(); }

void COpalSceneSYSCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalSceneSYS _Initialized");
  if (auto* scenes = platform::SceneManager::Current()) {
    scenes->SceneUnloaded().Add([](const platform::SceneInfo& s) { Inst().onNativeSceneUnloaded(s); });
  }
  m_sysComp = &CreateOpalSystemAgent("_OpalSceneAgent");
}

OpalSYSComponent* COpalSceneSYSCore::SysComp() const { return m_sysComp.Get(); }

void COpalSceneSYSCore::onNativeSceneUnloaded(const platform::SceneInfo&) {}

void OpalSceneSYS::__Initialize() { m__hasDefaultLoader = true; }
