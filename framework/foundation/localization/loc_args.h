#pragma once
// Format arguments of localized texts. They own their values, because a
// label keeps its arguments to format them again after a language change.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/text/format.h"

class LocValue {
 public:
  template <class T>
    requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  LocValue(T v) : m_value(static_cast<std::int64_t>(v)) {}  // NOLINT(google-explicit-constructor)
  template <class T>
    requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
  LocValue(T v) : m_value(static_cast<std::uint64_t>(v)) {}  // NOLINT
  LocValue(double v) : m_value(v) {}                          // NOLINT
  LocValue(float v) : m_value(v) {}                           // NOLINT
  LocValue(bool v) : m_value(v) {}                            // NOLINT
  LocValue(std::string v) : m_value(std::move(v)) {}          // NOLINT
  LocValue(const char* v) : m_value(std::string(v != nullptr ? v : "")) {}  // NOLINT
  LocValue(std::string_view v) : m_value(std::string(v)) {}   // NOLINT

  platform::FormatArg ToArg() const;

 private:
  std::variant<std::int64_t, std::uint64_t, double, float, bool, std::string> m_value;
};

using LocArgs = std::vector<LocValue>;

// Composite formatting ("{0}", "{1,-6:N0}", "{{" for a brace). Answers none
// with `error` set for a malformed format, a hole beyond the arguments or a
// specifier that does not fit its value.
std::optional<std::string> TryCompositeFormat(std::string_view format, const LocArgs& args, std::string* error);
