#pragma once
// What has been resolved from registered component names (a kept tree's
// component makers and field places) holds while this stays the same: it
// advances whenever a name is registered anew with another type or maker.
// Adding a new name leaves it as it is.
#include <cstdint>

namespace platform {

std::uint64_t ComponentTypesGeneration();

}  // namespace platform
