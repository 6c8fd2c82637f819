/*
 * Drives two kinds of work from the running mode's turn notification. Each control owns a listener
 * slot whose handler calls its own onTurn, and both walk their lists from the last entry to the
 * first. Turn actions get Ready at once and Do through the stabilizer at Lv1; interval processes
 * get Enter and then Exit through two successive Lv2 waits. m_lockedIndex is both the initialized
 * flag, with -1 for not initialized, and the position of the running pass.
 */
#include "match_engine/flow/turns/turn_controls.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

template <class T>
std::string Prefix() {
  return "[Match] " + platform::TypeName<T>();
}

}  // namespace

// ---- listener slot ------------------------------------------------------------------

bool CTurnListenerSlot::Add(const IMatchMode::TurnListener& handler) {
  // Dropping the earlier handler first keeps the slot to one registration; with no running mode it
  // ends up empty.
  Remove();
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return false;
  mode->AddTurnListener(handler);
  m_mode = mode;
  m_handler = handler;
  return true;
}

void CTurnListenerSlot::Remove() {
  if (!m_handler) return;
  // The handler is taken off the mode it was added to, which need not be the one running now.
  if (IMatchMode* mode = m_mode.Get()) mode->RemoveTurnListener(m_handler);
  m_mode = nullptr;
  m_handler = nullptr;
}

// ---- turn actions -------------------------------------------------------------------

void CTurnActionControl::Init() {
  if (m_lockedIndex >= 0) {
    OpalLog::Error(Prefix<CTurnActionControl>() + ".Init(): Reject, Already Init.");
    return;
  }
  m_lockedIndex = 0;
  m_listener.Add([this] { onTurn(); });
}

void CTurnActionControl::Clear() {
  m_lockedIndex = -1;
  m_listener.Remove();
  m_actions.clear();
}

int CTurnActionControl::indexOf(const platform::Ref<ITurnAction>& action) const {
  const auto it = std::find(m_actions.begin(), m_actions.end(), action);
  return it == m_actions.end() ? -1 : static_cast<int>(it - m_actions.begin());
}

// A null action is ignored without a log line. One registered between a Ready pass and its Do pass
// gets Do with no Ready before it.
void CTurnActionControl::Register(ITurnAction* action) {
  const platform::Ref<ITurnAction> target(action);
  if (target.IsNull()) return;
  if (indexOf(target) >= 0) {
    OpalLog::Error(Prefix<CTurnActionControl>() + ".Register(): Reject, Already exist.");
    return;
  }
  m_actions.push_back(target);
}

bool CTurnActionControl::Unregister(ITurnAction* action) {
  const platform::Ref<ITurnAction> target(action);
  const int index = target.IsNull() ? -1 : indexOf(target);
  // With four entries and the pass at index 2, entry 3 can go, but 0 and 1 are refused because
  // erasing them would shift entries still to be called.
  if (index < 0 || index < m_lockedIndex) {
    OpalLog::Error(platform::Format("[Match] {0}.Unregister(): Reject, index={1}, m_lockedIndex={2}",
                                    platform::TypeName<CTurnActionControl>(), index, m_lockedIndex));
    return false;
  }
  m_actions.erase(m_actions.begin() + index);
  return true;
}

template <class F>
void CTurnActionControl::pass(F&& call) {
  // Removals at or above the locked index only shift entries already
  // called, so walking down from the end never skips or repeats one.
  const int count = static_cast<int>(m_actions.size());
  for (int i = count - 1; i >= 0; --i) {
    // A call may run Clear, which empties the list; the remaining indices are then passed over.
    if (i >= static_cast<int>(m_actions.size())) continue;
    m_lockedIndex = i;
    // A copy, not a reference into the vector, because the call may unregister this action or
    // register another and so move the storage.
    const platform::Ref<ITurnAction> action = m_actions[static_cast<std::size_t>(i)];
    if (ITurnAction* target = action.Get()) call(*target);
  }
  // Only a positive value is reset, so the -1 left by a Clear during the pass survives.
  if (m_lockedIndex > 0) m_lockedIndex = 0;
}

void CTurnActionControl::readyPass() {
  pass([](ITurnAction& action) { action.Ready(); });
}

void CTurnActionControl::doPass() {
  pass([](ITurnAction& action) { action.Do(); });
}

void CTurnActionControl::onTurn() {
  // A turn that arrives while a Do pass is waiting runs Do at once, with no second Ready; the
  // waiting callback stays scheduled.
  if (m_pending) {
    doPass();
    return;
  }
  readyPass();
  m_pending = true;
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv1, [this] {
    // Cleared before the pass, so a turn raised from inside a Do starts a new Ready round.
    m_pending = false;
    doPass();
  });
}

// ---- between-turn processes -----------------------------------------------------------

void CTurnIntervalProcessCtrl::Register(IUserTurnProcess* process) {
  const platform::Ref<IUserTurnProcess> target(process);
  if (target.IsNull()) {
    OpalLog::Log(Prefix<CTurnIntervalProcessCtrl>() + ".Register(): Reject, proc is null.");
    return;
  }
  m_procTable.push_back(target);
  // A process that joins after play has started (the ship manager does)
  // must be driven too: the listener is added once the control is live.
  if (m_initialized && !m_listener.IsListening()) m_listener.Add([this] { onTurn(); });
}

void CTurnIntervalProcessCtrl::Init() {
  m_initialized = true;
  // With an empty list only the flag is set, and the first Register adds the listener.
  if (m_procTable.empty() || m_listener.IsListening()) return;
  m_listener.Add([this] { onTurn(); });
}

void CTurnIntervalProcessCtrl::enterAll() {
  // The list only grows, so the index stays in range; a process registered by an Enter is not
  // entered in this walk.
  for (int i = static_cast<int>(m_procTable.size()) - 1; i >= 0; --i) {
    const platform::Ref<IUserTurnProcess> process = m_procTable[static_cast<std::size_t>(i)];
    if (IUserTurnProcess* target = process.Get()) target->Enter();
  }
}

void CTurnIntervalProcessCtrl::exitAll() {
  for (int i = static_cast<int>(m_procTable.size()) - 1; i >= 0; --i) {
    const platform::Ref<IUserTurnProcess> process = m_procTable[static_cast<std::size_t>(i)];
    if (IUserTurnProcess* target = process.Get()) target->Exit();
  }
}

void CTurnIntervalProcessCtrl::onTurn() {
  OpalLog::Log(Prefix<CTurnIntervalProcessCtrl>() + ".onTurn(): ===== LockUserInput.ON.");
  if (!m_going.IsON()) return;
  __LOGIC_::LockUserInput.ON();
  // The waits are nested so that what Enter starts can settle before Exit. The going flag is read
  // once above, so Stopping does not cancel a sequence under way, and input is released only after
  // exitAll.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv2, [this] {
    __MODE_::SetTurnIntervalProcessing(true);
    enterAll();
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv2, [this] {
      __MODE_::SetTurnIntervalProcessing(false);
      exitAll();
      __LOGIC_::LockUserInput.OFF();
      OpalLog::Log(Prefix<CTurnIntervalProcessCtrl>() + ".onTurn(): ===== LockUserInput.OFF.!");
    });
  });
}
