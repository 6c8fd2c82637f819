#pragma once
// Frame-stepped routines.
//
//   platform::Routine Blink(Lamp& lamp) {
//     for (;;) {
//       lamp.Toggle();
//       co_yield platform::WaitForSeconds{0.5};
//     }
//   }
//   scheduler.Start(lampComponent, Blink(lamp));
//
// Yields: `WaitNextFrame{}` (or nullptr), `WaitForEndOfFrame{}`,
// `WaitForSeconds{s}`, `WaitForSecondsRealtime{s}`, `WaitUntil{pred}`, an
// `AsyncPtr`, another `Routine` (run to its end) or a `RoutineHandle`.
// Waits on an awaitable, a predicate or a routine are tested at once inside
// the yield: when already finished, the routine goes on in the same call.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/clock.h"
#include "platform/routine/async.h"

namespace platform {

struct WaitNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  double seconds = 0.0;
};
struct WaitForSecondsRealtime {
  double seconds = 0.0;
};

// Names a routine started on the scheduler. Weak: reads as done once the
// routine has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}
  bool IsDone() const;
  bool IsNull() const { return m_index == 0; }
  std::uint32_t Index() const { return m_index; }
  std::uint32_t Generation() const { return m_generation; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  std::uint32_t m_index = 0;
  std::uint32_t m_generation = 0;
};

struct WaitUntil {
  std::function<bool()> predicate;
  // Optional, for a predicate that reads state whose every change raises a
  // notice: asked, with the waiting routine's handle, when the routine
  // phase finds the predicate not holding. Answering true promises that it
  // keeps not holding until `WakeRoutine(handle)` is called (the caller
  // keeps the handle where the change is made); until then the routine
  // phase passes the routine over without testing it. Answering false keeps
  // the test of every frame.
  std::function<bool(RoutineHandle)> park{};
};

class Routine final : public IAsync {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : m_handle(handle) {}
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() override;

  bool IsValid() const { return static_cast<bool>(m_handle); }
  // Runs the first step (up to the first yield) when it has not run yet.
  // Answers true while the routine still runs.
  bool Begin();
  // One step of the routine's current wait for the given phase: resumes it
  // when its wait is over. Answers true while it still runs.
  bool Advance(FramePhase phase);

  // As an awaitable (a chain step, an awaited value): advances as in the
  // routine phase.
  bool MoveNext() override;
  bool IsDone() const override;

  // Whether the innermost wait is for the end of the frame.
  bool WaitsForEndOfFrame() const;

  // For the routine phase: true while the routine's own wait is a predicate
  // (of an earlier frame) that does not hold now, so advancing it would do
  // nothing. The predicate is tested once a frame as by `Advance`: found
  // holding, it is remembered, and the `Advance` of the same phase resumes
  // without testing it again. Most of a board's spawners wait on their cell.
  bool PredicateStillWaits();
  // After `PredicateStillWaits` answered true: whether the wait's `park`
  // took the handle, so the predicate need not be tested before its wake.
  bool Park(RoutineHandle self);

 private:
  void Resume();
  Handle m_handle;
  bool m_begun = false;
};

struct Routine::promise_type {
  enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Predicate, Async, Child, Handle };

  struct YieldAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  // Frames come from a pool of size classes (routine.cpp): a routine
  // started in a warm frame reuses the frame of one that has ended.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  YieldAwaiter yield_value(WaitNextFrame) { return Wait(WaitKind::NextFrame); }
  YieldAwaiter yield_value(std::nullptr_t) { return Wait(WaitKind::NextFrame); }
  YieldAwaiter yield_value(WaitForEndOfFrame) { return Wait(WaitKind::EndOfFrame); }
  YieldAwaiter yield_value(WaitForSeconds w);
  YieldAwaiter yield_value(WaitForSecondsRealtime w);
  YieldAwaiter yield_value(WaitUntil w);
  YieldAwaiter yield_value(AsyncPtr async);
  template <class T>
    requires(std::is_base_of_v<IAsync, T> && !std::is_same_v<T, IAsync>)
  YieldAwaiter yield_value(std::shared_ptr<T> async) {
    return yield_value(AsyncPtr(std::move(async)));
  }
  YieldAwaiter yield_value(Routine child);
  YieldAwaiter yield_value(RoutineHandle handle);

  YieldAwaiter Wait(WaitKind kind);

  WaitKind kind = WaitKind::None;
  FramePhase yieldPhase = FramePhase::Idle;
  std::int64_t yieldFrame = 0;
  double until = 0.0;
  std::function<bool()> predicate;
  std::function<bool(RoutineHandle)> park;
  bool predicateHeld = false;  // found holding by `PredicateStillWaits`
  AsyncPtr async;
  Routine child;
  RoutineHandle awaited;
};

inline bool Routine::PredicateStillWaits() {
  if (!m_handle || !m_begun || m_handle.done()) return false;
  promise_type& p = m_handle.promise();
  if (p.kind != promise_type::WaitKind::Predicate || p.predicateHeld || Time::FrameCount() <= p.yieldFrame) return false;
  if (!p.predicate()) return true;
  p.predicateHeld = true;
  return false;
}

inline bool Routine::Park(RoutineHandle self) {
  promise_type& p = m_handle.promise();
  return p.park && p.park(self);
}

}  // namespace platform
