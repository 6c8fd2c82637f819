#pragma once
// Deep copy of an object tree. Components are made through the registry and
// their reflected fields copied (or their state, by a type that copies its
// own: `Component::CopyStateFrom`); a `Ref<T>` field that points inside the
// source tree points at the matching copy, one that points outside keeps its
// target.
#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/object/world.h"

namespace platform {

// The copy is placed under `parent` (or as a root of the active scene).
// Under an active parent the creation and enable hooks of the whole copy
// run inside the call.
GameObject& CloneTree(World& world, const GameObject& source, GameObject* parent);

// Copies reflected fields between two values of one type, re-pointing Ref
// fields through `remap` (source id -> copy id).
void CopyFields(Component& from, Component& to, const std::unordered_map<std::uint32_t, ObjectId>& remap);

// Where a reflected field of a component type sits: every component of one
// type lists the same members in the same order, so a field is found by its
// distance from the component's start.
struct FieldPlace {
  FieldRef field;     // as the type's field walk gives it, without an address
  std::ptrdiff_t at;  // its distance from the component's start
};
// The places of a type's fields in the order its walk gives them, once a
// copy has learned them (a source and its copy agreed on every place);
// none before, or for a type whose fields are walked at every copy.
const std::vector<FieldPlace>* FieldPlacesOf(const std::type_info& type);
// That field of `component`.
FieldRef PlacedIn(const FieldPlace& place, Component& component);

}  // namespace platform
