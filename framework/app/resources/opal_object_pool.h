#pragma once
// Object pools: inactive copies of a template, parented under an owner, made
// once and handed out again.
//
//   COpalObjectPool          copies of an object
//   COpalObjectPoolT<T>      copies of a component's object, handed out as T
//   CCustomObjectPool<T>     every new copy passes `customize`
//   CBuildObjectPool<T>      new items come from `build`, without template
//
// Copies are made through the spawn core, so their automatic components run
// like those of any spawned object. The pool never activates what it hands
// out and never checks that a released item came from it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

namespace opal_pool_detail {
platform::GameObject& ObjectOf(platform::GameObject& item);
platform::GameObject& ObjectOf(platform::Component& item);
bool IsGone(const platform::GameObject* object);
bool IsGone(const platform::Component* component);
// Deactivates the item's object and parents it under the owner, local
// values kept.
void Stow(platform::GameObject& object, platform::GameObject* owner);
void SetOwner(platform::GameObject& object, platform::GameObject* owner);
[[noreturn]] void RejectNull(const std::string& log);
// The component of a fresh copy that stands where `origin` stands on the
// template's object, or null when the copy's components do not line up with
// the template's (the copy then has to be searched by type).
platform::Component* SamePlace(const platform::Component& origin, const platform::GameObject& copy);

// A copy of the template's object, handed out as the copy of `prefab`. A
// pool makes its items from one template whose components the copy mirrors
// one for one, so the item is found by its place instead of by searching
// both objects' components by type (a cast of every component, twice).
template <class TCOMP>
TCOMP* MakeCopy(const TCOMP* prefab) {
  if constexpr (std::is_base_of_v<platform::Component, TCOMP>) {
    if (prefab != nullptr) {
      platform::GameObject* copy = COpalAutoCore::Inst().Instantiate(&prefab->GetGameObject());
      if (copy == nullptr) return nullptr;
      if (platform::Component* same = SamePlace(*prefab, *copy)) return static_cast<TCOMP*>(same);
      const auto from = prefab->GetGameObject().template GetComponents<TCOMP>();
      const auto to = copy->GetComponents<TCOMP>();
      for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i] == prefab) return to[i];
      }
      return nullptr;
    }
  }
  return COpalAutoCore::Inst().InstantiateT<TCOMP>(prefab);
}
}  // namespace opal_pool_detail

// The stack and the owner every pool has; `TItem` is the handed-out type.
template <class TItem>
class COpalPoolStack {
 public:
  std::size_t Count() const { return m_stack.size(); }
  // Items made and not destroyed through the pool, handed out or pooled.
  std::size_t Made() const { return m_made; }

 protected:
  void setOwner(platform::GameObject* owner) {
    m_owner = owner;
    for (const auto& ref : m_stack) {
      if (TItem* item = ref.Get()) opal_pool_detail::SetOwner(opal_pool_detail::ObjectOf(*item), owner);
    }
  }
  TItem* pop() {
    while (!m_stack.empty()) {
      TItem* item = m_stack.back().Get();
      m_stack.pop_back();
      if (item != nullptr && !opal_pool_detail::IsGone(item)) return item;
    }
    return nullptr;
  }
  bool contains(const TItem* item) const {
    return std::any_of(m_stack.begin(), m_stack.end(), [&](const auto& ref) { return ref.Get() == item; });
  }
  void push(TItem& item) {
    opal_pool_detail::Stow(opal_pool_detail::ObjectOf(item), m_owner.Get());
    m_stack.emplace_back(&item);
  }
  // Every new item is counted, and the stack keeps room for all of them, so
  // taking items back never grows it: the one allocation falls in the frame
  // that made an item, not in a later warm one.
  void countMade() {
    ++m_made;
    if (m_stack.capacity() < m_made) m_stack.reserve(std::max(m_made, 2 * m_stack.capacity()));
  }
  // Destroys every pooled item (handed-out items are not touched).
  void cleanup() {
    while (TItem* item = pop()) {
      AutoDestroyInstance(opal_pool_detail::ObjectOf(*item));
      if (m_made > 0) --m_made;
    }
  }
  // Rejects null and already-pooled items with the class's own texts,
  // which are made only when a line is written: a warm pool allocates
  // nothing.
  template <class NullLog, class ClassName>
  bool acceptRelease(const TItem* item, NullLog nullLog, ClassName className) const {
    if (item == nullptr || opal_pool_detail::IsGone(item)) {
      OpalLog::Error(nullLog());
      return false;
    }
    if (contains(item)) {
      OpalLog::Error("[Opal] " + className() + ".Release(" +
                     opal_pool_detail::ObjectOf(const_cast<TItem&>(*item)).Name() + "): Reject, already exist!");
      return false;
    }
    return true;
  }

