// Stack, two-ended and unordered-delete lists, the intrusive linker, timed
// jobs, the pool, the list helpers, dumps and parsers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/foundation/container_helper.h"
#include "framework/foundation/dump_helps.h"
#include "framework/foundation/editor_marks.h"
#include "framework/foundation/lists.h"
#include "framework/foundation/node_linker.h"
#include "framework/foundation/simple_pool.h"
#include "framework/foundation/string_convertor.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "tests/support/log_recorder.h"

namespace {

// Turns a thrown std::exception into its text, so that a message can be compared in one
// expression. An exception of another kind passes through.
template <class F>
std::string ErrorText(F&& call) {
  try {
    call();
  } catch (const std::exception& ex) {
    return ex.what();
  }
  return "no error";
}

}  // namespace

// --- CStackList --------------------------------------------------------------

TEST(StackList, PushPopRemoveKeepTheTopIndex) {
  CStackList<char> s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.LastIndex(), -1);
  for (char c : {'a', 'b', 'c'}) s.Push(c);
  EXPECT_EQ(s.LastIndex(), 2);
  EXPECT_EQ(s.Last(), 'c');
  EXPECT_EQ(s.Pop(), 'c');
  EXPECT_EQ(s.Pop(), 'b');
  EXPECT_EQ(s.LastIndex(), 0);
  // Removing a value that is not held must not lower the top index. Removing the one value left
  // takes it from 0 to -1, the mark of an empty stack.
  s.Remove('z');
  EXPECT_EQ(s.LastIndex(), 0);
  s.Remove('a');
  EXPECT_EQ(s.LastIndex(), -1);
  EXPECT_TRUE(s.Data().empty());
}

