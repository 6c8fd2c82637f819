/*
 * Makes synchronous copies of objects and finds the auto control that drives their components.
 * Each Instantiate() clones the origin under an inactive root, switches the copy off, moves it to
 * its scene or parent, and hands its automatic components to that scene's control, or runs them
 * itself when there is none. The controls are kept per scene handle: the entry is made before the
 * scene is activated, bound when the control registers or is first searched for, and erased on
 * unload. _Initialize() must run first, as it creates the root and hooks up the scene events.
 */
#include "framework/app/spawn/opal_auto_core.h"

#include <cstdio>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_known_cast.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "platform/object/clone.h"

namespace {

// Made on first use, so it does not depend on the order in which static objects are built. It
// holds a pointer so that __Reset() can drop the core.
std::unique_ptr<COpalAutoCore>& Slot() {
  static std::unique_ptr<COpalAutoCore> inst;
  return inst;
}

constexpr const char* kAgentName = "_OpalAutoAgent";

// Gives an empty name when there is no scene manager or the handle is not known to it.
std::string SceneNameOf(platform::SceneHandle scene) {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* info = scenes ? scenes->Find(scene) : nullptr;
  return info ? info->name : std::string();
}

// Two decimals for log text: 0.666f gives "0.67". A very large value is cut to the 31 characters
// that fit, still terminated.
std::string Fixed(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  return text;
}

}  // namespace

const std::string COpalAutoCore::kTypeName = "COpalAutoCore";

// --- CAutoCtrlInfo -----------------------------------------------------------

void COpalAutoCore::CAutoCtrlInfo::Set(OpalAutoControlCore& ctrl) {
  m_ctrl = &ctrl;
  m_isValid = true;
  // Only a single-mode scene's control becomes the current one; an additive scene leaves it as it
  // was.
  if (IsSingle) m__currentSingleCtrl = &ctrl;
}

// Whichever control is current at that moment: unloading any single-mode
// scene leaves no current control until the next one binds.
void COpalAutoCore::CAutoCtrlInfo::Clear() {
  if (IsSingle) m__currentSingleCtrl = nullptr;
}

// --- the core ----------------------------------------------------------------

COpalAutoCore& COpalAutoCore::Inst() {
  if (!Slot()) Slot() = std::make_unique<COpalAutoCore>();
  return *Slot();
}

// The current single control is static and outlives the core, so it is cleared separately. The
// next Inst() makes an empty core, which refuses to spawn until _Initialize() has run on it.
void COpalAutoCore::__Reset() {
  Slot().reset();
  CAutoCtrlInfo::__ResetCurrentSingleCtrl();
}

void COpalAutoCore::_Initialize() {
  OpalLog::Log("[Opal] ########## OpalAuto _Initialized");
  OpalSYSComponent& agent = CreateOpalSystemAgent("_OpalInactiveRoot");
  m_inactiveRoot = &agent.GetGameObject();
  // Being inactive, the root keeps copies cloned under it from waking before they are placed.
  agent.GetGameObject().SetActive(false);
  // The listeners go through Inst() rather than capturing this, so they do not hold a pointer to a
  // core that __Reset() has deleted.
  COpalSceneSYSCore::OnPrevActivateScene().Add(
      [](const platform::SceneInfo& scene, bool isSingle) { Inst().onPrevActivateScene(scene, isSingle); });
  if (auto* scenes = platform::SceneManager::Current()) {
    scenes->SceneUnloaded().Add([](const platform::SceneInfo& s) { Inst().onNativeSceneUnloaded(s); });
  }
}

// The pointer leads into m_autoCtrls and is no longer valid once the scene's entry is erased, on
// unload or by a failed findAutoControl().
const COpalAutoCore::CAutoCtrlInfo* COpalAutoCore::FindCtrlInfo(platform::SceneHandle scene) const {
  const auto it = m_autoCtrls.find(scene);
  return it == m_autoCtrls.end() ? nullptr : &it->second;
}

// Opens the scene's entry while its control is still unknown. Without this entry both
// RegisterAutoControl() and findAutoControl() turn the scene away. A second call for the same
// handle is refused and the first entry stays.
void COpalAutoCore::onPrevActivateScene(const platform::SceneInfo& scene, bool isSingle) {
  OpalLog::Log("[Opal] " + kTypeName + ": ##### Register AutoControl[" + scene.name + "] #####");
  if (m_autoCtrls.count(scene.handle) != 0) {
    OpalLog::Error("[Opal] " + kTypeName + ": ##### Reject AutoControl[" + scene.name +
                   "], isSingle=" + (isSingle ? "True" : "False") + "), Invalid Call!");
    return;
  }
  m_autoCtrls.emplace(scene.handle, CAutoCtrlInfo(isSingle));
}