  std::int32_t m_initCapacity = 5;
  platform::Ref<platform::GameObject> m_owner;
  std::vector<platform::Ref<TItem>> m_stack;
  std::size_t m_made = 0;
};

class COpalObjectPool : public COpalPoolStack<platform::GameObject> {
 public:
  virtual ~COpalObjectPool() = default;
  void SetOwner(platform::GameObject* owner) { setOwner(owner); }
  void SetPrefab(platform::GameObject* prefab);
  virtual platform::GameObject* Assign();
  virtual void Release(platform::GameObject* obj);

 private:
  platform::GameObject* make();
  std::string className() const { return platform::TypeName(typeid(*this)); }
  platform::Ref<platform::GameObject> m_prefab;
};

template <class TCOMP>
class COpalObjectPoolT : public COpalPoolStack<TCOMP> {
 public:
  virtual ~COpalObjectPoolT() = default;
  void SetOwner(platform::GameObject* owner) { this->setOwner(owner); }
  void SetPrefab(TCOMP* prefab) {
    if (opal_pool_detail::IsGone(prefab)) {
      opal_pool_detail::RejectNull("[Opal] " + name() + ".SetPrefab(): Reject, prefab is null!");
    }
    this->cleanup();
    m_prefab = prefab;
  }
  virtual TCOMP* Assign() {
    requirePrefab([&] { return name() + ".Assign(): Reject, Prefab is null."; });
    if (TCOMP* item = this->pop()) return item;
    return make();
  }
  virtual TCOMP* AssignByFixScale() {
    requirePrefab([&] { return name() + ".AssignByFixScale(): Reject, Prefab is null."; });
    TCOMP* item = this->pop();
    if (item == nullptr) return make();
    item->GetGameObject().GetTransform().localScale = m_prefab->GetGameObject().GetTransform().localScale;
    return item;
  }
  virtual void Release(TCOMP* comp) {
    if (!this->acceptRelease(
            comp, [&] { return "[Opal] " + name() + ".Release(null): Reject, comp is null!"; }, [&] { return name(); })) {
      return;
    }
    this->push(*comp);
  }
  void Capacity(int size) {
    requirePrefab([&] {
      return platform::Format("[Opal] {0}<{1}>.Capacity({2}): Reject, Prefab is null!", className(),
                              platform::TypeName<TCOMP>(), size);
    });
    fill([this] { return this->Count(); }, size);
  }
  // Makes items until `total` were made, those handed out included: the
  // most ever out at once, made ahead, so later assigns only reuse.
  void Reserve(int total) {
    requirePrefab([&] {
      return platform::Format("[Opal] {0}<{1}>.Reserve({2}): Reject, Prefab is null!", className(),
                              platform::TypeName<TCOMP>(), total);
    });
    fill([this] { return this->Made(); }, total);
  }

 private:
  std::string className() const { return platform::TypeName(typeid(*this)); }
  std::string name() const { return className() + "<" + platform::TypeName<TCOMP>() + ">"; }
  template <class Log>
  void requirePrefab(Log log) const {
    if (opal_pool_detail::IsGone(m_prefab.Get())) opal_pool_detail::RejectNull(log());
  }
  // Makes and pools items while `counted` (pooled items, or every item made)
  // is under `target`; stops at the first copy that cannot be made.
  template <class Counted>
  void fill(Counted counted, int target) {
    while (static_cast<int>(counted()) < target) {
      TCOMP* item = make();
      if (item == nullptr) return;
      this->push(*item);
    }
  }
  TCOMP* make() {
    TCOMP* item = opal_pool_detail::MakeCopy(m_prefab.Get());
    if (item == nullptr) return nullptr;
    opal_pool_detail::Stow(item->GetGameObject(), this->m_owner.Get());
    this->countMade();
    return item;
  }

