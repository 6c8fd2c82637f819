// Enum masks, one-word enum masks and counted flag markers.
#include "framework/foundation/enum_mask.h"

#include <gtest/gtest.h>

#include "framework/foundation/mask_json.h"
#include "tests/support/log_capture.h"

namespace {

// Exercises masks whose bits stand for enum members, one kind spanning several words and one held
// in a single word, and a counter that keeps one flag bit set while marks on it are outstanding.
// The enums below supply the shapes the masks must accept or refuse, such as a hole in the
// numbering or one member too many for a word. Two small templates supply the conversions between
// enum and int, and Members reads a mask back through its own iterator. Refusals show as a raised
// error and, where a LogCapture is read, as logged lines in call order.
enum class Skill : std::int32_t { Fire, Ice, Wind, Earth };
// Value 2 is missing, so D is third in order but numbered 3.
enum class Gapped : std::int32_t { A = 0, B = 1, D = 3 };
// Eight members, 0 to 7, give a valid mask of 0xFF.
enum class Outfit : std::int32_t { Hat, Hair, Face, Top, Bottom, Shoes, Bag, Pet };
// These values are bits and not indices. Both is Frozen | Lit, 2 | 4 = 6, so it stands for two
// bits at once.
enum class CellFlag : std::uint32_t { None = 0, Blocked = 1, Frozen = 2, Lit = 4, Both = 6 };
// 53 members need two words, with 21 valid bits in the second.
enum class Fifty : std::int32_t {
  M0, M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12, M13, M14, M15, M16, M17, M18, M19, M20, M21, M22, M23, M24, M25,
  M26, M27, M28, M29, M30, M31, M32, M33, M34, M35, M36, M37, M38, M39, M40, M41, M42, M43, M44, M45, M46, M47, M48, M49,
  M50, M51, M52
};
// 33 members, one more than a single word can hold.
enum class ThirtyThree : std::int32_t {
  T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15, T16, T17, T18, T19, T20, T21, T22, T23, T24, T25,
  T26, T27, T28, T29, T30, T31, T32
};
// 32 members, the most that fit in one word.
enum class ThirtyTwo : std::int32_t {
  U0, U1, U2, U3, U4, U5, U6, U7, U8, U9, U10, U11, U12, U13, U14, U15, U16, U17, U18, U19, U20, U21, U22, U23, U24, U25,
  U26, U27, U28, U29, U30, U31
};

}  // namespace

namespace {

// Plain casts are enough because a usable enum is numbered 0, 1, 2 and so on, which makes each
// value its own bit index. The resize call is opened so that a test can give a mask a size that
// does not match its enum.
template <class E>
class TestEnumMask : public CEnumMask<E> {
 public:
  using CEnumMask<E>::_adjustMaximumIndex;

 protected:
  int _toInt(E v) const override { return static_cast<int>(v); }
  E _toEnum(int v) const override { return static_cast<E>(v); }
};

// Both constructors are offered because each makes its own checks and logs its own text, with or
// without the initial word.
template <class E>
class TestSimpleMask : public CSimpleEnumMask<E> {
 public:
  TestSimpleMask() = default;
  explicit TestSimpleMask(std::uint32_t init) : CSimpleEnumMask<E>(init) {}

 protected:
  int _toInt(E v) const override { return static_cast<int>(v); }
  E _toEnum(int v) const override { return static_cast<E>(v); }
};

// The element type comes from the iterator, stripped of const and reference so that a vector can
// hold it.
template <class TMask>
auto Members(const TMask& mask) {
  std::vector<std::remove_cvref_t<decltype(*mask.begin())>> out;
  for (const auto v : mask) out.push_back(v);
  return out;
}

}  // namespace

TEST(EnumMaskHelper, FindsTheFirstGap) {
  LogCapture log;
  EXPECT_TRUE(EnumMaskHelper::__CheckIndices<Skill>());
  // The check compares each member's value with its position: D stands at position 2 but has value
  // 3.
  EXPECT_FALSE(EnumMaskHelper::__CheckIndices<Gapped>());
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] EnumHelper.__CheckIndices<Gapped>():D is [3], index=2."});

  log.errors.clear();
  // Each constructor leaves two lines, first the gap found by the index check and then its own
  // refusal. That makes four lines, with the refusals at 1 and 3.
  EXPECT_THROW(TestEnumMask<Gapped>{}, OpalError);
  EXPECT_THROW(TestSimpleMask<Gapped>{}, OpalError);
  ASSERT_EQ(log.errors.size(), 4u);
  // The constructor's line names the base mask: while a base constructor runs, the object is not
  // yet a TestEnumMask. Errors from later calls name the derived class.
  EXPECT_EQ(log.errors[1], "[Opal] CEnumMask`1(): Invalid index.");
  EXPECT_EQ(log.errors[3], "[Opal] CSimpleEnumMask`1(): Invalid index.");
}

