#pragma once
// The world owns every engine object and component and runs their hooks.
// Code outside holds `Ref<T>`; the pointers the world hands out are
// transient views that must not be stored.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <map>
#include <vector>

#include "platform/object/object.h"

namespace platform {

template <class T>
constexpr std::uint8_t HookMaskOf() {
  std::uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) mask |= HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) mask |= HookLateUpdate;
  return mask;
}

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return m__current; }
  static void SetCurrent(World* world) {
    m__current = world;
    if (world != nullptr) {
      world->publishSlots();
    } else {
      CurrentSlots::table = nullptr;
      CurrentSlots::count = 0;
      ++HostChanges::count;
    }
  }

  // --- objects ---------------------------------------------------------
  // A new active object: a root of the active scene, or the last child of
  // `parent`. Creation hooks run when components are added.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // The same, but inactive from the start (templates, staging).
  GameObject& CreateInactiveObject(std::string name, GameObject* parent = nullptr);
  // A root of the given scene.
  GameObject& CreateRoot(std::string name, SceneHandle scene, bool active = true);

  template <class T, class... Args>
  T& AddComponent(GameObject& object, Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->m_hooks = HookMaskOf<T>();
    return static_cast<T&>(AddComponent(object, std::move(component)));
  }
  // Takes a component made elsewhere (factories, clones). Creation and
  // enable hooks run inside the call when the object is active.
  Component& AddComponent(GameObject& object, std::unique_ptr<Component> component);
  // Room for an object's children and components when their counts are
  // known before they are made (a tree built from its plan).
  static void Reserve(GameObject& object, std::size_t children, std::size_t components) {
    object.m_children.reserve(children);
    object.m_components.reserve(components);
  }
  static void SetHookMask(Component& component, std::uint8_t mask) { component.m_hooks = mask; }
  static std::uint8_t HookMask(const Component& component) { return component.m_hooks; }

  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  // Refused (logged) when it would take `child` out of a child list that an
  // activation, deactivation or destroy walk is going through.
  bool SetParent(GameObject& child, GameObject* parent, bool worldPositionStays = true);
  // Runs `call` now, or when the outermost walk ends if one is in progress:
  // for work a hook cannot do mid-walk (an object detaching itself from its
  // parent in its creation hook).
  void RunWhenWalkEnds(std::function<void()> call);
  bool SetSiblingIndex(GameObject& object, std::size_t index);

  // Marks at once (no longer found by lookups, no longer updated); the hooks
  // run in the deferred-destroy phase.
  void Destroy(Object& target);
  // All of the deferred-destroy work for `target`, now.
  void DestroyImmediate(Object& target);

  Object* Resolve(ObjectId id) const;

  // --- assets ------------------------------------------------------------
  // Engine objects outside every scene (textures, sprites, tables): the
  // world owns them so that `Ref<T>` reaches them; the content service
  // makes them and frees them when their last load is released.
  template <class T, class... Args>
  T& CreateAsset(Args&&... args) {
    static_assert(!std::is_base_of_v<GameObject, T> && !std::is_base_of_v<Component, T>,
                  "objects and components are made by CreateObject and AddComponent");
    auto asset = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *asset;
    Register(std::move(asset));
    return made;
  }
  // Every Ref to it reads null at once; the memory goes after the frame.
  void DestroyAsset(Object& asset);

  // --- scenes (bookkeeping only; platform/scene drives it) ---------------
  SceneHandle ActiveScene() const { return m_activeScene; }
  void SetActiveScene(SceneHandle scene) { m_activeScene = scene; }
  // Root objects in sibling order, those being destroyed left out.
  std::vector<GameObject*> RootObjects(SceneHandle scene) const;
  GameObject* FindRootObject(SceneHandle scene, std::string_view name) const;
  // Every root of every scene, in scene then sibling order, without a copy
  // of the lists (drawing walks them every frame). `visit` must not add or
  // remove roots.
  template <class F>
  void ForEachRoot(F&& visit) const {
    for (const auto& [scene, roots] : m_roots) {
      for (GameObject* o : roots) visit(*o);
    }
  }
  // The first active object in the hierarchy carrying `tag`, roots in scene
  // order then depth first; none when there is none.
  GameObject* FindWithTag(std::string_view tag) const;
  // Moves a root object (and its subtree) to another scene.
  bool MoveToScene(GameObject& root, SceneHandle scene);
  // Survive scene loads: moves the object's root to the persistent scene.
  void DontDestroyOnLoad(GameObject& object);
  // Destroys every root of the scene (deferred rules, done now).
  void DestroySceneObjects(SceneHandle scene);
  // Makes a scene's roots live: activates them as if each had been added
  // under an active parent.
  void ActivateSceneRoots(SceneHandle scene);
  bool IsSceneActive(SceneHandle scene) const;
  void SetSceneActive(SceneHandle scene, bool active);

  // --- frame phases ------------------------------------------------------
  void RunFirstFrame();
  void RunUpdate();
  void RunLateUpdate();
  void RunDeferredDestroy();

  // --- application -------------------------------------------------------
  void Pause(bool paused);
  // Quit hooks of every live component, then every object goes.
  void Quit();
  void DestroyAll();

  std::size_t ObjectCount() const { return m_liveObjects; }
  bool IsWalking() const { return m_walkDepth > 0; }
  // Components added to inactive objects and not created yet, and whether
  // the frame lists have room for all of them to be created.
  std::size_t WaitingComponents() const { return m_waiting; }
  bool HasRoomForWaiting() const;
  // Whether a walk is going through `object`'s children right now.
  bool IsWalkingChildrenOf(const GameObject& object) const;

 private:
  using Slot = ObjectSlot;
  // Shows this world's slots to inline handle resolution (it is current).
  void publishSlots() const {
    ++HostChanges::count;
    CurrentSlots::table = m_slots.data();
    CurrentSlots::count = static_cast<std::uint32_t>(m_slots.size());
  }

  ObjectId Register(std::unique_ptr<Object> object);
  void Release(ObjectId id);
  GameObject& NewObject(std::string name, GameObject* parent, bool active, SceneHandle scene);

  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void CreateComponent(Component& component);
  // Components added to inactive objects (pooled copies) are made when the
  // object is first shown, often inside a frame: the frame lists keep room
  // for every one of them, made while they are added, so that showing one
  // grows no list.
  void CountWaiting(Component& component);
  void UncountWaiting(Component& component);
  // Room for every waiting component, and `adding` more about to be made.
  void KeepRoomForWaiting(std::size_t adding = 0);
  void RefreshLive(Component& component);
  void setLive(Component& component, bool live);
  // Writes the component's runnable flags (live, started, not being
  // destroyed) beside its places in the update and late lists.
  void syncRuns(const Component& component);
  // Places and flags of the list's entries from `from` on.
  static void reindexRuns(const std::vector<Component*>& list, std::vector<std::uint8_t>& runs,
                          std::uint32_t Component::*at, std::size_t from);
  void MarkDestroyed(GameObject& object);
  void MarkDestroyed(Component& component);
  void DisableSubtree(GameObject& object);
  void DestroySubtreeHooks(GameObject& object);
  void FreeSubtree(GameObject& object);
  void FinishDestroy(GameObject& object);
  void FreeDestroyed(GameObject& object);
  void EndWalk();
  class WalkScope;
  class ChildWalk;
  void FinishDestroy(Component& component);
  // Sets the freed mark and keeps where the frame lists' first hole is.
  void MarkFreed(Component& component);
  void Detach(GameObject& object);
  std::vector<GameObject*>& RootList(SceneHandle scene);
  void Compact();
  static void DropFreed(std::vector<Component*>& list, std::size_t first, std::size_t freed);
  // The first place in a list kept in creation order whose component was
  // created at `order` or later.
  static std::size_t FirstCreatedFrom(const std::vector<Component*>& list, std::uint64_t order);
  bool ParentActive(const GameObject& object) const;
  void SetSceneRecursive(GameObject& object, SceneHandle scene);

  static inline World* m__current = nullptr;

  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_freeSlots;
  std::size_t m_liveObjects = 0;

  std::map<SceneHandle, std::vector<GameObject*>> m_roots;
  std::map<SceneHandle, bool> m_sceneActive;
  SceneHandle m_activeScene = 1;

  // Dispatch lists in creation order; entries go null when their component
  // goes and are compacted after the deferred-destroy phase.
  std::vector<Component*> m_created;
  std::vector<Component*> m_startPending;
  // A waiting entry can start only once its component goes live: the
  // first-frame walk reads the list again only after a component went live
  // since its last walk (pooled copies wait in it, inactive, for many frames).
  std::uint64_t m_wentLive = 0;
  std::uint64_t m_wentLiveSeen = UINT64_MAX;
  std::vector<Component*> m_updateList;
  std::vector<Component*> m_lateList;
  std::vector<std::uint8_t> m_updateRuns;  // by place in m_updateList
  std::vector<std::uint8_t> m_lateRuns;    // by place in m_lateList
  std::size_t m_waiting = 0;        // components not created yet
  std::size_t m_waitingUpdates = 0;  // of them, with an update hook
  std::size_t m_waitingLates = 0;    // with a late-update hook
  std::uint64_t m_nextCreation = 1;
  bool m_needsCompact = false;
  // The freed entries the lists hold until they are compacted: the first
  // one's creation order (the created and first-frame lists are in creation
  // order) and place in the update and late lists, and how many the update
  // and late lists hold. Compacting starts at the first hole, and a list
  // whose entries from there on are all freed is cut there.
  std::uint64_t m_firstFreedCreation = UINT64_MAX;
  std::size_t m_freedCreated = 0;
  std::uint32_t m_firstFreedUpdate = UINT32_MAX;
  std::size_t m_freedUpdates = 0;
  std::uint32_t m_firstFreedLate = UINT32_MAX;
  std::size_t m_freedLates = 0;

  std::vector<ObjectId> m_destroyQueue;
  // Freed objects wait here until the dispatch lists are compacted, so a
  // list walk in progress never reads freed memory.
  std::vector<std::unique_ptr<Object>> m_graveyard;
  int m_walkDepth = 0;
  std::vector<ObjectId> m_pendingFree;
  std::vector<ObjectId> m_pendingComponentFree;
  // Objects whose child lists are being walked, innermost last.
  std::vector<const GameObject*> m_childWalks;
  std::deque<std::function<void()>> m_afterWalk;
};

}  // namespace platform
