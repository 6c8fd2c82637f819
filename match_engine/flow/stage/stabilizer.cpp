/*
 * Runs waiting tasks one at a time, each after a stretch in which nobody cleared
 * __LOGIC_::InStabilization. Evaluate files a task and starts the routine if it is idle; the
 * routine raises the flag, waits, and begins again if something such as a moving camera rig
 * lowered it. LOW_2 runs last, when nothing else is left, and ends the routine.
 */
#include "match_engine/flow/stage/stabilizer.h"

#include <utility>

#include "framework/app/core/opal_app.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

CMatchStabilizer::CMatchStabilizer() {
  // A turn queues a handful of tasks a level, a cascade of combos on a
  // large board several dozen; the room is made once, before play.
  for (auto& queue : m_queues) queue.reserve(128);
}

void CMatchStabilizer::Evaluate(MatchStable level, Task task) {
  const auto value = static_cast<std::int32_t>(level);
  if (value >= static_cast<std::int32_t>(MatchStable::Lv1) && value <= static_cast<std::int32_t>(MatchStable::Lv4)) {
    m_queues[static_cast<std::size_t>(value)].push_back(std::move(task));
  } else if (level == MatchStable::LOW_1 || level == MatchStable::LOW_2) {
    Task& slot = level == MatchStable::LOW_1 ? m_lowEvent1 : m_lowEvent2;
    // A filled slot keeps its first task; the newcomer is discarded.
    if (slot) {
      OpalLog::Error(platform::TypeName<CMatchStabilizer>() +
                     (level == MatchStable::LOW_1 ? "::Evaluate - Already Exist Low_1 Event.."
                                                  : "::Evaluate - Already Exist Low_2 Event.."));
      return;
    }
    slot = std::move(task);
  } else {
    OpalLog::Error(platform::Format("MatchStabilizier::Evaluate - Not Implement Type[{0}]", value));
  }
  if (IsRunning()) return;
  m_unitStableCO = OpalApp::StartCo(co_unitStable());
}

bool CMatchStabilizer::IsRunning() const { return !m_unitStableCO.IsNull() && !m_unitStableCO.IsDone(); }

std::size_t CMatchStabilizer::QueuedCount(MatchStable level) const {
  const auto value = static_cast<std::size_t>(level);
  // Entries before the head are already taken: five queued and two taken leaves three. The LOW
  // levels give 0 here.
  return value < m_queues.size() ? m_queues[value].size() - m_heads[value] : 0;
}

void CMatchStabilizer::Cleanup() {
  if (IsRunning()) OpalApp::StopCo(m_unitStableCO);
  m_unitStableCO = {};
  for (auto& queue : m_queues) queue.clear();
  // The heads must be reset with the queues, or they would point past the end of the emptied
  // vectors.
  m_heads = {};
  m_lowEvent1 = nullptr;
  m_lowEvent2 = nullptr;
}

bool CMatchStabilizer::takeTask(Task& task) {
  // The scan restarts at Lv1 on each call, so a late Lv1 task overtakes waiting Lv4 ones. LOW_1 is
  // reached only when all four queues are empty.
  for (std::size_t level = 0; level < m_queues.size(); ++level) {
    std::vector<Task>& queue = m_queues[level];
    std::size_t& head = m_heads[level];
    if (head == queue.size()) continue;
    task = std::move(queue[head]);
    if (++head == queue.size()) {
      queue.clear();
      head = 0;
    }
    return true;
  }
  if (m_lowEvent1) {
    task = m_lowEvent1;
    m_lowEvent1 = nullptr;
    return true;
  }
  return false;
}

platform::Routine CMatchStabilizer::co_unitStable() {
  for (;;) {
    __LOGIC_::InStabilization = true;
    co_yield platform::WaitForEndOfFrame{};
    co_yield platform::WaitNextFrame{};
    co_yield platform::WaitForEndOfFrame{};
    if (!__LOGIC_::InStabilization) continue;
    Task task;
    if (takeTask(task)) {
      if (task) task();
      // A task may set the board moving again, so the next one has to sit through a full wait of
      // its own.
      continue;
    }
    const Task last = m_lowEvent2;
    m_lowEvent2 = nullptr;
    if (last) last();
    m_unitStableCO = {};
    co_return;
  }
}
