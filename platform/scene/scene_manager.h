#pragma once
// Scenes by address. A single load unloads every loaded scene except the
// persistent one; the creation hooks of a scene's objects run during its
// activation, before the scene-loaded notification.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/catalog.h"
#include "platform/core/listeners.h"
#include "platform/object/world.h"

namespace platform {

enum class LoadSceneMode : std::uint8_t { Single, Additive };

struct SceneInfo {
  SceneHandle handle = 0;
  std::string name;
  std::string address;
  bool isLoaded = false;
};

class SceneManager {
 public:
  SceneManager(World& world, const ContentCatalog& catalog);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager* Current() { return m__current; }
  static void SetCurrent(SceneManager* s) { m__current = s; }

  // Loads and activates inside the call. Answers the scene, or none after
  // logging why (unknown address, bad file).
  std::optional<SceneHandle> LoadNow(std::string_view address, LoadSceneMode mode);
  bool Unload(SceneHandle scene);

  const SceneInfo* Find(SceneHandle scene) const;
  const SceneInfo* FindByName(std::string_view name) const;
  std::vector<SceneInfo> LoadedScenes() const;
  // A scene is valid while it is loaded (the persistent one always is).
  bool IsValid(SceneHandle scene) const;

  ListenerList<const SceneInfo&, LoadSceneMode>& SceneLoaded() { return m_loaded; }
  ListenerList<const SceneInfo&>& SceneUnloaded() { return m_unloaded; }

  // Phase 10: loads and unloads that finished during the frame.
  void RunSceneEvents();

 private:
  World& m_world;
  const ContentCatalog& m_catalog;
  std::vector<SceneInfo> m_scenes;
  SceneHandle m_next = 1;
  ListenerList<const SceneInfo&, LoadSceneMode> m_loaded;
  ListenerList<const SceneInfo&> m_unloaded;
  static inline SceneManager* m__current = nullptr;
};

}  // namespace platform
