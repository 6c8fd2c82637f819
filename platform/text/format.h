#pragma once
// Text formatting with numbered holes, as every log line, label and address
// of the game writes it:
//
//   Format("{0}/{1}", dir, name)            plain holes
//   Format("{0:D2}:{1:D2}", h, m)           a specifier after ':'
//   Format("{0,6:######}{1}", id, tail)     a width after ',' (minus: left)
//   Format("x{0}", count)                   text around a hole
//   "{{" and "}}" stand for one brace.
//
// Specifiers (fixed "en-US" conventions, whatever the device's culture):
//   integers  D[n] X[n] N[n] F[n] P[n] G, and custom patterns of 0 # , . %
//             with quoted or escaped literals and ';' sections ("#,##0",
//             "00", "- #,##0")
//   reals     F[n] N[n] P[n] G[n] and the same custom patterns; digits are
//             those of the value printed to 15 significant digits (7 for a
//             float), rounded half away from zero
//   spans     c g G, and custom patterns of d h m s f F with quoted
//             literals ("hh':'mm")
//   dates     G g d D t T f F s u M Y, and custom patterns (yyyy MM dd HH hh
//             mm ss tt ...)
//   enums     the member's name; "D" its number, "X" its hex digits
//   booleans  "True" / "False"
//
// A bad format (a hole without an argument, a broken brace, a specifier
// that does not fit the value) is never fatal: one error line is logged and
// the format text itself is answered, so a broken localised text shows its
// own text instead of taking the screen down.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/enum_traits.h"

namespace platform {

namespace detail {

template <class T>
struct IsDuration : std::false_type {};
template <class R, class P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};

template <class T>
struct IsSysTime : std::false_type {};
template <class D>
struct IsSysTime<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};

}  // namespace detail

// What a hole can print.
template <class T>
concept Formattable = std::is_arithmetic_v<T> || std::is_enum_v<T> || detail::IsDuration<T>::value ||
                      detail::IsSysTime<T>::value || std::is_convertible_v<const T&, std::string_view> ||
                      detail::HasToString<T>;

class FormatArg {
 public:
  enum class Kind : std::uint8_t { Int, UInt, Double, Float, Bool, Text, Enum, TimeSpan, DateTime };

  // 100-nanosecond ticks: the resolution of spans and dates.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

  template <class T>
    requires Formattable<T>
  FormatArg(const T& value);  // NOLINT(google-explicit-constructor): every hole takes any value

  FormatArg(const char* text) : m_kind(Kind::Text), m_view(text != nullptr ? text : "") {}  // NOLINT
  FormatArg(std::string_view text) : m_kind(Kind::Text), m_view(text) {}                   // NOLINT
  FormatArg(const std::string& text) : m_kind(Kind::Text), m_view(text) {}                 // NOLINT

  Kind GetKind() const { return m_kind; }
  std::int64_t Int() const { return m_int; }
  std::uint64_t UInt() const { return m_uint; }
  double Real() const { return m_real; }
  bool Bool() const { return m_int != 0; }
  std::string_view Text() const { return m_owned.empty() ? m_view : std::string_view(m_owned); }
  // Enums: the member's name, empty when no member has the value.
  std::string_view EnumName() const { return m_view; }
  // Integers and enums: the width of the value's type in bytes.
  int Size() const { return m_size; }

 private:
  Kind m_kind = Kind::Int;
  int m_size = 8;
  std::int64_t m_int = 0;
  std::uint64_t m_uint = 0;
  double m_real = 0.0;
  std::string_view m_view;
  std::string m_owned;
};


template <class T>
  requires Formattable<T>
FormatArg::FormatArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    m_kind = Kind::Bool;
    m_int = value ? 1 : 0;
  } else if constexpr (std::is_same_v<T, char>) {
    m_kind = Kind::Text;
    m_owned.assign(1, value);
  } else if constexpr (std::is_enum_v<T>) {
    m_kind = Kind::Enum;
    m_size = sizeof(T);
    m_int = EnumTraits<T>::ToInt64(value);
    m_view = EnumTraits<T>::Name(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    m_kind = Kind::Int;
    m_size = sizeof(T);
    m_int = value;
  } else if constexpr (std::is_integral_v<T>) {
    m_kind = Kind::UInt;
    m_size = sizeof(T);
    m_uint = value;
  } else if constexpr (std::is_same_v<T, float>) {
    m_kind = Kind::Float;
    m_real = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    m_kind = Kind::Double;
    m_real = static_cast<double>(value);
  } else if constexpr (detail::IsDuration<T>::value) {
    m_kind = Kind::TimeSpan;
    m_int = std::chrono::duration_cast<Ticks>(value).count();
  } else if constexpr (detail::IsSysTime<T>::value) {
    m_kind = Kind::DateTime;
    m_int = std::chrono::duration_cast<Ticks>(value.time_since_epoch()).count();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    m_kind = Kind::Text;
    m_view = std::string_view(value);
  } else {
    m_kind = Kind::Text;
    m_owned = value.ToString();
  }
}

// The text of one "{0:spec}" hole; false (and `out` untouched) when the
// specifier does not fit the value.
bool TryFormatValue(const FormatArg& value, std::string_view spec, std::string& out);

// Fills the holes; see the top of this file for what a bad format answers.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatArgs(format, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatArgs(format, list);
  }
}

// One value with one specifier ("#,##0", "P0", "hh':'mm"): what the value's
// own text form with a format gives. A specifier that does not fit logs one
// line and answers the specifier.
std::string FormatValue(const FormatArg& value, std::string_view spec);

}  // namespace platform
