// Bit containers and self-indexed containers.
#include "framework/foundation/index_container.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/foundation/mask_json.h"
#include "framework/foundation/opal_errors.h"
#include "tests/support/log_capture.h"

namespace {

// Goes through the container's own begin and end, so the vector records the exact order that
// enumeration yields.
std::vector<int> Ints(const auto& container) {
  std::vector<int> out;
  for (const int i : container) out.push_back(i);
  return out;
}

// The container tells an item its slot through Indexed and can ask for it through Index, so the
// item carries its own position. Indexed is public, which lets a test forge a slot without adding
// the item. ToString supplies the name seen in log lines such as Remove(S).
class Block : public IIndexedValue<Block> {
 public:
  explicit Block(std::string name) : m_name(std::move(name)) {}
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }
  std::string ToString() const { return m_name; }

 private:
  std::string m_name;
  // -1 stands for "in no container"; the tests expect removal and Clear to bring it back to this.
  int m_index = -1;
};

using Blocks = CIndexedContainer<Block>;

}  // namespace

TEST(CIndexContainer, RangeAndCount) {
  LogCapture log;
  CIndexContainer c(63);
  // The mask is kept in 32-bit words, so the highest index, 63, needs 63 / 32 + 1 = 2 of them.
  EXPECT_EQ(c.MaskCount(), 2);
  EXPECT_TRUE(c.TryAdd(63));
  // A duplicate is an ordinary false, with no exception and no log line.
  EXPECT_FALSE(c.TryAdd(63));
  EXPECT_EQ(c.Count(), 1);
  EXPECT_TRUE(log.errors.empty());

  // An index outside 0..63 throws, unlike a duplicate. Both ends of the range share one log text,
  // so -1 is also reported as over the maximum.
  for (const int bad : {64, -1}) {
    try {
      c.TryAdd(bad);
      ADD_FAILURE() << bad;
    } catch (const OpalError& e) {
      EXPECT_STREQ(e.what(), "Invalid index.");
    }
  }
  // Has logs the same rejection as TryAdd but answers false instead of throwing.
  EXPECT_FALSE(c.Has(64));
  EXPECT_FALSE(c.Has(-5));
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] CIndexContainer.TryAdd(64): Reject, over maxIndex=63.",
                            "[Opal] CIndexContainer.TryAdd(-1): Reject, over maxIndex=63.",
                            "[Opal] CIndexContainer.Has(64): Reject, over maxIndex=63.",
                            "[Opal] CIndexContainer.Has(-5): Reject, over maxIndex=63.",
                        }));
  EXPECT_EQ(c.Count(), 1);
  // Two words are numbered 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW((void)c.GetMask(2), std::out_of_range);
  EXPECT_THROW((void)c.GetMask(-1), std::out_of_range);

  // A maximum of 0 is valid: 0 / 32 + 1 = 1 word, with room for the single index 0.
  CIndexContainer zero(0);
  EXPECT_EQ(zero.MaskCount(), 1);
  EXPECT_TRUE(zero.TryAdd(0));
  EXPECT_THROW(zero.TryAdd(1), OpalError);

  // Drops what earlier calls logged, so that the comparison sees only the constructor's line.
  log.errors.clear();
  EXPECT_THROW(CIndexContainer(-1), OpalError);
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CIndexContainer.Constructor(-1): Reject, Invalid maxIndex!"});
}

TEST(CIndexContainer, EnumeratesAscending) {
  CIndexContainer c(80);
  // Added out of order and across words: 3 and 31 lie in word 0, 70 is bit 6 of word 2. The walk
  // follows words and bits, not the order of adding.
  for (const int i : {70, 3, 31}) c.TryAdd(i);
  EXPECT_EQ(Ints(c), (std::vector<int>{3, 31, 70}));
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_TRUE(Ints(c).empty());

  c.TryAdd(1);
  c.TryAdd(40);
  // Word 0 holds 1 and word 1 holds 40 at this point. Of the two indices added next, 2 belongs to
  // word 0 and 64 is bit 0 of word 2, which is why the walk misses one and meets the other.
  CIndexContainer::CEnumerator e = c.GetEnumerator();
  c.TryAdd(2);   // loaded word: a copy, not seen
  c.TryAdd(64);  // later word: seen
  std::vector<int> seen;
  while (e.MoveNext()) seen.push_back(e.Current());
  EXPECT_EQ(seen, (std::vector<int>{1, 40, 64}));
  e.Dispose();
  EXPECT_EQ(e.Current(), -1);
}

