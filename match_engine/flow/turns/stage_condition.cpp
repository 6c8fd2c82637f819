/*
 * Counts the ok reports of a stage script's conditions and walks the script through passed,
 * finished and reset. A report reaches the AND or OR subclass through Ok, which may call
 * notifyPassed; the decorators are told later, and their last OnFinishedDeco queues finish.
 * m_conditions and m_condCounts share indices, as do m_decorators and m_decoFinished, so each pair
 * must change together. m_isPassed freezes the counting until Reset, which acts only after finish
 * has set m_isDone.
 */
#include "match_engine/flow/turns/stage_condition.h"

#include <algorithm>

#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/type_name.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

namespace {

// "object name.type name" of a script component.
template <class T>
std::string TextOf(T* target) {
  // A cross-cast from the interface to the component behind it; a null pointer and an object that
  // is no component both give "null", so error paths can pass anything.
  const auto* component = dynamic_cast<const platform::Component*>(target);
  if (component == nullptr) return "null";
  return component->GetGameObject().Name() + "." + platform::TypeName(typeid(*component));
}

}  // namespace

// For example, LESS_EQUAL with 2 turns left and a target of 3 tests 2 <= 3 and is true; swapping
// the arguments would reverse the ordered comparisons.
bool MatchConditionHelper::Compare(Comparison op, int lhs, int rhs) {
  switch (op) {
    case Comparison::EQUAL:
      return lhs == rhs;
    case Comparison::LESS:
      return lhs < rhs;
    case Comparison::LESS_EQUAL:
      return lhs <= rhs;
    case Comparison::GREATE:
      return lhs > rhs;
    case Comparison::GREATE_EQUAL:
      return lhs >= rhs;
  }
  return false;
}

// ---- conditions ------------------------------------------------------------------------

int MatchLogicalCore::indexOfCond(const platform::Ref<IMatchCondition>& cond) const {
  const auto it = std::find(m_conditions.begin(), m_conditions.end(), cond);
  return it == m_conditions.end() ? -1 : static_cast<int>(it - m_conditions.begin());
}

int MatchLogicalCore::indexOfDeco(const platform::Ref<IMatchDecorator>& deco) const {
  const auto it = std::find(m_decorators.begin(), m_decorators.end(), deco);
  return it == m_decorators.end() ? -1 : static_cast<int>(it - m_decorators.begin());
}

void MatchLogicalCore::RegisterCond(IMatchCondition* cond) {
  const platform::Ref<IMatchCondition> target(cond);
  // The null test must come before cond->Count() below. A duplicate is refused because it would
  // add its count to the total twice.
  if (target.IsNull() || indexOfCond(target) >= 0) {
    _ERR(".RegisterCond( " + TextOf(cond) + " ): Reject, already exits.");
    throw OpalInvalidOperationError("already exits");
  }
  m_conditions.push_back(target);
  m_condCounts.push_back(cond->Count());
  m_condTotal += m_condCounts.back();
}

void MatchLogicalCore::UnregisterCond(IMatchCondition* cond) {
  const platform::Ref<IMatchCondition> target(cond);
  const int index = target.IsNull() ? -1 : indexOfCond(target);
  if (index < 0) {
    _ERR(".UnregisterCond( " + TextOf(cond) + " ): Reject, Not found.");
    throw OpalInvalidOperationError("Not found.");
  }
  // The count it was registered with: an area whose subarea went meanwhile
  // answers another, and the total would never return.
  m_conditions.erase(m_conditions.begin() + index);
  // Read before the erase below, after which this index names the next condition. With counts 1,
  // 4, 2 and index 1, the total falls from 7 to 3 and 1, 2 remain.
  m_condTotal -= m_condCounts[static_cast<std::size_t>(index)];
  m_condCounts.erase(m_condCounts.begin() + index);
}

void MatchLogicalCore::Ok(IMatchCondition* /*cond*/) {
  // Reports that arrive after the pass are ignored, so a condition that changes its mind cannot
  // undo a pass or trigger a second one.
  if (!m_isPassed) OnPassed();
}

void MatchLogicalCore::Cancel(IMatchCondition* /*cond*/) {
  if (!m_isPassed) OnCancel();
}

// ---- decorators ---------------------------------------------------------------------------

void MatchLogicalCore::RegisterDeco(IMatchDecorator* deco) {
  const platform::Ref<IMatchDecorator> target(deco);
  if (target.IsNull() || indexOfDeco(target) >= 0) {
    _ERR(".RegisterDeco( " + TextOf(deco) + " ): Reject, already exits.");
    throw OpalInvalidOperationError("already exits.");
  }
  m_decorators.push_back(target);
  m_decoFinished.push_back(false);
}

