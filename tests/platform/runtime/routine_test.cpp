// Routines and delayed calls against the frame's phases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/runtime/probe.h"
#include "tests/support/log_recorder.h"

using platform::Routine;
using platform::RoutineHandle;

namespace {

std::function<void()> updateHook;
std::int64_t wakeFrame = 0;

class Host : public platform::Component {
 public:
  void Update() override {
    Journal().push_back("update");
    if (updateHook) updateHook();
  }
  void LateUpdate() override { Journal().push_back("late"); }
};

class Ticking : public platform::IAsync {
 public:
  explicit Ticking(int steps) : m_left(steps) {}
  bool MoveNext() override { return --m_left > 0; }
  bool IsDone() const override { return m_left <= 0; }

 private:
  int m_left;
};

}  // namespace

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    host = &world.AddComponent<Host>(world.CreateObject("host"));
    runtime.Step(1);
    Journal().clear();
  }
  RoutineHandle Start(Routine r) { return runtime.Routines().Start(*host, std::move(r)); }

  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  Host* host = nullptr;
  LogRecorder log;
};

TEST_F(Routines, FirstStepRunsInsideStartAndNextFrameResumesBetweenUpdateAndLate) {
  auto body = []() -> Routine {
    Journal().push_back("step1");
    co_yield platform::WaitNextFrame{};
    Journal().push_back("step2");
  };
  RoutineHandle h = Start(body());
  EXPECT_EQ(Journal(), (Lines{"step1"}));
  EXPECT_FALSE(h.IsDone());
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"step1", "update", "step2", "late"}));
  EXPECT_TRUE(h.IsDone());
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  auto body = []() -> Routine {
    co_yield platform::WaitNextFrame{};
    Journal().push_back("before");
    co_yield platform::WaitForEndOfFrame{};
    Journal().push_back("end-of-frame");
  };
  Start(body());
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"update", "before", "late", "end-of-frame"}));
}

TEST_F(Routines, AFinishedAwaitableCostsNoFrameAndARunningOneIsAdvancedEachFrame) {
  int frames = 0;
  auto body = [&]() -> Routine {
    co_yield std::make_shared<Ticking>(1);  // already finished after one advance
    co_yield platform::WaitUntil{[] { return true; }};
    Journal().push_back("no frame spent");
    co_yield std::make_shared<Ticking>(3);
    frames = static_cast<int>(platform::Time::FrameCount());
  };
  const auto startFrame = platform::Time::FrameCount();
  Start(body());
  EXPECT_EQ(Journal(), (Lines{"no frame spent"}));
  runtime.Step(5);
  EXPECT_EQ(frames - startFrame, 2);  // advanced at the yield, then in two frames
}

// A predicate is tested once at the yield and once in each later routine
// phase, and the routine resumes in its place in start order, in the same
// phase the predicate first holds.
TEST_F(Routines, APredicateIsTestedOnceAFrameAndResumesInStartOrder) {
  int tests = 0;
  auto ticker = [](const char* name) -> Routine {
    for (;;) {
      co_yield platform::WaitNextFrame{};
      Journal().push_back(name);
    }
  };
  auto waiter = [&]() -> Routine {
    co_yield platform::WaitUntil{[&] {
      ++tests;
      Journal().push_back("test " + std::to_string(tests));
      return tests == 3;
    }};
    Journal().push_back("resumed");
  };
  Start(ticker("a"));
  Start(waiter());
  Start(ticker("c"));
  EXPECT_EQ(tests, 1);
  runtime.Step(3);
  EXPECT_EQ(Journal(), (Lines{"test 1", "update", "a", "test 2", "c", "late", "update", "a", "test 3", "resumed", "c",
                              "late", "update", "a", "c", "late"}));
}