TEST(CEnumMask, SetsMembersAndRefusesOthers) {
  TestEnumMask<Fifty> mask;
  EXPECT_EQ(mask.MaskCount(), 2);
  EXPECT_EQ(mask.MaximumIndex(), 52);
  mask.ON(Fifty::M40);
  // M40 is bit 40 - 32 = 8 of word 1.
  EXPECT_EQ(mask.GetMask(1), 1u << 8);
  EXPECT_TRUE(mask[Fifty::M40]);
  EXPECT_EQ(mask.ToString(), "|||||M40||");
  EXPECT_FALSE(mask.TryON(Fifty::M40));
  mask.OFF(Fifty::M40);
  EXPECT_TRUE(mask.IsAllOFFs());

  LogCapture log;
  TestEnumMask<Skill> skills;
  // An enum with a fixed underlying type can hold any value of that type, so the compiler accepts
  // this cast and the mask has to check at run time.
  const auto undefined = static_cast<Skill>(9);
  EXPECT_THROW(skills.ON(undefined), OpalOutOfRangeError);
  EXPECT_THROW(skills.OFF(static_cast<Skill>(-1)), OpalOutOfRangeError);
  EXPECT_THROW((void)skills[undefined], OpalOutOfRangeError);
  EXPECT_THROW((void)skills.ToEnum(4), OpalOutOfRangeError);
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_EQ(log.errors[0], "[Opal] TestEnumMask`1.ON(9): Invalid enum.");
  EXPECT_EQ(log.errors[1], "[Opal] TestEnumMask`1.OFF(-1): Invalid enum.");
  EXPECT_EQ(log.errors[2], "[Opal] TestEnumMask`1[9]: Invalid enum.");
  EXPECT_EQ(log.errors[3], "[Opal] TestEnumMask`1.ToEnum(4): Invalid enum value.");
}

