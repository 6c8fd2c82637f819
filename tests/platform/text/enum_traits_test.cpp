// Enum traits found by the compile-time probe.
#include "platform/text/enum_traits.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/text/utf16.h"

namespace {

enum class Counted : std::int32_t { Zero, One, Two, Three };
// Values start below zero and skip 2, so index and value differ: None (-1) sits at index 0 and B
// (1) at index 2, while D is 3 both ways.
enum class Gapped : std::int32_t { None = -1, A = 0, B = 1, D = 3 };
enum Flags : std::uint32_t { FlagA = 1, FlagB = 2, FlagHigh = 1u << 31 };
enum class Small : std::uint8_t { X, Y = 200 };
enum class Far : std::int32_t { Near = 1, Away = 5000, Beyond = 70000 };
enum class Empty : std::int32_t {};

}  // namespace

// Has to come before anything instantiates EnumMembers<Far>: a template cannot be specialized once
// it has been used implicitly.
template <>
struct platform::EnumMembers<Far> {
  // Listed out of value order; the test below still expects Values() and Names() to run Near (1),
  // Away (5000), Beyond (70000).
  static constexpr std::array values{Far::Beyond, Far::Near, Far::Away};
};

TEST(EnumTraits, CountValuesNamesAndParse) {
  using T = platform::EnumTraits<Counted>;
  static_assert(T::Count() == 4);
  EXPECT_EQ(T::Names()[2], "Two");
  EXPECT_EQ(T::Values()[3], Counted::Three);
  EXPECT_EQ(T::Parse("Three"), Counted::Three);
  EXPECT_FALSE(T::Parse("three").has_value());
  EXPECT_TRUE(T::IsDefined(Counted::Zero));
  EXPECT_FALSE(T::IsDefined(static_cast<Counted>(4)));
  EXPECT_FALSE(T::IsDefinedValue(-1));
  EXPECT_EQ(platform::EnumToString(Counted::One), "One");
  EXPECT_EQ(platform::EnumToString(static_cast<Counted>(42)), "42");
}

TEST(EnumTraits, GapsNegativesFlagsAndNarrowTypes) {
  using G = platform::EnumTraits<Gapped>;
  ASSERT_EQ(G::Count(), 4u);
  EXPECT_EQ(G::Values()[0], Gapped::None);
  EXPECT_EQ(G::Names()[3], "D");
  EXPECT_EQ(G::IndexOf(Gapped::D), 3u);

  using F = platform::EnumTraits<Flags>;
  ASSERT_EQ(F::Count(), 3u);
  EXPECT_EQ(F::Name(FlagHigh), "FlagHigh");
  // 3 is FlagA | FlagB, which is no single member, so the number is written and no joined list of
  // names.
  EXPECT_EQ(platform::EnumToString(static_cast<Flags>(3)), "3");

  using S = platform::EnumTraits<Small>;
  EXPECT_EQ(S::Count(), 2u);
  EXPECT_EQ(S::Name(Small::Y), "Y");

  using E = platform::EnumTraits<Empty>;
  EXPECT_EQ(E::Count(), 0u);
}

TEST(EnumTraits, ListedMembersReachBeyondTheScan) {
  using T = platform::EnumTraits<Far>;
  ASSERT_EQ(T::Count(), 3u);
  EXPECT_EQ(T::Values()[0], Far::Near);
  EXPECT_EQ(T::Names()[2], "Beyond");
  EXPECT_EQ(T::Parse("Away"), Far::Away);
}

TEST(Utf16, RoundTripsAndReplacesBrokenSequences) {
  const std::string text = "a\xed\x95\x9c\xf0\x9f\x98\x80";  // 'a', U+D55C, U+1F600
  const std::u16string units = platform::ToUtf16(text);
  EXPECT_EQ(units, (std::u16string{u'a', 0xD55C, 0xD83D, 0xDE00}));
  EXPECT_EQ(platform::ToUtf8(units), text);
  // The literal is split because \x takes every hex digit after it: "\xffb" would be read as one
  // escape.
  EXPECT_EQ(platform::ToUtf16("\xff" "b"), (std::u16string{0xFFFD, u'b'}));
  // Two bad bytes give one U+FFFD here, not one each.
  EXPECT_EQ(platform::ToUtf16("\xc0\x80"), (std::u16string{0xFFFD}));  // overlong
  EXPECT_EQ(platform::ToUtf8(std::u16string{0xD800, u'x'}), "\xef\xbf\xbdx");
}
