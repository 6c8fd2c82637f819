#include "platform/object/world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/object/hierarchy_changes.h"
#include "platform/object/object_kind.h"

namespace platform {

namespace {

// A component's mark while it waits uncreated, beside the hooks counted.
constexpr std::uint8_t kWaiting = 0x80;

// Generations come from one process-wide counter, so a handle kept from an
// earlier world (a previous test, a restarted runtime) never matches an
// object of a later one.
std::uint32_t NextGeneration() {
  static std::uint32_t counter = 0;
  ++counter;
  if (counter == 0) counter = 1;
  return counter;
}

// A hook that raises is reported and the walk goes on: one faulty
// component must not stop the others or end the process.
template <class F>
void Guarded(Component& c, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& ex) {
    Log::Error("[Platform] " + TypeName(typeid(c)) + "." + hook + "(): " + ex.what());
  }
}

// The first place from `i` on, below `n`, whose runnable flag is set, or
// `n`. Most listed components wait, so the flags are read eight at a time;
// the list's flags are read afresh at every call, as a hook run in between
// may have changed them.
std::size_t NextRunnable(const std::vector<std::uint8_t>& runs, std::size_t i, std::size_t n) {
  const std::uint8_t* flags = runs.data();
  if (i < n && flags[i] != 0) return i;  // a run of runnable ones reads as before
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, flags + i, sizeof word);
      if (word != 0) return i + static_cast<std::size_t>(std::countr_zero(word)) / 8;
    }
  }
  while (i < n && flags[i] == 0) ++i;
  return i;
}

}  // namespace

ObjectKind KindOf(const Object& object) {
  // Kept by the address of the type's identity, in a table of its own
  // slots: a type that meets another's slot takes it, and the other is
  // worked out again when next asked. A type seen through two shared
  // libraries may have two identities; each is kept and answers the same.
  struct Known {
    const std::type_info* type = nullptr;
    ObjectKind kind = ObjectKind::Asset;
  };
  static std::array<Known, 256> known{};
  const std::type_info& type = typeid(object);
  const auto address = reinterpret_cast<std::uintptr_t>(&type);
  Known& slot = known[static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> 56)];
  if (slot.type == &type) return slot.kind;
  ObjectKind kind = ObjectKind::Asset;
  if (dynamic_cast<const GameObject*>(&object) != nullptr) {
    kind = ObjectKind::GameObject;
  } else if (dynamic_cast<const Component*>(&object) != nullptr) {
    kind = ObjectKind::Component;
  }
  slot = {&type, kind};
  return kind;
}

// Counts a walk of the tree. Structural changes made from hooks during a
// walk (reparenting) are refused; objects destroyed immediately during one
// run their hooks at once and leave the tree when the outermost walk ends.
class World::WalkScope {
 public:
  explicit WalkScope(World& world) : m_world(world) { ++m_world.m_walkDepth; }
  ~WalkScope() {
    if (--m_world.m_walkDepth == 0) m_world.EndWalk();
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  World& m_world;
};

// Marks an object whose child list is being walked: taking a child out of
// it would make the walk skip a sibling.
class World::ChildWalk {
 public:
  ChildWalk(World& world, const GameObject& object) : m_world(world) { m_world.m_childWalks.push_back(&object); }
  ~ChildWalk() { m_world.m_childWalks.pop_back(); }
  ChildWalk(const ChildWalk&) = delete;
  ChildWalk& operator=(const ChildWalk&) = delete;

 private:
  World& m_world;
};

void Component::SetEnabled(bool enabled) {
  if (World* w = World::Current()) w->SetEnabled(*this, enabled);
}

void GameObject::SetActive(bool active) {
  if (World* w = World::Current()) w->SetActive(*this, active);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : m_children) {
    if (!c->m_destroyPending && c->Name() == name) return c;
  }
  return nullptr;
}

