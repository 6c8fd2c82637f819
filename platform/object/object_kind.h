#pragma once
// Whether an engine object is a game object, a component or an asset. The
// world and the content service ask it of every object they destroy or
// release; a stage's end lets a few hundred assets go (sprites, clips), and
// a failed `dynamic_cast` to each of the two kinds walks the asset's whole
// type chain every time. The answer is a fact of the object's type, so it
// is worked out once a type and read again by the type's identity.
#include <cstdint>

namespace platform {

class Object;

enum class ObjectKind : std::uint8_t { Asset, GameObject, Component };

ObjectKind KindOf(const Object& object);

}  // namespace platform
