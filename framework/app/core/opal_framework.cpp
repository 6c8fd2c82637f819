/*
 * Runs the start-up handshake between one accepted framework object and the components beside it.
 * Awake() gathers, orders and initialises them, and only then publishes the object in m__instance;
 * Start() launches the co_setup() routine. Setup and configuration passes share m_remainNotis,
 * m_pending and m_passRunning: a pass arms a count of 1, calls one component, and waits until
 * Report() brings the count to 0. The remaining hooks test m__instance first, so a refused object
 * neither starts nor cleans up.
 */
#include "framework/app/core/opal_framework.h"

#include <algorithm>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {
// Never saved, spared by the unused-asset sweep.
constexpr std::uint32_t kFrameworkHideFlags = 52;
}  // namespace

// --- OpalFrameworkCore -------------------------------------------------------

IOpalFramework* OpalFrameworkCore::FW() {
  OpalFrameworkCore* inst = m__instance.Get();
  if (inst == nullptr) opal_detail::LogMissingInstance(platform::TypeName<OpalFrameworkCore>(), "FW");
  return inst;
}

bool OpalFrameworkCore::IsExist() { return static_cast<bool>(m__instance); }

// Components are cleaned up while their object is still whole, and the object is destroyed
// afterwards. With no live instance the call does nothing.
void OpalFrameworkCore::__Cleanup() {
  OpalFrameworkCore* inst = m__instance.Get();
  if (inst == nullptr || inst->IsDestroyed()) return;
  inst->procCleanup();
  platform::World::Current()->DestroyImmediate(inst->GetGameObject());
}

void OpalFrameworkCore::Awake() {
  m_debugPrefix = OpalDebugPrefix(*this);
  platform::GameObject& object = GetGameObject();
  platform::World& world = *platform::World::Current();
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  // Without a scene manager, or in a scene it doesn't hold valid, the object is destroyed before
  // m__instance is touched, so an instance accepted earlier stays in place.
  if (scenes == nullptr || !scenes->IsValid(object.Scene())) {
    const platform::SceneInfo* info = scenes ? scenes->Find(object.Scene()) : nullptr;
    OpalLog::Error(m_debugPrefix + ".Awake(): Reject, DInst invalid in scene=" + (info ? info->name : "") + "!");
    world.DestroyImmediate(object);
    return;
  }
  if (m__instance) {
    OpalLog::Error(m_debugPrefix + ".Awake(): Reject, Duplicated DInst!");
    world.DestroyImmediate(object);
    return;
  }
  if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->SetTargetFrameRate(m_targetFrameRate);

  m_components.clear();
  for (platform::Component* c : object.Components()) {
    if (auto* fw = dynamic_cast<IOpalFWComponent*>(c)) m_components.push_back(fw);
  }
  // Stable, so components of one kind keep their order on the object.
  std::stable_sort(m_components.begin(), m_components.end(), [](const IOpalFWComponent* a, const IOpalFWComponent* b) {
    // The numeric enum value decides the order: kinds 100, 0 and 1 end up as 0, 1, 100.
    // Initialisation, setup and configuration follow that order, and clean-up runs it backwards.
    return static_cast<std::int32_t>(a->Type()) < static_cast<std::int32_t>(b->Type());
  });
  // Returning here leaves m__instance unset, so Start() will not run a setup pass and FW() keeps
  // answering null.
  if (m_components.empty()) {
    OpalLog::Error(m_debugPrefix + ".initialize(): Not found extensions!");
    return;
  }
  bool pack = false;
  for (IOpalFWComponent*& c : m_components) {
    c->Initialize(*this);
    // Disabled or fatal components are only nulled here, because erasing would disturb the loop;
    // Pack() removes the gaps afterwards.
    if (!c->IsValid()) {
      c = nullptr;
      pack = true;
    }
  }
  if (pack) Pack();
  object.SetHideFlags(kFrameworkHideFlags);
  world.DontDestroyOnLoad(object);
  // Published last: during Initialize() FW() still answers null, so components have to use the
  // framework reference passed to them.
  m__instance = this;
}

