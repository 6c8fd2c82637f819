#pragma once
// Typed sets of enum values. The enums are numbered 0, 1, 2 ... without
// gaps; member v is bit v.
//
//   CEnumMask<E>        any number of members, on the bit-mask base
//   CSimpleEnumMask<E>  at most 32 members in one word
//   CRefEnumBitMarker<E> a counted marker of one flag bit of a flags enum
//
// The game derives one concrete mask per enum and supplies the two
// conversions between a value and its integer.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/dump_helps.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/set_bit_enumerator.h"
#include "platform/core/type_name.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

class EnumMaskHelper {
 public:
  // The value at position i (ascending) must be i.
  template <class TEnum>
  static bool __CheckIndices() {
    const auto values = platform::EnumTraits<TEnum>::Values();
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::int64_t value = platform::EnumTraits<TEnum>::ToInt64(values[i]);
      if (value == static_cast<std::int64_t>(i)) continue;
      OpalLog::Error(platform::Format("[Opal] EnumHelper.__CheckIndices<{0}>():{1} is [{2}], index={3}.",
                                      platform::TypeName<TEnum>(), values[i], value, i));
      return false;
    }
    return true;
  }

  template <class TEnum>
  static int MemberCount() {
    return static_cast<int>(platform::EnumTraits<TEnum>::Count());
  }
};

namespace opal_detail {

template <class TEnum>
std::string JoinValues(std::span<const TEnum> values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ",";
    text += platform::EnumToString(values[i]);
  }
  return text + "]";
}

}  // namespace opal_detail

template <class TENUM>
class IReadOnlyEnumMask : public virtual IReadOnlyBitMaskBase {
 public:
  virtual TENUM ToEnum(int intVal) const = 0;
};

template <class TENUM>
class CEnumMask : public CBitMaskBase, public IReadOnlyEnumMask<TENUM> {
  static_assert(std::is_enum_v<TENUM>);

 public:
  // Live walk of the members in the set, ascending; `Current` is the value 0
  // before the first step and after `Reset` or `Dispose`.
  class CEnumerator {
   public:
    static inline const TENUM ___INVALID_CURRENT{};

    explicit CEnumerator(const IReadOnlyEnumMask<TENUM>& mask) : m_mask(&mask), m_bits(mask) {}
    bool MoveNext() {
      if (!m_bits.MoveNext()) return false;
      m_current = m_mask->ToEnum(m_bits.Current());
      return true;
    }
    void Reset() {
      m_current = ___INVALID_CURRENT;
      m_bits.Reset();
    }
    void Dispose() {
      m_mask = nullptr;
      m_bits.Dispose();
      m_current = ___INVALID_CURRENT;
    }
    TENUM Current() const { return m_current; }

   private:
    const IReadOnlyEnumMask<TENUM>* m_mask;
    TSetBitEnumerator<IReadOnlyEnumMask<TENUM>> m_bits;
    TENUM m_current = ___INVALID_CURRENT;
  };

  ~CEnumMask() override = default;

  bool operator[](TENUM enumVal) const {
    checkDefined(enumVal, "[Opal] {0}[{1}]: Invalid enum.");
    return this->_isON(_toInt(enumVal));
  }
  TENUM ToEnum(int intVal) const final {
    if (intVal < 0 || intVal > lastMember()) {
      OpalLog::Error(platform::Format("[Opal] {0}.ToEnum({1}): Invalid enum value.", typeName(), intVal));
      throw OpalOutOfRangeError("Invalid enum value.");
    }
    return _toEnum(intVal);
  }
  bool TryON(TENUM enumVal) {
    checkDefined(enumVal, "[Opal] {0}.TryON({1}): Invalid enum.");
    return this->_tryOn(_toInt(enumVal));
  }
  void ON(TENUM enumVal) {
    checkDefined(enumVal, "[Opal] {0}.ON({1}): Invalid enum.");
    this->_on(_toInt(enumVal));
  }
  void OFF(TENUM enumVal) {
    checkDefined(enumVal, "[Opal] {0}.OFF({1}): Invalid enum.");
    this->_off(_toInt(enumVal));
  }
  // Last element first; at the first undefined value the later elements are
  // already set and stay set.
  void ONs(std::span<const TENUM> enumVals) { onsFromTheEnd(enumVals, "enumVals"); }
  void ONs(const std::vector<TENUM>& enumList) { onsFromTheEnd(std::span<const TENUM>(enumList), "enumList"); }

