/*
 * Turns game events into ok and cancel reports for the logical operator on the same scene object.
 * Each kind subscribes to its source and registers with the operator in enable, and undoes both in
 * disable. A first check waits for the mode to start and reads the current state; change events
 * that arrive before then are not judged. Results go through judge, or through a proxy per cell
 * for an area, and both remember the last answer so that only changes are reported. That keeps the
 * operator's count of oks in balance.
 */
#include "match_engine/flow/turns/stage_condition_kinds.h"

#include "framework/foundation/opal_errors.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/routine/scheduler.h"

namespace {

MatchDB* Database() { return MatchDB::IsExist() ? MatchDB::Ext() : nullptr; }

}  // namespace

// ---- shared -----------------------------------------------------------------------------

IMatchLogicalCondition* MatchCondBase::findOperator() const {
  return GetGameObject().GetComponent<IMatchLogicalCondition>();
}

void MatchCondBase::Reset() {
  // The old ok is withdrawn first, then the kind clears its own state, and only then is a new
  // first check started, so the check judges the cleared values.
  cancelIfOk();
  reset();
  startFirstCheck();
}

void MatchCondBase::stopFirstCheck() {
  if (IsFirstChecking()) platform::StopRoutine(m_firstCheckCO);
  m_firstCheckCO = {};
}

void MatchCondBase::startFirstCheck() {
  stopFirstCheck();
  const platform::RoutineHandle started = platform::StartRoutine(*this, co_firstCheck());
  // A routine that ended at once has already cleared the handle, and storing it here would bring
  // back a finished one.
  if (!started.IsDone()) m_firstCheckCO = started;
}

platform::Routine MatchCondBase::co_firstCheck() {
  // Before the mode has started there is no result worth judging, so a condition enabled early
  // waits here and reports nothing.
  co_yield platform::WaitUntil{[] { return __MODE_::IsStarted(); }};
  if (firstCheckWaitsFrame()) co_yield platform::WaitNextFrame{};
  // Dropped before judging, so the routine is no longer recorded as running while the operator
  // handles the report.
  m_firstCheckCO = {};
  judge(firstCheckCondition());
}

void MatchCondBase::judge(bool satisfied) {
  // Only a change is reported: the answers true, true, false send one Ok and one Cancel. A
  // repeated Ok would raise an AND count twice for one condition.
  if (satisfied == m_ok) return;
  // Stored before the operator is called, so a nested call with the same answer returns above.
  m_ok = satisfied;
  IMatchLogicalCondition* logical = logicalOP();
  if (logical == nullptr) {
    _ERR(satisfied ? ".notifyPassed( ): Reject, Logical operator is null!"
                   : ".notifyCancel( ): Reject, Logical operator is null!");
    return;
  }
  if (satisfied) {
    logical->Ok(this);
  } else {
    logical->Cancel(this);
  }
}

void MatchCondBase::cancelIfOk() {
  if (m_ok) judge(false);
}

// ---- running sums -------------------------------------------------------------------------

void MatchCondSum::initialize() {
  m_logicalOP = findOperator();
  if (m_logicalOP.IsNull()) {
    _ERR(".initialize( ): Not found Logical operator!");
    throw OpalError("Not found Logical");
  }
  // Kept as a member because disable must hand the same delegate back to remove the subscription.
  m_onChangedSum = [this](int sum) { onChangedSum(sum); };
}

void MatchCondSum::enable() {
  IMatchLogicalCondition* logical = logicalOP();
  if (logical == nullptr) {
    _ERR(".enable( ): Reject, Logical operator is null!");
    return;
  }
  // Registration precedes the first check, so the condition's count is in the operator's total
  // before its first Ok can arrive. Registering twice throws, so enable and disable must
  // alternate.
  logical->RegisterCond(this);
  if (MatchDB* db = Database()) {
    db->AddChangedRunningSum(GoalKind(), UnitType(), m_onChangedSum);
    m_subscribed = true;
  }
  startFirstCheck();
}

