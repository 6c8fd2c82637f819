#pragma once
// The settle scheduler: work that must wait until the board has come to
// rest is queued by level, and each time the board has stayed still for a
// whole frame exactly one task runs, always the most urgent.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/routine/routine.h"

enum class MatchStable : std::int32_t { Lv1 = 0, Lv2 = 1, Lv3 = 2, Lv4 = 3, LOW_1 = 4, LOW_2 = 5 };

class CMatchStabilizer {
 public:
  // A plain function, not a multicast delegate: the callers' small captures
  // (a component, a handle) are held in place, so queueing one allocates
  // nothing in a warm frame.
  using Task = std::function<void()>;

  CMatchStabilizer();
  CMatchStabilizer(const CMatchStabilizer&) = delete;
  CMatchStabilizer& operator=(const CMatchStabilizer&) = delete;

  // Lv1..Lv4 queue in order; LOW_1 and LOW_2 hold one task each (a second
  // one is dropped with a log line). Starts the watch routine on the
  // application's routine host when none runs.
  void Evaluate(MatchStable level, Task task);
  void ClearLow1() { m_lowEvent1 = nullptr; }
  // Stops the routine and empties every queue and slot.
  void Cleanup();

  bool IsRunning() const;
  std::size_t QueuedCount(MatchStable level) const;
  bool HasLow1() const { return static_cast<bool>(m_lowEvent1); }

 private:
  platform::Routine co_unitStable();
  bool takeTask(Task& task);

  // Lv1 .. Lv4, each taken from `m_heads` on; a queue is emptied (keeping
  // its storage) when its last task is taken.
  std::array<std::vector<Task>, 4> m_queues;
  std::array<std::size_t, 4> m_heads{};
  Task m_lowEvent1;
  Task m_lowEvent2;
  platform::RoutineHandle m_unitStableCO;
};