  // Refits a mask stored while the enum had another number of members:
  // members that still exist keep their bits.
  bool Validate_MaximumIndex() {
    const int count = EnumMaskHelper::MemberCount<TENUM>();
    if (count == this->MaximumIndex() + 1) return false;
    this->_adjustMaximumIndex(count - 1);
    return true;
  }

  CEnumerator GetEnumerator() const { return CEnumerator(*this); }
  CEnumeratorIterator<CEnumerator> begin() const { return CEnumeratorIterator<CEnumerator>(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

  std::string ToString() const override {
    std::string text;
    for (int w = 0; w < this->MaskCount(); ++w) text += CDumpHelps::DumpToEnum<TENUM>(this->GetMask(w), w * 32);
    return text;
  }

 protected:
  CEnumMask() : CBitMaskBase(EnumMaskHelper::MemberCount<TENUM>() - 1, typeid(CEnumMask)) {
    if (!EnumMaskHelper::__CheckIndices<TENUM>()) {
      OpalLog::Error("[Opal] " + platform::TypeName<CEnumMask>() + "(): Invalid index.");
      throw OpalError("Invalid index.");
    }
  }
  CEnumMask(const CEnumMask&) = default;
  CEnumMask& operator=(const CEnumMask&) = default;

  virtual int _toInt(TENUM enumVal) const = 0;
  virtual TENUM _toEnum(int intVal) const = 0;

 private:
  std::string typeName() const { return platform::TypeName(typeid(*this)); }
  // The last member the enum has and the mask holds: a mask loaded before
  // `Validate_MaximumIndex` may be shorter than the enum.
  int lastMember() const { return std::min(EnumMaskHelper::MemberCount<TENUM>() - 1, this->MaximumIndex()); }
  bool isDefined(TENUM enumVal) const {
    const int value = _toInt(enumVal);
    return value >= 0 && value <= lastMember();
  }
  void checkDefined(TENUM enumVal, std::string_view format) const {
    if (isDefined(enumVal)) return;
    OpalLog::Error(platform::Format(format, typeName(), enumVal));
    throw OpalOutOfRangeError("Invalid enum.");
  }
  void onsFromTheEnd(std::span<const TENUM> values, const char* what) {
    for (std::size_t i = values.size(); i-- > 0;) {
      if (!isDefined(values[i])) {
        OpalLog::Error(platform::Format("[Opal] {0}.ONs({1}): Invalid {2}[{3}]={4}.", typeName(),
                                        opal_detail::JoinValues(values), what, i, values[i]));
        throw OpalOutOfRangeError("Invalid enum.");
      }
      this->_on(_toInt(values[i]));
    }
  }
};

// ---- one-word masks ----------------------------------------------------------

class ISimpleBitMaskRaw {
 public:
  virtual ~ISimpleBitMaskRaw() = default;
  virtual std::uint32_t BitMask() const = 0;
  virtual std::string ToString() const = 0;
};

template <class TENUM>
class IReadOnlySimpleEnumMask : public virtual ISimpleBitMaskRaw {
 public:
  virtual TENUM ToEnum(int intVal) const = 0;
};

template <class TENUM>
class CSimpleEnumMask : public IReadOnlySimpleEnumMask<TENUM> {
  static_assert(std::is_enum_v<TENUM>);

 public:
  // Walks a copy of the word taken at construction and at `Reset`.
  class CEnumerator {
   public:
    static inline const TENUM ___INVALID_CURRENT{};

    explicit CEnumerator(const IReadOnlySimpleEnumMask<TENUM>& mask) : m_mask(&mask) { Reset(); }
    bool MoveNext() {
      while (m_currBitMask != 0) {
        const bool set = (m_currBitMask & 1u) != 0;
        const int index = m_currIndex++;
        m_currBitMask >>= 1;
        if (set) {
          m_current = m_mask->ToEnum(index);
          return true;
        }
      }
      return false;
    }
    void Reset() {
      m_currBitMask = m_mask->BitMask();
      m_currIndex = 0;
      m_current = ___INVALID_CURRENT;
    }
    void Dispose() {}
    TENUM Current() const { return m_current; }

   private:
    const IReadOnlySimpleEnumMask<TENUM>* m_mask;
    std::uint32_t m_currBitMask = 0;
    int m_currIndex = 0;
    TENUM m_current = ___INVALID_CURRENT;
  };

  ~CSimpleEnumMask() override = default;

  std::uint32_t BitMask() const final { return m_bitMask; }
  std::uint32_t ValidDigitMask() const { return m_validDigitMask; }
  bool IsAllOFFs() const { return m_bitMask == 0; }
  TENUM ToEnum(int intVal) const final { return _toEnum(intVal); }

  bool operator[](TENUM enumVal) const { return _isON(_toInt(enumVal)); }
  // The members not in the set.
  std::uint32_t ToNOTs() const { return m_validDigitMask & ~m_bitMask; }

  bool TryON(TENUM enumVal) {
    const std::uint32_t bit = checkedBit(enumVal, "[Opal] {0}.TryON({1}): Invalid enum.");
    if ((m_bitMask & bit) != 0) return false;
    m_bitMask |= bit;
    return true;
  }
  void ON(TENUM enumVal) { m_bitMask |= checkedBit(enumVal, "[Opal] {0}.ON({1}): Invalid enum."); }
  bool TryOFF(TENUM enumVal) {
    const std::uint32_t bit = checkedBit(enumVal, "[Opal] {0}.TryOFF({1}): Invalid enum.");
    if ((m_bitMask & bit) == 0) return false;
    m_bitMask &= ~bit;
    return true;
  }
  void OFF(TENUM enumVal) { m_bitMask &= ~checkedBit(enumVal, "[Opal] {0}.OFF({1}): Invalid enum."); }
  void OFFs() { m_bitMask = 0; }
  void OFFs(std::uint32_t other) { m_bitMask &= ~other; }

  CEnumerator GetEnumerator() const { return CEnumerator(*this); }
  CEnumeratorIterator<CEnumerator> begin() const { return CEnumeratorIterator<CEnumerator>(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

  std::string ToString() const override { return platform::TypeName(typeid(*this)); }

  void OnBeforeSerialize() { m_enumMask = m_bitMask; }
  // Bits beyond the enum's members are dropped.
  void OnAfterDeserialize() { m_bitMask = m_enumMask & m_validDigitMask; }
  // The stored word, for serialisers.
  std::uint32_t StoredMask() const { return m_enumMask; }
  void SetStoredMask(std::uint32_t mask) {
    m_enumMask = mask;
    OnAfterDeserialize();
  }

 protected:
  CSimpleEnumMask() { checkEnum("[Opal] " + typeName() + "(): Invalid index.", "[Opal] " + typeName() + "(): Invalid size."); }
  explicit CSimpleEnumMask(std::uint32_t initMask) {
    checkEnum(platform::Format("[Opal] {0}({1}): Invalid index.", typeName(), initMask),
              platform::Format("[Opal] {0}({1}): Invalid size.", typeName(), initMask));
    m_bitMask = initMask & m_validDigitMask;
  }
  CSimpleEnumMask(const CSimpleEnumMask&) = default;
  CSimpleEnumMask& operator=(const CSimpleEnumMask&) = default;

  bool _isON(int index) const { return (m_bitMask & (1u << (index & 31))) != 0; }

  virtual int _toInt(TENUM enumVal) const = 0;
  virtual TENUM _toEnum(int intVal) const = 0;

 private:
  static std::string typeName() { return platform::TypeName<CSimpleEnumMask>(); }

  void checkEnum(const std::string& indexLine, const std::string& sizeLine) {
    if (!EnumMaskHelper::__CheckIndices<TENUM>()) {
      OpalLog::Error(indexLine);
      throw OpalError("Invalid index.");
    }
    const int count = EnumMaskHelper::MemberCount<TENUM>();
    if (count > 32) {
      OpalLog::Error(sizeLine);
      throw OpalError("Invalid size.");
    }
    m_validDigitMask = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
  }

  std::uint32_t checkedBit(TENUM enumVal, std::string_view format) const {
    const int value = _toInt(enumVal);
    if (value < 0 || value >= EnumMaskHelper::MemberCount<TENUM>()) {
      OpalLog::Error(platform::Format(format, platform::TypeName(typeid(*this)), enumVal));
      throw OpalError("Invalid enum.");
    }
    return 1u << value;
  }

  // The stored form: the raw word (the editor shows it as a set of flags).
  std::uint32_t m_enumMask = 0;
  std::uint32_t m_bitMask = 0;
  std::uint32_t m_validDigitMask = 0;
};

class SimpleEnumHelper {
 public:
  // Appends the mask's `ToEnum` of each set bit, ascending; a value that is
  // no member is logged and appended all the same.
  template <class T>
  static void ToEnumList(const IReadOnlySimpleEnumMask<T>& mask, std::vector<T>& enumList) {
    std::uint32_t rest = mask.BitMask();
    for (int i = 0; rest != 0; rest >>= 1, ++i) {
      if ((rest & 1u) == 0) continue;
      const T value = mask.ToEnum(i);
      if (!platform::EnumTraits<T>::IsDefined(value)) {
        OpalLog::Error(platform::Format("[Opal] SimpleEnumHelper.ToEnumList<{0}>({1}): Not defined enum.[{2}]",
                                        platform::TypeName<T>(), mask.ToString(), i));
      }
      enumList.push_back(value);
    }
  }
};

// ---- counted flag markers ----------------------------------------------------

// Keeps one flag bit of a flags value set while at least one mark holds it.
// The marker does not remember the flags value: callers pass the same one to
// every mark and unmark.
template <class TENUM>
class CRefEnumBitMarker {
  static_assert(std::is_enum_v<TENUM>);
  using Underlying = std::underlying_type_t<TENUM>;

 public:
  CRefEnumBitMarker(TENUM targetFlag, bool on) : m_targetFlag(static_cast<std::int32_t>(static_cast<Underlying>(targetFlag))) {
    if (Bitwise::BitCount(static_cast<std::uint32_t>(m_targetFlag)) != 1) {
      OpalLog::Error(platform::Format("[Opal] {0}({1}): Invalid flags.", platform::TypeName<CRefEnumBitMarker>(), targetFlag));
      throw OpalOutOfRangeError("Invalid flags.");
    }
    if (on) m_refCount = 1;
  }

  TENUM Flag() const { return static_cast<TENUM>(static_cast<Underlying>(m_targetFlag)); }
  std::int32_t RefCount() const { return m_refCount; }

  bool MarkAsON(TENUM& flags) {
    if (m_refCount++ != 0) return false;
    flags = static_cast<TENUM>(static_cast<Underlying>(static_cast<Underlying>(flags) | static_cast<Underlying>(Flag())));
    return true;
  }

  bool MarkAsOFF(TENUM& flags) {
    if (m_refCount == 0) return false;
    if (--m_refCount > 0) return false;
    flags = static_cast<TENUM>(static_cast<Underlying>(static_cast<Underlying>(flags) & ~static_cast<Underlying>(Flag())));
    return true;
  }

  std::string ToString() const { return platform::Format("RefFlag:{0}={1}", Flag(), m_refCount); }

 private:
  const std::int32_t m_targetFlag;
  std::int32_t m_refCount = 0;
};
