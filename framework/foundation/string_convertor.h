#pragma once
// Parsers that fall back to a default value instead of failing.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/text/enum_traits.h"

class CStringConvertor {
 public:
  // Optional white space around, an optional sign, decimal digits, within
  // the 32-bit signed range; anything else gives `defaultValue`.
  static std::int32_t ToInt32(std::string_view str, std::int32_t defaultValue);

  // A member name (exact case), a comma-separated list of names (combined),
  // or a decimal number taken as the value; anything else gives
  // `defaultValue`.
  template <class T>
  static T ToEnum(std::string_view str, T defaultValue) {
    static_assert(std::is_enum_v<T>, "ToEnum needs an enum type");
    using U = std::underlying_type_t<T>;
    const std::string_view whole = Trim(str);
    if (whole.empty()) return defaultValue;
    if (const auto number = ParseInteger(whole)) {
      if (!FitsIn<U>(*number)) return defaultValue;
      return static_cast<T>(static_cast<U>(*number));
    }
    std::uint64_t bits = 0;
    for (std::string_view rest = whole;;) {
      const std::size_t comma = rest.find(',');
      const std::string_view name = Trim(rest.substr(0, comma));
      const auto member = platform::EnumTraits<T>::Parse(name);
      if (!member) return defaultValue;
      bits |= static_cast<std::uint64_t>(static_cast<U>(*member));
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    return static_cast<T>(static_cast<U>(bits));
  }

 private:
  static std::string_view Trim(std::string_view text);
  // An optional sign and decimal digits, nothing else; none on overflow of
  // 64 bits or any other character.
  static std::optional<std::int64_t> ParseInteger(std::string_view text);

  template <class U>
  static bool FitsIn(std::int64_t value) {
    if constexpr (std::is_signed_v<U>) {
      return value >= static_cast<std::int64_t>(std::numeric_limits<U>::min()) &&
             value <= static_cast<std::int64_t>(std::numeric_limits<U>::max());
    } else {
      return value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<U>::max();
    }
  }
};
