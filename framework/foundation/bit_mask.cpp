/*
 * Stores bits in 32-bit words and keeps two counts beside them: words that are not zero, and words
 * that are full. Setting or clearing a bit adjusts the counts from the word's value before and
 * after, while resizing and loading recount the whole table. The last word counts as full when the
 * bits up to the maximum index are set, so each comparison goes through fullValue(). CIndexMask
 * puts the maximum index check in front of the unchecked base operations. The helpers at the end
 * turn words into index lists.
 */
#include "framework/foundation/bit_mask.h"

#include <algorithm>
#include <stdexcept>

#include "framework/foundation/dump_helps.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/random.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

constexpr std::uint32_t kFullWord = 0xFFFFFFFFu;

// The maximum index is itself a valid index, hence the + 1: 31 needs one word, 32 needs two.
int WordCountOf(int maximumIndex) { return maximumIndex / 32 + 1; }

}  // namespace

// ---- CBitMaskBase ------------------------------------------------------------

CBitMaskBase::CBitMaskBase(int maximumIndex, const std::type_info& concrete) {
  if (maximumIndex < 0) {
    // The class comes in as an argument because typeid(*this) inside a base constructor names the
    // base, not the class being built.
    OpalLog::Error(platform::Format("[Opal] {0}({1}): Invalid maximumIndex.", platform::TypeName(concrete), maximumIndex));
    throw OpalOutOfRangeError("Invalid maximumIndex.");
  }
  m_maximumIndex = maximumIndex;
  m_maskTable.assign(static_cast<std::size_t>(WordCountOf(maximumIndex)), 0u);
  m_lastDigitMask = lastDigitMaskOf(maximumIndex);
}

std::uint32_t CBitMaskBase::lastDigitMaskOf(int maximumIndex) {
  // Number of valid bits in the last word: a maximum index of 41 gives 41 % 32 + 1 = 10 bits and
  // the mask 0x3FF.
  const int bits = maximumIndex % 32 + 1;
  // Shifting a 32-bit value by 32 is undefined, so a completely used last word takes the constant.
  return bits == 32 ? kFullWord : (1u << bits) - 1u;
}

std::uint32_t CBitMaskBase::GetMask(int index) const {
  if (index < 0) throw std::out_of_range("Index was out of range.");
  return m_maskTable.at(static_cast<std::size_t>(index));
}

CBitMaskBase::Slot CBitMaskBase::slotOf(int index) const {
  // Tests against the table, not the maximum index. With a maximum index of 40 there are two
  // words, so 50 passes here; callers must have refused it before. Index 37 becomes word 1, bit 1
  // << 5.
  if (index < 0 || static_cast<std::size_t>(index / 32) >= m_maskTable.size()) {
    throw std::out_of_range("Index was out of range.");
  }
  return {static_cast<std::size_t>(index / 32), 1u << (index % 32)};
}

std::uint32_t CBitMaskBase::fullValue(std::size_t word) const {
  return word + 1 == m_maskTable.size() ? m_lastDigitMask : kFullWord;
}

bool CBitMaskBase::_isON(int index) const {
  const Slot s = slotOf(index);
  return (m_maskTable[s.word] & s.bit) != 0;
}

void CBitMaskBase::_on(int index) {
  const Slot s = slotOf(index);
  std::uint32_t& word = m_maskTable[s.word];
  const std::uint32_t full = fullValue(s.word);
  // Both tests read the word before the bit goes in. Setting a bit that is already set therefore
  // changes neither count. With a maximum index of 33 the last word is full at 3, so going from 1
  // to 3 raises only the full count.
  if (word == 0) ++m_digitCount;
  const bool wasFull = word == full;
  word |= s.bit;
  if (!wasFull && word == full) ++m_fullDigitCount;
}

bool CBitMaskBase::_tryOn(int index) {
  if (_isON(index)) return false;
  _on(index);
  return true;
}

