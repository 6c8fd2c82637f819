/*
 * Turns the engine's raw hooks into guarded lifecycle steps. `m_jobFlags` holds the one-time steps
 * still owed plus an enabled bit, and each step tests it together with `OpalApp::__Quit` before
 * calling the virtual method. An `OpalComponent` starts at 3 (INIT and SETUP), drops to 2 after
 * initialising and to 0 after setup, then moves between 8 and 0 as it is enabled and disabled.
 * `OpalBehaviourBase` follows the same scheme but leaves the calling of the steps to its derived
 * class.
 */
#include "framework/app/core/opal_component.h"

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/core/log.h"

std::string OpalDebugPrefix(const platform::Component& component) {
  return "[Opal] " + component.GetGameObject().Name() + "." + platform::TypeName(typeid(component));
}

// --- OpalComponentBase -------------------------------------------------------

void OpalComponentBase::_debugLogInit() { m_debugPrefixStale = true; }

// The text is kept after the first use, so a later renaming of the object does not show in it
// until `_debugLogInit` marks it stale.
const std::string& OpalComponentBase::DebugPrefix() const {
  if (m_debugPrefixStale) {
    m_debugPrefix = OpalDebugPrefix(*this);
    m_debugPrefixStale = false;
  }
  return m_debugPrefix;
}

void OpalComponentBase::_procInitialize() {
  _debugLogInit();
  if ((m_jobFlags & INIT) && !OpalApp::__Quit) {
    // The bit is cleared before the virtual call, so a nested call to this step cannot run
    // `initialize` twice.
    m_jobFlags &= ~INIT;
    initialize();
  }
}

// Setup waits for the initialise step: one skipped while paused is never
// made up, and the steps run in order or not at all.
void OpalComponentBase::_procSetup() {
  if ((m_jobFlags & SETUP) && !(m_jobFlags & INIT) && !OpalApp::__Quit) {
    m_jobFlags &= ~SETUP;
    setup();
  }
}

void OpalComponentBase::_procEnable() {
  // Compares the whole value, not one bit: an owed step or an already set ENABLE bit both block
  // it.
  if (m_jobFlags == DONE && !OpalApp::__Quit) {
    m_jobFlags |= ENABLE;
    enable();
  }
}

void OpalComponentBase::_procDisable() {
  // Runs only after a matching enable, so a component disabled before its setup gets no `disable`
  // call.
  if (m_jobFlags == ENABLE && !OpalApp::__Quit) {
    m_jobFlags &= ~ENABLE;
    disable();
  }
}

void OpalComponentBase::procDestroy() {
  // Cleanup runs on both paths, so work needed even when quitting belongs there and not in
  // `onDestroy`.
  onCleanup();
  if (OpalApp::__Quit) {
    onQuit();
  } else {
    onDestroy();
  }
}

void OpalComponentBase::_ERR(const std::string& log) const { OpalLog::Error(DebugPrefix() + log); }
void OpalComponentBase::_WARN(const std::string& log) const { OpalLog::Warning(DebugPrefix() + log); }
void OpalComponentBase::_LOG(const std::string& log) const {
  // Tested before the strings are joined, so a silenced line does not build the prefix.
  if (platform::Log::IsOn(platform::LogLevel::Info)) OpalLog::Log(DebugPrefix() + log);
}
void OpalComponentBase::_LOG_1(const std::string& log) const {
  if (platform::Log::IsOn(platform::LogLevel::Info)) OpalLog::Log(DebugPrefix() + log);
}

// --- OpalComponent -----------------------------------------------------------

void OpalComponent::Awake() { _procInitialize(); }

// The engine enables a new component before its first frame, when setup is
// still owed; so the first frame runs setup and then the enable step.
void OpalComponent::Start() {
  _procSetup();
  // `setup` may have destroyed or switched off the component, so its state is checked again before
  // enabling.
  if (!IsDestroyed() && IsLive() && m_jobFlags == DONE && !OpalApp::__Quit) {
    m_jobFlags |= ENABLE;
    enable();
  }
}

void OpalComponent::OnEnable() { _procEnable(); }
void OpalComponent::OnDisable() { _procDisable(); }
void OpalComponent::OnDestroy() { procDestroy(); }

// --- OpalBehaviourBase -------------------------------------------------------

void OpalBehaviourBase::_procInitialize(const VoidDelegate<>& beforInitialize) {
  // Built at once, unlike the lazy prefix of `OpalComponentBase`, and even if the step below is
  // skipped.
  m_debugPrefix = OpalDebugPrefix(*this);
  if ((m_jobFlags & INIT) && !OpalApp::__Quit) {
    m_jobFlags &= ~INIT;
    if (beforInitialize) beforInitialize();
    initialize();
  }
}

void OpalBehaviourBase::_procSetup(const VoidDelegate<>& beforSetup) {
  // An owed INIT does not block setup here, so the derived class must call the steps in order. It
  // must also set the INIT and SETUP bits itself, since this base starts at DONE and would skip
  // both.
  if ((m_jobFlags & SETUP) && !OpalApp::__Quit) {
    m_jobFlags &= ~SETUP;
    if (beforSetup) beforSetup();
    setup();
  }
}

void OpalBehaviourBase::_procEnable(const VoidDelegate<>& beforEnable) {
  if (m_jobFlags == DONE && !OpalApp::__Quit) {
    m_jobFlags |= ENABLE;
    if (beforEnable) beforEnable();
    enable();
  }
}

void OpalBehaviourBase::_procDisable(const VoidDelegate<>& beforDisable) {
  if (m_jobFlags == ENABLE && !OpalApp::__Quit) {
    m_jobFlags &= ~ENABLE;
    if (beforDisable) beforDisable();
    disable();
  }
}

void OpalBehaviourBase::_procDestroy(const VoidDelegate<>& beforDestroy) {
  // While the flag is set neither the callback nor `onDestroy` runs, and this base has no quit
  // step in their place.
  if (OpalApp::__Quit) return;
  if (beforDestroy) beforDestroy();
  onDestroy();
}

void OpalBehaviourBase::_ERR(const std::string& log) const { OpalLog::Error(m_debugPrefix + log); }
void OpalBehaviourBase::_WARN(const std::string& log) const { OpalLog::Warning(m_debugPrefix + log); }
void OpalBehaviourBase::_LOG(const std::string& log) const {
  if (platform::Log::IsOn(platform::LogLevel::Info)) OpalLog::Log(m_debugPrefix + log);
}
void OpalBehaviourBase::_LOG_1(const std::string& log) const {
  if (platform::Log::IsOn(platform::LogLevel::Info)) OpalLog::Log(m_debugPrefix + log);
}

// --- OpalEvent ---------------------------------------------------------------

void OpalEvent::Invoke() {
  // Two tests: the event must be bound, and the bound delegate must have a handler.
  if (m_onEvent && *m_onEvent) (*m_onEvent)();
}

void OpalEvent::AddListener(const VoidDelegate<>& listener) {
  // A listener added before `Bind` is dropped, not kept for later.
  if (m_onEvent) *m_onEvent += listener;
}
