// The pool FreeType's memory comes from: every size gets room enough and
// malloc's alignment, a freed block serves the next request of its class,
// realloc keeps the contents whichever way it goes, the kept blocks stay
// bounded, and the pool frees what it keeps (the leak checker watches the
// teardown).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/block_pool.h"

namespace {

using platform::BlockPool;

void Fill(void* block, std::size_t size, unsigned char seed) {
  auto* bytes = static_cast<unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* block, std::size_t size, unsigned char seed) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  }
  return true;
}

TEST(BlockPool, EverySizeGetsItsRoomAligned) {
  struct Case {
    std::size_t size;
    std::size_t capacity;
  };
  const Case cases[] = {{1, 32},       {32, 32},       {33, 64},          {260, 512},
                        {4096, 4096},  {4097, 8192},   {65536, 65536},    {65537, 65537},
                        {300000, 300000}};
  BlockPool pool;
  for (const Case& c : cases) {
    void* block = pool.Allocate(c.size);
    ASSERT_NE(block, nullptr) << c.size;
    EXPECT_EQ(BlockPool::Capacity(block), c.capacity) << c.size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << c.size;
    // The whole room is the caller's (the sanitizer checks the bounds).
    Fill(block, BlockPool::Capacity(block), 3);
    pool.Free(block);
  }
  EXPECT_EQ(pool.Allocate(0), nullptr);
  pool.Free(nullptr);
}

TEST(BlockPool, AFreedBlockServesItsClassAgainFromNoHeap) {
  BlockPool pool;
  void* first = pool.Allocate(260);
  const std::size_t takes = pool.HeapTakes();
  pool.Free(first);
  EXPECT_EQ(pool.KeptBlocks(), 1);
  // Another size of the same class: the same block, nothing new taken.
  void* again = pool.Allocate(300);
  EXPECT_EQ(again, first);
  EXPECT_EQ(pool.HeapTakes(), takes);
  EXPECT_EQ(pool.KeptBlocks(), 0);
  // Another class does not take it.
  pool.Free(again);
  void* other = pool.Allocate(100);
  EXPECT_NE(other, first);
  EXPECT_EQ(pool.HeapTakes(), takes + 1);
  pool.Free(other);
  // Blocks over the largest class are never kept.
  pool.Free(pool.Allocate(BlockPool::kLargestClass + 1));
  EXPECT_EQ(pool.KeptBlocks(), 2);
}

TEST(BlockPool, KeepsAtMostItsBoundPerClass) {
  BlockPool pool;
  std::vector<void*> blocks;
  for (int i = 0; i < BlockPool::kKeptPerClass + 5; ++i) blocks.push_back(pool.Allocate(1000));
  for (void* block : blocks) pool.Free(block);
  EXPECT_EQ(pool.KeptBlocks(), BlockPool::kKeptPerClass);
  // Reserving past the bound keeps no more either.
  pool.Reserve(64, BlockPool::kKeptPerClass + 5);
  EXPECT_EQ(pool.KeptBlocks(), 3 * BlockPool::kKeptPerClass);
}

TEST(BlockPool, ReservedClassesServeTheirFirstRequestsFromNoHeap) {
  BlockPool pool;
  pool.Reserve(4096, 2);
  EXPECT_EQ(pool.KeptBlocks(), 2 * 8);  // 32 B to 4 KiB
  const std::size_t takes = pool.HeapTakes();
  std::vector<void*> blocks;
  for (std::size_t size = 20; size <= 4096; size *= 2) {
    blocks.push_back(pool.Allocate(size));
    blocks.push_back(pool.Allocate(size));
  }
  EXPECT_EQ(pool.HeapTakes(), takes);
  blocks.push_back(pool.Allocate(5000));
  EXPECT_EQ(pool.HeapTakes(), takes + 1);
  for (void* block : blocks) pool.Free(block);
}

TEST(BlockPool, ReallocKeepsTheContentsGrowingAndShrinking) {
  struct Case {
    std::size_t from;
    std::size_t to;
    bool staysInPlace;
  };
  const Case cases[] = {
      {100, 120, true},        // room left in its class
      {100, 20, true},         // shrinking keeps the block
      {100, 129, false},       // past its class: moved
      {3000, 70000, false},    // from a class to the heap alone
      {70000, 90000, false},   // heap alone, larger
      {70000, 100, true},      // heap alone, shrinking in place
      {32, 64 * 1024, false},  // smallest class to largest
  };
  BlockPool pool;
  for (const Case& c : cases) {
    void* block = pool.Allocate(c.from);
    Fill(block, c.from, 11);
    void* moved = pool.Reallocate(block, c.to);
    ASSERT_NE(moved, nullptr) << c.from << " -> " << c.to;
    EXPECT_EQ(moved == block, c.staysInPlace) << c.from << " -> " << c.to;
    EXPECT_GE(BlockPool::Capacity(moved), c.to);
    EXPECT_TRUE(Holds(moved, std::min(c.from, c.to), 11)) << c.from << " -> " << c.to;
    Fill(moved, c.to, 5);  // all of the new size is usable
    pool.Free(moved);
  }
  // Null allocates; zero frees and gives null.
  void* fresh = pool.Reallocate(nullptr, 50);
  ASSERT_NE(fresh, nullptr);
  EXPECT_GE(BlockPool::Capacity(fresh), 50u);
  const int kept = pool.KeptBlocks();
  EXPECT_EQ(pool.Reallocate(fresh, 0), nullptr);
  EXPECT_EQ(pool.KeptBlocks(), kept + 1);
}

}  // namespace
