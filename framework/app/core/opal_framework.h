#pragma once
// The framework object of the first scene and its framework components. It
// collects the components on its object, sorts them by kind, initialises
// each, then sets them up one at a time (each answering at once or later,
// exactly once) and finally calls the go listener that starts the game.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/core/opal_missing_instance.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "platform/core/type_name.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

enum class FWComponentType : std::int32_t {
  PATCH_SYSTEM = 0,
  SCREEN_SYSTEM = 1,
  ESCAPE_SYSTEM = 2,
  LOCALIZATION_SYSTEM = 3,
  MODAL_SYSTEM = 4,
  SYSTEM = 100,
};

enum class VER_NO : std::int32_t { v3_0_0 = 300, v4_0_0 = 400, v4_0_2 = 402, v5_0_0 = 502 };

class OpalFrameworkCore;

class IOpalFramework {
 public:
  virtual ~IOpalFramework() = default;
  virtual VER_NO Ver() const = 0;
  virtual void ApplyConfiguration(VoidDelegate<> callback) = 0;
  virtual IOpalAsyncPtr ApplyConfigurationAsync() = 0;
  virtual platform::RoutineHandle StartCo(platform::Routine co) = 0;
  virtual void StopCo(platform::RoutineHandle co) = 0;
};

class IOpalFWComponent {
 public:
  virtual ~IOpalFWComponent() = default;
  virtual FWComponentType Type() const = 0;
  virtual bool IsValid() const = 0;
  virtual void Initialize(OpalFrameworkCore& framework) = 0;
  virtual void Setup() = 0;
  virtual void Configuration() = 0;
  virtual void Cleanup() = 0;
};

class OpalFrameworkCore : public platform::Component, public IOpalFramework {
 public:
  static IOpalFramework* FW();
  static bool IsExist();
  static void __Cleanup();
  static OpalFrameworkCore* Instance() { return m__instance.Get(); }

  void SetGoListener(VoidDelegate<> listener) { m_onGoListener = std::move(listener); }
  VER_NO Ver() const override { return VER_NO::v5_0_0; }
  void ApplyConfiguration(VoidDelegate<> callback) override;
  IOpalAsyncPtr ApplyConfigurationAsync() override;
  platform::RoutineHandle StartCo(platform::Routine co) override;
  void StopCo(platform::RoutineHandle co) override;
  // One owed report of the step that is running.
  void OnDone();

  const std::vector<IOpalFWComponent*>& Components() const { return m_components; }
  std::int32_t RemainNotis() const { return m_remainNotis; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Drops the accepted instance; the runtime's shutdown calls it.
  static void __Reset() { m__instance = nullptr; }

 protected:
  virtual void cleanup() {}
  virtual void onDestroy() {}

 private:
  friend class OpalFWComponentBase;
  platform::Routine co_setup();
  platform::Routine co_configuration(VoidDelegate<> callback, std::shared_ptr<IWaitDoneAsync> done);
  void procCleanup();
  // `who` is the reporting component, none for the framework's own OnDone.
  void Report(const char* from, const IOpalFWComponent* who);
  void Pack();

  std::int32_t m_targetFrameRate = 60;
  static inline platform::Ref<OpalFrameworkCore> m__instance;
  // Non-owning: the components sit on this object and are dropped from the
  // list before they can go (clean-up runs when the object is disabled).
  std::vector<IOpalFWComponent*> m_components;
  std::int32_t m_remainNotis = -1;
  const IOpalFWComponent* m_pending = nullptr;  // whose step is running
  bool m_passRunning = false;                   // a setup or configuration pass
  VoidDelegate<> m_onGoListener;
  std::string m_debugPrefix;

 public:
  FIELDS(m_targetFrameRate)
};

class OpalFramework : public OpalFrameworkCore {};

class OpalFWComponentBase : public platform::Component, public IOpalFWComponent {
 public:
  FWComponentType Type() const override { return FWType(); }
  bool IsValid() const override;
  void Initialize(OpalFrameworkCore& framework) override;
  void Setup() override;
  void Configuration() override;
  void Cleanup() override;
  bool IsFatal() const { return m_fatal; }

 protected:
  virtual FWComponentType FWType() const { return FWComponentType::SYSTEM; }
  virtual void initialize() {}
  virtual bool setup() { return true; }
  virtual bool configuration() { return true; }
  virtual void cleanup() {}

  void notifyDoneInSetup();
  void notifyDoneInConfiguration();
  void bindOnGo(VoidDelegate<> listener);
  void _fatalSYS() { m_fatal = true; }
  OpalFrameworkCore* Framework() const { return m_framework.Get(); }

  void _ERR(const std::string& log) const;
  void _WARN(const std::string& log) const;
  void _LOG(const std::string& log) const;
  void _LOG_1(const std::string& log) const;

  bool HasFrameworkOnObject() const;

  platform::Ref<OpalFrameworkCore> m_framework;
  bool m_fatal = false;
  std::string m_debugPrefix;
};

class OpalFWComponent : public OpalFWComponentBase {
 public:
  void Awake() override;
};

// Shared bodies of the accessor bases, kept out of the template.
namespace opal_fw_detail {
std::string DebugPrefix(const platform::Component& c);
void RejectDuplicate(const std::string& prefix, const char* hook);
// Logs and raises when no framework object sits on the component's object.
void RequireFramework(const platform::Component& c, const std::string& prefix);
}  // namespace opal_fw_detail

// A framework component with a static accessor to its one instance; the
// accessor answers the instance as TI.
template <class T, class TI = T>
class OpalIStaticFWComponent : public OpalFWComponentBase {
 public:
  static TI* FW() {
    T* inst = m__instance.Get();
    if (inst == nullptr) opal_detail::LogMissingInstance(platform::TypeName<T>(), "FW");
    return inst;
  }
  static bool __IsExist() { return static_cast<bool>(m__instance); }
  static void __Reset() { m__instance = nullptr; }

  void Awake() override {
    m_debugPrefix = opal_fw_detail::DebugPrefix(*this);
    if (m__instance) return opal_fw_detail::RejectDuplicate(m_debugPrefix, "Awake");
    opal_fw_detail::RequireFramework(*this, m_debugPrefix);
    m__instance = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (m__instance.Get() != static_cast<T*>(this)) {
      return opal_fw_detail::RejectDuplicate(m_debugPrefix, "OnDestroy");
    }
    m__instance = nullptr;
  }

 private:
  static inline platform::Ref<T> m__instance;
};

template <class T>
using OpalStaticFWComponent = OpalIStaticFWComponent<T, T>;
