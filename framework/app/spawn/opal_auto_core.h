#pragma once
// The spawn core: every copy of an object template enters the game here.
// A copy is made under the inactive root (so it cannot wake), deactivated,
// placed into its scene or under its parent, and its automatic components
// are driven through initialise, set-up and prepare around its activation:
// by the auto control of a scene that is still coming up, or at once.
//
// Parent forms take the parent by reference (a parent is never none);
// inScene forms take an object whose scene the copy joins (none: the latest
// single-mode scene's control, else the active scene).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/app/spawn/opal_auto_control.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/object/world.h"
#include "platform/scene/scene_manager.h"

class COpalAutoCore {
 public:
  class CAutoCtrlInfo {
   public:
    explicit CAutoCtrlInfo(bool singleScene) : IsSingle(singleScene) {}

    // The control of the latest single-mode scene; the one used for owners
    // outside any registered scene.
    static OpalAutoControlCore* __CurrentSingleCtrl() { return m__currentSingleCtrl.Get(); }
    static void __ResetCurrentSingleCtrl() { m__currentSingleCtrl = nullptr; }

    bool IsValid() const { return m_isValid; }
    OpalAutoControlCore* Ctrl() const { return m_ctrl.Get(); }
    void Set(OpalAutoControlCore& ctrl);
    void Clear();

    bool IsSingle;

   private:
    bool m_isValid = false;
    platform::Ref<OpalAutoControlCore> m_ctrl;
    static inline platform::Ref<OpalAutoControlCore> m__currentSingleCtrl;
  };

  static COpalAutoCore& Inst();
  static void __Reset();

  void _Initialize();
  platform::GameObject* InactiveRoot() const { return m_inactiveRoot.Get(); }

  platform::GameObject* Instantiate(const platform::GameObject* originObj, const platform::GameObject* inScene = nullptr);
  platform::GameObject* Instantiate(const platform::GameObject* originObj, const glm::vec3& position,
                                    const glm::quat& rotation, const platform::GameObject* inScene = nullptr);
  platform::GameObject* Instantiate(const platform::GameObject* originObj, platform::GameObject& parent,
                                    bool inWorldSpace = false);
  platform::GameObject* Instantiate(const platform::GameObject* originObj, const glm::vec3& position,
                                    const glm::quat& rotation, platform::GameObject& parent);

  template <class T>
  T* InstantiateT(const T* originComp, const platform::GameObject* inScene = nullptr) {
    if (originComp == nullptr) return RejectT<T>("null," + Text(inScene), "originObj is null");
    return Matching(*originComp, Instantiate(&originComp->GetGameObject(), inScene));
  }
  template <class T>
  T* InstantiateT(const T* originComp, const glm::vec3& position, const glm::quat& rotation,
                  const platform::GameObject* inScene = nullptr) {
    if (originComp == nullptr) {
      return RejectT<T>("null," + Text(position) + "," + Text(rotation) + "," + Text(inScene), "originObj is null");
    }
    return Matching(*originComp, Instantiate(&originComp->GetGameObject(), position, rotation, inScene));
  }
  template <class T>
  T* InstantiateT(const T* originComp, platform::GameObject& parent, bool inWorldSpace = false) {
    if (originComp == nullptr) {
      return RejectT<T>("null," + Text(&parent) + "," + (inWorldSpace ? "True" : "False"),
                        "originComp or parent is null");
    }
    return Matching(*originComp, Instantiate(&originComp->GetGameObject(), parent, inWorldSpace));
  }
  template <class T>
  T* InstantiateT(const T* originComp, const glm::vec3& position, const glm::quat& rotation,
                  platform::GameObject& parent) {
    if (originComp == nullptr) {
      return RejectT<T>("null," + Text(position) + "," + Text(rotation) + "," + Text(&parent),
                        "originComp or parent is null");
    }
    return Matching(*originComp, Instantiate(&originComp->GetGameObject(), position, rotation, parent));
  }

  // Adds an automatic component to an existing object and drives its steps
  // (no activation step: the owner keeps its active flag).
  template <class T>
  T* AddComponentTo(platform::GameObject* owner) {
    if (owner == nullptr) {
      OpalLog::Error("[Opal] " + kTypeName + ".AddComponentTo(null): Reject, owner is null");
      return nullptr;
    }
    T& added = platform::World::Current()->AddComponent<T>(*owner);
    return static_cast<T*>(driveAdded(*owner, added));
  }
  // A new active object in the active scene with a new T on it.
  template <class T>
  T* NewAutoObject(const std::string& name) {
    platform::World& world = *platform::World::Current();
    platform::GameObject& owner = world.CreateObject(name);
    T& added = world.AddComponent<T>(owner);
    return static_cast<T*>(driveAdded(owner, added));
  }

  void RegisterAutoControl(OpalAutoControlCore* ctrl);