int GameObject::SiblingIndex() const {
  if (m_parent == nullptr) return 0;
  const auto& siblings = m_parent->m_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

glm::quat GameObject::WorldRotation() const {
  glm::quat r = m_transform.localRotation;
  for (const GameObject* p = m_parent; p != nullptr; p = p->m_parent) r = p->m_transform.localRotation * r;
  return r;
}

glm::vec3 GameObject::WorldPosition() const {
  glm::vec3 pos = m_transform.localPosition;
  for (const GameObject* p = m_parent; p != nullptr; p = p->m_parent) {
    pos = p->m_transform.localPosition + p->m_transform.localRotation * (p->m_transform.localScale * pos);
  }
  return pos;
}

void GameObject::SetWorldPosition(const glm::vec3& position) {
  if (m_parent == nullptr) {
    m_transform.localPosition = position;
    return;
  }
  const glm::vec3 parentPos = m_parent->WorldPosition();
  const glm::quat parentRot = m_parent->WorldRotation();
  glm::vec3 local = glm::inverse(parentRot) * (position - parentPos);
  glm::vec3 scale{1.0f};
  for (const GameObject* p = m_parent; p != nullptr; p = p->m_parent) scale *= p->m_transform.localScale;
  for (int i = 0; i < 3; ++i) local[i] = scale[i] != 0.0f ? local[i] / scale[i] : 0.0f;
  m_transform.localPosition = local;
}

// ---------------------------------------------------------------------------

World::World() {
  m_slots.emplace_back();  // index 0 stays empty: a zero handle is null
  // The walks' nesting is an object tree's depth: room for deep trees up
  // front, so the first activation of a deeper tree than any before it does
  // not grow the list inside a frame.
  constexpr std::size_t kReadyWalkDepth = 64;
  m_childWalks.reserve(kReadyWalkDepth);
  SetCurrent(this);
}

World::~World() {
  DestroyAll();
  if (m__current == this) SetCurrent(nullptr);
}

ObjectId World::Register(std::unique_ptr<Object> object) {
  std::uint32_t index;
  if (!m_freeSlots.empty()) {
    index = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_slots.size());
    m_slots.emplace_back();
    if (m__current == this) publishSlots();
  }
  Slot& slot = m_slots[index];
  slot.generation = NextGeneration();
  const ObjectId id{index, slot.generation};
  object->m_id = id;
  slot.object = std::move(object);
  ++m_liveObjects;
  return id;
}

void World::Release(ObjectId id) {
  if (id.index == 0 || id.index >= m_slots.size()) return;
  Slot& slot = m_slots[id.index];
  if (slot.generation != id.generation || !slot.object) return;
  m_graveyard.push_back(std::move(slot.object));
  ++HostChanges::count;
  slot.generation = 0;
  m_freeSlots.push_back(id.index);
  --m_liveObjects;
  m_needsCompact = true;
}

Object* World::Resolve(ObjectId id) const {
  if (id.index == 0 || id.index >= m_slots.size()) return nullptr;
  const Slot& slot = m_slots[id.index];
  return slot.generation == id.generation && slot.generation != 0 ? slot.object.get() : nullptr;
}

void World::DestroyAsset(Object& asset) {
  if (KindOf(asset) != ObjectKind::Asset) {
    Log::Error("[Platform] World.DestroyAsset(" + asset.Name() + "): Reject, not an asset");
    return;
  }
  Release(asset.Id());
}

std::vector<GameObject*>& World::RootList(SceneHandle scene) { return m_roots[scene]; }

bool World::IsSceneActive(SceneHandle scene) const {
  const auto it = m_sceneActive.find(scene);
  return it == m_sceneActive.end() || it->second;
}

bool World::ParentActive(const GameObject& object) const {
  return object.m_parent ? object.m_parent->m_activeInHierarchy : IsSceneActive(object.m_scene);
}

GameObject& World::NewObject(std::string name, GameObject* parent, bool active, SceneHandle scene) {
  ++HierarchyChanges::count;
  auto owned = std::make_unique<GameObject>();
  GameObject& object = *owned;
  object.SetName(std::move(name));
  object.m_activeSelf = active;
  Register(std::move(owned));
  if (parent != nullptr && !parent->m_dead) {
    object.m_parent = parent;
    object.m_scene = parent->m_scene;
    parent->m_children.push_back(&object);
    object.m_destroyPending = parent->m_destroyPending;
  } else {
    object.m_scene = scene;
    RootList(scene).push_back(&object);
  }
  // No component yet, so nothing to create: only the flag follows.
  object.m_activeInHierarchy = active && !object.m_destroyPending && ParentActive(object);
  return object;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, true, m_activeScene);
}

