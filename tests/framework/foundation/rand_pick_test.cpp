// Shuffle bags, pockets and weighted bead draws.
#include "framework/foundation/rand_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tests/support/log_capture.h"

namespace {

// Takes its argument by value, so the caller's list keeps the order in which things were drawn.
std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Kind 0 has one bead and kind 1 has three, so a cycle is four draws long.
CBeadSelector OneAndThree() { return CBeadSelector({{0, 1}, {1, 3}}); }

}  // namespace

// Pick opens a new cycle by itself when the last is used up. With three values, picks 0 to 2 and 3
// to 5 must each hold every value once; independent draws would break that for some seed.
TEST(CRandTable, PickRunsCycleAfterCycle) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    platform::Random::Seed(seed);
    CRandTable<int> table;
    table.Data() = {10, 20, 30};
    std::vector<int> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(table.Pick());
    EXPECT_EQ(Sorted({picks[0], picks[1], picks[2]}), (std::vector<int>{10, 20, 30})) << seed;
    EXPECT_EQ(Sorted({picks[3], picks[4], picks[5]}), (std::vector<int>{10, 20, 30})) << seed;
  }
}

TEST(CRandTable, PopStaysInTheCycle) {
  LogCapture log;
  CRandTable<std::string> table;
  table.Data() = {"a", "b", "c"};
  // Pop never opens a cycle, unlike Pick, so data alone is not enough and Reset has to come first.
  EXPECT_THROW(table.Pop(), OpalError);  // no cycle before Reset
  table.Reset();
  std::vector<std::string> pops;
  for (int i = 0; i < 3; ++i) pops.push_back(table.Pop());
  std::sort(pops.begin(), pops.end());
  EXPECT_EQ(pops, (std::vector<std::string>{"a", "b", "c"}));
  try {
    table.Pop();
    ADD_FAILURE();
  } catch (const OpalError& e) {
    EXPECT_STREQ(e.what(), "Empty!");
  }
  // Two equal messages: one from the Pop before Reset, one from the Pop after the third value.
  EXPECT_EQ(log.errors, std::vector<std::string>(2, "[Opal] CRandTable`1.Pop() : Reject, Empty!"));

  log.errors.clear();
  table.Clear();
  // Clear takes the data away as well, so Pick has nothing to open a cycle with. The message
  // differs from that of a cycle that has merely run out.
  EXPECT_THROW(table.Pick(), OpalError);
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CRandTable`1.Pop() : Reject, Data is Purge!"});
}

TEST(CRandTable, OneElementAndAShrunkenCycle) {
  CRandTable<int> one;
  one.Data() = {7};
  // Comparing copies of the engine compares its whole state, so a single number drawn in between
  // would show.
  const std::mt19937_64 before = platform::Random::Engine();
  EXPECT_EQ(one.Pick(), 7);
  EXPECT_EQ(one.Pick(), 7);
  EXPECT_EQ(before, platform::Random::Engine());  // a cycle Pick opens itself draws nothing for one element

  CRandTable<int> table;
  table.Data() = {1, 2, 3, 4};
  table.Reset();
  // The cycle was opened for four elements and two are left. The draws must be limited to the
  // present size, and the cycle must end after two pops, not four.
  table.Data().resize(2);  // taken out mid-cycle: the draw stays inside what is left
  const int first = table.Pop();
  const int second = table.Pop();
  EXPECT_EQ(Sorted({first, second}), (std::vector<int>{1, 2}));
  EXPECT_FALSE(table.IsRemaining());
}

TEST(CRandPocket, PopAtAndPop) {
  LogCapture log;
  CRandPocket<std::string> pocket;
  for (const char* v : {"a", "b", "c"}) pocket.Push(v);
  EXPECT_TRUE(pocket.PopAt("b"));
  // The other values keep their order when one is taken out.
  EXPECT_EQ(pocket.Data(), (std::vector<std::string>{"a", "c"}));
  // A value that is not there answers false without a message or an exception, as long as the
  // pocket is not empty.
  EXPECT_FALSE(pocket.PopAt("d"));
  const std::string x = pocket.Pop();
  const std::string y = pocket.Pop();
  // The order is random, so both are accepted; what counts is that neither value is lost or drawn
  // twice.
  EXPECT_TRUE((x == "a" && y == "c") || (x == "c" && y == "a"));
  EXPECT_THROW(pocket.Pop(), OpalError);
  EXPECT_THROW(pocket.PopAt("a"), OpalError);
  CRandPocket<std::shared_ptr<int>> handles;  // object references print their target
  EXPECT_THROW(handles.PopAt(std::make_shared<int>(5)), OpalError);
  // The message of PopAt names the value asked for. For the shared pointer that is 5, the number
  // it points to, and not an address.
  EXPECT_EQ(log.errors, (std::vector<std::string>{"[Opal] CRandPocket`1.Pop() : Reject, Empty!",
                                                  "[Opal] CRandPocket`1.PopAt(a) : Reject, Empty!",
                                                  "[Opal] CRandPocket`1.PopAt(5) : Reject, Empty!"}));
}