TEST(StackList, PopOnEmptyLogsAndFailsWithoutGoingBelowEmpty) {
  LogRecorder log;
  CStackList<int> s;
  EXPECT_EQ(ErrorText([&] { s.Pop(); }), "Empty!");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Opal] CStackList`1.Pop(): Reject, Empty!"});
  // Had the refused Pop lowered the index to -2, the Push below would bring it only to -1 instead
  // of 0.
  EXPECT_EQ(s.LastIndex(), -1);
  EXPECT_THROW((void)s.Last(), std::out_of_range);
  s.Push(4);
  EXPECT_EQ(s.LastIndex(), 0);
}

TEST(StackList, NeverShrinksAndAdoptsAListAsItIs) {
  CStackList<int> s;
  for (int i = 0; i < 5; ++i) s.Push(i);
  s.Capacity(2);  // less than held: nothing is lost
  EXPECT_EQ(s.Data(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_GE(s.Capacity(), 5u);
  // Drops the elements but keeps the storage, so refilling the stack up to its old size needs no
  // new memory.
  s.Clear();
  EXPECT_GE(s.Capacity(), 5u);
  // The whole list counts as pushed, so the top index follows its size: 3 - 1 = 2.
  s.SetData({7, 8, 9});
  EXPECT_EQ(s.LastIndex(), 2);
  EXPECT_EQ(s[1], 8);
  // Slot 1 lies below the top, so the change from 8 to 6 shows only after 9 has been popped.
  s[1] = 6;
  EXPECT_EQ(s.Pop(), 9);
  EXPECT_EQ(s.Last(), 6);
}

// --- CNegativeList -----------------------------------------------------------

TEST(NegativeList, GrowsAtBothEndsWithNegativeIndices) {
  CNegativeList<char> n;
  // The minus side starts at -1 and grows down, the plus side starts at 0 and grows up. Pushing y
  // after x gives y index -2 and leaves x at -1, so indices already handed out do not shift.
  n.PushMinus('x');
  n.PushMinus('y');
  n.PushPlus('z');
  EXPECT_EQ(n.MinIndex(), -2);
  EXPECT_EQ(n.MaxIndex(), 0);
  EXPECT_EQ(n.Count(), 3);
  EXPECT_EQ(n[-1], 'x');
  EXPECT_EQ(n[-2], 'y');
  EXPECT_EQ(n[0], 'z');
  EXPECT_EQ(n.MinValue(), 'y');
  EXPECT_EQ(n.MaxValue(), 'z');
  n[-2] = 'w';
  // The minus side is shown in the order of pushing, with index -1 first, so index i is found at
  // position -i - 1: -2 is at 1.
  EXPECT_EQ(n.MinusAsReadOnly(), (std::vector<char>{'x', 'w'}));
  n.PopMinus();
  EXPECT_EQ(n.MinIndex(), -1);
  EXPECT_EQ(n.Count(), 2);
  const IReadOnlyNegativeList<char>& view = n;
  EXPECT_EQ(view[-1], 'x');
}

TEST(NegativeList, ANegativeSideAloneIsItsOwnMaximum) {
  CNegativeList<int> n;
  n.PushMinus(5);
  // The plus side would begin at 0. While it is empty the highest index is -1, and the single
  // value is both minimum and maximum.
  EXPECT_EQ(n.MaxIndex(), -1);
  EXPECT_EQ(n.MaxValue(), 5);
  EXPECT_EQ(n.MinValue(), 5);
  EXPECT_FALSE(n.ValidIndex(0));
  EXPECT_TRUE(n.IsPlusEmpty());
}

TEST(NegativeList, RefusalsLogThenFail) {
  struct Case {
    const char* name;
    std::function<void(CNegativeList<int>&)> call;
    const char* line;
    const char* error;
  };
  const std::vector<Case> cases{
      {"index", [](CNegativeList<int>& n) { (void)n[1]; }, "[Opal] CNegativeList<Int32>.[1]: Invalid index.",
       "Invalid index."},
      {"pop plus", [](CNegativeList<int>& n) { n.PopPlus(); }, "[Opal] CNegativeList<Int32>.PopPlus(): Empty.",
       "Empty."},
  };
  for (const Case& c : cases) {
    // A recorder for each row, so that the comparison sees only that row's line.
    LogRecorder log;
    CNegativeList<int> n;
    // The list is not empty as a whole, so PopPlus has to look at its own side rather than at the
    // total count. The count of 1 afterwards shows that a refusal changes nothing.
    n.PushMinus(1);
    EXPECT_EQ(ErrorText([&] { c.call(n); }), c.error) << c.name;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.name;
    EXPECT_EQ(n.Count(), 1) << c.name;
  }
  LogRecorder log;
  // With both sides empty there is no minimum or maximum to give, so even reading one logs and
  // throws.
  CNegativeList<int> empty;
  EXPECT_THROW((void)empty.MinValue(), OpalInvalidOperationError);
  EXPECT_THROW((void)empty.MaxValue(), OpalInvalidOperationError);
  EXPECT_THROW(empty.PopMinus(), OpalInvalidOperationError);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Opal] CNegativeList<Int32>.MinValue: Empty.",
                                                   "[Opal] CNegativeList<Int32>.MaxValue: Empty.",
                                                   "[Opal] CNegativeList<Int32>.PopMinus(): Empty."}));
}

// --- CDeList -----------------------------------------------------------------

TEST(DeList, DeleteMovesTheLastIntoTheHole) {
  struct Case {
    int index;
    std::vector<char> after;
  };
  // For index 1 the last element, d, takes the place of b, which gives a, d, c. Index 3 is the
  // last one itself, so nothing moves. 4 and -1 lie just outside 0..3 and leave the list as it
  // was.
  for (const Case& c : {Case{1, {'a', 'd', 'c'}}, Case{3, {'a', 'b', 'c'}}, Case{0, {'d', 'b', 'c'}},
                        Case{4, {'a', 'b', 'c', 'd'}}, Case{-1, {'a', 'b', 'c', 'd'}}}) {
    LogRecorder log;
    CDeList<char> list{'a', 'b', 'c', 'd'};
    list.DelAt(c.index);
    EXPECT_EQ(static_cast<std::vector<char>&>(list), c.after) << c.index;
    // A bad index is refused by a log line and not by an exception, and a valid one must not log.
    const bool refused = c.index < 0 || c.index > 3;
    EXPECT_EQ(log.Count("[Opal] CDeList`1.DelAt(" + std::to_string(c.index) + "): Reject, Invalid Index!"),
              refused ? 1 : 0);
  }
}

// --- CNodeLinker -------------------------------------------------------------

