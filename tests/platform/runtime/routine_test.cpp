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

class Host : public platform::Component {
 public:
  void Update() override { Journal().push_back("update"); }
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
