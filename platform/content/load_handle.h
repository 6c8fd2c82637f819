#pragma once
// Names one load (or one instantiation) of the content service: a slot and
// its generation. Releasing the load advances the generation, so every copy
// of the handle reads as invalid from then on; the empty handle is invalid
// and reports itself done.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace platform {

struct LoadHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsNull() const { return index == 0; }
  bool operator==(const LoadHandle&) const = default;
};

enum class LoadStatus : std::uint8_t { None, Loading, Succeeded, Failed };

// Where one catalogue entry can be loaded from, as location queries answer.
struct ResourceLocation {
  std::string primaryKey;                          // the address
  const std::type_info* resourceType = nullptr;    // what a load of it answers
};
using ResourceLocationPtr = std::shared_ptr<const ResourceLocation>;

}  // namespace platform