// A decorator counts once per pass: a second report would let the script
// finish while another decorator still works.
void MatchLogicalCore::OnFinishedDeco(IMatchDecorator* deco) {
  const int index = indexOfDeco(platform::Ref<IMatchDecorator>(deco));
  if (index < 0 || !m_isPassed) {
    _ERR(".OnFinishedDeco( " + TextOf(deco) + " ): Reject, Not a running decorator.");
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  if (m_decoFinished[slot]) {
    _ERR(".OnFinishedDeco( " + TextOf(deco) + " ): Reject, already finished.");
    return;
  }
  m_decoFinished[slot] = true;
  ++m_finishedDecoCount;
  // With two decorators the first report gives 1 of 2 and waits; the second gives 2 of 2 and
  // queues the finish.
  if (m_finishedDecoCount >= DecoCount()) queueFinish();
}

// ---- passing and finishing ----------------------------------------------------------------------

void MatchLogicalCore::notifyPassed() {
  if (m_isPassed) return;
  m_isPassed = true;
  // Numbers the passes so that a watchdog left over from an earlier one can tell it is out of
  // date.
  ++m_passSerial;
  if (m_userInputLock) __LOGIC_::LockUserInput.ON();
  // Either way the decorators are told later and not inside the Ok call that caused the pass: at a
  // stable board when m_pendingStable is set, otherwise on the next frame.
  if (m_pendingStable) {
    const platform::Ref<MatchLogicalCore> self(this);
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [self] {
      if (MatchLogicalCore* logical = self.Get()) logical->notifyDecorators();
    });
    return;
  }
  platform::StartRoutine(*this, co_notifyNextFrame());
}

platform::Routine MatchLogicalCore::co_notifyNextFrame() {
  co_yield platform::WaitNextFrame{};
  notifyDecorators();
}

void MatchLogicalCore::notifyDecorators() {
  // Walks a copy, because a decorator that registers another from NotifyPassed could reallocate
  // m_decorators under the loop.
  const std::vector<platform::Ref<IMatchDecorator>> decorators = m_decorators;
  for (const platform::Ref<IMatchDecorator>& deco : decorators) {
    if (IMatchDecorator* target = deco.Get()) target->NotifyPassed();
  }
  const VoidDelegate<> listeners = m_onPassed;
  if (listeners) listeners();
  // With no decorator there will be no OnFinishedDeco call to queue the finish, so it is queued
  // here.
  if (decorators.empty()) {
    queueFinish();
    return;
  }
#ifndef NDEBUG
  // Decorators may all have reported from inside NotifyPassed; the finish is then already queued
  // and there is nothing to watch.
  if (!m_isDone && !m_finishQueued) platform::StartRoutine(*this, co_watchdog(m_passSerial));
#endif
}

void MatchLogicalCore::queueFinish() {
  if (m_finishQueued) return;
  m_finishQueued = true;
  const platform::Ref<MatchLogicalCore> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [self] {
    if (MatchLogicalCore* logical = self.Get()) logical->finish();
  });
}

void MatchLogicalCore::finish() {
  m_finishQueued = false;
  // m_isDone is still false while these listeners run, so a Reset called from one of them returns
  // without effect.
  const VoidDelegate<> listeners = m_onFinished;
  if (listeners) listeners();
  if (m_userInputLock) __LOGIC_::LockUserInput.OFF();
  m_isDone = true;
  GetGameObject().SetActive(false);
}

// Names every decorator of this pass that has not reported in time, once.
platform::Routine MatchLogicalCore::co_watchdog(int pass) {
  co_yield platform::WaitForSeconds{kDecoratorWatchdogSec};
  // A watchdog started with pass 1 that wakes after a reset and a second pass sees serial 2 and
  // stops.
  if (pass != m_passSerial || m_isDone || m_finishQueued) co_return;
  for (std::size_t i = 0; i < m_decorators.size(); ++i) {
    if (m_decoFinished[i]) continue;
    _ERR(platform::Format(".watchdog(): decorator {0} has not reported finished {1}s after the pass!",
                          TextOf(m_decorators[i].Get()), kDecoratorWatchdogSec));
  }
}

void MatchLogicalCore::Reset() {
  if (!m_isDone) return;
  m_finishedDecoCount = 0;
  std::fill(m_decoFinished.begin(), m_decoFinished.end(), false);
  for (const platform::Ref<IMatchDecorator>& deco : std::vector<platform::Ref<IMatchDecorator>>(m_decorators)) {
    if (IMatchDecorator* target = deco.Get()) target->Reset();
  }
  const std::vector<platform::Ref<IMatchCondition>> conditions = m_conditions;
  // Conditions are reset in reverse order of registration, from a copy. Their Cancel reports
  // arrive while m_isPassed is still true and are ignored; reset() then clears the operator's own
  // count.
  for (auto it = conditions.rbegin(); it != conditions.rend(); ++it) {
    if (IMatchCondition* target = it->Get()) target->Reset();
  }
  reset();
  m_isPassed = false;
  m_isDone = false;
}

// ---- AND ------------------------------------------------------------------------------------------

void MatchLogicalAnd::OnPassed() {
  ++m_passedCount;
  // With a total of 3 and a limit of 2 the second ok passes; with a limit of 0 all 3 are needed,
  // and a limit of 5 changes nothing as the total is reached first.
  const bool limitReached = m_limitPassCount > 0 && m_passedCount >= m_limitPassCount;
  if (m_passedCount >= CondTotal() || limitReached) notifyPassed();
}

// Not clamped at zero: the count stays right because a condition sends Cancel only after an Ok of
// its own.
void MatchLogicalAnd::OnCancel() { --m_passedCount; }
