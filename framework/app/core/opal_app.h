#pragma once
// The application root: built before the first scene by the runtime's
// start-up hooks. It owns the agent that hosts routines for everybody, the
// application-wide quit flag and the table of persistent singletons.
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "platform/object/object.h"
#include "platform/routine/routine.h"

class IOpalSingleton;
class OpalAPPComponent;

class OpalApp {
 public:
  // True only when running inside the authoring editor; never set here.
  static inline bool __EditorMode = false;
  // True while the application is paused and from the moment it quits: the
  // lifecycle steps of the framework's bases are skipped while it is set.
  static inline bool __Quit = false;

  // Start-up hook 1.
  static void __runtimeInitialize();

  static void RunCo(platform::Routine co);
  static platform::RoutineHandle StartCo(platform::Routine co);
  static void StopCo(platform::RoutineHandle co);

  template <class T>
  static bool __RegisterDontDestroySingleton(T& inst) {
    return RegisterDontDestroy(typeid(inst), inst);
  }
  template <class T>
  static void __UnregisterDontDestroySingleton(T& inst) {
    UnregisterDontDestroy(typeid(inst));
  }
  static IOpalSingleton* FindDontDestroySingleton(const std::type_info& type);

  static OpalAPPComponent* AppComponent();
  // Drops every process-wide framework state; the runtime calls it when it
  // goes, so the next run (or test) boots from nothing.
  static void __Shutdown();

 private:
  static void __initialize();
  static bool RegisterDontDestroy(const std::type_info& type, IOpalSingleton& inst);
  static void UnregisterDontDestroy(const std::type_info& type);

  static inline platform::Ref<OpalAPPComponent> m__appComp;
  // Entries unregister themselves when their singleton goes.
  static inline std::optional<std::unordered_map<std::type_index, IOpalSingleton*>> m__dInstTable;
};

// Start-up hook 2: the scene facade's default loader.
class OpalAppHelper {
 public:
  static void __runtimeInitialize();
};

// On the application agent: hides it, keeps it across scene loads and
// follows pause and quit into `OpalApp::__Quit`.
class OpalAPPComponent final : public platform::Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
};

// On the agents of the other framework systems.
class OpalSYSComponent final : public platform::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

// Hidden, never saved, not editable, spared by the unused-asset sweep.
constexpr std::uint32_t kOpalAgentHideFlags = 61;

// Makes "name" with an OpalSYSComponent; answers the component.
OpalSYSComponent& CreateOpalSystemAgent(const char* name);
