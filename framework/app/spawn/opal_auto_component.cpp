#include "framework/app/spawn/opal_auto_component.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"

OpalAutoComponent::OpalAutoComponent() { m_jobFlags = INIT | SETUP; }

OpalAutoComponent::OpalAutoComponent(bool usePrepare, bool callOnDestory) : m_calllOnDestory(callOnDestory) {
  m_jobFlags = usePrepare ? (INIT | SETUP | PREPARE) : (INIT | SETUP);
}

void OpalAutoComponent::DoInitialize() {
  if (IsDestroyed()) return;
  if (m_calllOnDestory && !GetGameObject().ActiveInHierarchy()) OpalAutoDestructor::__BindTo(*this);
  _debugLogInit();
  if ((m_jobFlags & INIT) && !OpalApp::__Quit) {
    m_jobFlags &= ~INIT;
    initialize();
  }
}

void OpalAutoComponent::DoSetup() {
  if (IsDestroyed()) return;
  if ((m_jobFlags & SETUP) && !OpalApp::__Quit) {
    m_jobFlags &= ~SETUP;
    setup();
  }
  if (m_jobFlags & PREPARE) return;
  tryFirstEnable();
}

void OpalAutoComponent::DoPrepare() {
  if (IsDestroyed()) return;
  _procPrepare();
  tryFirstEnable();
}

void OpalAutoComponent::_procPrepare() {
  if ((m_jobFlags & PREPARE) && !OpalApp::__Quit) {
    m_jobFlags &= ~PREPARE;
    prepare();
  }
}

// Only from "every step done, not yet enabled": a component enabled in its
// set-up step is not enabled again by its prepare step.
void OpalAutoComponent::tryFirstEnable() {
  if (IsDestroyed() || !IsEnabled() || !GetGameObject().ActiveInHierarchy()) return;
  if (m_pendingEnable || m_jobFlags != DONE || OpalApp::__Quit) return;
  m_jobFlags |= ENABLE;
  enable();
}

void OpalAutoComponent::pendingEnableOFF() {
  if (!m_pendingEnable) return;
  m_pendingEnable = false;
  if (!(m_jobFlags & PREPARE)) tryFirstEnable();
}

void OpalAutoComponent::runCleanup() {
  if (m_isCleanup) return;
  m_isCleanup = true;
  procDestroy();
}

void OpalAutoComponent::AutoCleanup() {
  if (!GetGameObject().ActiveInHierarchy()) runCleanup();
}

void OpalAutoComponent::Awake() { _debugLogInit(); }

void OpalAutoComponent::Start() {
  if (OpalApp::__EditorMode || !(m_jobFlags & INIT)) return;
  OpalLog::Error(DebugPrefix() + ".Start(): Use OpalAuto.Spawn instead!");
}

// The engine's enable hook does not wait for a held-back enable: only the
// first enable does.
void OpalAutoComponent::OnEnable() {
  if (m_jobFlags != DONE || OpalApp::__Quit) return;
  m_jobFlags |= ENABLE;
  enable();
}

void OpalAutoComponent::OnDisable() {
  if (m_jobFlags != ENABLE || OpalApp::__Quit) return;
  m_jobFlags &= ~ENABLE;
  disable();
}

void OpalAutoComponent::OnDestroy() { runCleanup(); }

// --- OpalAutoDestructor ------------------------------------------------------

void OpalAutoDestructor::__BindTo(OpalAutoComponent& targetComp) {
  platform::World& world = *platform::World::Current();
  // Made active on its own so the engine wakes it (only a woken component
  // gets a destroy hook), then hung under the sleeping target.
  platform::GameObject& object = world.CreateObject("_AutoDestructor");
  object.SetHideFlags(platform::HideAndDontSave);
  OpalAutoDestructor& destructor = world.AddComponent<OpalAutoDestructor>(object);
  destructor.m_targetComp = &targetComp;
  world.SetParent(object, &targetComp.GetGameObject(), true);
}

void OpalAutoDestructor::_init(OpalAutoComponent& target) {
  m_targetComp = &target;
  platform::World::Current()->SetParent(GetGameObject(), &target.GetGameObject(), true);
}

void OpalAutoDestructor::OnDestroy() {
  OpalAutoComponent* target = m_targetComp.Get();
  if (target == nullptr || target->GetGameObject().ActiveInHierarchy()) return;
  target->runCleanup();
}
