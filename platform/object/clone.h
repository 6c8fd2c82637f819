#pragma once
// Deep copy of an object tree. Components are made through the registry and
// their reflected fields copied (or their state, by a type that copies its
// own: `Component::CopyStateFrom`); a `Ref<T>` field that points inside the
// source tree points at the matching copy, one that points outside keeps its
// target.
#include <unordered_map>

#include "platform/object/world.h"

namespace platform {

// The copy is placed under `parent` (or as a root of the active scene).
// Under an active parent the creation and enable hooks of the whole copy
// run inside the call.
GameObject& CloneTree(World& world, const GameObject& source, GameObject* parent);

// Copies reflected fields between two values of one type, re-pointing Ref
// fields through `remap` (source id -> copy id).
void CopyFields(Component& from, Component& to, const std::unordered_map<std::uint32_t, ObjectId>& remap);

}  // namespace platform