void OpalFrameworkCore::Pack() {
  // Walks from the back so that an erase shifts only entries already checked.
  for (std::size_t i = m_components.size(); i-- > 0;) {
    if (m_components[i] == nullptr) m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void OpalFrameworkCore::Start() {
  if (m__instance.Get() != this) return;
  platform::StartRoutine(*this, co_setup());
}

platform::Routine OpalFrameworkCore::co_setup() {
  m_passRunning = true;
  // Entries are nulled but not erased during the pass, so this size and the indices hold until
  // Pack().
  const std::size_t size = m_components.size();
  bool pack = false;
  for (std::size_t i = 0; i < size; ++i) {
    // Armed before the call because Setup() may report at once. If setup() returns true, the count
    // goes 1 to 0 inside the call and no frame is waited; if it returns false, the routine yields
    // until notifyDoneInSetup() or OnDone() arrives.
    m_remainNotis = 1;
    m_pending = m_components[i];
    m_components[i]->Setup();
    // Polled at the end of the frame, so a report made anywhere in a frame
    // lets the next component start in that same frame.
    while (m_remainNotis != 0) co_yield platform::WaitForEndOfFrame{};
    if (!m_components[i]->IsValid()) {
      m_components[i] = nullptr;
      pack = true;
    }
  }
  m_pending = nullptr;
  m_passRunning = false;
  if (pack) Pack();
  // Called after the dropped components are packed away and the pass is marked over, so the
  // listener sees only the components that came through setup.
  if (m_onGoListener) m_onGoListener();
}

// The pass always begins on the next frame: callers may rely on the
// awaitable not being done when it is handed back.
platform::Routine OpalFrameworkCore::co_configuration(VoidDelegate<> callback, std::shared_ptr<IWaitDoneAsync> done) {
  // Between two components' steps the count is 0 for a moment, so the
  // count alone cannot tell that a pass is still running: wait for the
  // running pass (setup or an earlier configuration) itself to end.
  do {
    co_yield platform::WaitNextFrame{};
  } while (m_passRunning || m_remainNotis != 0);
  m_passRunning = true;
  const std::size_t size = m_components.size();
  for (std::size_t i = 0; i < size && i < m_components.size(); ++i) {
    m_remainNotis = 1;
    m_pending = m_components[i];
    m_components[i]->Configuration();
    while (m_remainNotis > 0) co_yield platform::WaitForEndOfFrame{};
  }
  m_pending = nullptr;
  m_passRunning = false;
  // The pass is already marked over here, so a further configuration requested from the callback
  // can run on a later frame.
  if (callback) callback();
  if (done) done->Done();
}

void OpalFrameworkCore::ApplyConfiguration(VoidDelegate<> callback) {
  StartCo(co_configuration(std::move(callback), nullptr));
}

IOpalAsyncPtr OpalFrameworkCore::ApplyConfigurationAsync() {
  auto done = OpalAsync::WaitDone();
  StartCo(co_configuration(nullptr, done));
  return done;
}

platform::RoutineHandle OpalFrameworkCore::StartCo(platform::Routine co) {
  return platform::StartRoutine(*this, std::move(co));
}

void OpalFrameworkCore::StopCo(platform::RoutineHandle co) { platform::StopRoutine(co); }

// Names no component, so it settles the step of whichever one is pending.
void OpalFrameworkCore::OnDone() { Report("OnDone", nullptr); }

void OpalFrameworkCore::Report(const char* from, const IOpalFWComponent* who) {
  // A report nobody waits for is refused: it must never push the count of
  // a later step below zero, nor end another component's step.
  if (m_remainNotis <= 0 || (who != nullptr && who != m_pending)) {
    OpalLog::Warning(m_debugPrefix + "." + from + "(): Reject, no report is owed");
    return;
  }
  --m_remainNotis;
}

void OpalFrameworkCore::procCleanup() {
  // The reverse of setup order, so later kinds are cleaned up while the earlier ones are still up.
  // The framework's own cleanup() hook comes last, with the list already empty.
  for (std::size_t i = m_components.size(); i-- > 0;) m_components[i]->Cleanup();
  m_components.clear();
  cleanup();
}

void OpalFrameworkCore::OnDisable() {
  if (m__instance.Get() == this) procCleanup();
}

void OpalFrameworkCore::OnDestroy() {
  if (m__instance.Get() != this) return;
  // Cleared before the hook, so FW() answers null inside onDestroy().
  m__instance = nullptr;
  onDestroy();
}

// --- OpalFWComponentBase -----------------------------------------------------

bool OpalFWComponentBase::IsValid() const { return !IsDestroyed() && !m_fatal && IsEnabled(); }

void OpalFWComponentBase::Initialize(OpalFrameworkCore& framework) {
  m_debugPrefix = OpalDebugPrefix(*this);
  // A disabled component gets no framework reference and no initialize() call; IsValid() then
  // answers false and Awake() drops it from the list.
  if (!IsEnabled()) {
    OpalLog::Warning(m_debugPrefix + ".Initialize(): Disabled!");
    return;
  }
  m_framework = &framework;
  initialize();
}

void OpalFWComponentBase::Setup() {
  // True means finished now. False means the component still owes one notifyDoneInSetup(), and the
  // pass stands still until it comes. Reporting and also returning true makes the second report a
  // refused one.
  if (setup()) notifyDoneInSetup();
}

void OpalFWComponentBase::Configuration() {
  if (configuration()) notifyDoneInConfiguration();
}

void OpalFWComponentBase::Cleanup() { cleanup(); }

void OpalFWComponentBase::notifyDoneInSetup() {
  if (OpalFrameworkCore* fw = m_framework.Get()) {
    fw->Report("notifyDoneInSetup", this);
  } else {
    _WARN(".notifyDoneInSetup(): Reject, no framework");
  }
}

void OpalFWComponentBase::notifyDoneInConfiguration() {
  if (OpalFrameworkCore* fw = m_framework.Get()) {
    fw->Report("notifyDoneInConfiguration", this);
  } else {
    _WARN(".notifyDoneInConfiguration(): Reject, no framework");
  }
}

void OpalFWComponentBase::bindOnGo(VoidDelegate<> listener) {
  // There is a single listener slot, so a later bind replaces an earlier one. Without a framework
  // the listener is dropped silently.
  if (OpalFrameworkCore* fw = m_framework.Get()) fw->SetGoListener(std::move(listener));
}

bool OpalFWComponentBase::HasFrameworkOnObject() const {
  return GetGameObject().GetComponent<OpalFrameworkCore>() != nullptr;
}

void OpalFWComponentBase::_ERR(const std::string& log) const { OpalLog::Error(m_debugPrefix + log); }
void OpalFWComponentBase::_WARN(const std::string& log) const { OpalLog::Warning(m_debugPrefix + log); }
void OpalFWComponentBase::_LOG(const std::string& log) const { OpalLog::Log(m_debugPrefix + log); }
void OpalFWComponentBase::_LOG_1(const std::string& log) const { OpalLog::Log(m_debugPrefix + log); }

void OpalFWComponent::Awake() {
  if (HasFrameworkOnObject()) return;
  // The prefix is not set before the component is initialised.
  OpalLog::Error(m_debugPrefix + ".Awake(): Reject, needed framework.");
  throw OpalInvalidOperationError(" needed framework.");
}

// --- accessor bases ----------------------------------------------------------

namespace opal_fw_detail {

std::string DebugPrefix(const platform::Component& c) { return OpalDebugPrefix(c); }

void RejectDuplicate(const std::string& prefix, const char* hook) {
  OpalLog::Error(prefix + "." + hook + "(): Reject, Duplicated!");
}

// The throw leaves the calling Awake() before it stores its static instance, so a component
// without a framework is never published.
void RequireFramework(const platform::Component& c, const std::string& prefix) {
  if (c.GetGameObject().GetComponent<OpalFrameworkCore>() != nullptr) return;
  OpalLog::Error(prefix + ".Awake(): Reject, needed framework.");
  throw OpalInvalidOperationError(" needed framework.");
}

}  // namespace opal_fw_detail

namespace opal_detail {

// Only logs; the accessor still returns null, so its caller has to test the result.
void LogMissingInstance(const std::string& typeName, std::string_view accessor) {
  if (!platform::Log::IsOn(platform::LogLevel::Error)) return;
  std::string line = "[Opal] " + typeName;
  line += '.';
  line += accessor;
  line += ": instance is NULL.";
  OpalLog::Error(line);
}

}  // namespace opal_detail
