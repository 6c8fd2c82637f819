#pragma once
// Singleton bases with static accessors. Each accepts the first instance of
// its type in its creation hook and rejects later ones; the families differ
// in where the instance lives and when it goes:
//
//   OpalSingleton<T>, OpalISingleton<T,TI>      Inst   accepted in a valid scene, registered
//                                                      under it, moved to the root and kept
//                                                      across loads until that scene unloads
//   OpalUISingleton<T>                          UInst  on an interface element; lives and dies
//                                                      with its scene
//   OpalDontDestroySingleton<T>, ...<T,TI>      DInst  kept for the rest of the run, listed
//                                                      in the application's table
//   OpalSingletonBehaviour<T>, ...<T,TI>        Ext    an extension on the object of one of
//                                                      the above, sharing its lifetime
//
// Accessors never raise: a missing or destroyed instance logs
// "instance is NULL." and answers none. The steps run like the component
// bases': initialise at creation, enable, set up on the first frame, and
// clean-up then destroy or quit at the end; none runs while
// `OpalApp::__Quit` is set.
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_singleton_mgr.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/object/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"

// What every singleton base shares: the prefix, the steps, the log helpers.
class OpalSingletonCommon : public platform::Component {
 public:
  bool IsDestroyed() const { return platform::Component::IsDestroyed(); }
  const std::string& DebugPrefix() const { return m_debugPrefix; }

 protected:
  virtual void initialize() {}
  virtual void setup() {}
  virtual void enable() {}
  virtual void disable() {}
  virtual void onDestroy() {}
  virtual void onQuit() {}
  virtual void onCleanup() {}

  void _procSetup();
  void _procEnable();
  void _procDisable();
  void _procDestroy();

  void _ERR(const std::string& log) const;
  void _WARN(const std::string& log) const;
  void _LOG(const std::string& log) const;
  void _LOG_1(const std::string& log) const;

  void _debugLogInit();
  // The verdict of a creation hook: prefix + ".Awake(): " + verdict.
  void _awakeError(const std::string& verdict) const;
  std::string SceneName() const;
  bool InValidScene() const;

  std::string m_debugPrefix;
};

// Base of the scene-bound and persistent families.
class OpalSingletonBase : public OpalSingletonCommon {
 public:
  // Destroys the singleton's object now, when it is still alive.
  void Suicide();

 protected:
  void _procInitialize();
  // Creation steps 1-3 of every family: the prefix, a valid scene, no live
  // duplicate. False (after logging and destroying the object) to stop.
  bool _admit(const std::string& invalidVerdict, bool duplicate, const std::string& duplicateVerdict);
  // Survives scene loads, optionally moved to the root first. A creation
  // hook runs inside an activation walk, so the move waits for its end.
  void _keepAcrossLoads(bool toRoot);
};

// Base of the behaviour family.
class OpalSingletonBehaviourBase : public OpalSingletonCommon {
 protected:
  void _procInitialize();
};

namespace opal_detail {

template <class T>
bool IsLive(const platform::Ref<T>& inst) {
  const T* p = inst.Get();
  return p != nullptr && !p->IsDestroyed();
}

// A destroyed instance answers none like a missing one.
template <class T>
T* Accessed(const platform::Ref<T>& inst, const char* accessor) {
  if (IsLive(inst)) return inst.Get();
  OpalLog::Error("[Opal] " + platform::TypeName<T>() + "." + accessor + ": instance is NULL.");
  return nullptr;
}

// A new object in the active scene; the component's creation hook accepts
// or rejects it inside the call.
template <class T>
void SpawnOn(const std::string& objName) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateObject(objName);
  world.AddComponent<T>(object);
}

}  // namespace opal_detail

// --- scene-bound -------------------------------------------------------------

template <class T, class TI = T>
class OpalSceneSingletonBase : public OpalSingletonBase, public IOpalSingleton {
 public:
  static bool IsExist() { return opal_detail::IsLive(m__instance); }

  void Vanish() override {
    if (IsDestroyed()) return;
    m_scene = platform::kInvalidScene;
    platform::World::Current()->DestroyImmediate(GetGameObject());
  }

  platform::SceneHandle Scene() const { return m_scene; }

