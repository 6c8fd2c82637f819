/*
 * Turns decimal text into integers: ToInt32 trims, ParseInteger accumulates in 64 bits, and the
 * result is narrowed only once its range is known to fit.
 */
#include "framework/foundation/string_convertor.h"

#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string_view CStringConvertor::Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> CStringConvertor::ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A sign alone is not a number.
  if (text.empty()) return std::nullopt;
  // Accumulated as a negative number so the lowest value fits.
  std::int64_t value = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests before multiplying, since signed overflow is undefined. With value
    // -922337203685477580, digit 8 passes and gives exactly kMin; digit 9 makes the limit
    // -922337203685477579 and is refused.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    // The lowest value has no positive counterpart in 64 bits.
    if (value == kMin) return std::nullopt;
    value = -value;
  }
  return value;
}

std::int32_t CStringConvertor::ToInt32(std::string_view str, std::int32_t defaultValue) {
  const auto value = ParseInteger(Trim(str));
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<std::int32_t>(*value);
}
