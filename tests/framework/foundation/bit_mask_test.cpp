// Bit masks, index masks and the flag-word helpers.
#include "framework/foundation/bit_mask.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/foundation/mask_json.h"
#include "framework/foundation/opal_errors.h"
#include "tests/support/log_capture.h"
#include "platform/core/random.h"

namespace {

// Opens the protected primitives of the base.
class RawMask : public CBitMaskBase {
 public:
  // maximumIndex is the highest usable index and not a size, so 40 gives 41 bits, 0 to 40.
  explicit RawMask(int maximumIndex) : CBitMaskBase(maximumIndex, typeid(RawMask)) {}
  using CBitMaskBase::_adjustMaximumIndex;
  using CBitMaskBase::_isON;
  using CBitMaskBase::_off;
  using CBitMaskBase::_on;
};

// Bits go in through ON, so an index above maximumIndex raises here, before the caller reaches its
// own check.
CIndexMask MaskWith(int maximumIndex, std::initializer_list<int> indices) {
  CIndexMask mask(maximumIndex);
  for (const int i : indices) mask.ON(i);
  return mask;
}

// Walks the mask's own iterator, so comparing the result with a list checks the order of
// enumeration as well as the members.
std::vector<int> Indices(const CIndexMask& mask) {
  std::vector<int> out;
  for (const int i : mask) out.push_back(i);
  return out;
}

}  // namespace

TEST(CBitMaskBase, WordsAndLastDigitMaskFollowTheMaximumIndex) {
  struct Case {
    int maximumIndex;
    int words;
    std::uint32_t lastDigitMask;
  };
  // A mask has maximumIndex / 32 + 1 words, and the last one has maximumIndex % 32 + 1 valid bits.
  // For 40 that is 2 words and 9 bits, 0x1FF. 31 and 32 lie on either side of a word boundary; 31
  // and 63 need all 32 bits, a mask that a plain shift by 32 could not produce.
  for (const Case c : {Case{0, 1, 1u}, Case{31, 1, 0xFFFFFFFFu}, Case{32, 2, 1u}, Case{40, 2, 0x1FFu}, Case{63, 2, 0xFFFFFFFFu}}) {
    const CIndexMask mask(c.maximumIndex);
    EXPECT_EQ(mask.MaskCount(), c.words) << c.maximumIndex;
    EXPECT_EQ(mask.LastDigitMask(), c.lastDigitMask) << c.maximumIndex;
    EXPECT_TRUE(mask.IsAllOFFs());
    EXPECT_FALSE(mask.IsAllONs());
  }
  // With one valid index a single ON fills the mask. The word counts as full although its upper 31
  // bits are clear, because fullness is measured against the last-digit mask.
  CIndexMask single(0);
  single.ON(0);
  EXPECT_TRUE(single.IsAllONs());
  EXPECT_EQ(single.FullDigitCount(), 1);
}

// DigitCount is the number of words with a bit set, FullDigitCount the number of words with all
// their valid bits set. Both have to move only when a bit really flips.
TEST(CBitMaskBase, CountsFollowEverySetAndClear) {
  CIndexMask mask(40);
  // Indices 0 to 31 fill word 0, and 32 to 40 fill the nine valid bits of word 1, so both words
  // count as used and as full.
  for (int i = 0; i <= 40; ++i) mask.ON(i);
  EXPECT_EQ(mask.DigitCount(), 2);
  EXPECT_EQ(mask.FullDigitCount(), 2);
  EXPECT_TRUE(mask.IsAllONs());

  // Index 35 is bit 3 of word 1. That word keeps eight bits, so it is no longer full but still in
  // use.
  mask.OFF(35);
  EXPECT_EQ(mask.FullDigitCount(), 1);
  EXPECT_EQ(mask.DigitCount(), 2);
  EXPECT_FALSE(mask.IsAllONs());

  EXPECT_FALSE(mask.TryON(0));  // already set: no count moves
  EXPECT_EQ(mask.FullDigitCount(), 1);
  EXPECT_FALSE(mask.TryOFF(35));
  // The Try forms return whether the bit flipped: 35 was already clear for TryOFF, and here it is
  // set again, which makes word 1 full once more.
  EXPECT_TRUE(mask.TryON(35));
  EXPECT_TRUE(mask.IsAllONs());

  // Emptying word 0 lowers both counts by one. Word 1 is still full, which leaves 1 and 1.
  for (int i = 0; i <= 31; ++i) mask.OFF(i);
  EXPECT_EQ(mask.DigitCount(), 1);
  EXPECT_EQ(mask.FullDigitCount(), 1);
  // Bits 33 to 40 remain, so word 1 loses its full standing without becoming empty.
  mask.OFF(32);
  EXPECT_EQ(mask.FullDigitCount(), 0);
}