TEST(CBeadSelector, EachBeadOncePerCycle) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    platform::Random::Seed(seed);
    LogCapture log;
    CBeadSelector selector = OneAndThree();
    EXPECT_TRUE(selector.IsEmpty());
    // An empty selector logs and answers -1 instead of throwing, so a caller has to check the
    // index.
    EXPECT_EQ(selector.Pop(), -1);  // not filled yet: the invalid index
    selector.Reset();
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i) kinds.push_back(selector.Pop());
    EXPECT_EQ(Sorted(kinds), (std::vector<int>{0, 1, 1, 1})) << seed;
    EXPECT_EQ(selector.Pop(), -1);
    // One message for the Pop before the first Reset and one for the fifth Pop of a four-bead
    // cycle.
    EXPECT_EQ(log.errors, std::vector<std::string>(2, " CBeadSelector.Pop(): Reject, Empty!"));

    selector.Reset();  // the next cycle holds every bead again
    kinds.clear();
    for (int i = 0; i < 4; ++i) kinds.push_back(selector.Pop());
    EXPECT_EQ(Sorted(kinds), (std::vector<int>{0, 1, 1, 1}));
  }
}

// The drawn number r (0 <= r < beads left) picks the kind whose run of
// beads holds it, the kinds' runs laid end to end in their order: with
// runs of 1, 3 and 2 beads, 0 picks the first, 1 to 3 the second, 4 and 5
// the third, so each kind comes as often as it has beads. Both halves of
// the runs are searched from their own end, so every number is checked.
TEST(CBeadSelector, TheDrawnNumberPicksTheKindWhoseRunOfBeadsHoldsIt) {
  const int expected[] = {10, 20, 20, 20, 30, 30};
  std::vector<bool> seen(6, false);
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    // The same seed is used twice: once to learn which number comes first, and once so that Pop
    // draws that same number. This holds as long as neither the constructor nor Reset draws
    // anything and Pop asks for the range 0 to 6.
    platform::Random::Seed(seed);
    const int r = platform::Random::Range(0, 6);
    platform::Random::Seed(seed);
    CBeadSelector selector({{10, 1}, {20, 3}, {30, 2}});
    selector.Reset();
    EXPECT_EQ(selector.Pop(), expected[r]) << "number " << r;
    seen[static_cast<std::size_t>(r)] = true;
  }
  // Makes sure the 200 seeds covered all six numbers; otherwise a wrong boundary between two runs
  // could go unnoticed.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 6) << "some number was never drawn";
}

TEST(CBeadSelector, OneKindDrawsNothingAndBadKindsAreRefused) {
  CBeadSelector single({{5, 2}});
  single.Reset();
  // With one kind the answer is known beforehand, so Pop must leave the engine untouched. A draw
  // here would shift the random numbers of everything that comes after it.
  const std::mt19937_64 before = platform::Random::Engine();
  EXPECT_EQ(single.Pop(), 5);
  EXPECT_EQ(single.Pop(), 5);
  EXPECT_EQ(before, platform::Random::Engine());

  LogCapture log;
  CBeadSelector loaded;
  // Loading repairs what it can: the kind with 0 beads is dropped with an error, and the stated
  // total of 9 gives way to the sum 2 of the beads that remain.
  nlohmann::json::parse(R"({"m_data": [{"m_beadIndex": 0, "m_total": 2}, {"m_beadIndex": 1, "m_total": 0}],
                            "m_total": 9})").get_to(loaded);
  EXPECT_EQ(loaded.DataCount(), 1);
  EXPECT_EQ(loaded.Total(), 2);
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] CBeadSelector(): Reject, bead index 1 has 0 beads."});
  EXPECT_EQ(log.lines.back(), "[Opal] CBeadSelector: m_total=9 is not the beads' sum 2, the sum is used.");
  // Writing it out again gives the repaired data, so the dropped kind and the wrong total do not
  // come back.
  EXPECT_EQ(nlohmann::json(loaded), nlohmann::json::parse(R"({"m_data": [{"m_beadIndex": 0, "m_total": 2}], "m_total": 2})"));
}

TEST(CBeadPocket, PicksValuesCycleAfterCycle) {
  CBeadPocket<std::string> pocket({"rare", "common"}, OneAndThree());
  std::vector<std::string> picks;
  // No Reset is called: the pocket fills its selector itself when it runs out. Eight picks are two
  // cycles of four, which makes 2 × 1 rare and 2 × 3 common, whatever the seed.
  for (int i = 0; i < 8; ++i) picks.push_back(pocket.Pick());
  EXPECT_EQ(std::count(picks.begin(), picks.end(), "rare"), 2);
  EXPECT_EQ(std::count(picks.begin(), picks.end(), "common"), 6);

  LogCapture log;
  CBeadPocket<int> empty;
  EXPECT_THROW(empty.Pick(), OpalError);
  EXPECT_EQ(log.errors, std::vector<std::string>{" CBeadPocket<Int32>.Pop() : Data is Empty!"});

  // A bead's index is used as a position in the value list. Index 3 in a list of one value throws
  // std::out_of_range, not the OpalError of an empty pocket.
  CBeadPocket<int> outside({1}, CBeadSelector({{3, 1}}));
  EXPECT_THROW(outside.Pick(), std::out_of_range);
}
