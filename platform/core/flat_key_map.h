#pragma once
// A map from 64-bit keys (any but the largest) to small values, kept in one array with
// open addressing. A cache that meets new keys during play (a glyph first
// drawn, a character's advance first measured) stores them without a heap
// allocation of its own per key: the array is made with room and doubles
// only when half full. A value's address lasts until the next insert.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

template <class V>
class FlatKeyMap {
 public:
  // Room for `room` keys before the first growth.
  explicit FlatKeyMap(std::size_t room = 32) { rebuild(slotsFor(room)); }

  V* Find(std::uint64_t key) {
    key = stored(key);
    for (std::size_t i = home(key);; i = (i + 1) & m_mask) {
      Slot& s = m_slots[i];
      if (s.key == key) return &s.value;
      if (s.key == 0) return nullptr;
    }
  }

  // `key` must not be in the map yet.
  V& Insert(std::uint64_t key, const V& value) {
    if (2 * (m_size + 1) > m_slots.size()) rebuild(2 * m_slots.size());
    ++m_size;
    return place(stored(key), value);
  }

  std::size_t Size() const { return m_size; }

 private:
  // A slot's key is the key plus one: 0 marks a free slot.
  static std::uint64_t stored(std::uint64_t key) { return key + 1; }
  struct Slot {
    std::uint64_t key = 0;
    V value{};
  };

  static std::size_t slotsFor(std::size_t room) {
    std::size_t n = 16;
    while (n < 2 * room) n *= 2;
    return n;
  }

  std::size_t home(std::uint64_t key) const {
    // Fibonacci hashing spreads keys that differ only in their low bits.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
  }

  V& place(std::uint64_t key, const V& value) {
    std::size_t i = home(key);
    while (m_slots[i].key != 0) i = (i + 1) & m_mask;
    m_slots[i].key = key;
    m_slots[i].value = value;
    return m_slots[i].value;
  }

  void rebuild(std::size_t slots) {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(slots, Slot{});
    m_mask = slots - 1;
    for (const Slot& s : old) {
      if (s.key != 0) place(s.key, s.value);
    }
  }

  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
};

}  // namespace platform
