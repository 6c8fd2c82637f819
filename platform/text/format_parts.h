#pragma once
// The specifier readers behind `Format`, one per kind of value. Each answers
// false, leaving `out` alone, when the specifier does not fit the value.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

// An integer as a sign and a magnitude; `size` is the width of its type in
// bytes (hex digits of a negative value are those of that width).
bool FormatInteger(bool negative, std::uint64_t magnitude, int size, std::string_view spec, std::string& out);
// `isFloat`: a single-precision value (7 significant digits, else 15).
bool FormatReal(double value, bool isFloat, std::string_view spec, std::string& out);
// 100-nanosecond ticks.
bool FormatTimeSpan(std::int64_t ticks, std::string_view spec, std::string& out);
// 100-nanosecond ticks since 1970-01-01 00:00:00 UTC.
bool FormatDateTime(std::int64_t ticks, std::string_view spec, std::string& out);

// Widest zero padding and widest hole a format may ask for; anything larger
// is a bad format, never a huge allocation.
inline constexpr int kMaxPrecision = 99;
inline constexpr int kMaxAlignment = 1000;

}  // namespace platform::detail