// Called by a control from its own initialise step. It only fills an entry that exists: for a
// scene that was not announced through onPrevActivateScene() it warns and leaves the control
// unbound.
void COpalAutoCore::RegisterAutoControl(OpalAutoControlCore* ctrl) {
  if (ctrl == nullptr || ctrl->IsDestroyed()) {
    OpalLog::Error("[Opal] " + kTypeName + ".RegisterAutoControl(): Reject, ctrl is null");
    return;
  }
  const platform::SceneHandle scene = ctrl->GetGameObject().Scene();
  const auto it = m_autoCtrls.find(scene);
  if (it == m_autoCtrls.end()) {
    OpalLog::Warning("[Opal] " + kTypeName + ".RegisterAutoControl(" + SceneNameOf(scene) +
                     "): Use OpalSceneSYS.Load or Loader instead!");
    return;
  }
  it->second.Set(*ctrl);
}

void COpalAutoCore::onNativeSceneUnloaded(const platform::SceneInfo& scene) {
  const auto it = m_autoCtrls.find(scene.handle);
  if (it == m_autoCtrls.end()) return;
  OpalLog::Log("[Opal] " + kTypeName + ": ##### Unregister AutoControl[" + scene.name + "] #####");
  // Clear() has to come before the erase, as the entry knows whether the scene was single-mode.
  it->second.Clear();
  m_autoCtrls.erase(it);
}

OpalAutoControlCore* COpalAutoCore::searchAutoControl(const std::vector<platform::GameObject*>& roots) {
  for (const platform::GameObject* root : roots) {
    // The first root with this name decides: if it has no control the result is null, and later
    // roots are not tried. Children are not searched.
    if (root->Name() == kAgentName) return root->GetComponent<OpalAutoControlCore>();
  }
  return nullptr;
}

// Null means that the caller has to drive the components itself. The steps, in order: no scenes at
// all gives null, no owner or a persistent owner gives the current single control, and any other
// owner is looked up by its scene.
OpalAutoControlCore* COpalAutoCore::findAutoControl(const platform::GameObject* owner) {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const std::string sceneName = owner ? SceneNameOf(owner->Scene()) : std::string();
  if (scenes == nullptr || scenes->SceneCount() == 0) {
    OpalLog::Error("[Opal] " + kTypeName + ".findAutoControl(" + sceneName + "): sceneCount is Zero");
    return nullptr;
  }
  // Objects in the persistent scene have no control of their own, so they share that of the
  // current single-mode scene, which may be null between two scenes.
  if (owner == nullptr || sceneName == platform::kPersistentSceneName) return CAutoCtrlInfo::__CurrentSingleCtrl();
  const auto it = m_autoCtrls.find(owner->Scene());
  if (it == m_autoCtrls.end()) {
    OpalLog::Warning("[Opal] " + kTypeName + ".findAutoControl(" + sceneName + "): Use OpalSceneSYS.StartLoad instead!");
    return nullptr;
  }
  if (it->second.IsValid()) return it->second.Ctrl();
  // Covers a spawn that arrives before the control has registered itself. Binding it here spares
  // later spawns the search.
  if (OpalAutoControlCore* found = searchAutoControl(platform::World::Current()->RootObjects(owner->Scene()))) {
    it->second.Set(*found);
    return found;
  }
  OpalLog::Warning("[Opal] " + kTypeName + ".findAutoControl(" + sceneName +
                   "): Not found OpalAutoControl in scene, Use after Modify Scene.");
  // With the entry gone, the next lookup for this scene stops at the check above and does not
  // search the roots again.
  m_autoCtrls.erase(it);
  return nullptr;
}

namespace {
// The automatic components of a copy, own first and then depth first (the
// order `GetComponentsInChildren` gives), those being destroyed left out.
void CollectAutos(const platform::GameObject& object, OpalAutoList& out) {
  if (object.IsDestroyed()) return;
  for (platform::Component* c : object.Components()) {
    if (c->IsDestroyed()) continue;
    // Other kinds of component give null here and are passed over.
    if (OpalAutoComponent* a = KnownCast<OpalAutoComponent>(c)) out.emplace_back(a);
  }
  // Inactive children are collected too, as no active flag is checked on the way down.
  for (const platform::GameObject* child : object.Children()) CollectAutos(*child, out);
}
}  // namespace

