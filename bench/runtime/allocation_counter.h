#pragma once
// Counts calls to the global allocation functions of this binary, so a
// benchmark can show how many heap allocations a frame makes. One thread:
// the count is a plain integer.
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// With POMELO_ALLOC_BACKTRACE set in the environment, every allocation made
// while one of these lives is reported on stderr with its call stack, so a
// frame benchmark can show where its allocations come from. Without it the
// scope costs a counter.
void BeginAllocationTrace();
void EndAllocationTrace();
class AllocationTrace {
 public:
  AllocationTrace() { BeginAllocationTrace(); }
  ~AllocationTrace() { EndAllocationTrace(); }
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace bench