void CBitMaskBase::_off(int index) {
  const Slot s = slotOf(index);
  std::uint32_t& word = m_maskTable[s.word];
  const std::uint32_t full = fullValue(s.word);
  const std::uint32_t before = word;
  word &= ~s.bit;
  // Compares old and new value, so clearing a bit that is already clear leaves both counts alone.
  if (before != 0 && word == 0) --m_digitCount;
  if (before == full && word != full) --m_fullDigitCount;
}

bool CBitMaskBase::_tryOff(int index) {
  if (!_isON(index)) return false;
  _off(index);
  return true;
}

// Rebuilds both counts from the table. m_lastDigitMask must already match the maximum index, since
// fullValue() reads it.
void CBitMaskBase::countDigits() {
  m_digitCount = 0;
  m_fullDigitCount = 0;
  for (std::size_t i = 0; i < m_maskTable.size(); ++i) {
    if (m_maskTable[i] != 0) ++m_digitCount;
    if (m_maskTable[i] == fullValue(i)) ++m_fullDigitCount;
  }
}

void CBitMaskBase::_adjustMaximumIndex(int maximumIndex) {
  if (maximumIndex < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}({1}): Invalid maximumIndex.", platform::TypeName(typeid(*this)), maximumIndex));
    throw OpalOutOfRangeError("Invalid maximumIndex.");
  }
  // Shrinking drops the words at the end; growing adds zero words and keeps the bits already set.
  m_maskTable.resize(static_cast<std::size_t>(WordCountOf(maximumIndex)), 0u);
  m_lastDigitMask = lastDigitMaskOf(maximumIndex);
  // Clears bits above the new maximum index. A stray one would keep the word from ever equalling
  // its full value, and could make an empty mask count as non-empty. Shrinking from 40 to 35 keeps
  // the low 4 bits of word 1.
  m_maskTable.back() &= m_lastDigitMask;
  m_maximumIndex = maximumIndex;
  // A recount is needed even when no bit changed: growing from 3 to 7 turns a full word 0xF into a
  // partial one, as full is now 0xFF.
  countDigits();
}

void CBitMaskBase::OnAfterDeserialize() {
  // Repaired here because _adjustMaximumIndex() throws on a negative value, and loading should go
  // on.
  if (m_maximumIndex < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.OnAfterDeserialize(): Invalid maximumIndex={1}, reset to 0.",
                                    platform::TypeName(typeid(*this)), m_maximumIndex));
    m_maximumIndex = 0;
  }
  _adjustMaximumIndex(m_maximumIndex);
}

void CBitMaskBase::SetStoredState(int maximumIndex, std::vector<std::uint32_t> table) {
  m_maximumIndex = maximumIndex;
  m_maskTable = std::move(table);
  OnAfterDeserialize();
}

bool CBitMaskBase::__isOrONs(const CBitMaskBase& owner, const IBitMaskRaw& other) {
  if (owner.DigitCount() == 0 || other.DigitCount() == 0) return false;
  // The other mask has at least one bit set at this point, so with equal maximum indexes a full
  // owner must share it.
  if (owner.IsAllONs()) return true;
  // The shorter table sets the limit, because this function does not itself require equal maximum
  // indexes; IsOrONs() does.
  const int count = std::min(other.MaskCount(), owner.MaskCount());
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = other.GetMask(i);
    if (word != 0 && (word & owner.m_maskTable[static_cast<std::size_t>(i)]) != 0) return true;
  }
  return false;
}

bool CBitMaskBase::IsOrONs(const IBitMaskRaw& other) const {
  if (other.MaximumIndex() != m_maximumIndex) {
    OpalLog::Error(platform::Format("[Opal] {0}.IsOrONs({1}): Reject, invalid mask.", platform::TypeName(typeid(*this)),
                                    other.ToString()));
    throw OpalOutOfRangeError("Invalid mask.");
  }
  return __isOrONs(*this, other);
}

std::string CBitMaskBase::ToString() const { return platform::TypeName(typeid(*this)); }

// ---- CIndexMask --------------------------------------------------------------

void CIndexMask::checkIndex(int index, const char* operation, const char* error) const {
  // Only the upper bound is tested. A negative index passes and is refused by slotOf().
  if (index <= MaximumIndex()) return;
  OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Invalid index.", platform::TypeName(typeid(*this)), operation, index));
  throw OpalOutOfRangeError(error);
}