TEST(CIndexMask, IndicesOutOfRangeLogAndRaise) {
  // The logged line and the exception text are kept apart because they differ: ON and TryON raise
  // without a final period, the other three calls with one.
  struct Case {
    std::function<void(CIndexMask&)> call;
    std::string line;
    std::string error;
  };
  // Index 41 still falls inside the second word, which spans 32 to 63, so these refusals come from
  // the maximum index and not from the size of the table.
  const std::vector<Case> cases = {
      {[](CIndexMask& m) { m.ON(41); }, "[Opal] CIndexMask.ON(41): Invalid index.", "Invalid index"},
      {[](CIndexMask& m) { m.TryON(41); }, "[Opal] CIndexMask.TryON(41): Invalid index.", "Invalid index"},
      {[](CIndexMask& m) { m.OFF(41); }, "[Opal] CIndexMask.OFF(41): Invalid index.", "Invalid index."},
      {[](CIndexMask& m) { m.TryOFF(41); }, "[Opal] CIndexMask.TryOFF(41): Invalid index.", "Invalid index."},
      {[](CIndexMask& m) { (void)m[41]; }, "[Opal] CIndexMask.[41]: Invalid index.", "Invalid index."},
  };
  for (const Case& c : cases) {
    // A fresh capture and a fresh mask for each case keep the exact one-line comparison free of
    // earlier calls.
    LogCapture log;
    CIndexMask mask(40);
    try {
      c.call(mask);
      // Reached only if the call returned normally; it records the failure without throwing.
      ADD_FAILURE() << c.line;
    } catch (const OpalOutOfRangeError& e) {
      EXPECT_STREQ(e.what(), c.error.c_str());
    }
    EXPECT_EQ(log.errors, std::vector<std::string>{c.line});
    EXPECT_TRUE(mask.IsAllOFFs());
  }

  // Below 0 the word lookup refuses, without a line.
  LogCapture log;
  CIndexMask mask(40);
  EXPECT_THROW(mask.ON(-1), std::out_of_range);
  EXPECT_THROW(mask.OFF(-33), std::out_of_range);
  EXPECT_THROW((void)mask[-1], std::out_of_range);
  // Maximum 40 gives words 0 and 1, so 2 is the first word number past the end.
  EXPECT_THROW((void)mask.GetMask(2), std::out_of_range);
  EXPECT_THROW((void)mask.GetMask(-1), std::out_of_range);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(mask.IsAllOFFs());

  try {
    // The log is still empty at this point, so the comparison after the catch sees the
    // constructor's line alone.
    CIndexMask bad(-1);
    ADD_FAILURE();
  } catch (const OpalOutOfRangeError& e) {
    EXPECT_STREQ(e.what(), "Invalid maximumIndex.");
  }
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CIndexMask(-1): Invalid maximumIndex."});
}

TEST(CBitMaskBase, ResizingKeepsTheBitsThatStillFit) {
  RawMask mask(40);
  // Word 0 receives bits 0, 2, 3 and 31; indices 32 and 40 become bits 0 and 8 of word 1.
  for (const int i : {0, 2, 3, 31, 32, 40}) mask._on(i);

  // Shrinking to 3 leaves four valid bits. 31, 32 and 40 are dropped, and 0b1101 lacks bit 1, so
  // the word is in use but not full.
  mask._adjustMaximumIndex(3);
  EXPECT_EQ(mask.MaskCount(), 1);
  EXPECT_EQ(mask.GetMask(0), 0b1101u);
  EXPECT_EQ(mask.LastDigitMask(), 0xFu);
  EXPECT_EQ(mask.DigitCount(), 1);
  EXPECT_EQ(mask.FullDigitCount(), 0);

  // Growing again shows that the dropped bits were erased and not just hidden: bit 31 and the
  // whole of word 1 come back as zero.
  mask._adjustMaximumIndex(40);
  EXPECT_EQ(mask.MaskCount(), 2);
  EXPECT_EQ(mask.GetMask(0), 0b1101u);
  EXPECT_EQ(mask.GetMask(1), 0u);
  EXPECT_EQ(mask.LastDigitMask(), 0x1FFu);
  EXPECT_EQ(mask.DigitCount(), 1);

  // Bits 0 to 3 are far from full under maximum 40 but are all the valid bits under maximum 3, so
  // a resize has to recompute the full count even when no bit is lost.
  for (int i = 0; i <= 3; ++i) mask._on(i);
  mask._adjustMaximumIndex(3);
  EXPECT_TRUE(mask.IsAllONs());
}

