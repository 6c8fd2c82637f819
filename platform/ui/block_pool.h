#pragma once
// Memory for FreeType's short-lived blocks. Rasterising a glyph frees the
// slot's last bitmap and takes a new one of about the same size; kept by
// size class, a freed block serves the next request of its class, so a
// glyph first drawn in a warm frame takes nothing from the heap.
// Bounded: a class keeps at most kKeptPerClass free blocks, and blocks over
// kLargestClass bytes always go to and from the heap. The kept blocks are
// freed with the pool; every block must be freed before it (FreeType frees
// all of its own when its library is done).
#include <array>
#include <cstddef>

namespace platform {

class BlockPool {
 public:
  static constexpr std::size_t kSmallestClass = 32;
  static constexpr std::size_t kLargestClass = 64 * 1024;
  static constexpr int kClasses = 12;  // 32 B to 64 KiB, doubling
  static constexpr int kKeptPerClass = 8;

  BlockPool() = default;
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // At least `size` usable bytes, aligned as malloc aligns; null for 0 or
  // when the heap has none.
  void* Allocate(std::size_t size);
  // Null does nothing.
  void Free(void* block);
  // As realloc: the first min(old, new) bytes kept; null `block` allocates,
  // a zero `size` frees (and gives null). A block that still has room for
  // `size` stays where it is. On failure the old block is left as it was.
  void* Reallocate(void* block, std::size_t size);
  // The usable bytes of a block this pool gave out.
  static std::size_t Capacity(const void* block);

  // Kept blocks now, for `count` of every class up to `upTo` bytes (taken
  // from the heap at once, so the first uses of those classes take none).
  void Reserve(std::size_t upTo, int count);

  // Blocks taken from the heap since the pool was made (kept ones that are
  // reused do not count), and free blocks kept now.
  std::size_t HeapTakes() const { return m_heapTakes; }
  int KeptBlocks() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static int ClassOf(std::size_t size);
  void* Take(int cls, std::size_t size);
  void Keep(int cls, void* block);

  // Free lists, threaded through the free blocks themselves: keeping a
  // block allocates nothing.
  std::array<FreeBlock*, kClasses> m_free{};
  std::array<int, kClasses> m_kept{};
  std::size_t m_heapTakes = 0;
};

}  // namespace platform
