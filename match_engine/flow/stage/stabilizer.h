#pragma once
// The settle scheduler: work that must wait until the board has come to
// rest is queued by level, and each time the board has stayed still for a
// whole frame exactly one task runs, always the most urgent.
#include <array>
#include <cstdint>
#include <deque>

#include "framework/foundation/delegates.h"
#include "platform/routine/routine.h"

enum class MatchStable : std::int32_t { Lv1 = 0, Lv2 = 1, Lv3 = 2, Lv4 = 3, LOW_1 = 4, LOW_2 = 5 };

class CMatchStabilizer {
 public:
  using Task = VoidDelegate<>;

  CMatchStabilizer() = default;
  CMatchStabilizer(const CMatchStabilizer&) = delete;
  CMatchStabilizer& operator=(const CMatchStabilizer&) = delete;

  // Lv1..Lv4 queue in order; LOW_1 and LOW_2 hold one task each (a second
  // one is dropped with a log line). Starts the watch routine on the
  // application's routine host when none runs.
  void Evaluate(MatchStable level, const Task& task);
  void ClearLow1() { m_lowEvent1 = nullptr; }
  // Stops the routine and empties every queue and slot.
  void Cleanup();

  bool IsRunning() const;
  std::size_t QueuedCount(MatchStable level) const;
  bool HasLow1() const { return static_cast<bool>(m_lowEvent1); }

 private:
  platform::Routine co_unitStable();
  bool takeTask(Task& task);

  std::array<std::deque<Task>, 4> m_queues;  // Lv1 .. Lv4
  Task m_lowEvent1;
  Task m_lowEvent2;
  platform::RoutineHandle m_unitStableCO;
};
