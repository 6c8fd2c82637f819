/*
 * Boots and tears down the framework's process-wide state. Start-up makes a persistent agent
 * object and the singleton table first, then initialises the other systems in a fixed order;
 * shutdown drops all of it so that a new boot can follow. Routines started here run on the agent,
 * and the agent's engine hooks drive `OpalApp::__Quit`, which the lifecycle bases test before each
 * step.
 */
#include "framework/app/core/opal_app.h"

#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_singleton_mgr.h"
#include "framework/app/resources/opal_addressable_sys.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"

void OpalApp::__runtimeInitialize() {
  OpalLog::Log("[Opal] ########## OpalApp __runtimeInitialize ########## [[");
  // Must come first: until it has run, `StartCo` rejects routines and `RegisterDontDestroy`
  // answers false, so a system initialised earlier could use neither.
  __initialize();
  COpalAddressableSYSCore::Inst()._Initialize();
  COpalSceneSYSCore::Inst()._Initialize();
  COpalSingletonMgrCore::Inst()._Initialize();
  COpalAutoCore::Inst()._Initialize();
  OpalRes::__Initialize();
  OpalLog::Log("[Opal] ########## OpalApp __runtimeInitialize ########## ]]");
}

void OpalApp::__initialize() {
  // A second boot is refused while the agent still exists. `__Shutdown` clears the reference and
  // so allows the next one.
  if (m__appComp) {
    OpalLog::Error("[Opal] ######## OpalApp Already agent exists");
    throw OpalInvalidOperationError("Already app agent exists");
  }
  platform::World& world = *platform::World::Current();
  platform::GameObject& agent = world.CreateObject("_OpalAppAgent");
  m__appComp = &world.AddComponent<OpalAPPComponent>(agent);
  m__dInstTable.emplace();
  // Without a current runtime no hook is added, and whoever booted the framework has to call
  // `__Shutdown` before booting again.
  if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->AddShutdownHook(&OpalApp::__Shutdown);
}

void OpalApp::RunCo(platform::Routine co) { StartCo(std::move(co)); }

// The agent is kept across scene loads, so a routine hosted on it is not tied to the scene that
// started it. Without an agent the routine is dropped and an empty handle returned.
platform::RoutineHandle OpalApp::StartCo(platform::Routine co) {
  OpalAPPComponent* host = m__appComp.Get();
  if (host == nullptr) {
    OpalLog::Error("[Opal] OpalApp.StartCo(): Reject, no app agent");
    return {};
  }
  return platform::StartRoutine(*host, std::move(co));
}

void OpalApp::StopCo(platform::RoutineHandle co) { platform::StopRoutine(co); }

OpalAPPComponent* OpalApp::AppComponent() { return m__appComp.Get(); }

bool OpalApp::RegisterDontDestroy(const std::type_info& type, IOpalSingleton& inst) {
  if (!m__dInstTable) return false;
  // There is one entry per type. `emplace` leaves an existing entry untouched, so a second
  // instance of a type throws and the first stays registered.
  const auto [it, added] = m__dInstTable->emplace(std::type_index(type), &inst);
  if (!added) throw OpalArgumentError("An item with the same key has already been added.");
  return true;
}

void OpalApp::UnregisterDontDestroy(const std::type_info& type) {
  // Erases by type, whichever instance asked. After shutdown there is no table and the call does
  // nothing.
  if (m__dInstTable) m__dInstTable->erase(std::type_index(type));
}

IOpalSingleton* OpalApp::FindDontDestroySingleton(const std::type_info& type) {
  if (!m__dInstTable) return nullptr;
  // The table does not own its singletons; the pointer is good only while the entry's instance
  // lives.
  const auto it = m__dInstTable->find(std::type_index(type));
  return it == m__dInstTable->end() ? nullptr : it->second;
}

void OpalApp::__Shutdown() {
  // The agent reference and the table go before the systems are reset, so a singleton that
  // unregisters during those resets finds no table and simply returns.
  m__appComp = nullptr;
  m__dInstTable.reset();
  // Cleared because a flag left over from quitting would make the next run skip its lifecycle
  // steps.
  __Quit = false;
  COpalAddressableSYSCore::__Reset();
  COpalSceneSYSCore::__Reset();
  COpalSingletonMgrCore::__Reset();
  COpalAutoCore::__Reset();
  OpalRes::__Reset();
  OpalSceneSYS::__Reset();
  OpalFrameworkCore::__Reset();
}

void OpalAppHelper::__runtimeInitialize() { OpalSceneSYS::__Initialize(); }

// --- agent components ------------------------------------------------------

void OpalAPPComponent::Awake() {
  OpalApp::__Quit = false;
  GetGameObject().SetHideFlags(kOpalAgentHideFlags);
  platform::World::Current()->DontDestroyOnLoad(GetGameObject());
  OpalLog::Log("[Opal] - APP" + GetGameObject().Name() + ": OK.");
}

void OpalAPPComponent::OnApplicationPause(bool paused) {
  OpalLog::Log("[Opal] - APP" + GetGameObject().Name() + ".OnApplicationPause(" + (paused ? "True" : "False") + ")");
  // Resuming clears the flag again, but nothing here repeats the steps that were skipped during
  // the pause.
  OpalApp::__Quit = paused;
}

void OpalAPPComponent::OnApplicationQuit() {
  OpalLog::Log("[Opal] - APP" + GetGameObject().Name() + ".OnApplicationQuit()");
  OpalApp::__Quit = true;
}

void OpalAPPComponent::OnDestroy() { OpalLog::Log("[Opal] - APP" + GetGameObject().Name() + ": Destroyed."); }

void OpalSYSComponent::Awake() {
  GetGameObject().SetHideFlags(kOpalAgentHideFlags);
  platform::World::Current()->DontDestroyOnLoad(GetGameObject());
  OpalLog::Log("[Opal] - SYS" + GetGameObject().Name() + ": OK.");
}

void OpalSYSComponent::OnDestroy() { OpalLog::Log("[Opal] - SYS" + GetGameObject().Name() + ": Destroyed."); }

// The component's `Awake` hides the object and keeps it across scene loads, so callers need not do
// either.
OpalSYSComponent& CreateOpalSystemAgent(const char* name) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& agent = world.CreateObject(name);
  return world.AddComponent<OpalSYSComponent>(agent);
}
