#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/content/object_tree.h"
#include "platform/core/log.h"

namespace platform {

SceneManager::SceneManager(World& world, const ContentCatalog& catalog) : m_world(world), m_catalog(catalog) {
  m_scenes.push_back({kPersistentScene, "DontDestroyOnLoad", "", true});
  // The world starts with one empty scene where objects made before the
  // first load live; the first single load replaces it.
  m_scenes.push_back({world.ActiveScene(), "Init", "", true});
  m_next = world.ActiveScene() + 1;
  m__current = this;
}

SceneManager::~SceneManager() {
  if (m__current == this) m__current = nullptr;
}

static std::string SceneNameOf(std::string_view address) {
  std::string name(address);
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

std::optional<SceneHandle> SceneManager::LoadNow(std::string_view address, LoadSceneMode mode) {
  const CatalogEntry* entry = m_catalog.Find(address);
  if (entry == nullptr) {
    Log::Error("[Platform] SceneManager.Load(" + std::string(address) + "): no such address in the catalogue");
    return std::nullopt;
  }
  const SceneHandle handle = m_next++;
  // Read into an inactive scene first: a bad file changes nothing.
  m_world.SetSceneActive(handle, false);
  const ObjectTreeResult result = LoadObjectTree(m_world, m_catalog.PathOf(*entry), handle);
  if (!result.ok) {
    Log::Error("[Platform] SceneManager.Load(" + std::string(address) + "): " + result.error);
    m_world.DestroySceneObjects(handle);
    return std::nullopt;
  }
  if (mode == LoadSceneMode::Single) {
    std::vector<SceneHandle> others;
    for (const SceneInfo& s : m_scenes) {
      if (s.handle != kPersistentScene) others.push_back(s.handle);
    }
    for (SceneHandle s : others) Unload(s);
  }
  m_scenes.push_back({handle, SceneNameOf(address), std::string(address), true});
  if (mode == LoadSceneMode::Single) m_world.SetActiveScene(handle);
  m_world.SetSceneActive(handle, true);
  const SceneInfo info = m_scenes.back();
  m_loaded.Raise(info, mode);
  return handle;
}

bool SceneManager::Unload(SceneHandle scene) {
  if (scene == kPersistentScene) return false;
  const auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [scene](const SceneInfo& s) { return s.handle == scene; });
  if (it == m_scenes.end()) return false;
  SceneInfo info = *it;
  m_scenes.erase(it);
  m_world.DestroySceneObjects(scene);
  info.isLoaded = false;
  m_unloaded.Raise(info);
  return true;
}

const SceneInfo* SceneManager::Find(SceneHandle scene) const {
  for (const SceneInfo& s : m_scenes) {
    if (s.handle == scene) return &s;
  }
  return nullptr;
}

const SceneInfo* SceneManager::FindByName(std::string_view name) const {
  for (const SceneInfo& s : m_scenes) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::vector<SceneInfo> SceneManager::LoadedScenes() const { return m_scenes; }

bool SceneManager::IsValid(SceneHandle scene) const { return Find(scene) != nullptr; }

void SceneManager::RunSceneEvents() {}

}  // namespace platform