namespace {
// The link sits inside the object and is given its address, so walking the chain yields the Pipe
// itself with no separate node. A linked Pipe has to stay where it is, because its neighbours
// refer to it.
struct Pipe {
  explicit Pipe(char n) : name(n) {}
  char name;
  CNodeLinker<Pipe> link{this};
};

// Walks until Next gives null, so the chain must not be a ring, or the loop would not end.
std::string Chain(const Pipe& first) {
  std::string out(1, first.name);
  for (const Pipe* p = first.link.Next(); p != nullptr; p = p->link.Next()) out += p->name;
  return out;
}

// Used beside the forward walk because an insert or unlink that repaired only one direction would
// look right from one side.
std::string ChainBack(const Pipe& last) {
  std::string out(1, last.name);
  for (const Pipe* p = last.link.Prev(); p != nullptr; p = p->link.Prev()) out += p->name;
  return out;
}
}  // namespace

TEST(NodeLinker, LinkInsertsRightAfterAndUnlinkClosesTheGap) {
  Pipe a('A'), b('B'), c('C');
  EXPECT_FALSE(a.link.IsLinked());
  a.link.LinkNext(&b.link);
  // B already follows A, so C goes between them and the chain reads ACB, not ABC.
  a.link.LinkNext(&c.link);
  EXPECT_EQ(Chain(a), "ACB");
  EXPECT_EQ(ChainBack(b), "BCA");
  c.link.Unlink();
  EXPECT_EQ(Chain(a), "AB");
  EXPECT_EQ(ChainBack(b), "BA");
  // The removed node has to forget its own neighbours as well; a node that still counted as linked
  // would be ignored by a later LinkNext.
  EXPECT_FALSE(c.link.IsLinked());
  c.link.Unlink();  // not linked: unchanged
  EXPECT_EQ(Chain(a), "AB");
}

TEST(NodeLinker, LinkedMissingOrSelfNodesAreIgnored) {
  Pipe a('A'), b('B'), c('C');
  a.link.LinkNext(&b.link);
  // Accepting this would pull B out of the chain that starts at A, so the call leaves both chains
  // alone.
  c.link.LinkNext(&b.link);  // b is already in a chain
  c.link.LinkNext(nullptr);
  c.link.LinkNext(&c.link);  // would close a ring of one
  EXPECT_EQ(Chain(a), "AB");
  EXPECT_FALSE(c.link.IsLinked());
  EXPECT_EQ(c.link.Next(), nullptr);
  EXPECT_EQ(CNodeLinker<Pipe>().Node(), nullptr);
}

TEST(NodeLinker, ANodeThatGoesLeavesTheChain) {
  Pipe a('A'), c('C');
  {
    Pipe b('B');
    // C is linked first, and B then goes in right after A, which puts B in the middle.
    a.link.LinkNext(&c.link);
    a.link.LinkNext(&b.link);
    EXPECT_EQ(Chain(a), "ABC");
  }
  // B was destroyed at the brace above. Had it not unlinked itself, A and C would still point at
  // an object that is gone.
  EXPECT_EQ(Chain(a), "AC");
  EXPECT_EQ(ChainBack(c), "CA");
}

// --- CTimeStampJobContainer ----------------------------------------------------

namespace {
// Notes the order of runs in a vector shared by the jobs and keeps the time it was given. The
// value returned from Run tells the container whether to drop the job. The vector is not owned and
// must outlive the jobs.
struct Job : ITimeStampJob {
  Job(int id, std::vector<int>* runs) : id(id), runs(runs) {}
  bool Run(float currentTime) override {
    runs->push_back(id);
    seenTime = currentTime;
    return finishes;
  }
  int id;
  std::vector<int>* runs;
  bool finishes = false;
  float seenTime = -1.0f;
};

std::vector<int> Ids(const CTimeStampJobContainer<Job>& jobs) {
  std::vector<int> out;
  for (const auto& j : jobs.Jobs()) out.push_back(j->id);
  return out;
}
}  // namespace