GameObject& World::CreateInactiveObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, false, m_activeScene);
}

GameObject& World::CreateRoot(std::string name, SceneHandle scene, bool active) {
  return NewObject(std::move(name), nullptr, active, scene);
}

Component& World::AddComponent(GameObject& object, std::unique_ptr<Component> owned) {
  ++HierarchyChanges::count;
  Component& component = *owned;
  component.m_gameObject = &object;
  Register(std::move(owned));
  object.m_components.push_back(&component);
  if (object.m_destroyPending) {
    component.m_destroyPending = true;
    return component;
  }
  if (object.m_activeInHierarchy) {
    CreateComponent(component);
    if (component.m_enabled && object.m_activeInHierarchy && !component.m_destroyPending) {
      setLive(component, true);
      Guarded(component, "OnEnable", [&] { component.OnEnable(); });
    }
  } else {
    CountWaiting(component);
  }
  return component;
}

void World::CountWaiting(Component& c) {
  if (c.m_waiting != 0) return;
  c.m_waiting = static_cast<std::uint8_t>(kWaiting | (c.m_hooks & HookAll));
  ++m_waiting;
  if (c.m_waiting & HookUpdate) ++m_waitingUpdates;
  if (c.m_waiting & HookLateUpdate) ++m_waitingLates;
  KeepRoomForWaiting();
}

void World::UncountWaiting(Component& c) {
  // Undoes what was counted, whatever the hooks became since.
  if (c.m_waiting == 0) return;
  --m_waiting;
  if (c.m_waiting & HookUpdate) --m_waitingUpdates;
  if (c.m_waiting & HookLateUpdate) --m_waitingLates;
  c.m_waiting = 0;
}

void World::KeepRoomForWaiting(std::size_t adding) {
  // Doubling as a list would, so adding many costs no more than pushing them.
  const auto room = [adding](auto& list, std::size_t waiting) {
    const std::size_t need = list.size() + adding + waiting;
    if (list.capacity() < need) list.reserve(std::max(need, 2 * list.capacity()));
  };
  room(m_created, m_waiting);
  room(m_startPending, m_waiting);
  room(m_updateList, m_waitingUpdates);
  room(m_updateRuns, m_waitingUpdates);
  room(m_lateList, m_waitingLates);
  room(m_lateRuns, m_waitingLates);
}

bool World::HasRoomForWaiting() const {
  const auto room = [](const auto& list, std::size_t waiting) { return list.capacity() >= list.size() + waiting; };
  return room(m_created, m_waiting) && room(m_startPending, m_waiting) && room(m_updateList, m_waitingUpdates) &&
         room(m_updateRuns, m_waitingUpdates) && room(m_lateList, m_waitingLates) && room(m_lateRuns, m_waitingLates);
}

void World::CreateComponent(Component& c) {
  UncountWaiting(c);
  // A component made at once keeps the room of those still waiting.
  if (m_waiting != 0) KeepRoomForWaiting(1);
  c.m_created = true;
  c.m_creationOrder = m_nextCreation++;
  m_created.push_back(&c);
  m_startPending.push_back(&c);
  if (c.m_hooks & HookUpdate) {
    c.m_updateAt = static_cast<std::uint32_t>(m_updateList.size());
    m_updateList.push_back(&c);
    m_updateRuns.push_back(0);
  }
  if (c.m_hooks & HookLateUpdate) {
    c.m_lateAt = static_cast<std::uint32_t>(m_lateList.size());
    m_lateList.push_back(&c);
    m_lateRuns.push_back(0);
  }
  Guarded(c, "Awake", [&] { c.Awake(); });
}

