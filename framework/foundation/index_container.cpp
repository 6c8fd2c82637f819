/*
 * Holds sets of small non-negative integers, one bit each, with a running count of the bits set.
 * The base class spreads them over a table of 32-bit words, CIndexContainer adds a maximum that
 * may fall inside the last word, and CSimpleIndexContainer uses a single word. Adding and removing
 * adjust the count step by step, while loading a stored state recounts it from the bits.
 */
#include "framework/foundation/index_container.h"

#include <algorithm>
#include <bit>

#include "framework/foundation/dump_helps.h"
#include "framework/foundation/opal_errors.h"
#include "platform/core/type_name.h"

namespace {

// The maximum is inclusive: 31 gives 0 + 1 = 1 word, 32 gives 1 + 1 = 2.
std::size_t WordCountOf(int maxIndex) { return static_cast<std::size_t>((maxIndex >> 5) + 1); }

}  // namespace

// ---- CIndexContainerBase -------------------------------------------------------

CIndexContainerBase::CIndexContainerBase(int maxIndex, const std::type_info& concrete) {
  if (maxIndex < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.Constructor({1}): Reject, Invalid maxIndex!", platform::TypeName(concrete), maxIndex));
    throw OpalError("Invalid maxIndex.");
  }
  m_maskTable.assign(WordCountOf(maxIndex), 0u);
}

std::uint32_t CIndexContainerBase::GetMask(int maskIndex) const {
  if (maskIndex < 0) throw std::out_of_range("Index was out of range.");
  return m_maskTable.at(static_cast<std::size_t>(maskIndex));
}

bool CIndexContainerBase::_tryAdd(int index) {
  if (index < 0) throw std::out_of_range("Index was out of range.");
  // Index 37 lands in word 37 >> 5 = 1, bit 37 & 31 = 5. The bounds check of at() covers whole
  // words only: with a maximum of 40, index 50 would pass here, so CIndexContainer checks the
  // exact maximum first.
  std::uint32_t& word = m_maskTable.at(static_cast<std::size_t>(index >> 5));
  const std::uint32_t bit = 1u << (index & 31);
  if ((word & bit) != 0) return false;
  word |= bit;
  ++m_count;
  return true;
}

bool CIndexContainerBase::_has(int index) const {
  if (index < 0) throw std::out_of_range("Index was out of range.");
  return (m_maskTable.at(static_cast<std::size_t>(index >> 5)) & (1u << (index & 31))) != 0;
}

void CIndexContainerBase::_clear() {
  std::fill(m_maskTable.begin(), m_maskTable.end(), 0u);
  m_count = 0;
}

void CIndexContainerBase::_resize(int maxIndex) {
  m_maskTable.assign(WordCountOf(maxIndex < 0 ? 0 : maxIndex), 0u);
  m_count = 0;
}

void CIndexContainerBase::OnAfterDeserialize() {
  m_count = 0;
  for (const std::uint32_t word : m_maskTable) m_count += std::popcount(word);
}

// ---- CIndexContainer -----------------------------------------------------------

CIndexContainer::CIndexContainer(int maxIndex) : CIndexContainerBase(maxIndex, typeid(CIndexContainer)), m_maxIndex(maxIndex) {}

bool CIndexContainer::TryAdd(int index) {
  if (!inRange(index)) {
    OpalLog::Error(platform::Format("[Opal] {0}.TryAdd({1}): Reject, over maxIndex={2}.", platform::TypeName(typeid(*this)),
                                    index, m_maxIndex));
    throw OpalError("Invalid index.");
  }
  return _tryAdd(index);
}

bool CIndexContainer::Has(int index) const {
  if (!inRange(index)) {
    OpalLog::Error(platform::Format("[Opal] {0}.Has({1}): Reject, over maxIndex={2}.", platform::TypeName(typeid(*this)),
                                    index, m_maxIndex));
    // Unlike TryAdd, an out-of-range query is logged and answered as absent instead of throwing.
    return false;
  }
  return _has(index);
}

void CIndexContainer::Clear() {
  if (Count() < 1) return;
  _clear();
}

void CIndexContainer::SetStoredState(int maxIndex, std::vector<std::uint32_t> table) {
  if (maxIndex < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.SetStoredState({1}): Invalid maxIndex, reset to 0.",
                                    platform::TypeName(typeid(*this)), maxIndex));
    maxIndex = 0;
  }
  // Integers above the maximum could never be removed or tested; they go.
  table.resize(WordCountOf(maxIndex), 0u);
  // For maxIndex 40 the table has 2 words and lastBits is 8 + 1 = 9, so the last word keeps its
  // low 9 bits, the integers 32 to 40. A full last word gives 32 and skips the mask, since
  // shifting a 32-bit value by 32 is undefined.
  const int lastBits = maxIndex % 32 + 1;
  if (lastBits < 32) table.back() &= (1u << lastBits) - 1u;
  m_maxIndex = maxIndex;
  m_maskTable = std::move(table);
  // Runs after the move because it counts the trimmed words in m_maskTable.
  OnAfterDeserialize();
}

// ---- CSimpleIndexContainer -----------------------------------------------------

bool CSimpleIndexContainer::inRange(int index, const char* operation) const {
  if (index >= 0 && index <= MaxIndex) return true;
  OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Reject, over maxIndex={3}.", platform::TypeName(typeid(*this)),
                                  operation, index, MaxIndex));
  return false;
}

bool CSimpleIndexContainer::Has(int index) const {
  if (!inRange(index, "Has")) return false;
  return _has(index);
}

void CSimpleIndexContainer::Add(int index) {
  if (!inRange(index, "Add")) throw OpalError("Invalid index");
  // A duplicate throws here, where CIndexContainer::TryAdd returns false; either way the count
  // rises only for a newly set bit.
  if (_has(index)) {
    OpalLog::Error(platform::Format("[Opal] {0}.Add({1}): Reject, already added.", platform::TypeName(typeid(*this)), index));
    throw OpalError("Invalid index.");
  }
  m_indexMask |= 1u << index;
  ++m_count;
}

void CSimpleIndexContainer::Remove(int index) {
  if (!inRange(index, "Remove")) throw OpalError("Invalid index.");
  if (!_has(index)) {
    OpalLog::Error(platform::Format("[Opal] {0}.Remove({1}): Reject, already removed.", platform::TypeName(typeid(*this)), index));
    throw OpalError("Invalid index.");
  }
  m_indexMask &= ~(1u << index);
  --m_count;
}

void CSimpleIndexContainer::Clear() {
  m_indexMask = 0;
  m_count = 0;
}

std::string CSimpleIndexContainer::ToString() const { return CDumpHelps::DumpToBinary(m_indexMask); }

void CSimpleIndexContainer::SetStoredMask(std::uint32_t indexMask) {
  m_indexMask = indexMask;
  m_count = std::popcount(indexMask);
}

void CSimpleIndexContainer::CEnumerator::Reset() {
  // MoveNext consumes this working word, so refilling it restarts the walk; -1 marks that no
  // element is current yet.
  m_currBitMask = m_indexMask;
  m_currIndex = 0;
  m_current = -1;
}

bool CSimpleIndexContainer::CEnumerator::MoveNext() {
  // With binary 1010 the first call passes bit 0 and yields 1, leaving 10 and next index 2; the
  // second yields 3, and the third finds zero and returns false with m_current still 3.
  while (m_currBitMask != 0) {
    const bool set = (m_currBitMask & 1u) != 0;
    const int index = m_currIndex++;
    m_currBitMask >>= 1;
    if (set) {
      m_current = index;
      return true;
    }
  }
  return false;
}
