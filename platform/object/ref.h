#pragma once
// Weak handles to engine objects. A handle is a slot index plus the slot's
// generation, which advances every time the slot is freed, so a handle to a
// destroyed object reads null instead of pointing at freed memory. Handles
// hold no pointer: they can be copied and stored anywhere.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace platform {

class Object;

struct ObjectId {
  std::uint32_t index = 0;       // 0 is never a live slot
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  bool IsNull() const { return index == 0; }
};

// One slot of a world's handle table: the object it owns, and the
// generation a handle must carry to reach it (0: never used).
struct ObjectSlot {
  std::unique_ptr<Object> object;
  std::uint32_t generation = 0;
};

// The current world's handle table, which that world keeps up to date when
// it grows or another world becomes current. A frame resolves handles
// several times per unit, so resolving is inline, without a call.
struct CurrentSlots {
  static inline const ObjectSlot* table = nullptr;
  static inline std::uint32_t count = 0;  // 0 without a current world
};

// Resolves through the current world.
inline Object* ResolveObject(ObjectId id) {
  if (id.index >= CurrentSlots::count) return nullptr;
  const ObjectSlot& slot = CurrentSlots::table[id.index];
  return slot.generation == id.generation && slot.generation != 0 ? slot.object.get() : nullptr;
}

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
