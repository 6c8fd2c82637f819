#pragma once
// The singleton manager: keeps, per loaded scene, the scene-bound
// singletons accepted in it, and vanishes them when the engine reports the
// scene unloaded (after the scene system and before the spawn core hear it).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "framework/foundation/lists.h"
#include "platform/object/object.h"
#include "platform/scene/scene_manager.h"

class IOpalSingleton {
 public:
  virtual ~IOpalSingleton() = default;
  // Destroys the singleton now.
  virtual void Vanish() = 0;
};

class COpalSingletonMgrCore {
 public:
  static COpalSingletonMgrCore& Inst();
  static void __Reset();

  void _Initialize();
  bool IsInitialized() const { return m_instTable.has_value(); }

  bool RegisterSingleton(platform::SceneHandle scene, IOpalSingleton* singleton);
  void UnregisterSingleton(platform::SceneHandle scene, IOpalSingleton* singleton);

  // How many are registered under the scene; none when it has no list.
  std::optional<std::size_t> CountIn(platform::SceneHandle scene) const;

 private:
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  std::string Params(platform::SceneHandle scene, const IOpalSingleton* singleton) const;

  // Keyed by the scene's hash code. Entries are weak: a singleton that goes
  // reads null here even before it unregisters.
  using List = CDeList<platform::Ref<IOpalSingleton>>;
  std::optional<std::map<std::int32_t, List>> m_instTable;
};