bool CIndexMask::operator[](int index) const {
  if (index > MaximumIndex()) {
    OpalLog::Error(platform::Format("[Opal] {0}.[{1}]: Invalid index.", platform::TypeName(typeid(*this)), index));
    throw OpalOutOfRangeError("Invalid index.");
  }
  return _isON(index);
}

bool CIndexMask::TryON(int index) {
  checkIndex(index, "TryON", "Invalid index");
  return _tryOn(index);
}

void CIndexMask::ON(int index) {
  checkIndex(index, "ON", "Invalid index");
  _on(index);
}

bool CIndexMask::TryOFF(int index) {
  checkIndex(index, "TryOFF", "Invalid index.");
  return _tryOff(index);
}

void CIndexMask::OFF(int index) {
  checkIndex(index, "OFF", "Invalid index.");
  _off(index);
}

std::string CIndexMask::ToString() const {
  std::string text;
  // Zero words add no text and the others come without leading zeros, so words 1 and 5 give
  // "1101".
  for (int i = 0; i < MaskCount(); ++i) text += CDumpHelps::DumpToBinary(GetMask(i));
  return text;
}

// ---- Bitwise, BitMaskHelper ----------------------------------------------------

int Bitwise::BitCount(std::uint32_t flags) {
  int count = 0;
  // Each round clears the lowest set bit, so the loop runs once per set bit: 1100, 1000, 0 counts
  // two.
  for (; flags != 0; flags &= flags - 1) ++count;
  return count;
}

std::vector<int> Bitwise::ToIndices(std::uint32_t flags) {
  std::vector<int> indices;
  for (int i = 0; flags != 0; flags >>= 1, ++i) {
    if ((flags & 1u) != 0) indices.push_back(i);
  }
  return indices;
}

int Bitwise::RandIndex(std::uint32_t flags) {
  if (flags == 0) {
    OpalLog::Error(platform::Format("[Opal] Bitwise.RandIndex({0}): flags is zero.", flags));
    throw OpalOutOfRangeError("flags is zero.");
  }
  const std::vector<int> indices = ToIndices(flags);
  if (indices.size() == 1) return indices[0];
  // The upper bound is exclusive, so the draw is always a valid position in the list.
  return indices[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(indices.size())))];
}

void Bitwise::ForEach(std::uint32_t flags, const VoidDelegate<int>& functor) {
  if (!functor) {
    OpalLog::Error(platform::Format("[Opal] Bitwise.ForEach({0}, void(int:index): functor is null.", flags));
    throw OpalArgumentNullError("functor is null.");
  }
  // Walks its own copy of the flags, lowest index first, so nothing the functor does changes which
  // indices follow.
  for (int i = 0; flags != 0; flags >>= 1, ++i) {
    if ((flags & 1u) != 0) functor(i);
  }
}

std::vector<int> BitMaskHelper::ToAndIndices(const IBitMaskRaw& lhs, const IBitMaskRaw& rhs) {
  if (lhs.MaximumIndex() != rhs.MaximumIndex()) {
    OpalLog::Error(platform::Format("[Opal] BitMaskHelper.ToAndIndices({0},{1}): Invalid argument.", lhs.ToString(),
                                    rhs.ToString()));
    throw OpalArgumentError("Invalid argument.");
  }
  std::vector<int> indices;
  if (lhs.DigitCount() == 0 || rhs.DigitCount() == 0) return indices;
  for (int w = 0; w < lhs.MaskCount(); ++w) {
    // Equal maximum indexes mean equal word counts, so w is valid in both masks. Bit 3 of word 1
    // is reported as 1 * 32 + 3 = 35.
    std::uint32_t both = lhs.GetMask(w) & rhs.GetMask(w);
    for (int bit = 0; both != 0; both >>= 1, ++bit) {
      if ((both & 1u) != 0) indices.push_back(w * 32 + bit);
    }
  }
  return indices;
}