  void Awake() override {
    const bool duplicate = opal_detail::IsLive(m__instance);
    if (!_admit("Reject, Inst invalid in scene=", duplicate, DuplicateVerdict() + SceneName() + "!")) return;
    const platform::SceneHandle scene = GetGameObject().Scene();
    if (!COpalSingletonMgrCore::Inst().RegisterSingleton(scene, this)) return;
    m__instance = static_cast<T*>(this);
    m_scene = scene;
    _procInitialize();
    _keepAcrossLoads(true);
  }
  void Start() override {
    if (IsInstance()) _procSetup();
  }
  void OnEnable() override {
    if (IsInstance()) _procEnable();
  }
  void OnDisable() override {
    if (IsInstance()) _procDisable();
  }
  void OnDestroy() override {
    if (!IsInstance()) return;
    const platform::SceneManager* scenes = platform::SceneManager::Current();
    if (scenes != nullptr && scenes->IsValid(m_scene)) {
      COpalSingletonMgrCore::Inst().UnregisterSingleton(m_scene, this);
      m_scene = platform::kInvalidScene;
    }
    m__instance = nullptr;
    _procDestroy();
  }

 protected:
  static TI* Access() { return opal_detail::Accessed(m__instance, "Inst"); }
  static TI* SelfSpawn(const std::string& objName, const char* already) {
    const std::string name = platform::TypeName<T>();
    if (opal_detail::IsLive(m__instance)) {
      OpalLog::Warning("[Opal] " + name + ".SelfSpawn(" + objName + "): " + already +
                       m__instance->GetGameObject().Name() + "!");
    } else {
      OpalLog::Log("[Opal] " + name + ".SelfSpawn(" + objName + ").");
      opal_detail::SpawnOn<T>(objName);
    }
    return opal_detail::IsLive(m__instance) ? m__instance.Get() : nullptr;
  }
  virtual std::string DuplicateVerdict() const { return "Reject, Inst = Duplicated, in scene="; }

  platform::SceneHandle m_scene = platform::kInvalidScene;

 private:
  bool IsInstance() const { return m__instance.Id() == Id(); }
  static inline platform::Ref<T> m__instance;
};

template <class T>
class OpalSingleton : public OpalSceneSingletonBase<T> {
 public:
  static T* Inst() { return OpalSceneSingletonBase<T>::Access(); }
  static T* __SelfSpawn(const std::string& objName) {
    return OpalSceneSingletonBase<T>::SelfSpawn(objName, "Already created=");
  }
};

template <class T, class TI>
class OpalISingleton : public OpalSceneSingletonBase<T, TI> {
 public:
  static TI* Inst() { return OpalSceneSingletonBase<T, TI>::Access(); }
  static TI* __SelfSpawn(const std::string& objName) {
    return OpalSceneSingletonBase<T, TI>::SelfSpawn(objName, "Already Inst created=");
  }

 protected:
  std::string DuplicateVerdict() const override { return "Reject, Duplicated Inst, in scene="; }
};

// --- user interface ----------------------------------------------------------

// Lives and dies with its scene like any object; must sit on an element
// with a rectangle transform.
template <class T>
class OpalUISingleton : public OpalSingletonBase {
 public:
  static T* UInst() { return opal_detail::Accessed(m__instance, "UInst"); }
  static bool __IsExist() { return opal_detail::IsLive(m__instance); }

  void Awake() override {
    _debugLogInit();
    if (GetGameObject().template GetComponent<platform::RectTransform>() == nullptr) {
      _awakeError("Reject, UInst Using UI!");
      return;
    }
    const bool duplicate = opal_detail::IsLive(m__instance);
    if (!_admit("Reject, UInst invalid in scene=", duplicate, "Reject, UInst = Duplicated, in scene=" + SceneName() + "!")) {
      return;
    }
    m__instance = static_cast<T*>(this);
    _procInitialize();
  }
  void Start() override {
    if (IsInstance()) _procSetup();
  }
  void OnEnable() override {
    if (IsInstance()) _procEnable();
  }
  void OnDisable() override {
    if (IsInstance()) _procDisable();
  }
  void OnDestroy() override {
    if (!IsInstance()) return;
    m__instance = nullptr;
    _procDestroy();
  }

 private:
  bool IsInstance() const { return m__instance.Id() == Id(); }
  static inline platform::Ref<T> m__instance;
};

// --- persistent --------------------------------------------------------------

template <class T, class TI = T>
class OpalPersistentSingletonBase : public OpalSingletonBase, public IOpalSingleton {
 public:
  static bool IsExist() { return opal_detail::IsLive(m__instance); }

  void Vanish() override {
    if (!IsDestroyed()) platform::World::Current()->DestroyImmediate(GetGameObject());
  }