  // The control that takes a copy placed into the owner's scene.
  OpalAutoControlCore* findAutoControl(const platform::GameObject* owner);
  void procAutoSpawn(OpalAutoControlCore* ctrl, platform::GameObject& object, bool activated);
  // The registry entry of a scene, none when it has none.
  const CAutoCtrlInfo* FindCtrlInfo(platform::SceneHandle scene) const;

  static const std::string kTypeName;

 private:
  void onPrevActivateScene(const platform::SceneInfo& scene, bool isSingle);
  void onNativeSceneUnloaded(const platform::SceneInfo& scene);
  OpalAutoControlCore* searchAutoControl(const std::vector<platform::GameObject*>& roots);
  void doSelfAutos(platform::GameObject& object, const OpalAutoList& list, bool activated);
  // The copy under the inactive root, its own flag off; `activated` gets the
  // template's flag. None when there is no inactive root.
  platform::GameObject* copyUnderRoot(const platform::GameObject& origin, const glm::vec3* position,
                                      const glm::quat* rotation, bool* activated);
  platform::GameObject* spawnInScene(const platform::GameObject& origin, const glm::vec3* position,
                                     const glm::quat* rotation, const platform::GameObject* inScene);
  platform::GameObject* spawnUnder(const platform::GameObject& origin, const glm::vec3* position,
                                   const glm::quat* rotation, platform::GameObject& parent, bool worldStays);
  OpalAutoComponent* driveAdded(platform::GameObject& owner, OpalAutoComponent& added);

  static std::string Text(const platform::GameObject* object);
  static std::string Text(const glm::vec3& v);
  static std::string Text(const glm::quat& q);
  static void Reject(const std::string& what, const std::string& args, const std::string& verdict);
  template <class T>
  static T* RejectT(const std::string& args, const char* verdict) {
    Reject("InstantiateT<" + platform::TypeName<T>() + ">", args, verdict);
    return nullptr;
  }
  // The copy's component that stands where `origin` stands on its object.
  template <class T>
  static T* Matching(const T& origin, platform::GameObject* copy) {
    if (copy == nullptr) return nullptr;
    const auto from = origin.GetGameObject().template GetComponents<T>();
    const auto to = copy->GetComponents<T>();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
      if (from[i] == &origin) return to[i];
    }
    return nullptr;
  }

  platform::Ref<platform::GameObject> m_inactiveRoot;
  std::map<std::int32_t, CAutoCtrlInfo> m_autoCtrls;
};

// The static spawn facade.
class OpalAuto {
 public:
  static platform::GameObject* Spawn(const platform::GameObject* originObj, const platform::GameObject* inScene = nullptr) {
    return COpalAutoCore::Inst().Instantiate(originObj, inScene);
  }
  static platform::GameObject* Spawn(const platform::GameObject* originObj, const glm::vec3& position,
                                     const glm::quat& rotation, const platform::GameObject* inScene = nullptr) {
    return COpalAutoCore::Inst().Instantiate(originObj, position, rotation, inScene);
  }
  static platform::GameObject* Spawn(const platform::GameObject* originObj, platform::GameObject& parent,
                                     bool inWorldSpace = false) {
    return COpalAutoCore::Inst().Instantiate(originObj, parent, inWorldSpace);
  }
  static platform::GameObject* Spawn(const platform::GameObject* originObj, const glm::vec3& position,
                                     const glm::quat& rotation, platform::GameObject& parent) {
    return COpalAutoCore::Inst().Instantiate(originObj, position, rotation, parent);
  }
  template <class T>
  static T* SpawnT(const T* originComp, const platform::GameObject* inScene = nullptr) {
    return COpalAutoCore::Inst().InstantiateT(originComp, inScene);
  }
  template <class T>
  static T* SpawnT(const T* originComp, const glm::vec3& position, const glm::quat& rotation,
                   const platform::GameObject* inScene = nullptr) {
    return COpalAutoCore::Inst().InstantiateT(originComp, position, rotation, inScene);
  }
  template <class T>
  static T* SpawnT(const T* originComp, platform::GameObject& parent, bool inWorldSpace = false) {
    return COpalAutoCore::Inst().InstantiateT(originComp, parent, inWorldSpace);
  }
  template <class T>
  static T* SpawnT(const T* originComp, const glm::vec3& position, const glm::quat& rotation,
                   platform::GameObject& parent) {
    return COpalAutoCore::Inst().InstantiateT(originComp, position, rotation, parent);
  }
  template <class T>
  static T* NewAutoObject(const std::string& name) {
    return COpalAutoCore::Inst().NewAutoObject<T>(name);
  }
};

class OpalAutoExtension {
 public:
  template <class T>
  static T* AutoAddComponent(platform::GameObject* owner) {
    return COpalAutoCore::Inst().AddComponentTo<T>(owner);
  }
  // Removes a copy (destroyed at the end of the frame).
  static void AutoDestroy(platform::GameObject& object);
  static void AutoDestroy(platform::Component& component) { AutoDestroy(component.GetGameObject()); }
};