void World::setLive(Component& c, bool live) {
  // Only a component that never started gives the first-frame walk work: a
  // started one going live again (a unit's skeleton switched back on) cannot
  // start again, so the pooled copies waiting in the list stay unread.
  if (live && !c.m_started) ++m_wentLive;
  c.m_live = live;
  syncRuns(c);
}

void World::syncRuns(const Component& c) {
  const std::uint8_t runs = c.m_live && c.m_started && !c.m_destroyPending ? 1 : 0;
  if (c.m_updateAt != UINT32_MAX) m_updateRuns[c.m_updateAt] = runs;
  if (c.m_lateAt != UINT32_MAX) m_lateRuns[c.m_lateAt] = runs;
}

void World::reindexRuns(const std::vector<Component*>& list, std::vector<std::uint8_t>& runs,
                        std::uint32_t Component::*at, std::size_t from) {
  runs.resize(list.size());
  for (std::size_t i = from; i < list.size(); ++i) {
    Component& c = *list[i];
    c.*at = static_cast<std::uint32_t>(i);
    runs[i] = c.m_live && c.m_started && !c.m_destroyPending ? 1 : 0;
  }
}

void World::RefreshLive(Component& c) {
  setLive(c, c.m_created && c.m_enabled && !c.m_destroyPending && c.m_gameObject->m_activeInHierarchy);
}

