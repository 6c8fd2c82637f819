#pragma once
// Counts calls to the heap allocation functions, operator new and the C
// library's malloc, calloc, realloc and aligned forms (from any library of
// the process: SDL's, FreeType's), so a benchmark can show how many heap
// allocations a frame makes. Each thread
// has its own count: `AllocationCount` answers the caller's, the frames'
// thread, and leaves out the save writer's thread.
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// With POMELO_ALLOC_BACKTRACE set in the environment, every allocation made
// while one of these lives is reported on stderr with its call stack, so a
// frame benchmark can show where its allocations come from. Without it the
// scope costs a counter.
void BeginAllocationTrace();
void EndAllocationTrace();
// Writes "== frame <label>" to the report, so the allocations above it can be
// told apart by the kind of frame the benchmark found they were in (for
// instance a warm frame or one that grew a pool). Nothing without the flag.
void MarkAllocationTrace(const char* label);
class AllocationTrace {
 public:
  AllocationTrace() { BeginAllocationTrace(); }
  ~AllocationTrace() { EndAllocationTrace(); }
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace bench