TEST(CIndexContainer, LoadingRecountsAndDropsWhatIsOutOfRange) {
  CIndexContainer c(63);
  // The record's maximum replaces the 63 given above. 40 needs 40 / 32 + 1 = 2 words, so the third
  // word is dropped. In word 1 only indices 32..40 remain, nine bits, or 2^9 - 1 = 511. The count
  // is not in the record and comes from the bits kept: 32 + 9 = 41.
  nlohmann::json::parse(R"({"m_maxIndex": 40, "m_maskTable": [4294967295, 4294967295, 1]})").get_to(c);
  EXPECT_EQ(c.MaxIndex(), 40);
  EXPECT_EQ(c.MaskCount(), 2);
  EXPECT_EQ(c.Count(), 41);
  EXPECT_EQ(nlohmann::json(c)["m_maskTable"], nlohmann::json::parse("[4294967295, 511]"));
}

TEST(CSimpleIndexContainer, StrictAddAndRemove) {
  LogCapture log;
  CSimpleIndexContainer c;
  c.Add(5);
  struct Case {
    std::function<void()> call;
    std::string line;
    // Compared with what() exactly, so the full stop matters: an Add outside the range has none,
    // the other rejections do.
    std::string error;
  };
  // The calls capture c by reference and run later, in this order. Each one must leave c holding
  // just 5, because the rows rely on 5 being present and 6 being absent.
  const std::vector<Case> cases = {
      {[&] { c.Add(5); }, "[Opal] CSimpleIndexContainer.Add(5): Reject, already added.", "Invalid index."},
      {[&] { c.Add(32); }, "[Opal] CSimpleIndexContainer.Add(32): Reject, over maxIndex=31.", "Invalid index"},
      {[&] { c.Add(-1); }, "[Opal] CSimpleIndexContainer.Add(-1): Reject, over maxIndex=31.", "Invalid index"},
      {[&] { c.Remove(6); }, "[Opal] CSimpleIndexContainer.Remove(6): Reject, already removed.", "Invalid index."},
      {[&] { c.Remove(40); }, "[Opal] CSimpleIndexContainer.Remove(40): Reject, over maxIndex=31.", "Invalid index."},
  };
  for (const Case& k : cases) {
    // Without this, lines from earlier rows would make the one-line comparison below fail.
    log.errors.clear();
    try {
      k.call();
      ADD_FAILURE() << k.line;
    } catch (const OpalError& e) {
      EXPECT_STREQ(e.what(), k.error.c_str());
    }
    EXPECT_EQ(log.errors, std::vector<std::string>{k.line});
  }
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.IndexMask(), 1u << 5);

  log.errors.clear();
  EXPECT_FALSE(c.Has(40));
  EXPECT_FALSE(c.Has(-1));
  EXPECT_EQ(log.errors.size(), 2u);

  c.Remove(5);
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(c.ToString(), "");
  // Indices 0..3 set the four lowest bits, printed as one group of four behind a space. The empty
  // mask above prints as empty text.
  for (int i = 0; i < 4; ++i) c.Add(i);
  EXPECT_EQ(c.ToString(), " 1111");
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(CSimpleIndexContainer, EnumeratorKeepsItsCopyAcrossReset) {
  CSimpleIndexContainer c;
  c.Add(0);
  c.Add(31);
  CSimpleIndexContainer::CEnumerator e = c.GetEnumerator();
  // Comes after the enumerator took its copy of the mask, so 7 is missing from both of its passes,
  // while a new walk over c finds it.
  c.Add(7);
  std::vector<int> seen;
  while (e.MoveNext()) seen.push_back(e.Current());
  e.Reset();
  while (e.MoveNext()) seen.push_back(e.Current());
  EXPECT_EQ(seen, (std::vector<int>{0, 31, 0, 31}));
  EXPECT_EQ(Ints(c), (std::vector<int>{0, 7, 31}));

  CSimpleIndexContainer loaded;
  // The record has only the mask. 7 has bits 0, 1 and 2 set, so the count must be worked out as 3,
  // and it has to be right for Remove to bring it to 2.
  nlohmann::json::parse(R"({"m_indexMask": 7})").get_to(loaded);
  EXPECT_EQ(loaded.Count(), 3);
  loaded.Remove(1);
  EXPECT_EQ(loaded.Count(), 2);
}

