// The routine frame pool's one reading, for checks of warm paths: how many
// frames it has taken from the heap since the program started. A path that
// made its routines' room ahead takes none while it runs.
#pragma once

#include <cstdint>

namespace platform {

std::uint64_t RoutineFramesFromHeap();

}  // namespace platform