TEST(CEnumMask, ONsStopsAtTheFirstUndefinedValueFromTheEnd) {
  LogCapture log;
  TestEnumMask<Skill> mask;
  // The undefined value stands between two good ones. Walking from the end, Wind at 2 is set, 99
  // at 1 raises, and Ice at 0 is not reached. Bits set before the refusal stay set.
  const std::array<Skill, 3> values{Skill::Ice, static_cast<Skill>(99), Skill::Wind};
  EXPECT_THROW(mask.ONs(values), OpalOutOfRangeError);
  EXPECT_TRUE(mask[Skill::Wind]);
  EXPECT_FALSE(mask[Skill::Ice]);
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] TestEnumMask`1.ONs([Ice,99,Wind]): Invalid enumVals[1]=99."});

  // ONs adds to what is there, so Wind from the refused call is still listed beside Fire and
  // Earth.
  mask.ONs(std::vector<Skill>{Skill::Fire, Skill::Earth});
  EXPECT_EQ(Members(mask), (std::vector<Skill>{Skill::Fire, Skill::Wind, Skill::Earth}));
}

TEST(CEnumMask, ValidateMaximumIndexDropsTheBitsOfMembersThatAreGone) {
  // Saved with maximum index 10; the enum has 8 members now.
  TestEnumMask<Outfit> mask;
  // The word has bits 0, 7, 8, 9 and 10. Refitting to maximum 7 keeps 0 and 7, which is 0x81.
  mask.SetStoredState(10, {0b111'1000'0001u});
  EXPECT_TRUE(mask.Validate_MaximumIndex());
  EXPECT_EQ(mask.MaximumIndex(), 7);
  EXPECT_EQ(mask.GetMask(0), 0b1000'0001u);
  EXPECT_EQ(mask.LastDigitMask(), 0xFFu);
  EXPECT_EQ(Members(mask), (std::vector<Outfit>{Outfit::Hat, Outfit::Pet}));
  // The result tells whether anything had to be refitted, so a second call returns false.
  EXPECT_FALSE(mask.Validate_MaximumIndex());

  // The stored form round-trips through JSON as words only.
  const nlohmann::json stored = mask;
  // 129 is 128 + 1, bits 7 and 0.
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"m_maximumIndex": 7, "m_maskTable": [129]})"));
  TestEnumMask<Outfit> loaded;
  stored.get_to(loaded);
  EXPECT_EQ(loaded.DigitCount(), 1);
  EXPECT_TRUE(loaded[Outfit::Pet]);
}

TEST(CEnumMask, ValidateMaximumIndexRefitsAStoredMask) {
  // Stored while the enum had 11 members; it has 4 now.
  TestEnumMask<Skill> mask;
  mask._adjustMaximumIndex(10);
  // Bits 0, 2, 8, 9 and 10 all lie in one word, hence a DigitCount of 1. With maximum index 3 only
  // bits 0 and 2 are left.
  mask.SetStoredState(10, {0b111'0000'0101u});
  EXPECT_EQ(mask.DigitCount(), 1);
  EXPECT_TRUE(mask.Validate_MaximumIndex());
  EXPECT_EQ(mask.MaximumIndex(), 3);
  EXPECT_EQ(mask.GetMask(0), 0b0101u);
  EXPECT_FALSE(mask.Validate_MaximumIndex());
  EXPECT_EQ(Members(mask), (std::vector<Skill>{Skill::Fire, Skill::Wind}));

  // Shorter than the enum: members past the stored end are refused until refitted.
  LogCapture log;
  // Maximum 1 covers Fire and Ice alone. Earth is a defined member, but its index 3 lies outside
  // the mask until the refit; after that, 0b11 plus bit 3 gives 0b1011.
  mask.SetStoredState(1, {0b11u});
  EXPECT_THROW(mask.ON(Skill::Earth), OpalOutOfRangeError);
  EXPECT_TRUE(mask.Validate_MaximumIndex());
  mask.ON(Skill::Earth);
  EXPECT_EQ(mask.GetMask(0), 0b1011u);
}

TEST(CEnumMask, EnumeratorStartsAtValueZeroAndEndsEmpty) {
  TestEnumMask<Skill> mask;
  auto e = mask.GetEnumerator();
  // Before the first MoveNext, after the end and after Dispose, Current yields value 0, which
  // looks the same as a real Fire. The result of MoveNext is what tells them apart.
  EXPECT_EQ(e.Current(), Skill::Fire);
  EXPECT_FALSE(e.MoveNext());
  EXPECT_EQ(e.Current(), Skill::Fire);
  mask.ON(Skill::Earth);
  // Reset lets the same enumerator find Earth, which was turned on after its first walk had ended.
  e.Reset();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), Skill::Earth);
  e.Dispose();
  EXPECT_EQ(e.Current(), Skill::Fire);
}

TEST(CSimpleEnumMask, SizeInitialMaskAndComplement) {
  LogCapture log;
  // A gapless enum of 33 members is refused for its size by both constructors, with one line each.
  EXPECT_THROW(TestSimpleMask<ThirtyThree>{}, OpalError);
  EXPECT_THROW(TestSimpleMask<ThirtyThree>{7u}, OpalError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] CSimpleEnumMask`1(): Invalid size.",
                                                  "[Opal] CSimpleEnumMask`1(7): Invalid size."}));
  EXPECT_EQ(TestSimpleMask<ThirtyTwo>{}.ValidDigitMask(), 0xFFFFFFFFu);

  // The initial word is cut to the four valid bits: 0xFF becomes 0x0F.
  TestSimpleMask<Skill> mask(0xFFu);
  EXPECT_EQ(mask.BitMask(), 0x0Fu);
  // Clearing bits 1 and 3 leaves 0b0101. The complement stays within the valid bits, so it is
  // 0b1010 and not a word with its upper 28 bits set.
  mask.OFFs(0b1010u);
  EXPECT_EQ(mask.ToNOTs(), 0x0Au);
  EXPECT_EQ(Members(mask), (std::vector<Skill>{Skill::Fire, Skill::Wind}));
}

TEST(CSimpleEnumMask, OperationsAndTheirRefusals) {
  TestSimpleMask<Skill> mask;
  EXPECT_TRUE(mask.TryON(Skill::Ice));
  EXPECT_FALSE(mask.TryON(Skill::Ice));
  mask.ON(Skill::Earth);
  EXPECT_TRUE(mask[Skill::Earth]);
  EXPECT_TRUE(mask.TryOFF(Skill::Ice));
  EXPECT_FALSE(mask.TryOFF(Skill::Ice));
  mask.OFF(Skill::Earth);
  EXPECT_TRUE(mask.IsAllOFFs());

  LogCapture log;
  const auto undefined = static_cast<Skill>(4);
  EXPECT_THROW(mask.TryON(undefined), OpalError);
  EXPECT_THROW(mask.ON(undefined), OpalError);
  EXPECT_THROW(mask.TryOFF(undefined), OpalError);
  EXPECT_THROW(mask.OFF(static_cast<Skill>(-1)), OpalError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] TestSimpleMask`1.TryON(4): Invalid enum.",
                            "[Opal] TestSimpleMask`1.ON(4): Invalid enum.",
                            "[Opal] TestSimpleMask`1.TryOFF(4): Invalid enum.",
                            "[Opal] TestSimpleMask`1.OFF(-1): Invalid enum.",
                        }));
  EXPECT_FALSE(mask[static_cast<Skill>(-1)]);  // no check: bit 31, which is never set
}

