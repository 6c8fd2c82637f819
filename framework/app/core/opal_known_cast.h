#pragma once
// Casts of components to a base or an interface, told by the component's
// own type. A copy of a template carries the same few component types as
// every other copy, and each copy made is searched again for its automatic
// components, its effect resource and the like: a cast through the class
// hierarchy costs hundreds of instructions a component, while whether a
// type is a `T` never changes. The answer of the first cast of each type is
// kept (a fixed table, no allocation) and read back by the type's identity.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/object/object.h"

namespace opal_cast_detail {
struct KnownTypes {
  static constexpr std::size_t kSlots = 256;  // a power of two
  struct Slot {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  std::array<Slot, kSlots> slots{};
  std::size_t used = 0;
};
}  // namespace opal_cast_detail

// `dynamic_cast<T*>(component)`, answered from the kept table once the
// component's type was cast. Past half a table of types it casts as before.
template <class T>
T* KnownCast(platform::Component* component) {
  static_assert(std::is_base_of_v<platform::Component, T>, "a component type");
  using Known = opal_cast_detail::KnownTypes;
  if (component == nullptr) return nullptr;
  static Known known;
  const std::type_info* type = &typeid(*component);
  std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (Known::kSlots - 1);
  for (;;) {
    Known::Slot& slot = known.slots[at];
    if (slot.type == type) return slot.is ? static_cast<T*>(component) : nullptr;
    if (slot.type == nullptr) break;
    at = (at + 1) & (Known::kSlots - 1);
  }
  T* cast = dynamic_cast<T*>(component);
  if (known.used < Known::kSlots / 2) {
    known.slots[at] = {type, cast != nullptr};
    ++known.used;
  }
  return cast;
}

// The first live component of `object` that is a `T`, as
// `GameObject::GetComponent<T>` finds it.
template <class T>
T* KnownComponent(const platform::GameObject& object) {
  for (platform::Component* c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (T* t = KnownCast<T>(c)) return t;
  }
  return nullptr;
}
