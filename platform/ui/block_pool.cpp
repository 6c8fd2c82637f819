/*
 * Hands out malloc'ed blocks with a Header in front and keeps freed ones in one list per size
 * class. Allocate tries the list of the rounded-up class before Take goes to the heap; Free reads
 * the class back from the header and either passes the block to Keep or releases it. m_free and
 * m_kept must change together, because the limits in Free and Reserve go by the counts.
 */
#include "platform/ui/block_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Before every block: its usable size and its class (-1: from the heap
// alone). 16 bytes, so the block keeps malloc's alignment.
struct alignas(16) Header {
  std::size_t capacity;
  int cls;
};
// HeaderOf and BlockAfter step by exactly one Header, so its size decides how the block is
// aligned.
static_assert(sizeof(Header) == 16);

Header* HeaderOf(const void* block) {
  return const_cast<Header*>(static_cast<const Header*>(block) - 1);
}

void* BlockAfter(Header* header) { return header + 1; }

}  // namespace

BlockPool::~BlockPool() {
  for (int cls = 0; cls < kClasses; ++cls) {
    while (FreeBlock* block = m_free[static_cast<std::size_t>(cls)]) {
      // The link lies inside the block, so it must be read before the block is freed.
      m_free[static_cast<std::size_t>(cls)] = block->next;
      std::free(HeaderOf(block));
    }
  }
}

int BlockPool::ClassOf(std::size_t size) {
  if (size > kLargestClass) return -1;
  int cls = 0;
  // Rounds up: 33 bytes give class 1 (64 bytes), and 65,536 give class 11, the last.
  for (std::size_t c = kSmallestClass; c < size; c *= 2) ++cls;
  return cls;
}

std::size_t BlockPool::Capacity(const void* block) { return HeaderOf(block)->capacity; }

void* BlockPool::Take(int cls, std::size_t size) {
  const std::size_t capacity = cls < 0 ? size : kSmallestClass << cls;
  void* raw = std::malloc(sizeof(Header) + capacity);
  if (raw == nullptr) return nullptr;
  ++m_heapTakes;
  Header* header = ::new (raw) Header{capacity, cls};
  return BlockAfter(header);
}

void BlockPool::Keep(int cls, void* block) {
  const auto at = static_cast<std::size_t>(cls);
  // The link overwrites the first bytes of the block; the header before it stays intact, so class
  // and capacity hold for the next use.
  m_free[at] = ::new (block) FreeBlock{m_free[at]};
  ++m_kept[at];
}

void* BlockPool::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  const int cls = ClassOf(size);
  if (cls >= 0) {
    const auto at = static_cast<std::size_t>(cls);
    if (FreeBlock* block = m_free[at]) {
      m_free[at] = block->next;
      --m_kept[at];
      return block;
    }
  }
  return Take(cls, size);
}

void BlockPool::Free(void* block) {
  if (block == nullptr) return;
  const int cls = HeaderOf(block)->cls;
  if (cls >= 0 && m_kept[static_cast<std::size_t>(cls)] < kKeptPerClass) {
    Keep(cls, block);
    return;
  }
  std::free(HeaderOf(block));
}

void* BlockPool::Reallocate(void* block, std::size_t size) {
  if (block == nullptr) return Allocate(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  const std::size_t capacity = Capacity(block);
  if (size <= capacity) return block;
  void* moved = Allocate(size);
  if (moved == nullptr) return nullptr;
  // `size` is above `capacity` here, so the new block has room for all of the old one.
  std::memcpy(moved, block, capacity);
  Free(block);
  return moved;
}

void BlockPool::Reserve(std::size_t upTo, int count) {
  const int last = ClassOf(upTo < kLargestClass ? upTo : kLargestClass);
  for (int cls = 0; cls <= last; ++cls) {
    while (m_kept[static_cast<std::size_t>(cls)] < count && m_kept[static_cast<std::size_t>(cls)] < kKeptPerClass) {
      // Goes to Take directly, since Allocate would hand back the blocks just kept and the count
      // would not grow.
      void* block = Take(cls, kSmallestClass << cls);
      if (block == nullptr) return;
      Keep(cls, block);
    }
  }
}

int BlockPool::KeptBlocks() const {
  int kept = 0;
  for (const int n : m_kept) kept += n;
  return kept;
}

}  // namespace platform