TEST(CBitMaskBase, SharedBits) {
  const CIndexMask a = MaskWith(40, {3, 35});
  const CIndexMask b = MaskWith(40, {35});
  const CIndexMask c = MaskWith(40, {4});
  EXPECT_TRUE(a.IsOrONs(a));
  EXPECT_TRUE(a.IsOrONs(b));
  EXPECT_FALSE(a.IsOrONs(c));
  // Two empty masks are equal and still share no bit.
  EXPECT_FALSE(CIndexMask(40).IsOrONs(CIndexMask(40)));
  EXPECT_EQ(BitMaskHelper::ToAndIndices(a, b), std::vector<int>{35});
  EXPECT_EQ(BitMaskHelper::ToAndIndices(a, MaskWith(40, {3, 35, 36})), (std::vector<int>{3, 35}));

  LogCapture log;
  // Maximum 10 needs one word where a has two. Masks of different length are refused by both
  // calls, each with its own error type.
  const CIndexMask other = MaskWith(10, {0});
  EXPECT_THROW((void)a.IsOrONs(other), OpalOutOfRangeError);
  EXPECT_THROW((void)BitMaskHelper::ToAndIndices(a, other), OpalArgumentError);
  // The dump of a shows 1000 twice because 3 is bit 3 of word 0 and 35 is bit 3 of word 1.
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] CIndexMask.IsOrONs(1): Reject, invalid mask.",
                                                  "[Opal] BitMaskHelper.ToAndIndices( 1000 1000,1): Invalid argument."}));
}

// An all-ON mask shares a bit with every mask that has one, on either
// side of the question, whatever the length of its last word; an empty
// mask shares none, even with an all-ON one.
TEST(CBitMaskBase, AnAllOnMaskSharesABitWithEveryMaskThatHasOne) {
  const auto allOn = [](int maximumIndex) {
    CIndexMask mask(maximumIndex);
    for (int i = 0; i <= maximumIndex; ++i) mask.ON(i);
    return mask;
  };
  // 31, 63 and 95 end on a completely used word; 0, 30, 32 and 40 end on one with 1, 31, 1 and 9
  // valid bits.
  for (const int maximumIndex : {0, 30, 31, 32, 40, 63, 95}) {
    const CIndexMask full = allOn(maximumIndex);
    ASSERT_TRUE(full.IsAllONs()) << maximumIndex;
    // At maximum 0 the first and last index coincide, and these one-bit masks are then all ON
    // themselves.
    const CIndexMask last = MaskWith(maximumIndex, {maximumIndex});
    const CIndexMask first = MaskWith(maximumIndex, {0});
    const CIndexMask none(maximumIndex);
    EXPECT_TRUE(full.IsOrONs(full)) << maximumIndex;
    EXPECT_TRUE(full.IsOrONs(last)) << maximumIndex;
    EXPECT_TRUE(full.IsOrONs(first)) << maximumIndex;
    EXPECT_TRUE(last.IsOrONs(full)) << maximumIndex;
    EXPECT_TRUE(first.IsOrONs(full)) << maximumIndex;
    // A shortcut that answered yes as soon as one side is all ON would fail on these two lines.
    EXPECT_FALSE(full.IsOrONs(none)) << maximumIndex;
    EXPECT_FALSE(none.IsOrONs(full)) << maximumIndex;
  }
}

TEST(CIndexMask, EnumeratesSetIndicesAscendingFromTheLiveMask) {
  // Maximum 95 gives three words and the indices put one bit in each, listed out of order so that
  // the ascending result comes from the walk.
  CIndexMask mask = MaskWith(95, {95, 1, 33});
  EXPECT_EQ(Indices(mask), (std::vector<int>{1, 33, 95}));
  EXPECT_TRUE(Indices(CIndexMask(95)).empty());

  // The enumerator takes one word at a time: the first MoveNext loads word 0, and later words are
  // read when the walk gets to them.
  CIndexMask::CEnumerator e = mask.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 1);
  mask.ON(2);   // in the loaded word: not seen
  mask.ON(64);  // a word not yet loaded: seen
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 33);
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Current(), 64);
  // Index 95 is still set and not yet visited, so the false from MoveNext comes from Dispose and
  // not from the end of the mask. The second Dispose checks that it can be repeated.
  e.Dispose();
  EXPECT_EQ(e.Current(), -1);
  EXPECT_FALSE(e.MoveNext());
  e.Dispose();

  // Copying keeps the bits under another kind of mask.
  RawMask raw(95);
  raw._on(7);
  EXPECT_EQ(Indices(CIndexMask(raw)), std::vector<int>{7});
}

