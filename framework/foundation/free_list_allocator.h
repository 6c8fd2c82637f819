#pragma once
// An allocator for records shared by `std::allocate_shared` that are made
// and dropped many times a frame (damage records): freed blocks go on a
// per-type free list and the next record takes one, so once a stage has
// warmed up no record touches the heap. One thread; blocks are kept for the
// life of the process (their number is the most ever alive at once).
#include <cstddef>
#include <new>

template <class T>
class CFreeListAllocator {
 public:
  using value_type = T;

  CFreeListAllocator() = default;
  template <class U>
  CFreeListAllocator(const CFreeListAllocator<U>& /*other*/) {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) {
    if (n == 1 && s_free != nullptr) {
      Node* node = s_free;
      s_free = node->next;
      return reinterpret_cast<T*>(node);
    }
    return static_cast<T*>(::operator new(n * sizeof(Slot), std::align_val_t(alignof(Slot))));
  }

  void deallocate(T* p, std::size_t n) {
    if (n == 1) {
      Node* node = reinterpret_cast<Node*>(p);
      node->next = s_free;
      s_free = node;
      return;
    }
    ::operator delete(p, std::align_val_t(alignof(Slot)));
  }

  template <class U>
  bool operator==(const CFreeListAllocator<U>& /*other*/) const {
    return true;
  }

 private:
  struct Node {
    Node* next;
  };
  // A block big and aligned enough for a T or a free-list link.
  union Slot {
    alignas(T) unsigned char value[sizeof(T)];
    Node node;
  };
  static inline Node* s_free = nullptr;
};
