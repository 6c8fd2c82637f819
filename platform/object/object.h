#pragma once
// Engine objects. `GameObject`s form trees; `Component`s hang on them and get
// the lifecycle hooks. The `World` owns both; code keeps `Ref<T>`.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/object/ref.h"
#include "platform/object/reflection.h"

namespace platform {

class World;
class GameObject;

using SceneHandle = std::int32_t;
// Objects marked to survive scene loads live here.
constexpr SceneHandle kPersistentScene = 0;

// Hide flags, combined as bits.
enum HideFlags : std::uint32_t {
  HideNone = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset,
  HideAndDontSave = HideInHierarchy | NotEditable | DontSave,
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  ObjectId Id() const { return m_id; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  std::uint32_t GetHideFlags() const { return m_hideFlags; }
  void SetHideFlags(std::uint32_t flags) { m_hideFlags = flags; }

 private:
  friend class World;
  ObjectId m_id;
  std::string m_name;
  std::uint32_t m_hideFlags = HideNone;
};

struct Transform {
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

// Which per-frame hooks a component type overrides; components that do not
// override a hook never enter that hook's dispatch list.
enum ComponentHooks : std::uint8_t {
  HookUpdate = 1,
  HookLateUpdate = 2,
  HookAll = HookUpdate | HookLateUpdate,
};

// Advances whenever some component may have stopped being a live host:
// one left the active hierarchy or was destroyed, an object was freed, or
// the current handle table changed. While it stands still, a host found
// alive is still alive.
struct HostChanges {
  static inline std::uint64_t count = 0;
};

class Component : public Object {
 public:
  Component() = default;

  GameObject& GetGameObject() const { return *m_gameObject; }
  // Enabled flag of its own.
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool IsLive() const { return m_live; }
  bool IsCreated() const { return m_created; }
  bool IsStarted() const { return m_started; }
  bool IsDestroyed() const { return m_destroyPending || m_gameObject == nullptr; }
  // Advances whenever the object leaves the active hierarchy or is
  // destroyed; routines started on the component stop when it moves.
  std::uint32_t ActivationEpoch() const { return m_activationEpoch; }
  std::uint64_t CreationOrder() const { return m_creationOrder; }

  // Engine hooks; docs/RUNTIME.md gives their order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Authored fields; `FIELDS(...)` overrides it.
  virtual void VisitFields(FieldVisitor& /*visitor*/) {}
  // A tree copy's step for one component: `source` is of this component's
  // type, and this one has not woken yet. A type that answers true has taken its
  // whole state from `source` itself, its reflected fields included, and
  // the copy does not walk them; one that carries state besides its fields
  // (data already resolved from a field, shared and never changed) says
  // so here. The default walks the fields.
  virtual bool CopyStateFrom(const Component& /*source*/) { return false; }

 private:
  friend class World;
  GameObject* m_gameObject = nullptr;  // owner outlives the component
  std::uint64_t m_creationOrder = 0;
  std::uint32_t m_activationEpoch = 0;
  std::uint8_t m_hooks = HookAll;
  // Where the component stands in the world's update and late lists (none:
  // not in that list); the lists keep a dense runnable flag beside them.
  std::uint32_t m_updateAt = UINT32_MAX;
  std::uint32_t m_lateAt = UINT32_MAX;
  bool m_enabled = true;
  bool m_created = false;
  bool m_started = false;
  bool m_live = false;
  bool m_destroyPending = false;
  bool m_dead = false;  // freed; waits in the graveyard
  // Set while added to an inactive object and not created yet: a flag
  // with the hooks its world counted then.
  std::uint8_t m_waiting = 0;
};

class GameObject : public Object {
 public:
  GameObject() = default;

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyed() const { return m_destroyPending; }

  GameObject* Parent() const { return m_parent; }
  const std::vector<GameObject*>& Children() const { return m_children; }
  std::size_t ChildCount() const { return m_children.size(); }
  GameObject* Child(std::size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
  GameObject* FindChild(std::string_view name) const;
  int SiblingIndex() const;
  SceneHandle Scene() const { return m_scene; }

  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }
  glm::vec3 WorldPosition() const;
  glm::quat WorldRotation() const;
  void SetWorldPosition(const glm::vec3& position);

  const std::vector<Component*>& Components() const { return m_components; }

  // First live-or-not component of type T (or implementing interface T),
  // skipping components being destroyed.
  template <class T>
  T* GetComponent() const;
  // Every T on this object and its descendants: own first, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
  // The same, into a list the caller keeps (emptied first): a lookup made
  // again and again reuses its room instead of making a list each time.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;
  template <class T>
  std::vector<T*> GetComponents() const;

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  GameObject* m_parent = nullptr;
  std::vector<GameObject*> m_children;
  std::vector<Component*> m_components;
  Transform m_transform;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  SceneHandle m_scene = kPersistentScene;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_destroyPending = false;
  bool m_hooksDone = false;  // destroy hooks ran; waits for its walk to end
  bool m_dead = false;
};

namespace detail {
// A component as a T, or null. A final T has no subtypes, so the
// component's own type answers without `dynamic_cast`, which walks the
// component's whole type chain on a miss; the lookups made in frames (a
// skeleton, an effect's systems) miss most of the components they pass.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (Component* c : m_components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = detail::ComponentAs<T>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (Component* c : m_components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = detail::ComponentAs<T>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (m_destroyPending || (!includeInactive && !m_activeInHierarchy)) return;
  for (Component* c : m_components) {
    if (c->IsDestroyed()) continue;
    if (auto* t = detail::ComponentAs<T>(c)) out.push_back(t);
  }
  for (GameObject* child : m_children) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  CollectInChildren(out, includeInactive);
}

template <class T>
Ref<T>::Ref(T* target) {
  if (target == nullptr) return;
  if constexpr (std::is_base_of_v<Object, T>) {
    m_id = static_cast<const Object*>(target)->Id();
  } else if (const auto* o = dynamic_cast<const Object*>(target)) {
    m_id = o->Id();
  }
}

template <class T>
T* Ref<T>::Get() const {
  Object* o = GetObject();
  if (o == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<T*>(o);
  } else {
    return dynamic_cast<T*>(o);
  }
}

namespace detail {
template <class TTarget>
bool RefAccepts(const Object* o) {
  return dynamic_cast<const TTarget*>(o) != nullptr;
}
}  // namespace detail

}  // namespace platform