TEST(TimeStampJobs, FinishedJobsAreDroppedAndSurvivorsFillTheirPlaces) {
  struct Case {
    std::vector<int> finishing;
    std::vector<int> after;
  };
  // A pass goes from the last job to the first, and the last one fills the place of a job that
  // finished. With 1 and 3 finishing, 3 simply goes, then 2 takes the place of 1, leaving 0, 2.
  // With only 0 finishing, 3 takes its place, leaving 3, 1, 2.
  for (const Case& c : {Case{{1, 3}, {0, 2}}, Case{{0}, {3, 1, 2}}, Case{{}, {0, 1, 2, 3}},
                        Case{{0, 1, 2, 3}, {}}, Case{{3}, {0, 1, 2}}}) {
    std::vector<int> runs;
    CTimeStampJobContainer<Job> jobs;
    for (int id = 0; id < 4; ++id) {
      auto job = std::make_shared<Job>(id, &runs);
      job->finishes = std::find(c.finishing.begin(), c.finishing.end(), id) != c.finishing.end();
      jobs.Add(job);
    }
    jobs.Run();
    // Going backwards is what makes dropping jobs during the pass work: the job moved into a gap
    // has already run, so none is skipped or run twice.
    EXPECT_EQ(runs, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(Ids(jobs), c.after);
    runs.clear();
    jobs.Run();  // survivors run again, each once
    std::vector<int> again = c.after;
    std::reverse(again.begin(), again.end());
    EXPECT_EQ(runs, again);
  }
}

TEST(TimeStampJobs, JobsSeeTheGameTimeAndANullJobIsRefused) {
  LogRecorder log;
  platform::FrameClock clock;
  platform::FrameClock::SetCurrent(&clock);
  clock.BeginFrame(0.25);
  std::vector<int> runs;
  CTimeStampJobContainer<Job> jobs;
  EXPECT_TRUE(jobs.IsEmpty());
  // Running an empty container does nothing; the log comparison below shows that it does not
  // complain either.
  jobs.Run();
  jobs.Add(nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Opal] CTimeStampJobContainer`1.Add(): Reject, job is null!"});
  EXPECT_TRUE(jobs.IsEmpty());
  auto job = std::make_shared<Job>(0, &runs);
  jobs.Add(job);
  jobs.Run();
  EXPECT_FLOAT_EQ(job->seenTime, 0.25f);
  // The clock is a local object, so the global pointer must be cleared before it goes, or later
  // code would read a dead clock.
  platform::FrameClock::SetCurrent(nullptr);
}

TEST(TimeStampJobs, AJobAddedDuringARunWaitsForTheNextRun) {
  // A finishing job queues a follow-up, as a landing hit queues the next.
  struct Spawning : ITimeStampJob {
    // A plain pointer back to the container, which lets Run add a job while that same container is
    // in the middle of a pass.
    CTimeStampJobContainer<ITimeStampJob>* owner = nullptr;
    std::vector<int>* runs = nullptr;
    int id = 0;
    bool spawn = false;
    bool Run(float) override {
      runs->push_back(id);
      if (spawn) {
        auto next = std::make_shared<Spawning>();
        // The follow-up keeps spawn at false, so the chain ends after one generation.
        next->owner = owner;
        next->runs = runs;
        // Sets follow-ups apart from the first jobs: job 1 queues 11.
        next->id = id + 10;
        owner->Add(next);
      }
      return true;
    }
  };
  std::vector<int> runs;
  CTimeStampJobContainer<ITimeStampJob> jobs;
  for (int id = 0; id < 2; ++id) {
    auto job = std::make_shared<Spawning>();
    job->owner = &jobs;
    job->runs = &runs;
    job->id = id;
    // Job 1 is the last and runs first, so its follow-up arrives while job 0 is still waiting. The
    // container must drop 1 and 0 without losing 11 or running it early.
    job->spawn = id == 1;
    jobs.Add(job);
  }
  jobs.Run();
  EXPECT_EQ(runs, (std::vector<int>{1, 0}));  // the follow-up did not run in this pass
  EXPECT_FALSE(jobs.IsEmpty());
  runs.clear();
  jobs.Run();
  EXPECT_EQ(runs, (std::vector<int>{11}));
  EXPECT_TRUE(jobs.IsEmpty());
}

// --- CSimplePool -------------------------------------------------------------

namespace {
// ToString is what the pool prints when it refuses a double release, hence Record(7) in the log
// line.
struct Record {
  int value = 0;
  std::string ToString() const { return "Record(" + std::to_string(value) + ")"; }
};
}  // namespace

TEST(SimplePool, HandsOutNewOrReusedObjectsAndRefusesADoubleRelease) {
  LogRecorder log;
  CSimplePool<Record> pool;
  const auto fresh = pool.Assign();
  ASSERT_NE(fresh, nullptr);
  // Count covers the idle objects in the pool, not those handed out.
  EXPECT_EQ(pool.Count(), 0);
  // Fills the pool up to three idle objects. The smaller capacity asked for next takes none away.
  pool.Capacity(3);
  EXPECT_EQ(pool.Count(), 3);
  pool.Capacity(2);
  EXPECT_EQ(pool.Count(), 3);
  fresh->value = 7;
  pool.Release(fresh);
  pool.Release(fresh);
  pool.Release(nullptr);
  // Three idle objects plus the released one, counted once. The second release is refused with a
  // log line, the null one without.
  EXPECT_EQ(pool.Count(), 4);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Opal] CSimplePool`1.Release(Record(7)): Reject, already exist!"});
  // The object released last is handed out first and still holds 7, so whoever takes it has to set
  // its fields again.
  EXPECT_EQ(pool.Assign(), fresh);  // not reset on release
  EXPECT_EQ(fresh->value, 7);
}

// --- ContainerHelper ---------------------------------------------------------

TEST(ContainerHelper, FillIndexAppendsTheRun) {
  std::vector<int> list{9};
  // The end, 5, is exclusive and the start is 2, so 2, 3 and 4 go in behind the 9. With start
  // equal to end, as below, nothing is added.
  ContainerHelper::FillIndex(list, 5, 2);
  EXPECT_EQ(list, (std::vector<int>{9, 2, 3, 4}));
  ContainerHelper::FillIndex(list, 2, 2);
  EXPECT_EQ(list.size(), 4u);
  std::vector<int> all;
  ContainerHelper::FillIndex(all, 3);
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));
  LogRecorder log;
  EXPECT_EQ(ErrorText([] { ContainerHelper::FillIndex(nullptr, 5, 2); }), "list is null.");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Opal] ContainerHelper.FillIndex( list,5,2 ): list is null."});
}

