#pragma once
// Scenes by address. A load reads the file into an inactive scene; its
// activation is an operation of its own, so no hook of the new scene runs
// before every reference resolved and before the caller asked for it.
//
//   load    LoadAsync(address, mode, activateOnLoad, priority): completes
//           `LoadFrames()` frames later, in the scene-events phase (0: inside
//           the call); the handle gives done, percent, status and the scene.
//   activate Activate(load): in the next scene-events phase. A single-mode
//           scene first unloads every loaded scene but the persistent one;
//           then the creation hooks of its objects run, then scene-loaded
//           (scene, mode) is raised.
//   unload  UnloadAsync(scene): like a load, `LoadFrames()` frames later;
//           the scene's objects go, then scene-unloaded is raised. The last
//           loaded scene is never unloaded (only replaced by a single load);
//           when the active scene goes, the latest loaded one takes over.
//
// Listeners of both notifications are called in subscription order.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/catalog.h"
#include "platform/core/listeners.h"
#include "platform/object/world.h"
#include "platform/routine/async.h"

namespace platform {

enum class LoadSceneMode : std::uint8_t { Single, Additive };
const char* ToString(LoadSceneMode mode);

// A scene value that names no scene.
constexpr SceneHandle kInvalidScene = std::numeric_limits<SceneHandle>::min();
// The name of the scene that holds objects kept across scene loads.
inline constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";

struct SceneInfo {
  SceneHandle handle = kInvalidScene;
  std::string name;
  std::string address;
  // Activated and not unloaded; a scene read but not yet activated is
  // valid without being loaded.
  bool isLoaded = false;
};

enum class SceneOpStatus : std::uint8_t { None, Succeeded, Failed };
const char* ToString(SceneOpStatus status);

// A load, an activation or an unload in flight; awaitable.
class SceneOperation : public IAsync {
 public:
  using Callback = std::function<void(const SceneOperation&)>;

  bool IsDone() const override { return m_done; }
  bool MoveNext() override { return !m_done; }
  // 0..1; 1 once done.
  float PercentComplete() const;
  SceneOpStatus Status() const { return m_status; }
  // Called once when the operation completes; at once when it already has.
  void OnCompleted(Callback callback);

 private:
  friend class SceneManager;
  void Complete(SceneOpStatus status);

  std::uint64_t m_owner = 0;  // the manager that runs it
  int m_framesTotal = 0;
  int m_framesLeft = 0;
  bool m_done = false;
  SceneOpStatus m_status = SceneOpStatus::None;
  std::vector<Callback> m_onCompleted;
};
using SceneOperationPtr = std::shared_ptr<SceneOperation>;

class SceneLoadOperation final : public SceneOperation {
 public:
  const std::string& Address() const { return m_address; }
  LoadSceneMode Mode() const { return m_mode; }
  int Priority() const { return m_priority; }
  // The scene read by the load; `kInvalidScene` until it succeeded.
  SceneHandle Scene() const { return m_scene; }
  // The activation once asked for, else none.
  const SceneOperationPtr& Activation() const { return m_activation; }

 private:
  friend class SceneManager;
  std::string m_address;
  LoadSceneMode m_mode = LoadSceneMode::Single;
  int m_priority = 0;
  std::uint64_t m_order = 0;
  SceneHandle m_scene = kInvalidScene;
  SceneOperationPtr m_activation;
};
using SceneLoadOperationPtr = std::shared_ptr<SceneLoadOperation>;

class SceneManager {
 public:
  SceneManager(World& world, const ContentCatalog& catalog);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager* Current() { return m__current; }
  static void SetCurrent(SceneManager* s) { m__current = s; }

  // Frames a load or an unload takes; 0 completes it inside the call.
  void SetLoadFrames(int frames) { m_loadFrames = frames < 0 ? 0 : frames; }
  int LoadFrames() const { return m_loadFrames; }

  // Loads and activates inside the call (boot). Answers the scene, or none
  // after logging why (unknown address, bad file).
  std::optional<SceneHandle> LoadNow(std::string_view address, LoadSceneMode mode);
  // Unloads inside the call; false for the persistent scene, an unknown
  // one, or the last loaded scene (there is always one to put objects in).
  bool Unload(SceneHandle scene);

  // Loads due in the same frame complete in priority order (higher first).
  SceneLoadOperationPtr LoadAsync(std::string_view address, LoadSceneMode mode, bool activateOnLoad = true,
                                  int priority = 0);
  // Asks for the activation of a load that succeeded (asking again answers
  // the same operation). A failed or foreign load answers a failed one.
  SceneOperationPtr Activate(const SceneLoadOperationPtr& load);
  // An unknown scene or the persistent one answers a failed operation.
  SceneOperationPtr UnloadAsync(SceneHandle scene);

  const SceneInfo* Find(SceneHandle scene) const;
  const SceneInfo* FindByName(std::string_view name) const;
  std::vector<SceneInfo> LoadedScenes() const;
  // A scene is valid from the moment its file is read until it unloads (the
  // persistent one always is).
  bool IsValid(SceneHandle scene) const;
  // Loaded scenes besides the persistent one.
  int SceneCount() const;

  ListenerList<const SceneInfo&, LoadSceneMode>& SceneLoaded() { return m_loaded; }
  ListenerList<const SceneInfo&>& SceneUnloaded() { return m_unloaded; }

  // Phase 10: loads due this frame complete, asked-for activations run,
  // unloads due this frame go.
  void RunSceneEvents();

 private:
  struct PendingActivation {
    SceneLoadOperationPtr load;
  };

  // Reads the file into a new inactive scene; none after logging.
  std::optional<SceneHandle> Read(std::string_view address);
  void CompleteLoad(const SceneLoadOperationPtr& load);
  void ActivateNow(SceneHandle scene, LoadSceneMode mode);
  void UnloadOthers(SceneHandle keep);
  bool UnloadScene(SceneHandle scene);
  bool IsLastLoaded(SceneHandle scene) const;
  void RunActivations();
  SceneOperationPtr Failed() const;
  SceneInfo* FindMutable(SceneHandle scene);

  World& m_world;
  const ContentCatalog& m_catalog;
  std::uint64_t m_serial;
  std::vector<SceneInfo> m_scenes;
  SceneHandle m_next = 1;
  int m_loadFrames = 1;
  std::uint64_t m_nextOrder = 1;
  std::vector<SceneLoadOperationPtr> m_pendingLoads;
  std::vector<PendingActivation> m_pendingActivations;
  struct PendingUnload {
    SceneOperationPtr op;
    SceneHandle scene;
  };
  std::vector<PendingUnload> m_pendingUnloads;
  ListenerList<const SceneInfo&, LoadSceneMode> m_loaded;
  ListenerList<const SceneInfo&> m_unloaded;
  static inline SceneManager* m__current = nullptr;
};

}  // namespace platform