  platform::Ref<TCOMP> m_prefab;
};

template <class TCOMP>
class CCustomObjectPool : public COpalPoolStack<TCOMP> {
 public:
  virtual ~CCustomObjectPool() = default;
  void SetOwner(platform::GameObject* owner) { this->setOwner(owner); }
  void SetPrefab(TCOMP* prefab) {
    if (opal_pool_detail::IsGone(prefab)) {
      opal_pool_detail::RejectNull("[Opal] " + className() + ".SetPrefab(): Reject, prefab is null!");
    }
    this->cleanup();
    m_prefab = prefab;
  }
  TCOMP* Prefab() const { return m_prefab.Get(); }
  void Init() {
    requirePrefab([&] { return className() + "<" + platform::TypeName<TCOMP>() + ">.Init(): Reject, Prefab is null."; });
    fill(this->m_initCapacity);
  }
  virtual TCOMP* Assign() {
    requirePrefab([&] { return "[Opal] " + className() + ".Assign(): Reject, Prefab is null!"; });
    if (TCOMP* item = this->pop()) return item;
    return make();
  }
  virtual void Release(TCOMP* comp) {
    if (!this->acceptRelease(
            comp, [&] { return "[Opal] " + className() + ".Release(): Reject, comp is null!"; },
            [&] { return className(); })) {
      return;
    }
    this->push(*comp);
  }
  void Capacity(int size) {
    requirePrefab([&] { return platform::Format("[Opal] {0}.Capacity({1}): Reject, Prefab is null!", className(), size); });
    fill(size);
  }

 protected:
  virtual void customize(TCOMP* comp) = 0;
  const std::vector<platform::Ref<TCOMP>>& AsReadOnly() const { return this->m_stack; }

 private:
  std::string className() const { return platform::TypeName(typeid(*this)); }
  template <class Log>
  void requirePrefab(Log log) const {
    if (opal_pool_detail::IsGone(m_prefab.Get())) opal_pool_detail::RejectNull(log());
  }
  void fill(int size) {
    while (static_cast<int>(this->Count()) < size) {
      TCOMP* item = make();
      if (item == nullptr) return;
      this->push(*item);
    }
  }
  TCOMP* make() {
    TCOMP* item = opal_pool_detail::MakeCopy(m_prefab.Get());
    if (item == nullptr) return nullptr;
    opal_pool_detail::Stow(item->GetGameObject(), this->m_owner.Get());
    this->countMade();
    customize(item);
    return item;
  }

  platform::Ref<TCOMP> m_prefab;
};

template <class TCOMP>
class CBuildObjectPool : public COpalPoolStack<TCOMP> {
 public:
  virtual ~CBuildObjectPool() = default;
  void SetOwner(platform::GameObject* owner) { this->setOwner(owner); }
  virtual TCOMP* Assign() {
    if (TCOMP* item = this->pop()) return item;
    return make();
  }
  virtual void Release(TCOMP* comp) {
    auto className = [&] { return platform::TypeName(typeid(*this)); };
    if (!this->acceptRelease(comp, [&] { return "[Opal] " + className() + ".Release(): Reject, comp is null!"; },
                             className)) {
      return;
    }
    this->push(*comp);
  }
  void Capacity(int size) {
    while (static_cast<int>(this->Count()) < size) {
      TCOMP* item = make();
      if (item == nullptr) return;
      this->push(*item);
    }
  }

 protected:
  virtual TCOMP* build() = 0;

 private:
  TCOMP* make() {
    TCOMP* item = build();
    if (item == nullptr) return nullptr;
    opal_pool_detail::Stow(item->GetGameObject(), this->m_owner.Get());
    this->countMade();
    return item;
  }
};