TEST(ContainerHelper, ShuffleDrawsOncePerPositionButTheLast) {
  platform::Random::Seed(11);
  for (std::size_t n : {0u, 1u, 2u, 6u}) {
    std::vector<int> list;
    ContainerHelper::FillIndex(list, static_cast<int>(n));
    const std::mt19937_64 before = platform::Random::Engine();
    ContainerHelper::Shuffle(list);
    const std::mt19937_64 after = platform::Random::Engine();
    // Puts the engine back to its state before the shuffle and replays the draws expected: one for
    // each position i but the last, from i up to n. That makes five for n = 6 and none for 0 or 1.
    // Equal engine states then show that Shuffle drew just these.
    platform::Random::Engine() = before;
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) platform::Random::Range(i, static_cast<int>(n));
    EXPECT_EQ(platform::Random::Engine(), after) << n;
    // Sorting must give back 0..n-1, which shows that no element was lost or doubled.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected;
    ContainerHelper::FillIndex(expected, static_cast<int>(n));
    EXPECT_EQ(sorted, expected) << n;
  }
  std::array<int, 3> array{1, 2, 3};
  ContainerHelper::Shuffle(array);
  std::sort(array.begin(), array.end());
  EXPECT_EQ(array, (std::array<int, 3>{1, 2, 3}));
}

TEST(ContainerHelper, ShuffleSpreadsEveryOrderEvenly) {
  // The fixed seed makes the counts repeatable. 6000 rounds over 3! = 6 orders give 1000 expected
  // for each, with a standard deviation of about 29, so a margin of 150 is roughly five
  // deviations.
  platform::Random::Seed(3);
  std::map<std::vector<int>, int> seen;
  for (int round = 0; round < 6000; ++round) {
    std::vector<int> list{0, 1, 2};
    ContainerHelper::Shuffle(list);
    ++seen[list];
  }
  // An order that never came up has no entry in the map, and the loop below would not notice it.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

TEST(ContainerHelper, ShuffleForEachStopsAtTheFirstFalse) {
  platform::Random::Seed(5);
  std::vector<int> list{0, 1, 2, 3, 4};
  int calls = 0;
  ContainerHelper::ShuffleForEach<int>(list, [&](int) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 1);
  std::vector<int> visited;
  // Returning true keeps the walk going, so each element is met once. The order is random, hence
  // the sort before comparing.
  ContainerHelper::ShuffleForEach<int>(list, [&](int v) {
    visited.push_back(v);
    return true;
  });
  std::sort(visited.begin(), visited.end());
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ContainerHelper, MissingArgumentsLogThenFail) {
  LogRecorder log;
  // Typed null pointers choose between the list and the array overload, which differ in their
  // message.
  std::vector<int>* none = nullptr;
  std::array<int, 2>* noArray = nullptr;
  std::vector<int> list{1};
  EXPECT_EQ(ErrorText([&] { ContainerHelper::Shuffle(none); }), "list is null.");
  EXPECT_EQ(ErrorText([&] { ContainerHelper::Shuffle(noArray); }), "array is null.");
  // One message covers both causes. The log line tells them apart: a list that is present prints
  // its type, a null one leaves the parentheses empty.
  EXPECT_EQ(ErrorText([&] { ContainerHelper::ShuffleForEach<int>(list, nullptr); }), "list or functor.");
  EXPECT_EQ(ErrorText([&] { ContainerHelper::ShuffleForEach<int>(none, [](int) { return true; }); }),
            "list or functor.");
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"[Opal] ContainerHelper.Shuffle<Int32>(): list is null.",
                                      "[Opal] ContainerHelper.Shuffle<Int32>(): array is null.",
                                      "[Opal] ContainerHelper.ShuffleForEach<Int32>(List`1[Int32]): list or functor is null.",
                                      "[Opal] ContainerHelper.ShuffleForEach<Int32>(): list or functor is null."}));
}