// A predicate that stops its own routine ends it: it is not tested again and
// the routine never resumes, whether it answered false or true.
TEST_F(Routines, APredicateThatStopsItsRoutineEndsIt) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "answers true" : "answers false");
    Journal().clear();
    int tests = 0;
    RoutineHandle self;
    auto body = [&]() -> Routine {
      // Named first, as every routine's waits: the compiler's frames destroy
      // a yielded temporary twice when the routine ends at that yield.
      platform::WaitUntil stopping{[&] {
        if (++tests == 2) {
          runtime.Routines().Stop(self);
          return answer;
        }
        return false;
      }};
      co_yield std::move(stopping);
      Journal().push_back("resumed");
      co_yield platform::WaitNextFrame{};
      Journal().push_back("after");
    };
    self = Start(body());
    runtime.Step(3);
    EXPECT_EQ(tests, 2);
    EXPECT_TRUE(self.IsDone());
    const Lines expected = answer ? Lines{"update", "resumed", "late", "update", "late", "update", "late"}
                                  : Lines{"update", "late", "update", "late", "update", "late"};
    EXPECT_EQ(Journal(), expected);
  }
}

// A predicate wait that parks on a notice resumes exactly where the
// predicate tested every frame would have let it: in the routine phase of
// the frame of its wake when the wake comes before the walk reaches it
// (from an update or an earlier routine), in the next frame's when it comes
// behind it. Until the wake its predicate is not tested, even if it holds.
TEST_F(Routines, AParkedPredicateResumesWhereItsTestWouldHave) {
  enum class From { Update, EarlierRoutine, LaterRoutine, Nowhere };
  struct Case {
    const char* name;
    From from;
    bool parks;  // the wait takes the handle
    Lines expected;
  };
  const Case cases[] = {
      {"woken from an update", From::Update, true,
       {"update", "before", "after", "late", "update wakes", "before", "resumed", "after", "late"}},
      {"woken by an earlier routine", From::EarlierRoutine, true,
       {"update", "before", "after", "late", "update", "before wakes", "resumed", "after", "late"}},
      {"woken by a later routine", From::LaterRoutine, true,
       {"update", "before", "after", "late", "update", "before", "after wakes", "late", "update", "before", "resumed",
        "after", "late"}},
      {"never woken", From::Nowhere, true,
       {"update", "before", "after", "late", "update", "before", "after", "late", "update", "before", "after", "late"}},
      {"a park refused tests every frame", From::Nowhere, false,
       {"update", "before", "after", "late", "update", "before", "resumed", "after", "late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ready = false;
    int tests = 0;
    RoutineHandle parkedAs;
    // Frame 2 of the walk makes the predicate hold; the wake comes with it.
    auto makeReady = [&](const char* who, From from) {
      if (c.from != from || platform::Time::FrameCount() != wakeFrame) return std::string(who);
      ready = true;
      if (c.from != From::Nowhere) platform::WakeRoutine(parkedAs);
      return std::string(who) + " wakes";
    };
    auto ticker = [&](const char* who, From from) -> Routine {
      for (;;) {
        co_yield platform::WaitNextFrame{};
        Journal().push_back(makeReady(who, from));
      }
    };
    auto waiter = [&]() -> Routine {
      platform::WaitUntil until{[&] {
                                  ++tests;
                                  return ready;
                                },
                                [&](RoutineHandle self) {
                                  parkedAs = self;
                                  return c.parks;
                                }};
      co_yield std::move(until);
      Journal().push_back("resumed");
    };
    const RoutineHandle before = Start(ticker("before", From::EarlierRoutine));
    const RoutineHandle waiting = Start(waiter());
    const RoutineHandle after = Start(ticker("after", From::LaterRoutine));
    // The wait is tested at once inside the yield, and once more by the
    // first walk, which parks it.
    wakeFrame = platform::Time::FrameCount() + 2;
    Journal().clear();
    updateHook = [&] {
      const std::string line = makeReady("update", From::Update);
      if (line != "update") Journal().back() = line;
    };
    if (c.from == From::Nowhere && c.parks) {
      // Holding with no wake: a parked wait is never tested again.
      runtime.Step(1);
      ready = true;
      runtime.Step(2);
      EXPECT_EQ(tests, 2);
      EXPECT_FALSE(waiting.IsDone());
    } else if (c.from == From::Nowhere) {
      runtime.Step(1);
      ready = true;
      runtime.Step(1);
      EXPECT_EQ(tests, 3);
    } else {
      runtime.Step(c.from == From::LaterRoutine ? 3 : 2);
      EXPECT_EQ(tests, 3) << "tested by the yield, the walk that parked it and the walk after its wake";
    }
    EXPECT_EQ(Journal(), c.expected);
    updateHook = nullptr;
    runtime.Routines().Stop(before);
    runtime.Routines().Stop(waiting);
    runtime.Routines().Stop(after);
    Journal().clear();
  }
}

// A parked routine still ends with its host, a stop or a wake for a routine
// that has ended; and the check mode plays the predicates, counting each
// that holds while its routine is parked.
TEST_F(Routines, AParkedRoutineEndsAsAnyOtherAndTheCheckCountsMissedWakes) {
  bool ready = false;
  RoutineHandle parkedAs;
  bool resumed = false;
  auto waiter = [&]() -> Routine {
    platform::WaitUntil until{[&] { return ready; }, [&](RoutineHandle self) {
                                parkedAs = self;
                                return true;
                              }};
    co_yield std::move(until);
    resumed = true;
  };
  // Its host leaves the hierarchy: the walk frees it at its place.
  RoutineHandle h = Start(waiter());
  runtime.Step(1);
  ASSERT_EQ(parkedAs, h);
  host->GetGameObject().SetActive(false);
  runtime.Step(1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
  host->GetGameObject().SetActive(true);
  runtime.Step(1);

  // Stopped while parked; the stale wake reaches nothing, not even the
  // routine that takes its slot next.
  h = Start(waiter());
  runtime.Step(1);
  const RoutineHandle stale = parkedAs;
  runtime.Routines().Stop(h);
  h = Start(waiter());
  runtime.Step(1);
  ASSERT_NE(parkedAs, stale);
  ready = true;
  runtime.Routines().Wake(stale);
  runtime.Step(1);
  EXPECT_FALSE(resumed);
  runtime.Routines().Wake(parkedAs);
  runtime.Step(1);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(h.IsDone());

  // The check: the predicate holding with no wake resumes the routine as
  // the plain predicate would, and counts one missed wake.
  ready = false;
  resumed = false;
  runtime.Routines().SetParkCheck(true);
  h = Start(waiter());
  runtime.Step(2);
  EXPECT_EQ(runtime.Routines().MissedWakes(), 0u);
  ready = true;
  runtime.Step(1);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(runtime.Routines().MissedWakes(), 1u);
  runtime.Routines().SetParkCheck(false);
}

TEST_F(Routines, ANestedRoutineRunsToItsEndAndTheOuterGoesOnInTheSameCall) {
  auto inner = []() -> Routine {
    Journal().push_back("inner1");
    co_yield nullptr;
    Journal().push_back("inner2");
  };
  auto outer = [&]() -> Routine {
    Journal().push_back("outer1");
    co_yield inner();
    Journal().push_back("outer2");
  };
  Start(outer());
  EXPECT_EQ(Journal(), (Lines{"outer1", "inner1"}));
  runtime.Step(1);
  EXPECT_EQ(Journal(), (Lines{"outer1", "inner1", "update", "inner2", "outer2", "late"}));
}

TEST_F(Routines, SecondsOfGameTimeFollowTheScaleAndZeroWaitsOneFrame) {
  int resumedAt = -1;
  auto body = [&](double s) -> Routine {
    co_yield platform::WaitForSeconds{s};
    resumedAt = static_cast<int>(platform::Time::FrameCount());
  };
  const int start = static_cast<int>(platform::Time::FrameCount());
  Start(body(0.0));
  EXPECT_EQ(resumedAt, -1);
  runtime.Step(1);
  EXPECT_EQ(resumedAt, start + 1);

  platform::Time::SetTimeScale(0.0);
  resumedAt = -1;
  Start(body(0.05));
  runtime.Step(10);
  EXPECT_EQ(resumedAt, -1);  // game time stands still
  platform::Time::SetTimeScale(1.0);
  runtime.Step(4);  // 0.05 s is three frames of 1/60 s, give or take rounding
  EXPECT_NE(resumedAt, -1);
}

TEST_F(Routines, RealtimeWaitsIgnoreTheTimeScale) {
  bool resumed = false;
  auto body = [&]() -> Routine {
    co_yield platform::WaitForSecondsRealtime{0.05};
    resumed = true;
  };
  platform::Time::SetTimeScale(0.0);
  Start(body());
  runtime.Step(4);
  EXPECT_TRUE(resumed);
}

TEST_F(Routines, DeactivatingTheHostStopsItsRoutinesDisablingDoesNot) {
  int ticks = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_yield nullptr;
    }
  };
  RoutineHandle h = Start(body());
  host->SetEnabled(false);
  runtime.Step(2);
  EXPECT_EQ(ticks, 3);
  host->GetGameObject().SetActive(false);
  EXPECT_TRUE(h.IsDone());
  host->GetGameObject().SetActive(true);
  runtime.Step(2);
  EXPECT_EQ(ticks, 3);  // a stopped routine never resumes
}

TEST_F(Routines, StopByHandleAndStartOnAnInactiveHost) {
  int ticks = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_yield nullptr;
    }
  };
  RoutineHandle h = Start(body());
  runtime.Routines().Stop(h);
  EXPECT_TRUE(h.IsDone());
  runtime.Step(2);
  EXPECT_EQ(ticks, 1);

  auto& sleeper = world.AddComponent<Host>(world.CreateInactiveObject("sleeper"));
  RoutineHandle none = runtime.Routines().Start(sleeper, body());
  EXPECT_TRUE(none.IsDone());
  EXPECT_EQ(log.Count("is not active; the routine was not started"), 1);
}