TEST(CIndexedContainer, RemovingMovesTheLastItemIntoTheHole) {
  const auto a = std::make_shared<Block>("A");
  const auto b = std::make_shared<Block>("B");
  const auto c = std::make_shared<Block>("C");
  Blocks blocks;
  for (const auto& item : {a, b, c}) blocks.Add(item);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(c->Index(), 2);

  // C, the last item, moves from slot 2 to slot 0 and is told its new index; B stays in slot 1.
  // The order of items is not kept.
  blocks.Remove(a);
  EXPECT_EQ(a->Index(), -1);
  EXPECT_EQ(c->Index(), 0);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(blocks[0], c);

  blocks.Remove(c);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_EQ(blocks.Count(), 1);
  EXPECT_EQ(blocks.ToString(), "CIndexedContainer<Block>:Count=1,LastIndex=0");

  blocks.Remove(b);  // the last item: nothing moves
  EXPECT_EQ(blocks.Count(), 0);
  EXPECT_EQ(blocks.ToString(), "CIndexedContainer<Block>:Count=0,LastIndex=-1");

  // Removing through a reference to the table's own slot.
  blocks.Add(a);
  blocks.Add(b);
  // The argument refers to slot 0 itself, which the removal overwrites with B. Remove has to hold
  // on to A before it changes the table, or it would end up resetting the index of B.
  blocks.Remove(blocks.ToReadOnly()[0]);
  EXPECT_EQ(a->Index(), -1);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_TRUE(blocks.Has(b));
  EXPECT_FALSE(blocks.Has(a));
}

TEST(CIndexedContainer, ForeignItemsAndBadSlots) {
  LogCapture log;
  const auto a = std::make_shared<Block>("A");
  const auto b = std::make_shared<Block>("B");
  Blocks first;
  Blocks second;
  first.Add(a);
  second.Add(b);
  second.Add(a);  // held by another container: ignored
  EXPECT_EQ(second.Count(), 1);
  // A carries index 0 from the first container, and slot 0 exists here too but holds B. Has must
  // therefore compare the item, not just the index.
  EXPECT_FALSE(second.Has(a));

  const auto stranger = std::make_shared<Block>("S");
  stranger->Indexed(0);  // claims slot 0, which holds B
  // Slot 0 is in range, so only comparing its content with the argument can refuse this call. Slot
  // 9 below is out of range. Both get the same rejection and leave B in place.
  second.Remove(stranger);
  EXPECT_EQ(second.Count(), 1);
  stranger->Indexed(9);
  second.Remove(stranger);
  second.Remove(std::make_shared<Block>("N"));  // in no container: silent
  second.Remove(nullptr);

  // The two ends differ: a slot past the last one logs and gives null, a negative one throws.
  EXPECT_EQ(second[1], nullptr);
  EXPECT_THROW((void)second[-1], std::out_of_range);
  // The ignored Add, the two silent removals and the negative slot leave no line here.
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] CIndexedContainer<Block>.Remove(S): Reject, Invalid val.Index=0!",
                            "[Opal] CIndexedContainer<Block>.Remove(S): Reject, Invalid val.Index=9!",
                            "[Opal] CIndexedContainer<Block>[1]: Invalid index, Count=1, lastIndex=0!",
                        }));

  first.Clear();
  EXPECT_EQ(a->Index(), -1);
  EXPECT_EQ(first.Count(), 0);
}
