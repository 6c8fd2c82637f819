#pragma once
// Bit operators for the engine's flag enums. An enum opts in by
// specialising `MatchFlagEnum`; the operators then combine and test its
// values without casts at every call.
#include <cstdint>
#include <type_traits>

template <class E>
struct MatchFlagEnum : std::false_type {};

template <class E>
concept MatchFlags = std::is_enum_v<E> && MatchFlagEnum<E>::value;

template <MatchFlags E>
constexpr std::uint32_t ToBits(E e) {
  return static_cast<std::uint32_t>(e);
}

template <MatchFlags E>
constexpr E operator|(E a, E b) {
  return static_cast<E>(ToBits(a) | ToBits(b));
}
template <MatchFlags E>
constexpr E operator&(E a, E b) {
  return static_cast<E>(ToBits(a) & ToBits(b));
}
template <MatchFlags E>
constexpr E operator~(E a) {
  return static_cast<E>(~ToBits(a));
}
template <MatchFlags E>
constexpr E& operator|=(E& a, E b) {
  return a = a | b;
}
template <MatchFlags E>
constexpr E& operator&=(E& a, E b) {
  return a = a & b;
}

// Every bit of `bits` is set in `flags`.
template <MatchFlags E>
constexpr bool HasAll(E flags, E bits) {
  return (ToBits(flags) & ToBits(bits)) == ToBits(bits);
}
// Some bit of `bits` is set in `flags`.
template <MatchFlags E>
constexpr bool HasAny(E flags, E bits) {
  return (ToBits(flags) & ToBits(bits)) != 0;
}
