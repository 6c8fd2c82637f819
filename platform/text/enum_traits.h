#pragma once
// Enum traits: member count, values, names, the test whether a value is a
// member, and parse by name.
//
// C++ has no enum reflection, so the traits read the compiler's own text of
// a function template instantiated on a value: for a value that has a member
// the text names it ("[with auto V = ns::Color::Red]"), for one that has
// none it prints a cast ("(ns::Color)3"). Each enum is probed once, at
// compile time, over a bounded set of candidate values: -16..255 and every
// power of two above that which the underlying type holds (so flag enums are
// found too). An enum with members outside that set names its members
// through `EnumMembers<E>` (the values only; names are still read by the
// probe) or widens the range through `EnumScanRange<E>`.
//
// The alternative, one hand-written table of names per enum, was rejected:
// every enum of the game would carry a second list that must be kept in step
// with the first. Enums must have a fixed underlying type (`enum class`, or a
// plain enum with `: type`); two members with one value are one member.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

template <class E>
struct EnumScanRange {
  static constexpr std::int64_t kMin = -16;
  static constexpr std::int64_t kMax = 255;
};

// Specialise with `static constexpr std::array values{E::A, E::B, ...};` for
// an enum whose members the scan cannot reach.
template <class E>
struct EnumMembers {};

namespace detail {

template <auto V>
constexpr std::string_view EnumProbe() {
  return __PRETTY_FUNCTION__;
}

// Every probe's text has the same head up to the value; it is measured once
// on an int probe so each enum probe only reads its own tail.
inline constexpr std::size_t kProbeHead = EnumProbe<0>().find("V = ") + 4;

constexpr std::string_view MemberNameFromProbe(std::string_view probe) {
  const std::string_view text = probe.substr(kProbeHead, probe.find_first_of(";]", kProbeHead) - kProbeHead);
  if (text.empty() || text.front() == '(' || text.front() == '-' || (text.front() >= '0' && text.front() <= '9')) {
    return {};
  }
  const std::size_t colon = text.rfind("::");
  return colon == std::string_view::npos ? text : text.substr(colon + 2);
}

template <class E>
concept HasEnumMembers = requires { EnumMembers<E>::values; };

template <class E>
constexpr bool Representable(std::int64_t v) {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_signed_v<U>) {
    return v >= static_cast<std::int64_t>(std::numeric_limits<U>::min()) &&
           v <= static_cast<std::int64_t>(std::numeric_limits<U>::max());
  } else {
    return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<U>::max());
  }
}

template <class E>
constexpr std::size_t CandidateCount() {
  if constexpr (HasEnumMembers<E>) {
    return EnumMembers<E>::values.size();
  } else {
    std::size_t n = 0;
    for (std::int64_t v = EnumScanRange<E>::kMin; v <= EnumScanRange<E>::kMax; ++v) n += Representable<E>(v) ? 1 : 0;
    for (int bit = 0; bit < 63; ++bit) {
      const std::int64_t v = std::int64_t{1} << bit;
      if (v > EnumScanRange<E>::kMax && Representable<E>(v)) ++n;
    }
    return n;
  }
}

template <class E>
constexpr auto Candidates() {
  std::array<E, CandidateCount<E>()> out{};
  if constexpr (HasEnumMembers<E>) {
    std::copy(EnumMembers<E>::values.begin(), EnumMembers<E>::values.end(), out.begin());
    std::sort(out.begin(), out.end());
  } else {
    std::size_t n = 0;
    for (std::int64_t v = EnumScanRange<E>::kMin; v <= EnumScanRange<E>::kMax; ++v) {
      if (Representable<E>(v)) out[n++] = static_cast<E>(v);
    }
    for (int bit = 0; bit < 63; ++bit) {
      const std::int64_t v = std::int64_t{1} << bit;
      if (v > EnumScanRange<E>::kMax && Representable<E>(v)) out[n++] = static_cast<E>(v);
    }
  }
  return out;
}

template <class E>
inline constexpr auto kCandidates = Candidates<E>();

template <class E, std::size_t... I>
constexpr auto ProbeNames(std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{MemberNameFromProbe(EnumProbe<kCandidates<E>[I]>())...};
}

template <class E>
inline constexpr auto kProbed = ProbeNames<E>(std::make_index_sequence<kCandidates<E>.size()>{});

template <class E>
constexpr std::size_t MemberCount() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < kProbed<E>.size(); ++i) {
    const bool repeat = i > 0 && kCandidates<E>[i] == kCandidates<E>[i - 1];
    if (!kProbed<E>[i].empty() && !repeat) ++n;
  }
  return n;
}

template <class E>
struct Members {
  std::array<E, MemberCount<E>()> values{};
  std::array<std::string_view, MemberCount<E>()> names{};
};

template <class E>
constexpr Members<E> CollectMembers() {
  Members<E> out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < kProbed<E>.size(); ++i) {
    const bool repeat = i > 0 && kCandidates<E>[i] == kCandidates<E>[i - 1];
    if (kProbed<E>[i].empty() || repeat) continue;
    out.values[n] = kCandidates<E>[i];
    out.names[n] = kProbed<E>[i];
    ++n;
  }
  return out;
}

template <class E>
inline constexpr Members<E> kMembers = CollectMembers<E>();

}  // namespace detail

template <class E>
struct EnumTraits {
  static_assert(std::is_enum_v<E>, "EnumTraits needs an enum type");
  using Underlying = std::underlying_type_t<E>;

  static constexpr std::size_t Count() { return detail::kMembers<E>.values.size(); }
  // Ascending by value.
  static constexpr std::span<const E> Values() { return detail::kMembers<E>.values; }
  static constexpr std::span<const std::string_view> Names() { return detail::kMembers<E>.names; }

  static constexpr std::optional<std::size_t> IndexOf(E value) {
    const auto& values = detail::kMembers<E>.values;
    const auto it = std::lower_bound(values.begin(), values.end(), value);
    if (it == values.end() || *it != value) return std::nullopt;
    return static_cast<std::size_t>(it - values.begin());
  }
  static constexpr bool IsDefined(E value) { return IndexOf(value).has_value(); }
  static constexpr bool IsDefinedValue(std::int64_t value) {
    return detail::Representable<E>(value) && IsDefined(static_cast<E>(value));
  }
  // The member's name; empty when no member has the value.
  static constexpr std::string_view Name(E value) {
    const auto index = IndexOf(value);
    return index ? detail::kMembers<E>.names[*index] : std::string_view{};
  }
  // Exact, case-sensitive match of a member name.
  static constexpr std::optional<E> Parse(std::string_view name) {
    for (std::size_t i = 0; i < Count(); ++i) {
      if (detail::kMembers<E>.names[i] == name) return detail::kMembers<E>.values[i];
    }
    return std::nullopt;
  }
  static constexpr std::int64_t ToInt64(E value) { return static_cast<std::int64_t>(static_cast<Underlying>(value)); }
};

// The member's name, or its number when no member has the value: how an
// enum value prints in text.
template <class E>
std::string EnumToString(E value) {
  const std::string_view name = EnumTraits<E>::Name(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(EnumTraits<E>::ToInt64(value));
}

}  // namespace platform
