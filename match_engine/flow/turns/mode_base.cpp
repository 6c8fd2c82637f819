/*
 * Runs the part of a turn that play modes have in common: passing swaps to the derived mode,
 * finding and showing a hint, shuffling when there is none, and settling the stage result. Hint
 * checks and shuffles are queued on the stabilizer at LOW_1 and the decision at LOW_2. checkHint
 * leads to findHint, which starts either the delayed hint or a shuffle that the derived mode hands
 * back through shuffleForUI. makeADecision sets the pending-result lock, and a queued hint or
 * shuffle step that runs while it is set returns at once.
 */
#include "match_engine/flow/turns/mode_base.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/features/path_finder.h"
#include "platform/routine/scheduler.h"

namespace {

// Null when the singleton does not exist; AskHint then answers null and AskShuffle false, so their
// callers need no check of their own.
MatchDB* Database() { return MatchDB::IsExist() ? MatchDB::Ext() : nullptr; }

MatchLogicCore* Logic() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr; }

CHintInfoPtr AskHint() {
  MatchDB* db = Database();
  return db != nullptr ? db->GetHint() : nullptr;
}

bool AskShuffle() {
  MatchDB* db = Database();
  return db != nullptr && db->Shuffle();
}

void StopPathFinder() {
  if (MatchPathFinder* finder = MatchLogicCore::PathFINDER()) finder->Stop();
}

}  // namespace

// ---- swap ids --------------------------------------------------------------------------

int MatchModeBase::CSwappedIdControl::Issue() {
  // The increment comes first, so the first id of a run is 1 and 0 stays free for OnSwapOk to
  // reject.
  const int id = ++__sn;
  m_swappedIds.push_back(id);
  return id;
}

bool MatchModeBase::CSwappedIdControl::TakeBack(int id) {
  const auto it = std::find(m_swappedIds.begin(), m_swappedIds.end(), id);
  if (it == m_swappedIds.end()) return false;
  m_swappedIds.erase(it);
  return true;
}

bool MatchModeBase::CSwappedIdControl::IsOutstanding(int id) const {
  return std::find(m_swappedIds.begin(), m_swappedIds.end(), id) != m_swappedIds.end();
}

// ---- contract ----------------------------------------------------------------------------

MatchModeBase::MatchModeBase() = default;

void MatchModeBase::initialize() {
  __MODE_::Reset();
  __LOGIC_::SetMode(this);
}

void MatchModeBase::AddTurnListener(const TurnListener& listener) { m_onTurn += listener; }

void MatchModeBase::RemoveTurnListener(const TurnListener& listener) { m_onTurn -= listener; }

void MatchModeBase::SwapTo(MatchBlock* first, MatchBlock* second) {
  // The id is recorded before the hook runs, so a mode that answers with OnSwapOk from inside
  // onSwapTo already finds it outstanding.
  const int id = m_swappedIdCtrl.Issue();
  onSwapTo(first, second, id);
}

void MatchModeBase::OnSwapOk(int swapID) {
  if (swapID == 0 || !m_swappedIdCtrl.TakeBack(swapID)) return;
  onSwapOk(swapID);
}

void MatchModeBase::OnSwapCancel(int swapID) {
  m_swappedIdCtrl.TakeBack(swapID);
  onSwapCancel();
}

// ---- helpers for the derived modes ---------------------------------------------------------

void MatchModeBase::startMode() {
  __MODE_::Start();
  if (!m_startModeCallback) {
    _ERR(".startMode(): Reject, StartModeCallback is null!");
    return;
  }
  m_startModeCallback();
}

void MatchModeBase::notifyTurn() {
  // The call goes through a local copy, so a listener that adds or removes listeners changes
  // m_onTurn and not the object being invoked.
  const VoidDelegate<> listeners = m_onTurn;
  if (listeners) listeners();
}

void MatchModeBase::notifyOnBoosterAction(const CMatchBoosterInfo& info) {
  const BoosterListener listeners = m_onBoosterAction;
  if (listeners) listeners(info);
}

// Both parameters are taken by value because the routine outlives the call that starts it;
// references would dangle after the wait.
platform::Routine MatchModeBase::co_delayInvoke(float delaySec, std::function<void()> functor) {
  co_yield platform::WaitForSeconds{delaySec};
  if (functor) functor();
}

void MatchModeBase::delayInvoke(float delaySec, std::function<void()> functor) {
  platform::StartRoutine(*this, co_delayInvoke(delaySec, std::move(functor)));
}

// ---- hints -----------------------------------------------------------------------------------

bool MatchModeBase::IsHintShowing() const { return !m_showHintCO.IsNull() && !m_showHintCO.IsDone(); }

void MatchModeBase::stopShowHint() {
  if (IsHintShowing()) platform::StopRoutine(m_showHintCO);
  m_showHintCO = {};
}

void MatchModeBase::startShowHint() {
  stopShowHint();
  const platform::RoutineHandle started = platform::StartRoutine(*this, co_showHint());
  // A routine that has already ended is not stored, so m_showHintCO names a timer that is still
  // running or nothing.
  if (!started.IsDone()) m_showHintCO = started;
}

