/*
 * Implements the non-template pool and the object helpers the pool templates share. Assign takes
 * the newest usable pooled item or instantiates the template; Release stows the object inactive
 * under the owner and stacks it. The template has to be set before the first Assign, which
 * otherwise logs and throws.
 */
#include "framework/app/resources/opal_object_pool.h"

#include <typeinfo>

namespace opal_pool_detail {

platform::GameObject& ObjectOf(platform::GameObject& item) { return item; }
platform::GameObject& ObjectOf(platform::Component& item) { return item.GetGameObject(); }
bool IsGone(const platform::GameObject* object) { return object == nullptr || object->IsDestroyed(); }
bool IsGone(const platform::Component* component) { return component == nullptr || component->IsDestroyed(); }

platform::Component* SamePlace(const platform::Component& origin, const platform::GameObject& copy) {
  const std::vector<platform::Component*>& from = origin.GetGameObject().Components();
  const std::vector<platform::Component*>& to = copy.Components();
  // Places are comparable only when both objects have equally many components.
  if (from.size() != to.size()) return nullptr;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] != &origin) continue;
    // The exact type must match as well, because MakeCopy casts the result without a check.
    const platform::Component& same = *to[i];
    return !same.IsDestroyed() && typeid(same) == typeid(origin) ? to[i] : nullptr;
  }
  return nullptr;
}

void Stow(platform::GameObject& object, platform::GameObject* owner) {
  platform::World& world = *platform::World::Current();
  world.SetActive(object, false);
  // An object already under the owner is not reparented; without an owner it stays where it is.
  if (owner != nullptr && object.Parent() != owner) world.SetParent(object, owner, false);
}

void SetOwner(platform::GameObject& object, platform::GameObject* owner) {
  platform::World::Current()->SetParent(object, owner, false);
}

void RejectNull(const std::string& log) {
  OpalLog::Error(log);
  throw OpalArgumentNullError("Prefab is null.");
}

}  // namespace opal_pool_detail

void COpalObjectPool::SetPrefab(platform::GameObject* prefab) {
  if (opal_pool_detail::IsGone(prefab)) {
    opal_pool_detail::RejectNull("[Opal] " + className() + ".SetPrefab(): Reject, prefab is null!");
  }
  // Pooled copies of the old template are destroyed first, so the next Assign makes one of the
  // new; copies handed out are left alone.
  cleanup();
  m_prefab = prefab;
}

platform::GameObject* COpalObjectPool::make() {
  platform::GameObject* copy = COpalAutoCore::Inst().Instantiate(m_prefab.Get());
  if (copy == nullptr) return nullptr;
  opal_pool_detail::Stow(*copy, m_owner.Get());
  countMade();
  return copy;
}

platform::GameObject* COpalObjectPool::Assign() {
  // Tested before the stack, so a destroyed template stops Assign even while pooled items remain.
  if (opal_pool_detail::IsGone(m_prefab.Get())) {
    opal_pool_detail::RejectNull(className() + ".Assign(): Reject, Prefab is null.");
  }
  if (platform::GameObject* item = pop()) return item;
  return make();
}

void COpalObjectPool::Release(platform::GameObject* obj) {
  if (!acceptRelease(obj, [&] { return "[Opal] " + className() + ".Release(null): Reject, obj is null!"; },
                     [&] { return className(); })) {
    return;
  }
  push(*obj);
}
