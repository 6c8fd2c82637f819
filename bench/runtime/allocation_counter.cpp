#include "allocation_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Per thread: a frame's allocations are its thread's. The storage layer's
// writer thread writes saves while frames run; counted together, its
// allocations would be charged to whichever frame they fell in, and the
// two threads would race on one counter.
thread_local std::uint64_t allocationCount = 0;
thread_local int traceDepth = 0;
thread_local bool tracing = false;  // inside the allocation's own report

bool TraceWanted() {
  static const bool wanted = std::getenv("POMELO_ALLOC_BACKTRACE") != nullptr;
  return wanted;
}

// One allocation inside a traced scope: its size and call stack on stderr
// (backtrace_symbols_fd writes without allocating; the first backtrace call
// may load the unwinder, which the flag keeps out of the report).
void Report(std::size_t size) noexcept {
  if (traceDepth == 0 || tracing || !TraceWanted()) return;
  tracing = true;
  void* frames[32];
  const int depth = backtrace(frames, 32);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "== allocation of %zu bytes\n", size);
  if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
  backtrace_symbols_fd(frames, depth, STDERR_FILENO);
  tracing = false;
}

void* TryAllocate(std::size_t size) noexcept {
  ++allocationCount;
  Report(size);
  return std::malloc(size == 0 ? 1 : size);
}

void* TryAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  ++allocationCount;
  Report(size);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants the size to be a multiple of the alignment.
  const std::size_t rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void* Allocate(std::size_t size) {
  if (void* p = TryAllocate(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (void* p = TryAllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() { return allocationCount; }

void BeginAllocationTrace() { ++traceDepth; }
void EndAllocationTrace() {
  if (traceDepth > 0) --traceDepth;
}

void MarkAllocationTrace(const char* label) {
  if (!TraceWanted()) return;
  char line[96];
  const int length = std::snprintf(line, sizeof line, "== frame %s\n", label);
  if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
}

}  // namespace bench

// Every form is replaced, the nothrow ones included: a form left to the
// library (or to a sanitizer's runtime, which replaces them all) would hand
// out memory that the deletes below free with the wrong call.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TryAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TryAllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
