#pragma once
// Bit arrays of any length in 32-bit words ("digits"), with running counts
// that answer "any bit set", "all bits set" and "do two masks share a bit"
// without scanning. Bit i is bit (i mod 32) of word i / 32.
//
// Only the maximum index and the word table are stored state; the counts
// and the last word's valid bits are rebuilt by `OnAfterDeserialize`. The
// JSON form (mask_json.h) calls it.
#include <cstdint>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/enumerator_range.h"
#include "framework/foundation/set_bit_enumerator.h"

class IBitMaskRaw {
 public:
  virtual ~IBitMaskRaw() = default;
  virtual int DigitCount() const = 0;
  virtual int MaskCount() const = 0;
  virtual int MaximumIndex() const = 0;
  virtual std::uint32_t GetMask(int index) const = 0;
  // The text form, for log lines.
  virtual std::string ToString() const = 0;
};

class IReadOnlyBitMaskBase : public virtual IBitMaskRaw {
 public:
  virtual bool IsAllOFFs() const = 0;
  virtual bool IsOrONs(const IBitMaskRaw& other) const = 0;
};

class CBitMaskBase : public virtual IReadOnlyBitMaskBase {
 public:
  ~CBitMaskBase() override = default;

  int DigitCount() const final { return m_digitCount; }
  int MaskCount() const final { return static_cast<int>(m_maskTable.size()); }
  int MaximumIndex() const final { return m_maximumIndex; }
  // Out-of-range error outside the table.
  std::uint32_t GetMask(int index) const final;
  int FullDigitCount() const { return m_fullDigitCount; }
  std::uint32_t LastDigitMask() const { return m_lastDigitMask; }
  bool IsAllONs() const { return m_fullDigitCount == MaskCount(); }
  bool IsAllOFFs() const final { return m_digitCount == 0; }
  // True when some bit is set in both. Another maximum index logs and raises
  // an out-of-range error "Invalid mask.".
  bool IsOrONs(const IBitMaskRaw& other) const final;
  std::string ToString() const override;

  void OnBeforeSerialize() {}
  // Rebuilds the derived values. A table of the wrong length or with bits
  // above the maximum index (hand-edited data) is brought back in shape
  // first, so the invariants hold whatever was loaded.
  void OnAfterDeserialize();

  // Stored state, for serialisers.
  const std::vector<std::uint32_t>& StoredTable() const { return m_maskTable; }
  void SetStoredState(int maximumIndex, std::vector<std::uint32_t> table);

 protected:
  // `concrete` names the class in the log line of a bad maximum index.
  CBitMaskBase(int maximumIndex, const std::type_info& concrete);
  CBitMaskBase(const CBitMaskBase& src) = default;
  CBitMaskBase& operator=(const CBitMaskBase& src) = default;

  // Unchecked against the maximum index; an index outside the table (or
  // below 0) raises the standard out-of-range error.
  bool _isON(int index) const;
  void _on(int index);
  bool _tryOn(int index);
  void _off(int index);
  bool _tryOff(int index);
  void _adjustMaximumIndex(int maximumIndex);
  static bool __isOrONs(const CBitMaskBase& owner, const IBitMaskRaw& other);

 private:
  struct Slot {
    std::size_t word;
    std::uint32_t bit;
  };
  Slot slotOf(int index) const;
  std::uint32_t fullValue(std::size_t word) const;
  void countDigits();
  static std::uint32_t lastDigitMaskOf(int maximumIndex);

  int m_maximumIndex = 0;
  std::vector<std::uint32_t> m_maskTable;
  int m_digitCount = 0;
  int m_fullDigitCount = 0;
  std::uint32_t m_lastDigitMask = 1;
};

class CIndexMask final : public CBitMaskBase {
 public:
  // The set indices of any mask, ascending. It reads the live mask: words not
  // yet loaded show later changes, the loaded word does not. Like any
  // iterator it must not outlive the mask.
  using CEnumerator = TSetBitEnumerator<IBitMaskRaw>;

  explicit CIndexMask(int maximumIndex) : CBitMaskBase(maximumIndex, typeid(CIndexMask)) {}
  // Same bits as `src`, whatever kind of mask it is.
  explicit CIndexMask(const CBitMaskBase& src) : CBitMaskBase(src) {}
  CIndexMask(const CIndexMask&) = default;
  CIndexMask& operator=(const CIndexMask&) = default;

  // Above the maximum index: logs and raises an out-of-range error; below 0:
  // the standard out-of-range error without a line.
  bool operator[](int index) const;
  bool TryON(int index);
  void ON(int index);
  bool TryOFF(int index);
  void OFF(int index);

  CEnumerator GetEnumerator() const { return CEnumerator(*this); }
  CEnumeratorIterator<CEnumerator> begin() const { return CEnumeratorIterator<CEnumerator>(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

  // The binary dumps of the words, word 0 first, without separator.
  std::string ToString() const override;

 private:
  void checkIndex(int index, const char* operation, const char* error) const;
};

// Operations on one 32-bit flag word whose bit i stands for index i.
class Bitwise {
 public:
  static int BitCount(std::uint32_t flags);
  static std::vector<int> ToIndices(std::uint32_t flags);
  // Appends the value whose integer value is i (not 1 << i) for each set bit.
  template <class TEnum>
  static void ToEnums(std::uint32_t enumFlags, std::vector<TEnum>& enumList) {
    for (std::uint32_t rest = enumFlags, i = 0; rest != 0; rest >>= 1, ++i) {
      if ((rest & 1u) != 0) enumList.push_back(static_cast<TEnum>(i));
    }
  }
  // One of the set bits, each with equal chance; a single set bit draws
  // nothing. Flags 0 log and raise an out-of-range error.
  static int RandIndex(std::uint32_t flags);
  // An empty functor logs and raises a missing-argument error.
  static void ForEach(std::uint32_t flags, const VoidDelegate<int>& functor);
};

class BitMaskHelper {
 public:
  // The indices set in both, ascending. Masks of different maximum index log
  // and raise an invalid-argument error.
  static std::vector<int> ToAndIndices(const IBitMaskRaw& lhs, const IBitMaskRaw& rhs);
};