void MatchCondSum::disable() {
  // Withdrawn while still registered. With three conditions and this one ok, leaving the ok behind
  // would make 1 of 2, and the next ok would pass an AND although the third is unmet.
  cancelIfOk();
  if (IMatchLogicalCondition* logical = logicalOP()) {
    logical->UnregisterCond(this);
  } else {
    _ERR(".disable( ): Reject, Logical operator is null!");
  }
  if (m_subscribed) {
    if (MatchDB* db = Database()) db->RemoveChangedRunningSum(GoalKind(), UnitType(), m_onChangedSum);
    m_subscribed = false;
  }
  stopFirstCheck();
}

bool MatchCondSum::firstCheckCondition() {
  // A negative target is never met at the first check, whatever the comparison.
  if (m_sum < 0) return false;
  const MatchDB* db = Database();
  return db != nullptr && checkCondition(db->GetRunningSum(GoalKind(), UnitType()));
}

void MatchCondSum::onChangedSum(int sum) {
  // Nothing is lost by returning: the first check reads the running sum itself when it runs.
  if (IsFirstChecking()) return;
  judge(checkCondition(sum));
}

// ---- turns -------------------------------------------------------------------------------------

void MatchCondTurn::initialize() {
  m_logicalOP = findOperator();
  if (m_logicalOP.IsNull()) {
    _ERR(".initialize(): Reject, Not found Logical operator!");
    throw OpalError("Not found Logical.");
  }
  m_onTurn = [this] { onTurnHandler(); };
}

void MatchCondTurn::enable() {
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    mode->AddTurnListener(m_onTurn);
    // Remembers which mode took the listener, so disable removes it from that one even if the
    // current mode has changed.
    m_mode = mode;
  }
  if (IMatchLogicalCondition* logical = logicalOP()) logical->RegisterCond(this);
  startFirstCheck();
}

void MatchCondTurn::disable() {
  stopFirstCheck();
  if (IMatchMode* mode = m_mode.Get()) mode->RemoveTurnListener(m_onTurn);
  m_mode = nullptr;
  cancelIfOk();
  if (IMatchLogicalCondition* logical = logicalOP()) logical->UnregisterCond(this);
}

void MatchCondTurn::onTurnHandler() {
  // The hook runs even while the first check is waiting, so what a kind counts in it is not
  // missed; only the judging is held back.
  onTurn();
  if (IsFirstChecking()) return;
  const IMatchMode* mode = __LOGIC_::Mode();
  judge(checkCondition(mode != nullptr ? mode->RemainTurn() : 0));
}

void MatchCondTurnConsume::reset() {
  MatchCondTurn::reset();
  m_currentConsumeCount = 0;
}

bool MatchCondTurnConsume::firstCheckCondition() {
  // With GREATE_EQUAL and a target of 3, two consumed turns give false and the third gives true.
  return MatchConditionHelper::Compare(m_comparison, m_currentConsumeCount, m_consumeTurn);
}

// The remaining turns play no part here; the consumed count alone decides, both at the first check
// and on each turn.
bool MatchCondTurnConsume::checkCondition(int /*remainTurn*/) { return firstCheckCondition(); }

bool MatchCondTurnRemain::firstCheckCondition() {
  const IMatchMode* mode = __LOGIC_::Mode();
  // Without a mode the answer is false, not a comparison with zero, which LESS_EQUAL would accept.
  return mode != nullptr && checkCondition(mode->RemainTurn());
}

bool MatchCondTurnRemain::checkCondition(int remainTurn) {
  // With LESS_EQUAL and a target of 5, 6 turns left give false and 5 give true.
  return MatchConditionHelper::Compare(m_comparison, remainTurn, m_remainCount);
}

// ---- matches -------------------------------------------------------------------------------------