TEST(CIndexMask, TextFormIsTheBinaryDumpOfEachWord) {
  EXPECT_EQ(MaskWith(40, {0}).ToString(), "1");
  // Word 0 comes first: its four digits print as a space and 1111, and word 1 adds its single 1
  // directly after. In the line before, the zero word 1 adds no digits.
  EXPECT_EQ(MaskWith(40, {0, 1, 2, 3, 32}).ToString(), " 11111");
  EXPECT_EQ(CIndexMask(40).ToString(), "");
}

TEST(Bitwise, FlagWords) {
  EXPECT_TRUE(Bitwise::ToIndices(0).empty());
  EXPECT_EQ(Bitwise::ToIndices(0x80000001u), (std::vector<int>{0, 31}));
  EXPECT_EQ(Bitwise::BitCount(0xFFFFFFFFu), 32);
  EXPECT_EQ(Bitwise::BitCount(0), 0);

  enum class E : std::int32_t { A, B, C };
  std::vector<E> enums;
  // Each set bit becomes the enum member whose value is the bit's index: 5 is 0b101, so indices 0
  // and 2 give A and C. The enum is numbered by index, not as flags.
  Bitwise::ToEnums(5u, enums);
  EXPECT_EQ(enums, (std::vector<E>{E::A, E::C}));

  std::vector<int> visited;
  Bitwise::ForEach(0x80000005u, [&](int i) { visited.push_back(i); });
  EXPECT_EQ(visited, (std::vector<int>{0, 2, 31}));

  platform::Random::Seed(7);
  // This is a copy of the engine's state, so even one draw would make the comparison below fail.
  const std::mt19937_64 before = platform::Random::Engine();
  EXPECT_EQ(Bitwise::RandIndex(8u), 3);  // one bit: no draw
  EXPECT_EQ(before, platform::Random::Engine());
  for (int i = 0; i < 50; ++i) {
    // 0b10010 has bits 1 and 4. The check accepts either one, so it does not depend on the
    // sequence the generator yields.
    const int picked = Bitwise::RandIndex(0b10010u);
    EXPECT_TRUE(picked == 1 || picked == 4);
  }

  LogCapture log;
  EXPECT_THROW(Bitwise::RandIndex(0), OpalOutOfRangeError);
  // Zero flags leave nothing to visit, yet the null functor is still refused, so it is checked
  // before the walk.
  EXPECT_THROW(Bitwise::ForEach(0, VoidDelegate<int>{}), OpalArgumentNullError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] Bitwise.RandIndex(0): flags is zero.",
                                                  "[Opal] Bitwise.ForEach(0, void(int:index): functor is null."}));
}

TEST(MaskJson, StoresOnlyTheWordsAndRecountsOnLoad) {
  // Index 35 is bit 3 of word 1, which is stored as 8.
  CIndexMask mask = MaskWith(40, {0, 35});
  const nlohmann::json stored = mask;
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"m_maximumIndex": 40, "m_maskTable": [1, 8]})"));

  // Starts with another size, so loading has to replace the maximum and the table as well as the
  // bits.
  CIndexMask loaded(3);
  // 4294967295 fills word 0 and 511 is 0x1FF, the nine valid bits of word 1. The counts are not in
  // the data and have to be worked out from the words.
  nlohmann::json::parse(R"({"m_maximumIndex": 40, "m_maskTable": [4294967295, 511]})").get_to(loaded);
  EXPECT_EQ(loaded.MaximumIndex(), 40);
  EXPECT_TRUE(loaded.IsAllONs());
  EXPECT_EQ(loaded.DigitCount(), 2);

  // Hand-edited data: a bit above the maximum and a word too many.
  nlohmann::json::parse(R"({"m_maximumIndex": 33, "m_maskTable": [0, 255, 7]})").get_to(loaded);
  // Maximum 33 allows two words, with two valid bits in the second: the 7 is discarded and 255 & 3
  // leaves 3.
  EXPECT_EQ(loaded.MaskCount(), 2);
  EXPECT_EQ(loaded.GetMask(1), 3u);
  EXPECT_TRUE(loaded.IsAllONs() == false);
  EXPECT_EQ(Indices(loaded), (std::vector<int>{32, 33}));
}