// Expects the copy to be switched off already and placed. Without automatic components it only
// restores the active flag; otherwise the control does so between the initialise and set-up steps.
void COpalAutoCore::procAutoSpawn(OpalAutoControlCore* ctrl, platform::GameObject& object, bool activated) {
  OpalAutoList list;
  CollectAutos(object, list);
  if (list.empty()) {
    object.SetActive(activated);
    return;
  }
  if (ctrl != nullptr && !ctrl->IsDestroyed()) {
    ctrl->_DoAutos(object, list, activated);
    return;
  }
  doSelfAutos(object, list, activated);
}

// The fallback runs in list order (a scene's control runs last to first).
void COpalAutoCore::doSelfAutos(platform::GameObject& object, const OpalAutoList& list, bool activated) {
  // A step may destroy the object, so it is resolved again before it is activated.
  const platform::Ref<platform::GameObject> target(&object);
  const auto each = [&list](void (OpalAutoComponent::*step)()) {
    for (const auto& entry : list) {
      if (OpalAutoComponent* c = entry.Get(); c != nullptr && !c->IsDestroyed()) (c->*step)();
    }
  };
  each(&OpalAutoComponent::DoInitialize);
  // Activated before set-up because the first enable, tried at the end of DoSetup() or
  // DoPrepare(), is skipped on an object that is not active in the hierarchy.
  if (platform::GameObject* o = target.Get()) o->SetActive(activated);
  each(&OpalAutoComponent::DoSetup);
  // Prepare follows at once here, with no runner frame between. A component without a prepare step
  // that set-up has already enabled is not enabled twice, since its flags are no longer DONE.
  each(&OpalAutoComponent::DoPrepare);
}

// Drives a component added to an existing object, whose active flag is left alone. Returns null
// when one of the steps destroyed the component, so callers must use the result and not the
// reference they passed.
OpalAutoComponent* COpalAutoCore::driveAdded(platform::GameObject& owner, OpalAutoComponent& added) {
  const platform::Ref<OpalAutoComponent> ref(&added);
  if (OpalAutoControlCore* ctrl = findAutoControl(&owner); ctrl != nullptr && !ctrl->IsDestroyed()) {
    ctrl->_DoAuto(added);
  } else {
    for (auto step : {&OpalAutoComponent::DoInitialize, &OpalAutoComponent::DoSetup, &OpalAutoComponent::DoPrepare}) {
      if (OpalAutoComponent* c = ref.Get(); c != nullptr && !c->IsDestroyed()) (c->*step)();
    }
  }
  OpalAutoComponent* c = ref.Get();
  return c != nullptr && !c->IsDestroyed() ? c : nullptr;
}

// --- spawning ----------------------------------------------------------------

platform::GameObject* COpalAutoCore::copyUnderRoot(const platform::GameObject& origin, const glm::vec3* position,
                                                   const glm::quat* rotation, bool* activated) {
  // Null before _Initialize(), and also if the root has been destroyed since.
  platform::GameObject* root = m_inactiveRoot.Get();
  if (root == nullptr) {
    OpalLog::Error("[Opal] " + kTypeName + ".Instantiate(" + origin.Name() + "): Reject, not initialized");
    return nullptr;
  }
  platform::GameObject& copy = platform::CloneTree(*platform::World::Current(), origin, root);
  // The inactive root sits at the origin, so local values are world values.
  if (position != nullptr) copy.GetTransform().localPosition = *position;
  if (rotation != nullptr) copy.GetTransform().localRotation = *rotation;
  *activated = copy.ActiveSelf();
  // The copy's own flag is read first and given back to the caller. Switching it off here keeps
  // the copy asleep when it leaves the inactive root.
  copy.SetActive(false);
  return &copy;
}

platform::GameObject* COpalAutoCore::spawnInScene(const platform::GameObject& origin, const glm::vec3* position,
                                                  const glm::quat* rotation, const platform::GameObject* inScene) {
  bool activated = false;
  platform::GameObject* copy = copyUnderRoot(origin, position, rotation, &activated);
  if (copy == nullptr) return nullptr;
  platform::World& world = *platform::World::Current();
  // Taken out of the root to the top level first, with its world pose kept, and then moved to the
  // target scene.
  world.SetParent(*copy, nullptr, true);
  OpalAutoControlCore* ctrl = findAutoControl(inScene);
  // The control's scene decides, not inScene's own: an inScene in the persistent scene sends the
  // copy to the current single-mode scene. Without a control it goes to the active scene.
  world.MoveToScene(*copy, ctrl != nullptr ? ctrl->GetGameObject().Scene() : world.ActiveScene());
  // The steps run inside procAutoSpawn() and may destroy the copy; the Ref then makes the result
  // null instead of a dangling pointer.
  const platform::Ref<platform::GameObject> result(copy);
  procAutoSpawn(ctrl, *copy, activated);
  return result.Get();
}