void MatchCondMatching::initialize() {
  m_logicalOP = findOperator();
  // A missing operator is logged but does not throw here, so the methods below test for it before
  // reporting.
  if (m_logicalOP.IsNull()) _ERR(".initialize(): Reject, Not found Logical operator!");
  m_onChanged = [this] { onChangedHandler(); };
}

void MatchCondMatching::enable() {
  if (MatchDB* db = Database()) {
    db->AddChangedMatchingTotal(m_onChanged);
    // Recorded apart from the registration, since the subscription is made even when no operator
    // is found and disable must still see it.
    m_subscribed = true;
  }
  IMatchLogicalCondition* logical = logicalOP();
  if (logical == nullptr) {
    _ERR(".doFirstCheck(): Logical operator is null!");
    return;
  }
  logical->RegisterCond(this);
  startFirstCheck();
}

void MatchCondMatching::disable() {
  stopFirstCheck();
  if (m_subscribed) {
    if (MatchDB* db = Database()) db->RemoveChangedMatchingCount(m_onChanged);
    m_subscribed = false;
  }
  IMatchLogicalCondition* logical = logicalOP();
  if (logical == nullptr) return;
  cancelIfOk();
  logical->UnregisterCond(this);
}

void MatchCondMatching::onChangedHandler() {
  onChangedMatchingTotal();
  if (IsFirstChecking() || logicalOP() == nullptr) return;
  judge(checkCondition());
}

void MatchCondMatchingCounter::reset() {
  MatchCondMatching::reset();
  m_currentCount = 0;
}

bool MatchCondMatchingCounter::checkCondition() {
  // With EQUAL and a target of 3, a count of 3 is ok and a count of 4 withdraws it, so the result
  // need not stay true as matches go on.
  return MatchConditionHelper::Compare(m_comparison, m_currentCount, m_matchingCount);
}

bool MatchCondMatchingTotal::checkCondition() {
  const MatchDB* db = Database();
  return db != nullptr && MatchConditionHelper::Compare(m_comparison, db->GetMatchingTotal(), m_matchingTotal);
}

// ---- goals -------------------------------------------------------------------------------------------

void MatchCondGoal::initialize() {
  m_logicalOP = findOperator();
  m_onChangedGoal = [this](int count) { onChangedGoal(count); };
}

void MatchCondGoal::enable() {
  if (IMatchMode* mode = __LOGIC_::Mode()) {
    // The hash is saved so that disable removes the listener under the key it was added with, even
    // if GoalHash() would answer differently by then.
    m_subscribedHash = GoalHash();
    mode->AddChangedGoal(m_subscribedHash, m_onChangedGoal);
    m_mode = mode;
  }
  if (IMatchLogicalCondition* logical = logicalOP()) logical->RegisterCond(this);
  startFirstCheck();
}

void MatchCondGoal::disable() {
  stopFirstCheck();
  if (IMatchMode* mode = m_mode.Get()) mode->RemoveChangedGoal(m_subscribedHash, m_onChangedGoal);
  m_mode = nullptr;
  cancelIfOk();
  if (IMatchLogicalCondition* logical = logicalOP()) logical->UnregisterCond(this);
}

bool MatchCondGoal::checkCondition(int goalCount) const {
  // A negative count is refused before comparing; otherwise -1 would satisfy LESS with a target of
  // 5.
  return goalCount >= 0 && MatchConditionHelper::Compare(m_comparison, goalCount, m_goalCount);
}

bool MatchCondGoal::firstCheckCondition() {
  const IMatchMode* mode = __LOGIC_::Mode();
  return mode != nullptr && checkCondition(mode->GetGoalCount(GoalHash()));
}

void MatchCondGoal::onChangedGoal(int goalCount) {
  if (IsFirstChecking()) return;
  judge(checkCondition(goalCount));
}

// ---- a block staying in a cell ------------------------------------------------------------------------

CGrid* MatchCondStay::grid() const {
  IMatchBoard* board = __LOGIC_::Board();
  // Looked up by position at each use and not kept, so the callers test for null every time.
  return board != nullptr ? board->_At(m_point) : nullptr;
}

