// Counted flags, delegates and awaitables.
#include <gtest/gtest.h>

#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/ref_bool.h"

TEST(CRefBool, OnlyTheEdgesAnswerTrue) {
  CRefBool flag;
  EXPECT_EQ(flag.ToString(), "RefBool=False,0");
  EXPECT_TRUE(flag.ON());
  EXPECT_FALSE(flag.ON());
  EXPECT_FALSE(flag.OFF());
  EXPECT_TRUE(flag.IsON());
  EXPECT_EQ(flag.RefCount(), 1);
  EXPECT_TRUE(flag.OFF());
  EXPECT_FALSE(flag.IsON());
  EXPECT_FALSE(flag.OFF());
  EXPECT_EQ(flag.RefCount(), 0);

  CRefBool on(true);
  EXPECT_TRUE(on.IsON());
  EXPECT_EQ(on.RefCount(), 1);
  EXPECT_TRUE(on.OFF());

  CRefBool many;
  many.ON();
  many.ON();
  many.ON();
  many.Clear();
  EXPECT_FALSE(static_cast<bool>(many));
  EXPECT_TRUE(many.ON());
}

TEST(Delegate, CombinesRemovesAndAnswersTheLastResult) {
  std::vector<int> calls;
  VoidDelegate<int> a = [&](int v) { calls.push_back(v); };
  VoidDelegate<int> b = [&](int v) { calls.push_back(v * 10); };
  VoidDelegate<int> d;
  EXPECT_TRUE(d == nullptr);
  d += a;
  d += b;
  d += a;
  d(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 1}));
  d -= a;  // the last occurrence goes
  calls.clear();
  d(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 20}));
  d -= b;
  d -= a;
  EXPECT_TRUE(d == nullptr);

  T_Delegate<int> first = [] { return 1; };
  T_Delegate<int> second = [] { return 2; };
  EXPECT_EQ((first + second)(), 2);
}

TEST(Delegate, ATargetThatRemovesItselfDoesNotDisturbTheCall) {
  int calls = 0;
  VoidDelegate<> list;
  VoidDelegate<> self;
  self = [&] {
    ++calls;
    list -= self;
  };
  list += self;
  list += VoidDelegate<>([&] { ++calls; });
  list();
  EXPECT_EQ(calls, 2);
  list();
  EXPECT_EQ(calls, 3);
}

// A target removed from a list that nothing else holds goes in place; every
// other holder of the list (a copy, a call in progress) still sees it whole.
TEST(Delegate, ARemovalLeavesCopiesAndCallsInProgressAsTheyWere) {
  std::vector<char> calls;
  const auto target = [&calls](char name) { return VoidDelegate<>([&calls, name] { calls.push_back(name); }); };
  const VoidDelegate<> a = target('a');
  const VoidDelegate<> b = target('b');
  const VoidDelegate<> c = target('c');

  VoidDelegate<> list = a + b + c;
  const VoidDelegate<> copy = list;
  list -= b;
  calls.clear();
  copy();
  list();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'c', 'a', 'c'})) << "the copy keeps b";

  // A target that takes a later one out: the call in progress still reaches
  // it, the next does not.
  VoidDelegate<> calling;
  calling += VoidDelegate<>([&] { calling -= c; });
  calling += a;
  calling += c;
  calls.clear();
  calling();
  calling();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'c', 'a'}));

  // Removed alone, then added again: the order is that of the additions.
  VoidDelegate<> alone = a + b;
  alone -= a;
  alone += a;
  alone -= c;  // not there: nothing changes
  calls.clear();
  alone();
  EXPECT_EQ(calls, (std::vector<char>{'b', 'a'}));
  alone -= b;
  alone -= a;
  EXPECT_TRUE(alone == nullptr);
}

TEST(OpalAsync, BreakAndWaitDone) {
  EXPECT_TRUE(OpalAsync::Break()->IsDone());
  EXPECT_FALSE(OpalAsync::Break()->MoveNext());
  auto done = OpalAsync::WaitDone();
  EXPECT_FALSE(done->IsDone());
  EXPECT_TRUE(done->MoveNext());
  done->Done();
  done->Done();
  EXPECT_TRUE(done->IsDone());
  EXPECT_FALSE(done->MoveNext());
}

TEST(OpalAsync, WaitUntilCallsItsPredicateAtEveryReadAndAdvance) {
  int calls = 0;
  bool ready = false;
  auto wait = OpalAsync::WaitUntil([&] {
    ++calls;
    return ready;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(wait->IsDone());
  EXPECT_TRUE(wait->MoveNext());
  ready = true;
  EXPECT_FALSE(wait->MoveNext());
  EXPECT_EQ(calls, 3);
}

TEST(OpalAsync, ChainPassesFinishedStepsInOneAdvance) {
  auto empty = OpalAsync::MakeChain();
  EXPECT_TRUE(empty->IsDone());
  EXPECT_FALSE(empty->MoveNext());

  auto finished = OpalAsync::MakeChain();
  for (int i = 0; i < 3; ++i) finished->SetAsync(OpalAsync::Break());
  EXPECT_FALSE(finished->IsDone());  // not advanced yet
  EXPECT_FALSE(finished->MoveNext());
  EXPECT_TRUE(finished->IsDone());

  auto gate = OpalAsync::WaitDone();
  int tailAdvances = 0;
  auto tail = OpalAsync::WaitUntil([&] {
    ++tailAdvances;
    return true;
  });
  auto chain = OpalAsync::MakeChain();
  chain->SetAsync(OpalAsync::Break());
  chain->SetAsync(gate);
  chain->SetAsync(tail);
  int frames = 0;
  while (chain->MoveNext()) {
    ++frames;
    if (frames == 3) gate->Done();
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(tailAdvances, 1);  // passed in the advance where the gate opened
  EXPECT_TRUE(chain->IsDone());
}
