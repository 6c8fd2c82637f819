#pragma once
// Which characters an input field accepts: closed ranges of UTF-16 code
// units, picked by a bit mask over a fixed table of 27 blocks plus "#" and
// "_", and checked per typed character by binary search. A character
// outside the basic multilingual plane is two units that no range holds.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/text/enum_traits.h"
#include "platform/ui/selectable.h"

class CUnicode {
 public:
  // `maxCode` below `minCode` raises an out-of-range error.
  constexpr CUnicode(std::uint16_t minCode, std::uint16_t maxCode) : m_minCode(minCode), m_maxCode(maxCode) {
    if (maxCode < minCode) throwInverted();
  }

  std::uint16_t MinCode() const { return m_minCode; }
  std::uint16_t MaxCode() const { return m_maxCode; }
  bool Check(std::uint16_t code) const { return m_minCode <= code && code <= m_maxCode; }
  bool IsIntersection(const CUnicode& other) const {
    return m_maxCode >= other.m_minCode && other.m_maxCode >= m_minCode;
  }

 private:
  [[noreturn]] static void throwInverted();

  std::uint16_t m_minCode;
  std::uint16_t m_maxCode;
};

// Ranges that never overlap; `Setup` sorts them for the search.
class CUnicodeChecker {
 public:
  // False (nothing added) for a range that meets one already registered.
  bool RegisterRange(const CUnicode& range);
  void Setup();
  bool IsValid() const { return m_sorted; }
  // Callers test `IsValid` first.
  bool Check(std::uint16_t code) const;
  void Clear();

 private:
  std::vector<CUnicode> m_codeTable;
  bool m_sorted = false;
};

// Presets of the block mask.
enum class UNICODE_FILTER : std::uint32_t {
  EN_CHAT = 512,
  KO_CHAT = 7680,
  JP_CHAT = 16769536,
  CN_CHAT = 134087168,
  EN_NICK = 168,
  KO_NICK = 7336,
  JP_NICK = 16769192,
  CN_NICK = 134086824,
  EN_TAG = 402653354,
  KO_TAG = 402660522,
  JP_TAG = 419422378,
};

template <>
struct platform::EnumMembers<UNICODE_FILTER> {
  static constexpr std::array values{
      UNICODE_FILTER::EN_CHAT, UNICODE_FILTER::KO_CHAT, UNICODE_FILTER::JP_CHAT, UNICODE_FILTER::CN_CHAT,
      UNICODE_FILTER::EN_NICK, UNICODE_FILTER::KO_NICK, UNICODE_FILTER::JP_NICK, UNICODE_FILTER::CN_NICK,
      UNICODE_FILTER::EN_TAG,  UNICODE_FILTER::KO_TAG,  UNICODE_FILTER::JP_TAG,
  };
};

class CUnicodeFilter {
 public:
  // Bit n of a mask is entry n; bit 27 is "#", bit 28 is "_".
  static constexpr CUnicode _ASCII_control{0x0000, 0x0019};
  static constexpr CUnicode _ASCII_space{0x0020, 0x0020};
  static constexpr CUnicode _ASCII_symbol1{0x0021, 0x002F};
  static constexpr CUnicode _ASCII_09{0x0030, 0x0039};
  static constexpr CUnicode _ASCII_symbol2{0x003A, 0x0040};
  static constexpr CUnicode _ASCII_AZ{0x0041, 0x005A};
  static constexpr CUnicode _ASCII_symbol3{0x005B, 0x0060};
  static constexpr CUnicode _ASCII_az{0x0061, 0x007A};
  static constexpr CUnicode _ASCII_symbol4{0x007B, 0x007E};
  static constexpr CUnicode _ASCII{0x0020, 0x007E};
  static constexpr CUnicode _Hangul_Jamo{0x1100, 0x11FF};
  static constexpr CUnicode _Hangul_Compatibility_Jamo{0x3130, 0x318F};
  static constexpr CUnicode _Hangul_Syllables{0xAC00, 0xD7A3};
  static constexpr CUnicode _Hiragana{0x3040, 0x309F};
  static constexpr CUnicode _Katakana{0x30A0, 0x30FF};
  static constexpr CUnicode _Katakana_Phonetic_Extensions{0x31F0, 0x31FF};
  static constexpr CUnicode _Halfwidth_Fullwidth{0xFF00, 0xFFEF};
  static constexpr CUnicode _CJK_Unified_Ideographs{0x4E00, 0x9FFF};
  static constexpr CUnicode _CJK_Unified_Ideographs_Ext_A{0x3400, 0x4DFF};
  static constexpr CUnicode _CJK_Compatibility_Ideographs{0xF900, 0xFAFF};
  static constexpr CUnicode _Kanbun{0x3190, 0x319F};
  static constexpr CUnicode _CJK_Letters_Months{0x3200, 0x32FF};
  static constexpr CUnicode _CJK_Compatibility{0x3300, 0x33FF};
  static constexpr CUnicode _CJK_and_KangXi_Radicals{0x2E80, 0x2FD5};
  static constexpr CUnicode _Bopomofo{0x3100, 0x312F};
  static constexpr CUnicode _Bopomofo_Ext{0x31A0, 0x31BF};
  static constexpr CUnicode _SpacingModifierLetters{0x02B0, 0x02FF};

  // The same ranges, in bit order.
  static constexpr std::array<CUnicode, 27> m_unicodeTable{
      _ASCII_control,
      _ASCII_space,
      _ASCII_symbol1,
      _ASCII_09,
      _ASCII_symbol2,
      _ASCII_AZ,
      _ASCII_symbol3,
      _ASCII_az,
      _ASCII_symbol4,
      _ASCII,
      _Hangul_Jamo,
      _Hangul_Compatibility_Jamo,
      _Hangul_Syllables,
      _Hiragana,
      _Katakana,
      _Katakana_Phonetic_Extensions,
      _Halfwidth_Fullwidth,
      _CJK_Unified_Ideographs,
      _CJK_Unified_Ideographs_Ext_A,
      _CJK_Compatibility_Ideographs,
      _Kanbun,
      _CJK_Letters_Months,
      _CJK_Compatibility,
      _CJK_and_KangXi_Radicals,
      _Bopomofo,
      _Bopomofo_Ext,
      _SpacingModifierLetters,
  };

  static bool IsValid();
  // Registers every selected range in bit order; true only when all were
  // taken (overlapping selections, such as bit 9 with any of bits 1-8, are
  // not).
  static bool RegisterUnicodesTo(std::uint32_t mask, CUnicodeChecker& checker);

};

// Placed beside an input field (`m_InputField`): on its first frame it joins
// the field's validation hook (after the checks already there) and from then
// on decides per typed character whether the field takes it. Until then (and
// for good when its preset selects overlapping ranges) it refuses
// everything.
class UnicodeChecker : public platform::Component {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The character itself when accepted, code 0 (which the field drops) when
  // refused.
  char16_t CodeValidate(char16_t c) const;

  UNICODE_FILTER Filter() const { return m_Filter; }
  void SetFilter(UNICODE_FILTER filter) { m_Filter = filter; }
  platform::InputField* InputField() const { return m_InputField.Get(); }
  void SetInputField(platform::InputField* field) { m_InputField = field; }

 private:
  platform::Ref<platform::InputField> m_InputField;
  UNICODE_FILTER m_Filter = UNICODE_FILTER::KO_NICK;
  CUnicodeChecker m_checker;
  // The field the check was added to, and its place in that field's chain.
  platform::Ref<platform::InputField> m_boundField;
  platform::InputField::ValidatorId m_validatorId = 0;

  FIELDS(m_InputField, m_Filter)
};