platform::Routine MatchModeBase::co_showHint() {
  co_yield platform::WaitForSeconds{m_hintDelaySec};
  // Read after the delay, so the mark goes to the hint that is current now; a hint dropped
  // meanwhile ends the routine without showing anything.
  const CHintInfoPtr hint = m_hintInfo;
  if (!hint) co_return;
  if (platform::GameObject* mark = m_hintMarkObj.Get()) {
    if (const MatchLogicCore* logic = Logic()) mark->SetWorldPosition(logic->PointToWorld(hint->m_point));
    mark->SetActive(true);
  }
  IMatchBoard* board = __LOGIC_::Board();
  if (CGrid* cell = board != nullptr ? board->Area(hint->m_point.m_row, hint->m_point.m_col) : nullptr) {
    cell->HintOn(hint->m_direction);
  }
  m_showHintCO = {};
}

void MatchModeBase::hideHintMark() {
  if (platform::GameObject* mark = m_hintMarkObj.Get()) mark->SetActive(false);
}

void MatchModeBase::hintCellOff() {
  if (!m_hintInfo) return;
  IMatchBoard* board = __LOGIC_::Board();
  const CPoint& point = m_hintInfo->m_point;
  if (CGrid* cell = board != nullptr ? board->Area(point.m_row, point.m_col) : nullptr) cell->HintOff();
}

void MatchModeBase::startShuffle() {
  __LOGIC_::LockUserInput.ON();
  onStartShuffle();
  showShuffleUI();
}

bool MatchModeBase::findHint() {
  m_hintInfo = AskHint();
  if (!m_hintInfo) {
    startShuffle();
    return false;
  }
  m_pendingCheckHint = false;
  m_emptyHint = false;
  if (!m_hideHint) startShowHint();
  // The suppression left by hideHint is used up by one found hint; the next one starts its timer
  // again.
  m_hideHint = false;
  return true;
}

void MatchModeBase::runHintCheck() {
  // Asked again here because a decision may have begun between queueing the check and running it.
  if (__MODE_::IsPendingResultDecision()) return;
  findHint();
}

void MatchModeBase::checkHint() {
  stopShowHint();
  if (__MODE_::IsPendingResultDecision() || m_pendingCheckHint) return;
  if (__MODE_::IsCleared()) return;
  // Further calls return early while this is set, so several requests before the board settles
  // queue one check.
  m_pendingCheckHint = true;
  const platform::Ref<MatchModeBase> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_1, [self] {
    if (MatchModeBase* mode = self.Get()) mode->runHintCheck();
  });
}

bool MatchModeBase::setupHint() { return findHint(); }

void MatchModeBase::hideHint() {
  hideHintMark();
  hintCellOff();
  // IsHintShowing covers the delay, not the visible mark. A running timer is simply stopped;
  // otherwise the flag below makes the next findHint skip its timer once.
  if (!m_pendingCheckHint && IsHintShowing()) {
    stopShowHint();
    return;
  }
  m_hideHint = true;
}

void MatchModeBase::stopHint() {
  hideHintMark();
  hintCellOff();
  // Must follow hintCellOff, which needs the hint's point to find the cell to switch off.
  m_hintInfo = nullptr;
  m_pendingCheckHint = false;
  __LOGIC_::Stabilizer().ClearLow1();
  stopShowHint();
}

// ---- shuffle -----------------------------------------------------------------------------------

void MatchModeBase::afterShuffle() {
  if (__MODE_::IsPendingResultDecision()) return;
  m_hintInfo = AskHint();
  // The shuffled board still has no hint, so the animation is shown again with input left locked;
  // the lock from startShuffle is released below once a hint exists.
  if (!m_hintInfo) {
    showShuffleUI();
    return;
  }
  __LOGIC_::LockUserInput.OFF();
  onEndShuffle();
  startShowHint();
}

void MatchModeBase::shuffleForUI() {
  if (!AskShuffle()) {
    m_emptyHint = true;
    StopPathFinder();
    showFailUI();
    return;
  }
  const platform::Ref<MatchModeBase> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_1, [self] {
    if (MatchModeBase* mode = self.Get()) mode->afterShuffle();
  });
}

// ---- decision ------------------------------------------------------------------------------------

void MatchModeBase::makeADecision(bool isChallenge) {
  if (__MODE_::IsPendingResultDecision()) return;
  // Set before anything is stopped or queued: a second call returns above, and hint or shuffle
  // callbacks that still run do nothing until decide unlocks.
  __MODE_::LockPendingResultDecision();
  __LOGIC_::LockUserInput.ON();
  StopPathFinder();
  stopHint();
  if (MatchLogicCore* logic = Logic()) logic->InputReset();
  const platform::Ref<MatchModeBase> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::LOW_2, [self, isChallenge] {
    if (MatchModeBase* mode = self.Get()) mode->decide(isChallenge);
  });
}

void MatchModeBase::decide(bool isChallenge) {
  __MODE_::UnlockPendingResultDecision();
  // A challenge goes straight to the result; otherwise an uncleared stage shows the fail UI and
  // calculateResult is not called.
  if (isChallenge) {
    calculateResult();
    return;
  }
  if (!isClearedGame()) {
    showFailUI();
    return;
  }
  __MODE_::Clear();
  calculateResult();
}
