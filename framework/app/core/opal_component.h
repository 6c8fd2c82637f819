#pragma once
// The lifecycle bases of the game's behaviours. Their own work runs in fixed
// steps (initialise, set up, enable, disable, destroy or quit) instead of
// the engine's raw hooks: each one-time step runs once and in order,
// enabling waits for setup, and while `OpalApp::__Quit` is set no step runs
// and a destroyed component runs its quit step instead of its destroy step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/foundation/delegates.h"
#include "platform/core/log.h"
#include "platform/object/object.h"
#include "platform/text/format.h"

class OpalComponentBase : public platform::Component {
 public:
  enum JobBit : std::uint32_t { DONE = 0, INIT = 1, SETUP = 2, PREPARE = 4, ENABLE = 8 };

  bool IsDestroyed() const { return platform::Component::IsDestroyed(); }
  // "[Opal] <object>.<type>", built the first time a line needs it after
  // initialisation: components made in frame work pay nothing for it while
  // nobody logs.
  const std::string& DebugPrefix() const;
  std::uint32_t JobFlags() const { return m_jobFlags; }

  virtual void procDestroy();

 protected:
  virtual void initialize() {}
  virtual void setup() {}
  virtual void enable() {}
  virtual void disable() {}
  virtual void onDestroy() {}
  virtual void onQuit() {}
  virtual void onCleanup() {}

  void _debugLogInit();
  void _procInitialize();
  void _procSetup();
  void _procEnable();
  void _procDisable();

  void _ERR(const std::string& log) const;
  void _WARN(const std::string& log) const;
  void _LOG(const std::string& log) const;
  void _LOG_1(const std::string& log) const;
  // A log line from a format and its values, formatted only when the log
  // takes it (lines in frame work must cost nothing while nobody reads them).
  template <class... Args>
  void _LOGF(std::string_view format, const Args&... args) const {
    if (platform::Log::IsOn(platform::LogLevel::Info)) _LOG(platform::Format(format, args...));
  }

  std::uint32_t m_jobFlags = DONE;
  std::string m_dumpTxt;

 private:
  mutable std::string m_debugPrefix;
  mutable bool m_debugPrefixStale = true;
};

class OpalComponent : public OpalComponentBase {
 public:
  OpalComponent() { m_jobFlags = INIT | SETUP; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// The lighter base of the scroll-list controls: the derived class calls the
// steps from its own hooks, with an optional callback right before each.
class OpalBehaviourBase : public platform::Component {
 public:
  enum JobBit : std::uint32_t { DONE = 0, INIT = 1, SETUP = 2, ENABLE = 8 };

  bool IsDestroyed() const { return platform::Component::IsDestroyed(); }
  std::uint32_t JobFlags() const { return m_jobFlags; }

 protected:
  virtual void initialize() {}
  virtual void setup() {}
  virtual void enable() {}
  virtual void disable() {}
  virtual void onDestroy() {}

  void _procInitialize(const VoidDelegate<>& beforInitialize);
  void _procSetup(const VoidDelegate<>& beforSetup);
  void _procEnable(const VoidDelegate<>& beforEnable);
  void _procDisable(const VoidDelegate<>& beforDisable);
  void _procDestroy(const VoidDelegate<>& beforDestroy);

  void _ERR(const std::string& log) const;
  void _WARN(const std::string& log) const;
  void _LOG(const std::string& log) const;
  void _LOG_1(const std::string& log) const;

  std::uint32_t m_jobFlags = DONE;
  std::string m_debugPrefix;
};

class IOpalEvent {
 public:
  virtual ~IOpalEvent() = default;
  virtual bool IsDestroyed() const = 0;
  virtual void Invoke() = 0;
};

// Raises an event bound to it on request. An unbound event raises nothing
// and takes no listeners.
class OpalEvent : public platform::Component, public IOpalEvent {
 public:
  bool IsDestroyed() const override { return platform::Component::IsDestroyed(); }
  void Invoke() override;
  void AddListener(const VoidDelegate<>& listener);
  // Binds the event (what authoring does); listeners can then be added.
  void Bind(VoidDelegate<> handlers = {}) { m_onEvent = std::move(handlers); }

 private:
  std::optional<VoidDelegate<>> m_onEvent;
};

// "[Opal] " + object name + "." + run-time type name.
std::string OpalDebugPrefix(const platform::Component& component);