platform::GameObject* COpalAutoCore::spawnUnder(const platform::GameObject& origin, const glm::vec3* position,
                                                const glm::quat* rotation, platform::GameObject& parent,
                                                bool worldStays) {
  bool activated = false;
  platform::GameObject* copy = copyUnderRoot(origin, position, rotation, &activated);
  if (copy == nullptr) return nullptr;
  // Local values under the root equal world values. For a copy at (1, 0, 0) and an unrotated,
  // unscaled parent at (10, 0, 0), worldStays true leaves it at world (1, 0, 0), while false puts
  // it at world (11, 0, 0).
  platform::World::Current()->SetParent(*copy, &parent, worldStays);
  OpalAutoControlCore* ctrl = findAutoControl(&parent);
  const platform::Ref<platform::GameObject> result(copy);
  procAutoSpawn(ctrl, *copy, activated);
  return result.Get();
}

// A null origin and no scene object log "[Opal] COpalAutoCore.Instantiate(null,null): Reject,
// originObj is null".
void COpalAutoCore::Reject(const std::string& what, const std::string& args, const std::string& verdict) {
  OpalLog::Error("[Opal] " + kTypeName + "." + what + "(" + args + "): Reject, " + verdict);
}

platform::GameObject* COpalAutoCore::Instantiate(const platform::GameObject* originObj,
                                                 const platform::GameObject* inScene) {
  if (originObj == nullptr) {
    Reject("Instantiate", "null," + Text(inScene), "originObj is null");
    return nullptr;
  }
  // Null position and rotation leave the pose that the clone took from the origin.
  return spawnInScene(*originObj, nullptr, nullptr, inScene);
}

platform::GameObject* COpalAutoCore::Instantiate(const platform::GameObject* originObj, const glm::vec3& position,
                                                 const glm::quat& rotation, const platform::GameObject* inScene) {
  if (originObj == nullptr) {
    Reject("Instantiate", "null," + Text(position) + "," + Text(rotation) + "," + Text(inScene), "originObj is null");
    return nullptr;
  }
  return spawnInScene(*originObj, &position, &rotation, inScene);
}

platform::GameObject* COpalAutoCore::Instantiate(const platform::GameObject* originObj, platform::GameObject& parent,
                                                 bool inWorldSpace) {
  if (originObj == nullptr) {
    Reject("Instantiate", "null," + Text(&parent) + "," + (inWorldSpace ? "True" : "False"),
           "originObj or parent is null");
    return nullptr;
  }
  return spawnUnder(*originObj, nullptr, nullptr, parent, inWorldSpace);
}

platform::GameObject* COpalAutoCore::Instantiate(const platform::GameObject* originObj, const glm::vec3& position,
                                                 const glm::quat& rotation, platform::GameObject& parent) {
  if (originObj == nullptr) {
    Reject("Instantiate", "null," + Text(position) + "," + Text(rotation) + "," + Text(&parent),
           "originObj or parent is null");
    return nullptr;
  }
  // Passing true makes the given position and rotation a world pose, not one relative to the
  // parent.
  return spawnUnder(*originObj, &position, &rotation, parent, true);
}

std::string COpalAutoCore::Text(const platform::GameObject* object) {
  return object == nullptr ? std::string("null") : object->Name();
}

// For example, (1, 2.5, -3) gives "(1.00, 2.50, -3.00)".
std::string COpalAutoCore::Text(const glm::vec3& v) {
  return "(" + Fixed(v.x) + ", " + Fixed(v.y) + ", " + Fixed(v.z) + ")";
}

// Prints w last, although glm's constructor takes it first: the identity rotation reads "(0.00,
// 0.00, 0.00, 1.00)".
std::string COpalAutoCore::Text(const glm::quat& q) {
  return "(" + Fixed(q.x) + ", " + Fixed(q.y) + ", " + Fixed(q.z) + ", " + Fixed(q.w) + ")";
}

// --- extension ---------------------------------------------------------------

void OpalAutoExtension::AutoDestroy(platform::GameObject& object) { platform::World::Current()->Destroy(object); }
