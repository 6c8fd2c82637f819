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
#include "framework/app/core/opal_missing_instance.h"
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
  LogMissingInstance(platform::TypeName<T>(), accessor);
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

// The one accepted instance of T and the hooks that run only on it, shared
// by every family: a family's creation hook admits the instance and holds
// it; its destruction frees the slot (after the family's own unlisting) and
// runs the destroy step.
template <class T, class Base>
class OpalHeldSingleton : public Base {
 public:
  void Start() override {
    if (IsInstance()) this->_procSetup();
  }
  void OnEnable() override {
    if (IsInstance()) this->_procEnable();
  }
  void OnDisable() override {
    if (IsInstance()) this->_procDisable();
  }
  void OnDestroy() override {
    if (!IsInstance()) return;
    _unlist();
    m__instance = nullptr;
    this->_procDestroy();
  }

 protected:
  static bool _heldLive() { return opal_detail::IsLive(m__instance); }
  static T* _held() { return m__instance.Get(); }
  static T* _accessed(const char* accessor) { return opal_detail::Accessed(m__instance, accessor); }
  void _hold() { m__instance = static_cast<T*>(this); }
  // What the family registered the instance with, undone before the slot
  // is freed.
  virtual void _unlist() {}

 private:
  bool IsInstance() const { return m__instance.Id() == this->Id(); }
  static inline platform::Ref<T> m__instance;
};

// --- scene-bound -------------------------------------------------------------

template <class T, class TI = T>
class OpalSceneSingletonBase : public OpalHeldSingleton<T, OpalSingletonBase>, public IOpalSingleton {
  using Slot = OpalHeldSingleton<T, OpalSingletonBase>;

 public:
  static bool IsExist() { return Slot::_heldLive(); }

  void Vanish() override {
    if (this->IsDestroyed()) return;
    m_scene = platform::kInvalidScene;
    platform::World::Current()->DestroyImmediate(this->GetGameObject());
  }

  platform::SceneHandle Scene() const { return m_scene; }

  void Awake() override {
    if (!this->_admit("Reject, Inst invalid in scene=", Slot::_heldLive(),
                      DuplicateVerdict() + this->SceneName() + "!")) {
      return;
    }
    const platform::SceneHandle scene = this->GetGameObject().Scene();
    if (!COpalSingletonMgrCore::Inst().RegisterSingleton(scene, this)) return;
    this->_hold();
    m_scene = scene;
    this->_procInitialize();
    this->_keepAcrossLoads(true);
  }

 protected:
  static TI* Access() { return Slot::_accessed("Inst"); }
  static TI* SelfSpawn(const std::string& objName, const char* already) {
    const std::string name = platform::TypeName<T>();
    if (Slot::_heldLive()) {
      OpalLog::Warning("[Opal] " + name + ".SelfSpawn(" + objName + "): " + already +
                       Slot::_held()->GetGameObject().Name() + "!");
    } else {
      OpalLog::Log("[Opal] " + name + ".SelfSpawn(" + objName + ").");
      opal_detail::SpawnOn<T>(objName);
    }
    return Slot::_heldLive() ? Slot::_held() : nullptr;
  }
  virtual std::string DuplicateVerdict() const { return "Reject, Inst = Duplicated, in scene="; }
  void _unlist() override {
    const platform::SceneManager* scenes = platform::SceneManager::Current();
    if (scenes != nullptr && scenes->IsValid(m_scene)) {
      COpalSingletonMgrCore::Inst().UnregisterSingleton(m_scene, this);
      m_scene = platform::kInvalidScene;
    }
  }

  platform::SceneHandle m_scene = platform::kInvalidScene;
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
class OpalUISingleton : public OpalHeldSingleton<T, OpalSingletonBase> {
  using Slot = OpalHeldSingleton<T, OpalSingletonBase>;

 public:
  static T* UInst() { return Slot::_accessed("UInst"); }
  static bool __IsExist() { return Slot::_heldLive(); }