TEST_F(Routines, AHandleFromBeforeAClearNeverNamesARoutineStartedAfterIt) {
  auto forever = []() -> Routine {
    for (;;) co_yield nullptr;
  };
  // One handle of a routine still running at the clear, one of a routine
  // that ended before it, whose slot is free again.
  RoutineHandle ended = Start(forever());
  runtime.Routines().Stop(ended);
  RoutineHandle running = Start(forever());
  runtime.Routines().Clear();
  EXPECT_TRUE(running.IsDone());

  std::vector<RoutineHandle> fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(Start(forever()));
  for (const RoutineHandle& now : fresh) {
    EXPECT_FALSE(now.IsDone());
    EXPECT_NE(now, ended);
    EXPECT_NE(now, running);
  }
  EXPECT_TRUE(ended.IsDone());
  EXPECT_TRUE(running.IsDone());
  runtime.Routines().Stop(running);  // a stale stop leaves the fresh ones be
  for (const RoutineHandle& now : fresh) EXPECT_FALSE(now.IsDone());
}

TEST_F(Routines, ARoutineThatStopsItselfEndsCleanly) {
  RoutineHandle self;
  bool after = false;
  auto body = [&]() -> Routine {
    co_yield nullptr;
    runtime.Routines().Stop(self);
    co_yield nullptr;
    after = true;
  };
  self = Start(body());
  runtime.Step(3);
  EXPECT_TRUE(self.IsDone());
  EXPECT_FALSE(after);
  EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

TEST_F(Routines, WaitingOnAnotherRoutineHandle) {
  auto slow = []() -> Routine {
    co_yield nullptr;
    co_yield nullptr;
  };
  RoutineHandle first = Start(slow());
  bool done = false;
  auto waiter = [&]() -> Routine {
    co_yield first;
    done = true;
  };
  Start(waiter());
  runtime.Step(1);
  EXPECT_FALSE(done);
  runtime.Step(2);
  EXPECT_TRUE(done);
}

TEST_F(Routines, AnErrorInsideARoutineEndsItWithALogLine) {
  auto body = []() -> Routine {
    co_yield nullptr;
    throw std::runtime_error("boom");
  };
  RoutineHandle h = Start(body());
  runtime.Step(1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(log.Count("Routine ended by an error: boom"), 1);
}

TEST_F(Routines, DelayedCallsRunWhenDueUnlessCancelledOrTheHostIsGone) {
  int calls = 0;
  auto& scheduler = runtime.Routines();
  scheduler.Invoke(*host, 0.05, [&] { ++calls; });
  const auto cancelled = scheduler.Invoke(*host, 0.05, [&] { calls += 100; });
  scheduler.CancelInvoke(cancelled);
  auto& doomed = world.AddComponent<Host>(world.CreateObject("doomed"));
  scheduler.Invoke(doomed, 0.05, [&] { calls += 1000; });
  world.Destroy(doomed.GetGameObject());
  runtime.Step(2);
  EXPECT_EQ(calls, 0);
  runtime.Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(scheduler.IsInvoking(cancelled));
}

// Ends another host from inside its per-frame hook.
class Ender : public platform::Component {
 public:
  void Update() override {
    if (end) std::exchange(end, nullptr)();
  }
  std::function<void()> end;
};

// A host found alive in earlier frames and then deactivated or destroyed
// by a hook or an earlier routine: its routine is stopped in that frame's
// routine phase and never resumes.
TEST(RoutineHosts, AHostEndedBeforeTheRoutinePhaseStopsItsRoutineThere) {
  struct Case {
    const char* name;
    bool byRoutine;  // an earlier routine ends the host, else a per-frame hook
    bool destroy;    // destroyed, else deactivated
  };
  const Case cases[] = {
      {"deactivated by a hook", false, false},
      {"destroyed by a hook", false, true},
      {"deactivated by an earlier routine", true, false},
      {"destroyed by an earlier routine", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Runtime rt;
    platform::World& world = rt.GetWorld();
    auto& ender = world.AddComponent<Ender>(world.CreateObject("ender"));
    auto& other = world.AddComponent<Host>(world.CreateObject("other"));
    const auto end = [&world, &other, destroy = c.destroy] {
      if (destroy) {
        world.Destroy(other.GetGameObject());
      } else {
        other.GetGameObject().SetActive(false);
      }
    };
    bool armed = false;
    auto earlier = [](bool& armedFlag, std::function<void()> endHost) -> Routine {
      for (;;) {
        co_yield nullptr;
        if (armedFlag) {
          armedFlag = false;
          endHost();
        }
      }
    };
    int ticks = 0;
    auto ticking = [](int& count) -> Routine {
      for (;;) {
        co_yield nullptr;
        ++count;
      }
    };
    rt.Routines().Start(ender, earlier(armed, end));
    const RoutineHandle h = rt.Routines().Start(other, ticking(ticks));
    rt.Step(2);
    ASSERT_EQ(ticks, 2);
    if (c.byRoutine) {
      armed = true;
    } else {
      ender.end = end;
    }
    rt.Step(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(h.IsDone());
    if (!c.destroy) other.GetGameObject().SetActive(true);
    rt.Step(2);
    EXPECT_EQ(ticks, 2) << "a stopped routine never resumes";
  }
}

// The frame's end resumes its waiters in start order, whichever of them
// began waiting for it first.
TEST_F(Routines, EndOfFrameWaitersResumeInStartOrder) {
  std::vector<std::string> seen;
  auto turnsToTheEnd = [&seen]() -> Routine {
    co_yield platform::WaitNextFrame{};
    co_yield platform::WaitNextFrame{};
    for (int i = 0; i < 2; ++i) {
      co_yield platform::WaitForEndOfFrame{};
      seen.push_back("first");
    }
  };
  auto atEnd = [&seen]() -> Routine {
    for (int i = 0; i < 4; ++i) {
      co_yield platform::WaitForEndOfFrame{};
      seen.push_back("second");
    }
  };
  Start(turnsToTheEnd());
  Start(atEnd());
  runtime.Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
  seen.clear();
  runtime.Step(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(Routines, EndOfFrameWaitersResumeWhileOthersComeAndGo) {
  std::vector<std::string> seen;
  auto atEnd = [&seen](std::string name, int frames) -> Routine {
    for (int i = 0; i < frames; ++i) {
      co_yield platform::WaitForEndOfFrame{};
      seen.push_back(name);
    }
  };
  const RoutineHandle a = Start(atEnd("a", 10));
  Start(atEnd("b", 10));
  runtime.Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  seen.clear();
  // Stopped while waiting for the frame's end: the other still resumes there.
  platform::StopRoutine(a);
  runtime.Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
  seen.clear();
  // Every waiter gone, then a new one: it resumes at the end of its frame.
  host->GetGameObject().SetActive(false);
  runtime.Step(2);
  EXPECT_TRUE(seen.empty());
  host->GetGameObject().SetActive(true);
  Start(atEnd("c", 1));
  runtime.Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"c"}));
}