void MatchCondStay::initialize() {
  m_logicalOP = findOperator();
  m_onStayIn = [this](MatchBlock* block) { onStayIn(block); };
  m_onTriggerOut = [this](MatchGridUnit* unit) { onTriggerOut(unit); };
}

void MatchCondStay::enable() {
  if (CGrid* cell = grid()) {
    cell->AddStayInListener(m_onStayIn);
    cell->AddTriggerOutListener(static_cast<int>(MatchUnitLayer::PLAYGROUND), m_onTriggerOut);
    // Set only when a cell took the listeners. A missing cell is logged, but the condition still
    // registers and its count still goes into the operator's total.
    m_listening = true;
  } else {
    _ERR(".enable(): Reject, no cell at " + m_point.ToString() + "!");
  }
  if (IMatchLogicalCondition* logical = logicalOP()) logical->RegisterCond(this);
  startFirstCheck();
}

void MatchCondStay::disable() {
  stopFirstCheck();
  if (m_listening) {
    if (CGrid* cell = grid()) {
      cell->RemoveStayInListener(m_onStayIn);
      cell->RemoveTriggerOutListener(static_cast<int>(MatchUnitLayer::PLAYGROUND), m_onTriggerOut);
    }
    m_listening = false;
  }
  cancelIfOk();
  if (IMatchLogicalCondition* logical = logicalOP()) logical->UnregisterCond(this);
}

bool MatchCondStay::firstCheckCondition() {
  CGrid* cell = grid();
  // Reads the block already lying in the cell, which may have come to rest before the events were
  // judged.
  MatchBlock* block = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
  return block != nullptr && checkCondition(block);
}

void MatchCondStay::onStayIn(MatchBlock* block) {
  // Once ok, further blocks are ignored; the ok is withdrawn by onTriggerOut when a unit leaves
  // the playground layer.
  if (IsFirstChecking() || m_ok || block == nullptr) return;
  if (checkCondition(block)) judge(true);
}

void MatchCondStay::onTriggerOut(MatchGridUnit* /*unit*/) {
  if (IsFirstChecking()) return;
  cancelIfOk();
}

// ---- blocks staying in every cell of an area ------------------------------------------------------------

MatchCondStaySubarea::CProxyCondGrid::CProxyCondGrid(MatchCondStaySubarea& owner, const CPoint& point)
    : m_owner(owner), m_point(point) {
  // The listeners capture this proxy's address, so it must neither move nor be destroyed while a
  // cell still holds them.
  m_onStayIn = [this](MatchBlock* block) { onStayIn(block); };
  m_onTriggerOut = [this](MatchGridUnit* unit) { onTriggerOut(unit); };
}

CGrid* MatchCondStaySubarea::CProxyCondGrid::targetGrid() const {
  IMatchBoard* board = __LOGIC_::Board();
  return board != nullptr ? board->_At(m_point) : nullptr;
}

void MatchCondStaySubarea::CProxyCondGrid::Listen() {
  CGrid* cell = targetGrid();
  if (cell == nullptr) return;
  cell->AddStayInListener(m_onStayIn);
  cell->AddTriggerOutListener(static_cast<int>(MatchUnitLayer::PLAYGROUND), m_onTriggerOut);
  m_listening = true;
}

void MatchCondStaySubarea::CProxyCondGrid::StopListening() {
  if (!m_listening) return;
  if (CGrid* cell = targetGrid()) {
    cell->RemoveStayInListener(m_onStayIn);
    cell->RemoveTriggerOutListener(static_cast<int>(MatchUnitLayer::PLAYGROUND), m_onTriggerOut);
  }
  m_listening = false;
}

void MatchCondStaySubarea::CProxyCondGrid::Check() {
  CGrid* cell = targetGrid();
  MatchBlock* block = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
  // A cell that is already ok does not report again, so it contributes at most one open ok to the
  // operator.
  if (m_ok || block == nullptr || !m_owner.checkCondition(block)) return;
  m_ok = true;
  m_owner.report(true);
}