void World::Activate(GameObject& object) {
  ++HierarchyChanges::count;
  WalkScope walk(*this);
  object.m_activeInHierarchy = true;
  for (std::size_t i = 0; i < object.m_components.size(); ++i) {
    if (!object.m_activeInHierarchy) return;  // a hook deactivated it
    Component& c = *object.m_components[i];
    if (c.m_destroyPending) continue;
    if (!c.m_created) CreateComponent(c);
    if (c.m_enabled && !c.m_live && !c.m_destroyPending && object.m_activeInHierarchy) {
      setLive(c, true);
      Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
  }
  const ChildWalk children(*this, object);
  for (std::size_t i = 0; i < object.m_children.size(); ++i) {
    if (!object.m_activeInHierarchy) return;
    GameObject& child = *object.m_children[i];
    if (child.m_activeSelf && !child.m_activeInHierarchy && !child.m_destroyPending) Activate(child);
  }
}

void World::Deactivate(GameObject& object) {
  ++HierarchyChanges::count;
  WalkScope walk(*this);
  object.m_activeInHierarchy = false;
  for (std::size_t i = 0; i < object.m_components.size(); ++i) {
    Component& c = *object.m_components[i];
    ++c.m_activationEpoch;
    ++HostChanges::count;
    if (c.m_live) {
      setLive(c, false);
      Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
  }
  const ChildWalk children(*this, object);
  for (std::size_t i = 0; i < object.m_children.size(); ++i) {
    GameObject& child = *object.m_children[i];
    if (child.m_activeInHierarchy) Deactivate(child);
  }
}

void World::SetActive(GameObject& object, bool active) {
  if (object.m_activeSelf == active || object.m_dead) return;
  object.m_activeSelf = active;
  if (object.m_destroyPending) return;
  if (active && !object.m_activeInHierarchy && ParentActive(object)) Activate(object);
  if (!active && object.m_activeInHierarchy) Deactivate(object);
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.m_enabled == enabled || c.m_dead) return;
  c.m_enabled = enabled;
  if (!c.m_created || c.m_destroyPending) return;
  if (enabled && c.m_gameObject->m_activeInHierarchy) {
    setLive(c, true);
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!enabled && c.m_live) {
    setLive(c, false);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::Detach(GameObject& object) {
  ++HierarchyChanges::count;
  auto& list = object.m_parent ? object.m_parent->m_children : RootList(object.m_scene);
  const auto it = std::find(list.begin(), list.end(), &object);
  if (it != list.end()) list.erase(it);
  object.m_parent = nullptr;
}

void World::SetSceneRecursive(GameObject& object, SceneHandle scene) {
  object.m_scene = scene;
  for (GameObject* child : object.m_children) SetSceneRecursive(*child, scene);
}

bool World::IsWalkingChildrenOf(const GameObject& object) const {
  return std::find(m_childWalks.begin(), m_childWalks.end(), &object) != m_childWalks.end();
}

void World::RunWhenWalkEnds(std::function<void()> call) {
  if (m_walkDepth == 0) {
    call();
    return;
  }
  m_afterWalk.push_back(std::move(call));
}

bool World::SetParent(GameObject& child, GameObject* parent, bool worldPositionStays) {
  if (child.m_parent != nullptr && IsWalkingChildrenOf(*child.m_parent)) {
    Log::Error("[Platform] World.SetParent(" + child.Name() + "): Reject, the hierarchy is being walked");
    return false;
  }
  for (GameObject* p = parent; p != nullptr; p = p->m_parent) {
    if (p == &child) {
      Log::Error("[Platform] World.SetParent(" + child.Name() + "): Reject, a parent cannot be its own descendant");
      return false;
    }
  }
  const glm::vec3 worldPos = child.WorldPosition();
  const glm::quat worldRot = child.WorldRotation();
  const SceneHandle scene = parent ? parent->m_scene : child.m_scene;
  Detach(child);
  if (parent != nullptr) {
    child.m_parent = parent;
    parent->m_children.push_back(&child);
  } else {
    RootList(scene).push_back(&child);
  }
  SetSceneRecursive(child, scene);
  if (worldPositionStays) {
    child.m_transform.localRotation = parent ? glm::inverse(parent->WorldRotation()) * worldRot : worldRot;
    child.SetWorldPosition(worldPos);
  }
  if (child.m_destroyPending) return true;
  const bool shouldBeActive = child.m_activeSelf && ParentActive(child);
  if (shouldBeActive && !child.m_activeInHierarchy) Activate(child);
  if (!shouldBeActive && child.m_activeInHierarchy) Deactivate(child);
  return true;
}

bool World::SetSiblingIndex(GameObject& object, std::size_t index) {
  if (m_walkDepth > 0) return false;
  ++HierarchyChanges::count;
  auto& list = object.m_parent ? object.m_parent->m_children : RootList(object.m_scene);
  const auto it = std::find(list.begin(), list.end(), &object);
  if (it == list.end()) return false;
  list.erase(it);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), &object);
  return true;
}

// --- destroy -----------------------------------------------------------------

void World::MarkDestroyed(Component& c) {
  ++HierarchyChanges::count;
  c.m_destroyPending = true;
  ++c.m_activationEpoch;
  ++HostChanges::count;
  syncRuns(c);
}

void World::MarkDestroyed(GameObject& object) {
  ++HierarchyChanges::count;
  object.m_destroyPending = true;
  for (Component* c : object.m_components) MarkDestroyed(*c);
  for (GameObject* child : object.m_children) MarkDestroyed(*child);
}

void World::Destroy(Object& target) {
  const ObjectKind kind = KindOf(target);
  if (kind == ObjectKind::GameObject) {
    auto& object = static_cast<GameObject&>(target);
    if (object.m_destroyPending || object.m_dead) return;
    MarkDestroyed(object);
  } else if (kind == ObjectKind::Component) {
    auto& c = static_cast<Component&>(target);
    if (c.m_destroyPending || c.m_dead) return;
    MarkDestroyed(c);
  }
  m_destroyQueue.push_back(target.Id());
}

void World::DestroyImmediate(Object& target) {
  const ObjectKind kind = KindOf(target);
  if (kind == ObjectKind::GameObject) {
    auto& object = static_cast<GameObject&>(target);
    if (object.m_dead) return;
    MarkDestroyed(object);
    FinishDestroy(object);
  } else if (kind == ObjectKind::Component) {
    auto& c = static_cast<Component&>(target);
    if (c.m_dead) return;
    MarkDestroyed(c);
    FinishDestroy(c);
  }
}

void World::DisableSubtree(GameObject& object) {
  for (std::size_t i = 0; i < object.m_components.size(); ++i) {
    Component& c = *object.m_components[i];
    if (c.m_live) {
      setLive(c, false);
      Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
  }
  const ChildWalk children(*this, object);
  for (std::size_t i = 0; i < object.m_children.size(); ++i) DisableSubtree(*object.m_children[i]);
}

void World::DestroySubtreeHooks(GameObject& object) {
  for (std::size_t i = 0; i < object.m_components.size(); ++i) {
    Component& c = *object.m_components[i];
    if (c.m_created) {
      c.m_created = false;  // the destroy hook runs once
      Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
  }
  const ChildWalk children(*this, object);
  for (std::size_t i = 0; i < object.m_children.size(); ++i) DestroySubtreeHooks(*object.m_children[i]);
}

void World::FreeSubtree(GameObject& object) {
  for (GameObject* child : object.m_children) FreeSubtree(*child);
  for (Component* c : object.m_components) {
    UncountWaiting(*c);
    MarkFreed(*c);
    setLive(*c, false);
    Release(c->Id());
  }
  object.m_dead = true;
  object.m_activeInHierarchy = false;
  Release(object.Id());
}

void World::FinishDestroy(GameObject& object) {
  if (object.m_dead || object.m_hooksDone) return;
  const bool nested = m_walkDepth > 0;
  {
    WalkScope walk(*this);
    object.m_activeInHierarchy = false;
    object.m_hooksDone = true;
    DisableSubtree(object);
    DestroySubtreeHooks(object);
    // Inside a walk the tree must keep its shape: the object leaves it when
    // the outermost walk ends.
    if (nested) {
      m_pendingFree.push_back(object.Id());
      return;
    }
  }
  FreeDestroyed(object);
}

void World::FreeDestroyed(GameObject& object) {
  if (object.m_dead) return;
  Detach(object);
  FreeSubtree(object);
}

void World::EndWalk() {
  while (!m_pendingComponentFree.empty()) {
    const ObjectId id = m_pendingComponentFree.back();
    m_pendingComponentFree.pop_back();
    Object* c = Resolve(id);
    if (c != nullptr && KindOf(*c) == ObjectKind::Component) FinishDestroy(static_cast<Component&>(*c));
  }
  while (!m_pendingFree.empty()) {
    const ObjectId id = m_pendingFree.back();
    m_pendingFree.pop_back();
    Object* object = Resolve(id);
    if (object != nullptr && KindOf(*object) == ObjectKind::GameObject) FreeDestroyed(static_cast<GameObject&>(*object));
  }
  // A call may walk again; the inner walk's end serves the rest of the queue.
  while (!m_afterWalk.empty() && m_walkDepth == 0) {
    const std::function<void()> call = std::move(m_afterWalk.front());
    m_afterWalk.pop_front();
    call();
  }
}

void World::FinishDestroy(Component& c) {
  if (c.m_dead) return;
  if (m_walkDepth > 0) {
    // Hooks now; the component leaves its object's list when the walk ends.
    if (c.m_live) {
      setLive(c, false);
      Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.m_created) {
      c.m_created = false;
      Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    m_pendingComponentFree.push_back(c.Id());
    return;
  }
  if (c.m_live) {
    setLive(c, false);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.m_created) {
    c.m_created = false;
    Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  if (c.m_dead) return;
  auto& list = c.m_gameObject->m_components;
  const auto it = std::find(list.begin(), list.end(), &c);
  if (it != list.end()) list.erase(it);
  UncountWaiting(c);
  MarkFreed(c);
  Release(c.Id());
}

void World::MarkFreed(Component& c) {
  if (c.m_dead) return;
  c.m_dead = true;
  // Only a created component has entries in the frame lists.
  if (c.m_creationOrder == 0) return;
  m_firstFreedCreation = std::min(m_firstFreedCreation, c.m_creationOrder);
  ++m_freedCreated;
  if (c.m_updateAt != UINT32_MAX) {
    m_firstFreedUpdate = std::min(m_firstFreedUpdate, c.m_updateAt);
    ++m_freedUpdates;
  }
  if (c.m_lateAt != UINT32_MAX) {
    m_firstFreedLate = std::min(m_firstFreedLate, c.m_lateAt);
    ++m_freedLates;
  }
}

void World::RunDeferredDestroy() {
  // Destroys requested by destroy hooks are served in the same phase.
  for (std::size_t i = 0; i < m_destroyQueue.size(); ++i) {
    Object* target = Resolve(m_destroyQueue[i]);
    if (target == nullptr) continue;
    const ObjectKind kind = KindOf(*target);
    if (kind == ObjectKind::GameObject) {
      // A child whose ancestor is also queued goes with that ancestor.
      FinishDestroy(static_cast<GameObject&>(*target));
    } else if (kind == ObjectKind::Component) {
      auto& c = static_cast<Component&>(*target);
      if (!c.m_gameObject->m_dead) FinishDestroy(c);
    }
  }
  m_destroyQueue.clear();
  if (m_needsCompact) Compact();
}

// Takes the freed entries out of `list` from `first` on, keeping the order
// of the rest; `freed` of them lie there. When every entry from `first` on
// is freed the list is cut there without reading them.
void World::DropFreed(std::vector<Component*>& list, std::size_t first, std::size_t freed) {
  if (first >= list.size()) return;
  if (list.size() - first == freed) {
    list.resize(first);
    return;
  }
  list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
                            [](const Component* c) { return c->m_dead; }),
             list.end());
}

std::size_t World::FirstCreatedFrom(const std::vector<Component*>& list, std::uint64_t order) {
  const auto at = std::lower_bound(list.begin(), list.end(), order,
                                   [](const Component* c, std::uint64_t o) { return c->m_creationOrder < o; });
  return static_cast<std::size_t>(at - list.begin());
}

void World::Compact() {
  // The entries before the first hole keep their places, so neither their
  // places nor their flags are written again.
  if (m_freedCreated != 0) {
    DropFreed(m_created, FirstCreatedFrom(m_created, m_firstFreedCreation), m_freedCreated);
    // Started entries have left this list, so the freed count says nothing
    // of its tail: the sweep reads it from the first hole on.
    DropFreed(m_startPending, FirstCreatedFrom(m_startPending, m_firstFreedCreation), SIZE_MAX);
  }
  if (m_freedUpdates != 0) {
    DropFreed(m_updateList, m_firstFreedUpdate, m_freedUpdates);
    reindexRuns(m_updateList, m_updateRuns, &Component::m_updateAt, m_firstFreedUpdate);
  }
  if (m_freedLates != 0) {
    DropFreed(m_lateList, m_firstFreedLate, m_freedLates);
    reindexRuns(m_lateList, m_lateRuns, &Component::m_lateAt, m_firstFreedLate);
  }
  m_firstFreedCreation = UINT64_MAX;
  m_freedCreated = 0;
  m_firstFreedUpdate = UINT32_MAX;
  m_freedUpdates = 0;
  m_firstFreedLate = UINT32_MAX;
  m_freedLates = 0;
  m_graveyard.clear();
  m_needsCompact = false;
}

// --- frame phases ------------------------------------------------------------

void World::RunFirstFrame() {
  if (m_wentLiveSeen == m_wentLive) return;
  // One that goes live during the walk, behind it, starts in the next frame's.
  m_wentLiveSeen = m_wentLive;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_startPending.size(); ++i) {
    Component* c = m_startPending[i];
    if (c->m_dead || c->m_started) continue;
    if (c->m_live && !c->m_destroyPending) {
      c->m_started = true;
      syncRuns(*c);
      Guarded(*c, "Start", [&] { c->Start(); });
      continue;
    }
    m_startPending[kept++] = c;
  }
  m_startPending.resize(kept);
}

void World::RunUpdate() {
  const std::size_t n = m_updateList.size();
  // The flags beside the list leave the pooled, waiting components unread;
  // the component's own flags stay the word.
  for (std::size_t i = NextRunnable(m_updateRuns, 0, n); i < n; i = NextRunnable(m_updateRuns, i + 1, n)) {
    Component* c = m_updateList[i];
    if (c->m_live && c->m_started && !c->m_destroyPending) Guarded(*c, "Update", [&] { c->Update(); });
  }
}

void World::RunLateUpdate() {
  const std::size_t n = m_lateList.size();
  for (std::size_t i = NextRunnable(m_lateRuns, 0, n); i < n; i = NextRunnable(m_lateRuns, i + 1, n)) {
    Component* c = m_lateList[i];
    if (c->m_live && c->m_started && !c->m_destroyPending) Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
  }
}

// --- scenes ------------------------------------------------------------------

std::vector<GameObject*> World::RootObjects(SceneHandle scene) const {
  std::vector<GameObject*> out;
  const auto it = m_roots.find(scene);
  if (it == m_roots.end()) return out;
  for (GameObject* o : it->second) {
    if (!o->m_destroyPending) out.push_back(o);
  }
  return out;
}

GameObject* World::FindRootObject(SceneHandle scene, std::string_view name) const {
  const auto it = m_roots.find(scene);
  if (it == m_roots.end()) return nullptr;
  for (GameObject* o : it->second) {
    if (!o->m_destroyPending && o->Name() == name) return o;
  }
  return nullptr;
}

namespace {

GameObject* findTagged(GameObject& object, std::string_view tag) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return nullptr;
  if (object.Tag() == tag) return &object;
  for (GameObject* child : object.Children()) {
    if (GameObject* found = findTagged(*child, tag)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& [scene, roots] : m_roots) {
    for (GameObject* root : roots) {
      if (GameObject* found = findTagged(*root, tag)) return found;
    }
  }
  return nullptr;
}

// Allowed during a walk: scene root lists are walked through copies.
bool World::MoveToScene(GameObject& root, SceneHandle scene) {
  if (root.m_parent != nullptr) return false;
  if (root.m_scene == scene) return true;
  Detach(root);
  RootList(scene).push_back(&root);
  SetSceneRecursive(root, scene);
  if (root.m_destroyPending) return true;
  const bool shouldBeActive = root.m_activeSelf && IsSceneActive(scene);
  if (shouldBeActive && !root.m_activeInHierarchy) Activate(root);
  if (!shouldBeActive && root.m_activeInHierarchy) Deactivate(root);
  return true;
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->m_parent != nullptr) root = root->m_parent;
  MoveToScene(*root, kPersistentScene);
}

void World::SetSceneActive(SceneHandle scene, bool active) {
  if (IsSceneActive(scene) == active) return;
  m_sceneActive[scene] = active;
  const auto roots = RootObjects(scene);
  for (GameObject* root : roots) {
    if (root->m_dead || !root->m_activeSelf) continue;
    if (active && !root->m_activeInHierarchy) Activate(*root);
    if (!active && root->m_activeInHierarchy) Deactivate(*root);
  }
}

void World::ActivateSceneRoots(SceneHandle scene) { SetSceneActive(scene, true); }

void World::DestroySceneObjects(SceneHandle scene) {
  const auto it = m_roots.find(scene);
  if (it == m_roots.end()) return;
  const std::vector<GameObject*> roots = it->second;
  for (GameObject* root : roots) {
    if (root->m_dead) continue;
    MarkDestroyed(*root);
    FinishDestroy(*root);
  }
  m_roots.erase(scene);
  m_sceneActive.erase(scene);
}

// --- application ---------------------------------------------------------

void World::Pause(bool paused) {
  const std::size_t n = m_created.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = m_created[i];
    if (c->m_live && !c->m_destroyPending) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void World::Quit() {
  const std::size_t n = m_created.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = m_created[i];
    if (c->m_live && !c->m_destroyPending) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
  DestroyAll();
}

void World::DestroyAll() {
  // Scenes in handle order, the persistent scene last: it holds the
  // framework's agents, which the other objects may still call from their
  // destroy hooks.
  std::vector<SceneHandle> scenes;
  for (const auto& [scene, roots] : m_roots) {
    if (scene != kPersistentScene) scenes.push_back(scene);
  }
  scenes.push_back(kPersistentScene);
  for (SceneHandle scene : scenes) DestroySceneObjects(scene);
  m_destroyQueue.clear();
  Compact();
}

}  // namespace platform
