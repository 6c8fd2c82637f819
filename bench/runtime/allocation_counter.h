#pragma once
// Counts calls to the global allocation functions of this binary, so a
// benchmark can show how many heap allocations a frame makes. One thread:
// the count is a plain integer.
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