  void Awake() override {
    const bool duplicate = opal_detail::IsLive(m__instance);
    if (!_admit("Reject, DInst invalid in scene=", duplicate, "Reject, Duplicated DInst!")) return;
    if (!OpalApp::__RegisterDontDestroySingleton(*this)) return;
    m__instance = static_cast<T*>(this);
    _procInitialize();
    _keepAcrossLoads(false);
  }
  void Start() override {
    if (IsInstance()) _procSetup();
  }
  void OnEnable() override {
    if (IsInstance()) _procEnable();
  }
  void OnDisable() override {
    if (IsInstance()) _procDisable();
  }
  void OnDestroy() override {
    if (!IsInstance()) return;
    OpalLog::Log("[Opal] - " + GetGameObject().Name() + "." + platform::TypeName(typeid(*this)) +
                 ".DInst is destroyed.");
    OpalApp::__UnregisterDontDestroySingleton(*this);
    m__instance = nullptr;
    _procDestroy();
  }

 protected:
  static TI* Access() { return opal_detail::Accessed(m__instance, "DInst"); }
  static void SpawnOrWarn(const std::string& objName) {
    if (opal_detail::IsLive(m__instance)) {
      OpalLog::Warning("[Opal] " + platform::TypeName<T>() + ".SelfSpawn(" + objName +
                       "): Already DInst created=" + m__instance->GetGameObject().Name() + "!");
      return;
    }
    opal_detail::SpawnOn<T>(objName);
  }
  static bool Live() { return opal_detail::IsLive(m__instance); }
  static T* Held() { return m__instance.Get(); }

 private:
  bool IsInstance() const { return m__instance.Id() == Id(); }
  static inline platform::Ref<T> m__instance;
};

template <class T>
class OpalDontDestroySingleton : public OpalPersistentSingletonBase<T> {
  using Base = OpalPersistentSingletonBase<T>;

 public:
  static T* DInst() { return Base::Access(); }
  static T* __SelfSpawn(const std::string& objName) {
    if (!Base::Live()) OpalLog::Log("[Opal] " + platform::TypeName<T>() + ".SelfSpawn(" + objName + ")!");
    Base::SpawnOrWarn(objName);
    return Base::Live() ? Base::Held() : nullptr;
  }
};

template <class T, class TI>
class OpalIDontDestroySingleton : public OpalPersistentSingletonBase<T, TI> {
  using Base = OpalPersistentSingletonBase<T, TI>;

 public:
  static TI* DInst() { return Base::Access(); }
  static TI* __SelfSpawn(const std::string& objName) {
    OpalLog::Log("[Opal] " + platform::TypeName<T>() + ".SelfSpawn(" + objName + ").");
    Base::SpawnOrWarn(objName);
    return Base::Live() ? Base::Held() : nullptr;
  }
};

// --- behaviour ---------------------------------------------------------------

template <class T, class TI = T>
class OpalBehaviourSingletonBase : public OpalSingletonBehaviourBase {
 public:
  void Awake() override {
    _debugLogInit();
    if (opal_detail::IsLive(m__instance)) {
      _awakeError("Reject, Duplicated Ext!");
      return;
    }
    m__instance = static_cast<T*>(this);
    _procInitialize();
  }
  void Start() override {
    if (IsInstance()) _procSetup();
  }
  void OnEnable() override {
    if (IsInstance()) _procEnable();
  }
  void OnDisable() override {
    if (IsInstance()) _procDisable();
  }
  void OnDestroy() override {
    if (!IsInstance()) return;
    m__instance = nullptr;
    _procDestroy();
  }

 protected:
  static TI* Access() { return opal_detail::Accessed(m__instance, "Ext"); }
  static bool Live() { return opal_detail::IsLive(m__instance); }

 private:
  bool IsInstance() const { return m__instance.Id() == Id(); }
  static inline platform::Ref<T> m__instance;
};

template <class T>
class OpalSingletonBehaviour : public OpalBehaviourSingletonBase<T> {
 public:
  static T* Ext() { return OpalBehaviourSingletonBase<T>::Access(); }
  static bool IsExist() { return OpalBehaviourSingletonBase<T>::Live(); }
};

template <class T, class TI>
class OpalISingletonBehaviour : public OpalBehaviourSingletonBase<T, TI> {
 public:
  static TI* Ext() { return OpalBehaviourSingletonBase<T, TI>::Access(); }
  static bool __IsExist() { return OpalBehaviourSingletonBase<T, TI>::Live(); }
};