// --- CDumpHelps ----------------------------------------------------------------

namespace {
// Values of Bits are bit positions, values of Flags are the bits themselves. The number 5 has bits
// 0 and 2 set, so it reads as A and C in the first and as Red (1) and Blue (4) in the second.
enum class Bits : std::uint32_t { A = 0, C = 2 };
enum class Flags : std::uint32_t { None = 0, Red = 1, Blue = 4 };
}  // namespace

TEST(DumpHelps, FlagEnumsNameEachSetBitsValue) {
  EXPECT_EQ(CDumpHelps::DumpToFlagEnum<Flags>(0u), "|||");
  EXPECT_EQ(CDumpHelps::DumpToFlagEnum<Flags>(5u), "||Red|Blue||");
  // 0x8001 is 32768 + 1. A set bit that no member names is printed as its value in brackets, so it
  // is not lost from the dump.
  EXPECT_EQ(CDumpHelps::DumpToFlagEnum<Flags>(0x8001u), "||Red|[32768]||");
  EXPECT_EQ(CDumpHelps::DumpToFlagEnum(static_cast<Flags>(6)), "||[2]|Blue||");
  EXPECT_EQ(CDumpHelps::DumpToEnum<Bits>(5u), "||A|C||");
  EXPECT_EQ(CDumpHelps::DumpToBinary(255u), " 1111 1111");
}

// --- CStringConvertor ------------------------------------------------------------

TEST(StringConvertor, IntegersWithinRangeElseTheDefault) {
  struct Case {
    const char* text;
    int result;
  };
  // Spaces may surround the number but not split it, and a sign needs digits after it. Both limits
  // of int convert, while one above the maximum gives the default instead of wrapping round.
  for (const Case& c : {Case{" 42 ", 42}, Case{"-17", -17}, Case{"+8", 8}, Case{"4x", -1}, Case{"", -1},
                        Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1},
                        Case{"2147483648", -1}, Case{"99999999999999999999", -1}, Case{"-", -1}, Case{"4 2", -1}}) {
    EXPECT_EQ(CStringConvertor::ToInt32(c.text, -1), c.result) << c.text;
  }
}

TEST(StringConvertor, EnumsByNameListOrNumber) {
  // Names in a list are combined, so Red, Blue gives 1 | 4 = 5, which no single member has. Case
  // counts, and one unknown name rejects the whole list. -1 does not fit the unsigned type under
  // the enum and gives the default too.
  EXPECT_EQ(CStringConvertor::ToEnum("Blue", Flags::None), Flags::Blue);
  EXPECT_EQ(CStringConvertor::ToEnum("Red, Blue", Flags::None), static_cast<Flags>(5));
  EXPECT_EQ(CStringConvertor::ToEnum("4", Flags::None), Flags::Blue);
  EXPECT_EQ(CStringConvertor::ToEnum("blue", Flags::Red), Flags::Red);
  EXPECT_EQ(CStringConvertor::ToEnum("Red,Green", Flags::None), Flags::None);
  EXPECT_EQ(CStringConvertor::ToEnum("-1", Flags::None), Flags::None);
  EXPECT_EQ(CStringConvertor::ToEnum("", Flags::Red), Flags::Red);
}

TEST(EditorMarks, LabelsComeFromTheMemberNames) {
  // Labels follow the order of the members, and the one with value 0 gets a label as well.
  EXPECT_EQ(LabeledArrayAttribute::Of<Flags>().m_Names, (std::vector<std::string>{"None", "Red", "Blue"}));
}