  void Awake() override {
    this->_debugLogInit();
    if (this->GetGameObject().template GetComponent<platform::RectTransform>() == nullptr) {
      this->_awakeError("Reject, UInst Using UI!");
      return;
    }
    if (!this->_admit("Reject, UInst invalid in scene=", Slot::_heldLive(),
                      "Reject, UInst = Duplicated, in scene=" + this->SceneName() + "!")) {
      return;
    }
    this->_hold();
    this->_procInitialize();
  }
};

// --- persistent --------------------------------------------------------------

template <class T, class TI = T>
class OpalPersistentSingletonBase : public OpalHeldSingleton<T, OpalSingletonBase>, public IOpalSingleton {
  using Slot = OpalHeldSingleton<T, OpalSingletonBase>;

 public:
  static bool IsExist() { return Slot::_heldLive(); }

  void Vanish() override {
    if (!this->IsDestroyed()) platform::World::Current()->DestroyImmediate(this->GetGameObject());
  }

  void Awake() override {
    if (!this->_admit("Reject, DInst invalid in scene=", Slot::_heldLive(), "Reject, Duplicated DInst!")) return;
    if (!OpalApp::__RegisterDontDestroySingleton(*this)) return;
    this->_hold();
    this->_procInitialize();
    this->_keepAcrossLoads(false);
  }

 protected:
  static TI* Access() { return Slot::_accessed("DInst"); }
  static void SpawnOrWarn(const std::string& objName) {
    if (Slot::_heldLive()) {
      OpalLog::Warning("[Opal] " + platform::TypeName<T>() + ".SelfSpawn(" + objName +
                       "): Already DInst created=" + Slot::_held()->GetGameObject().Name() + "!");
      return;
    }
    opal_detail::SpawnOn<T>(objName);
  }
  void _unlist() override {
    OpalLog::Log("[Opal] - " + this->GetGameObject().Name() + "." + platform::TypeName(typeid(*this)) +
                 ".DInst is destroyed.");
    OpalApp::__UnregisterDontDestroySingleton(*this);
  }
};

template <class T>
class OpalDontDestroySingleton : public OpalPersistentSingletonBase<T> {
  using Base = OpalPersistentSingletonBase<T>;

 public:
  static T* DInst() { return Base::Access(); }
  static T* __SelfSpawn(const std::string& objName) {
    if (!Base::_heldLive()) OpalLog::Log("[Opal] " + platform::TypeName<T>() + ".SelfSpawn(" + objName + ")!");
    Base::SpawnOrWarn(objName);
    return Base::_heldLive() ? Base::_held() : nullptr;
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
    return Base::_heldLive() ? Base::_held() : nullptr;
  }
};

// --- behaviour ---------------------------------------------------------------

template <class T, class TI = T>
class OpalBehaviourSingletonBase : public OpalHeldSingleton<T, OpalSingletonBehaviourBase> {
  using Slot = OpalHeldSingleton<T, OpalSingletonBehaviourBase>;

 public:
  void Awake() override {
    this->_debugLogInit();
    if (Slot::_heldLive()) {
      this->_awakeError("Reject, Duplicated Ext!");
      return;
    }
    this->_hold();
    this->_procInitialize();
  }

 protected:
  static TI* Access() { return Slot::_accessed("Ext"); }
};

template <class T>
class OpalSingletonBehaviour : public OpalBehaviourSingletonBase<T> {
 public:
  static T* Ext() { return OpalBehaviourSingletonBase<T>::Access(); }
  static bool IsExist() { return OpalBehaviourSingletonBase<T>::_heldLive(); }
};

template <class T, class TI>
class OpalISingletonBehaviour : public OpalBehaviourSingletonBase<T, TI> {
 public:
  static TI* Ext() { return OpalBehaviourSingletonBase<T, TI>::Access(); }
  static bool __IsExist() { return OpalBehaviourSingletonBase<T, TI>::_heldLive(); }
};
