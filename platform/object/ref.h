#pragma once
// Weak handles to engine objects. A handle is a slot index plus the slot's
// generation, which advances every time the slot is freed, so a handle to a
// destroyed object reads null instead of pointing at freed memory. Handles
// hold no pointer: they can be copied and stored anywhere.
#include <cstdint>
#include <type_traits>

namespace platform {

class Object;

struct ObjectId {
  std::uint32_t index = 0;       // 0 is never a live slot
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  bool IsNull() const { return index == 0; }
};

// Resolves through the current world; defined in world.cpp.
Object* ResolveObject(ObjectId id);

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(ObjectId id) : m_id(id) {}
  ObjectId Id() const { return m_id; }
  void SetId(ObjectId id) { m_id = id; }
  Object* GetObject() const { return m_id.IsNull() ? nullptr : ResolveObject(m_id); }
  void Reset() { m_id = {}; }
  bool operator==(const RefBase& other) const { return m_id == other.m_id; }

 protected:
  ObjectId m_id;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target);  // NOLINT(google-explicit-constructor): a handle is made from its target
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other.Id()) {}  // NOLINT

  // A transient pointer: valid until the target is destroyed, never stored.
  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
};

}  // namespace platform
