#pragma once
// Texts of bit words and enum masks for log lines.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/text/enum_traits.h"

class CDumpHelps {
 public:
  // Binary digits, most significant first, without leading zeros, with a
  // space in front of every fourth digit counted from bit 0 (also when no
  // digit follows): 0 "", 5 "101", 15 " 1111", 16 "1 0000".
  static std::string DumpToBinary(std::uint32_t flags) {
    std::string text;
    int digits = 0;
    for (std::uint32_t rest = flags; rest != 0; rest >>= 1) {
      text.insert(text.begin(), (rest & 1u) != 0 ? '1' : '0');
      if (++digits % 4 == 0) text.insert(text.begin(), ' ');
    }
    return text;
  }

  // The members whose values are the set bits: "||A|C||" for bits 0 and 2,
  // "|[5]" for a bit no member has, "|||" for none. Bit b stands for the
  // value `offset` + b, so a mask of several words dumps word by word.
  template <class TEnum>
  static std::string DumpToEnum(std::uint32_t flags, int offset = 0) {
    std::string text = "|";
    for (int bit = 0; bit < 32; ++bit) {
      if ((flags & (1u << bit)) == 0) continue;
      const std::int64_t value = std::int64_t{offset} + bit;
      text += '|';
      if (platform::EnumTraits<TEnum>::IsDefinedValue(value)) {
        text += platform::EnumTraits<TEnum>::Name(static_cast<TEnum>(value));
      } else {
        text += '[';
        text += std::to_string(value);
        text += ']';
      }
    }
    text += "||";
    return text;
  }

  // The same frame for an enumeration of flag values: set bit n names the
  // member whose value is 2 to the power n, or prints "|[value]".
  template <class TFlagEnum>
  static std::string DumpToFlagEnum(std::uint32_t flags) {
    std::string text = "|";
    for (int bit = 0; bit < 32; ++bit) {
      const std::uint32_t value = 1u << bit;
      if ((flags & value) == 0) continue;
      const bool named = platform::EnumTraits<TFlagEnum>::IsDefinedValue(value);
      text += named ? "|" + std::string(platform::EnumTraits<TFlagEnum>::Name(static_cast<TFlagEnum>(value)))
                    : "|[" + std::to_string(value) + "]";
    }
    return text + "||";
  }
  template <class TFlagEnum>
    requires std::is_enum_v<TFlagEnum>
  static std::string DumpToFlagEnum(TFlagEnum enumMask) {
    return DumpToFlagEnum<TFlagEnum>(static_cast<std::uint32_t>(enumMask));
  }
};