TEST(CSimpleEnumMask, EnumeratorWalksACopy) {
  TestSimpleMask<Skill> mask;
  mask.ON(Skill::Fire);
  mask.ON(Skill::Earth);
  // The enumerator takes the word as it is now, so Ice, set on the next line, is not visited.
  auto e = mask.GetEnumerator();
  mask.ON(Skill::Ice);
  std::vector<Skill> seen;
  while (e.MoveNext()) seen.push_back(e.Current());
  EXPECT_EQ(seen, (std::vector<Skill>{Skill::Fire, Skill::Earth}));
}

TEST(CSimpleEnumMask, StoredWordDropsBitsBeyondTheEnum) {
  TestSimpleMask<Skill> mask;
  // 255 is cut to 15 on load. Turning Ice off then removes bit 1, and 15 - 2 = 13 is what gets
  // stored.
  nlohmann::json::parse(R"({"m_enumMask": 255})").get_to(mask);
  EXPECT_EQ(mask.BitMask(), 0x0Fu);
  mask.OFF(Skill::Ice);
  EXPECT_EQ(nlohmann::json(mask), nlohmann::json::parse(R"({"m_enumMask": 13})"));
  mask.OnBeforeSerialize();
  EXPECT_EQ(mask.StoredMask(), 13u);
}

TEST(SimpleEnumHelper, ListsSetMembers) {
  TestSimpleMask<Skill> mask;
  mask.ON(Skill::Ice);
  mask.ON(Skill::Earth);
  std::vector<Skill> list;
  SimpleEnumHelper::ToEnumList(mask, list);
  EXPECT_EQ(list, (std::vector<Skill>{Skill::Ice, Skill::Earth}));
}

TEST(CRefEnumBitMarker, CountsMarksOfOneFlag) {
  LogCapture log;
  // A marker stands for exactly one bit: Both has two and None has none, so both are refused.
  EXPECT_THROW((CRefEnumBitMarker<CellFlag>(CellFlag::Both, false)), OpalOutOfRangeError);
  EXPECT_THROW((CRefEnumBitMarker<CellFlag>(CellFlag::None, false)), OpalOutOfRangeError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] CRefEnumBitMarker`1(Both): Invalid flags.",
                                                  "[Opal] CRefEnumBitMarker`1(None): Invalid flags."}));

  CellFlag flags = CellFlag::Blocked;
  // The second argument chooses the starting count, 0 for false and 1 for true.
  CRefEnumBitMarker<CellFlag> frozen(CellFlag::Frozen, false);
  // MarkAsON returns true when the count leaves 0 and the bit is set; the second mark just raises
  // the count to 2.
  EXPECT_TRUE(frozen.MarkAsON(flags));
  EXPECT_FALSE(frozen.MarkAsON(flags));
  // Blocked | Frozen is 3, a value without a named member, hence the cast.
  EXPECT_EQ(flags, static_cast<CellFlag>(3));
  // The count goes from 2 to 1, so the bit stays. The later call that brings it to 0 clears the
  // bit and returns true.
  EXPECT_FALSE(frozen.MarkAsOFF(flags));
  EXPECT_EQ(frozen.RefCount(), 1);
  EXPECT_EQ(frozen.ToString(), "RefFlag:Frozen=1");
  EXPECT_TRUE(frozen.MarkAsOFF(flags));
  EXPECT_EQ(flags, CellFlag::Blocked);
  // At count 0 a further MarkAsOFF returns false and leaves both the flags and the marker alone.
  EXPECT_FALSE(frozen.MarkAsOFF(flags));
  EXPECT_EQ(flags, CellFlag::Blocked);

  // Starting at 1 does not touch the flag word, which the caller owns and passes in on each call.
  // The first MarkAsOFF therefore takes the count to 0 and returns true.
  CRefEnumBitMarker<CellFlag> lit(CellFlag::Lit, true);
  EXPECT_EQ(lit.RefCount(), 1);
  EXPECT_TRUE(lit.MarkAsOFF(flags));  // the bit was never set; clearing it is harmless
  EXPECT_EQ(flags, CellFlag::Blocked);
}
