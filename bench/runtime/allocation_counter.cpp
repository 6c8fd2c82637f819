#include "allocation_counter.h"

#include <errno.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

// The C library's allocations (SDL's, FreeType's, the C++ library's own
// through operator new) are counted by taking malloc's names in the
// benchmark program itself: a definition in the executable wins over the C
// library's for every shared library too, which a linker wrap would not
// reach. A sanitized build keeps the sanitizer's malloc, whose bookkeeping
// must see every block; there only operator new is counted.
#if defined(__SANITIZE_ADDRESS__)
#define COUNTS_C_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COUNTS_C_ALLOCATIONS 0
#endif
#endif
#ifndef COUNTS_C_ALLOCATIONS
#define COUNTS_C_ALLOCATIONS 1
#endif

#if COUNTS_C_ALLOCATIONS
// The C allocator's own entry points: the ones below take the names malloc,
// calloc and realloc for the whole process, shared libraries included.
extern "C" void* __libc_malloc(std::size_t size) noexcept;
extern "C" void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
extern "C" void* __libc_realloc(void* p, std::size_t size) noexcept;
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
#endif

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

void Count(std::size_t size) noexcept {
  ++allocationCount;
  Report(size);
}

// The operators' memory comes from malloc, which counts it (once); under a
// sanitizer malloc is the sanitizer's and uncounted, so the operators count.
void* TryAllocate(std::size_t size) noexcept {
  if (!COUNTS_C_ALLOCATIONS) Count(size);
  return std::malloc(size == 0 ? 1 : size);
}

void* TryAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  if (!COUNTS_C_ALLOCATIONS) Count(size);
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

#if COUNTS_C_ALLOCATIONS
// free and malloc_usable_size stay the C library's: every block below is
// one of its own.
extern "C" void* malloc(std::size_t size) noexcept {
  Count(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
  Count(count * size);
  return __libc_calloc(count, size);
}
// A realloc may move the block to new memory, so each one counts (shrinking
// or growing); realloc(nullptr, n) is a malloc, and realloc(p, 0) frees.
extern "C" void* realloc(void* p, std::size_t size) noexcept {
  if (p == nullptr || size != 0) Count(size);
  return __libc_realloc(p, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Count(size);
  return __libc_memalign(alignment, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count(size);
  return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  // The C library's checks: a power of two, a multiple of a pointer's size.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  Count(size);
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
#endif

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
