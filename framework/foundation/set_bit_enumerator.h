#pragma once
// A live walk of the set bits of a table of 32-bit words, lowest first: bit
// i is bit (i mod 32) of word i / 32. `TWords` gives `MaskCount()` (the
// words) and `GetMask(word)`, read as the walk goes. `Current` is -1 before
// the first step and after `Reset` or `Dispose`.
#include <cstdint>

template <class TWords>
class TSetBitEnumerator {
 public:
  explicit TSetBitEnumerator(const TWords& words) : m_words(&words) { Reset(); }

  bool MoveNext() {
    if (m_currBitMask == 0 && !loadNextDigit()) return false;
    while ((m_currBitMask & 1u) == 0) {
      m_currBitMask >>= 1;
      ++m_currIndex;
    }
    m_current = m_currIndex++;
    m_currBitMask >>= 1;
    return true;
  }
  void Reset() {
    m_current = -1;
    m_currBitMask = 0;
    m_currDigit = 0;
    loadNextDigit();
  }
  void Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    m_words = nullptr;
    m_current = -1;
    m_currBitMask = 0;
  }
  int Current() const { return m_current; }

 private:
  // On to the next word with a bit set; false when none is left.
  bool loadNextDigit() {
    if (m_words == nullptr) return false;
    std::uint32_t word = 0;
    do {
      if (m_currDigit >= m_words->MaskCount()) return false;
      word = m_words->GetMask(m_currDigit++);
    } while (word == 0);
    m_currBitMask = word;
    m_currIndex = (m_currDigit - 1) * 32;
    return true;
  }

  const TWords* m_words;
  int m_currDigit = 0;
  int m_currIndex = 0;
  std::uint32_t m_currBitMask = 0;
  bool m_disposed = false;
  int m_current = -1;
};
