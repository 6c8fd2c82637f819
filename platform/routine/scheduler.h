#pragma once
// Runs the routines and delayed calls of one runtime. A routine belongs to
// the component that started it and stops when that component's object
// leaves the active hierarchy or is destroyed (disabling the component alone
// does not stop it).
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/object/object.h"
#include "platform/routine/routine.h"

namespace platform {

using InvokeId = std::uint64_t;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  static RoutineScheduler* Current() { return m__current; }
  static void SetCurrent(RoutineScheduler* s) { m__current = s; }

  // Runs the first step inside the call. A host that is not active in the
  // hierarchy cannot run routines: the call logs and answers a done handle.
  RoutineHandle Start(Component& host, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& host);
  bool IsDone(RoutineHandle handle) const;
  // Ends the park of a routine whose predicate wait took its handle: the
  // routine phase tests the predicate again from the routine's place in
  // start order (in this frame's walk when the walk has not passed it yet).
  // A handle of a routine that ended, or that is not parked, is ignored.
  void Wake(RoutineHandle handle);
  // For checking the notices behind the parks: with it on, the routine
  // phase tests a parked routine's predicate as if it had no park (so the
  // play is the one of the predicates) and counts each test that finds it
  // holding, a wake that should have come.
  void SetParkCheck(bool on) { m_parkCheck = on; }
  std::size_t MissedWakes() const { return m_missedWakes; }
  std::size_t ParkedCount() const;

  // Runs `call` once `seconds` of game time have passed, unless the host is
  // destroyed first or the call is cancelled.
  InvokeId Invoke(Component& host, double seconds, std::function<void()> call);
  void CancelInvoke(InvokeId id);
  void CancelInvokes(const Component& host);
  bool IsInvoking(InvokeId id) const;

  // Phase 4: routines waiting on a frame, seconds, a predicate, an awaitable
  // or a routine; then the delayed calls that are due.
  void RunRoutines();
  // Phase 8: routines waiting for the end of the frame.
  void RunEndOfFrame();

  std::size_t RunningCount() const;
  void Clear();

 private:
  // Ends every routine and call. The tables are left with the null slot
  // and, when `makeRoom`, the room made at construction, made before the
  // routines go (their destructors may start others).
  void DropAll(bool makeRoom);
  struct Slot {
    Routine routine;
    ObjectId host;
    std::uint32_t hostEpoch = 0;
    // `HostChanges::count` when the host was last found alive; 0: never.
    std::uint64_t hostSeenAt = 0;
    std::uint32_t generation = 1;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
    // What the routine waits for changes only when it is stepped, so the
    // end-of-frame walk reads it here instead of in the routine's frame.
    bool waitsEndOfFrame = false;
    // Whether the end-of-frame list holds an entry for this routine.
    bool inEndOfFrameList = false;
    // The routine's predicate wait holds its handle out for a wake: the
    // routine phase passes it over until then.
    bool parked = false;
    // The routine's place in start order.
    std::uint64_t serial = 0;
  };
  struct DelayedCall {
    InvokeId id;
    ObjectId host;
    double due;
    std::function<void()> call;
  };

  bool HostAlive(const Slot& slot) const;
  bool HostStillAlive(Slot& slot) const;
  void Step(std::uint32_t index, FramePhase phase);
  void Step(Slot& slot, std::uint32_t index, FramePhase phase);
  void Free(std::uint32_t index);
  void RunPhase(FramePhase phase);
  void RunEndOfFrameWaits();
  // Joins the slot's routine to the end-of-frame list in start order.
  void ListEndOfFrame(Slot& slot, std::uint32_t index);
  void RunDelayedCalls();

  static inline RoutineScheduler* m__current = nullptr;
  // A deque: routines started from inside a running one append slots, and
  // the running one's slot must not move under it.
  std::deque<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
  struct OrderEntry {
    Slot* slot;  // slots stay put: the table only grows at its end
    std::uint32_t index;
    std::uint32_t generation;
    std::uint64_t serial;
  };
  std::vector<OrderEntry> m_order;  // running routines, in start order
  // The routines waiting for the frame's end, in start order: that walk
  // visits them alone. Entries of routines that ended or wait for something
  // else are dropped by the walk.
  std::vector<OrderEntry> m_endOfFrameOrder;
  std::uint64_t m_nextSerial = 1;
  // The generation a fresh slot starts at: past every handle handed out
  // before the last `Clear`.
  std::uint32_t m_firstGeneration = 1;
  std::vector<DelayedCall> m_calls;
  InvokeId m_nextInvoke = 1;
  std::size_t m_running = 0;
  std::size_t m_endOfFrameWaits = 0;  // used slots whose routine waits for the frame's end
  bool m_parkCheck = false;
  std::size_t m_missedWakes = 0;
};

// Shorthands used from components.
RoutineHandle StartRoutine(Component& host, Routine routine);
void StopRoutine(RoutineHandle handle);
void WakeRoutine(RoutineHandle handle);

}  // namespace platform