void MatchCondStaySubarea::CProxyCondGrid::CancelIfOk() {
  if (!m_ok) return;
  // Cleared before the report, so a nested CancelIfOk returns above and the cell withdraws its ok
  // once.
  m_ok = false;
  m_owner.report(false);
}

void MatchCondStaySubarea::CProxyCondGrid::onStayIn(MatchBlock* block) {
  // The same test as Check, but for the arriving block and only after the first check is over.
  if (m_owner.IsFirstChecking() || m_ok || block == nullptr || !m_owner.checkCondition(block)) return;
  m_ok = true;
  m_owner.report(true);
}

void MatchCondStaySubarea::CProxyCondGrid::onTriggerOut(MatchGridUnit* /*unit*/) {
  if (m_owner.IsFirstChecking()) return;
  CancelIfOk();
}

int MatchCondStaySubarea::OkCells() const {
  int ok = 0;
  for (const auto& proxy : m_proxies) ok += proxy->IsOk() ? 1 : 0;
  return ok;
}

void MatchCondStaySubarea::initialize() { m_logicalOP = GetGameObject().GetComponent<IMatchLogicalCondition>(); }

void MatchCondStaySubarea::report(bool ok) {
  IMatchLogicalCondition* logical = m_logicalOP.Get();
  if (logical == nullptr) return;
  if (ok) {
    // Every cell reports separately in the area's name: four cells becoming ok send four Ok calls,
    // which an AND counts one by one.
    logical->Ok(this);
  } else {
    logical->Cancel(this);
  }
}

void MatchCondStaySubarea::enable() {
  m_proxies.clear();
  if (const MatchSubarea* area = m_subArea.Get()) {
    for (const CPoint& point : area->AsReadOnly()) {
      // Held by unique_ptr so that a growing vector moves only the pointers and the addresses
      // captured by the listeners stay valid.
      m_proxies.push_back(std::make_unique<CProxyCondGrid>(*this, point));
      m_proxies.back()->Listen();
    }
  } else {
    _ERR(".enable(): Reject, Not found subarea!");
  }
  if (IMatchLogicalCondition* logical = m_logicalOP.Get()) logical->RegisterCond(this);
  if (IsFirstChecking()) platform::StopRoutine(m_firstCheckCO);
  m_firstCheckCO = {};
  const platform::RoutineHandle started = platform::StartRoutine(*this, co_firstCheck());
  if (!started.IsDone()) m_firstCheckCO = started;
}

platform::Routine MatchCondStaySubarea::co_firstCheck() {
  co_yield platform::WaitUntil{[] { return __MODE_::IsStarted(); }};
  // One more frame after the start before the cells are read; events from the cells are not judged
  // meanwhile.
  co_yield platform::WaitNextFrame{};
  m_firstCheckCO = {};
  // Checks from the last cell to the first, so the oks reach the operator in that order.
  for (auto it = m_proxies.rbegin(); it != m_proxies.rend(); ++it) (*it)->Check();
}

void MatchCondStaySubarea::disable() {
  if (IsFirstChecking()) platform::StopRoutine(m_firstCheckCO);
  m_firstCheckCO = {};
  for (const auto& proxy : m_proxies) {
    // Oks are withdrawn before UnregisterCond lowers the total, and listeners removed before the
    // proxies are destroyed, since the cells would otherwise call into freed objects.
    proxy->CancelIfOk();
    proxy->StopListening();
  }
  m_proxies.clear();
  if (IMatchLogicalCondition* logical = m_logicalOP.Get()) logical->UnregisterCond(this);
}

void MatchCondStaySubarea::reset() {
  // Clears each cell's ok as well as telling the operator; a cell still marked ok would be skipped
  // by the next Check.
  for (const auto& proxy : m_proxies) proxy->CancelIfOk();
}
