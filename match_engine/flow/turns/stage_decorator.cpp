/*
 * Carries a decorator from set-up to its finished report. At set-up it looks up the operator on
 * its own object and registers; the finished report goes to the listeners first and then back to
 * that operator. Makers run their action here, at once or after the board settles, while
 * time-taking decorators leave both the action and the moment of the report to their subclass.
 */
#include "match_engine/flow/turns/stage_decorator.h"

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"

// ---- makers ------------------------------------------------------------------------------

void MatchDecoMaker::initialize() {
  IMatchLogicalDecorator* logical = GetGameObject().GetComponent<IMatchLogicalDecorator>();
  // Without an operator the maker stays unregistered, and a finished report reaches only the
  // listeners.
  if (logical == nullptr) {
    _ERR(".Awake( ): Not found Logical operator!");
    return;
  }
  m_logicalOP = logical;
  logical->RegisterDeco(this);
}

void MatchDecoMaker::NotifyPassed() {
  if (!m_pendingStable) {
    procAction();
    return;
  }
  // The object may be gone when the board settles, so the callback tests a Ref instead of holding
  // this.
  const platform::Ref<MatchDecoMaker> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv3, [self] {
    if (MatchDecoMaker* maker = self.Get()) maker->procAction();
  });
}

void MatchDecoMaker::procAction() {
  notifyPrepare();
  if (doAction()) notifyFinished();
}

void MatchDecoMaker::notifyPrepare() {
  // Calls a local copy, so a listener may change the member while the call runs.
  const VoidDelegate<> listeners = m_onPrepare;
  if (listeners) listeners();
}

void MatchDecoMaker::notifyFinished() {
  const VoidDelegate<> listeners = m_onFinished;
  if (listeners) listeners();
  if (IMatchLogicalDecorator* logical = m_logicalOP.Get()) logical->OnFinishedDeco(this);
}

// ---- time-taking decorators ----------------------------------------------------------------

void MatchDecoratorBase::debugLogInit() {
  m_debugPrefix = "[Opal] " + GetGameObject().Name() + "." + platform::TypeName(typeid(*this));
}

#ifndef NDEBUG
void MatchDecoratorBase::_ERR(const std::string& text) const { OpalLog::Error(m_debugPrefix + text); }
void MatchDecoratorBase::_LOG(const std::string& text) const { OpalLog::Log(m_debugPrefix + text); }
void MatchDecoratorBase::_WARN(const std::string& text) const { OpalLog::Warning(m_debugPrefix + text); }
void MatchDecoratorBase::_LOG_1(const std::string& text) const { OpalLog::Log(m_debugPrefix + text); }
#else
void MatchDecoratorBase::_ERR(const std::string& /*text*/) const {}
void MatchDecoratorBase::_LOG(const std::string& /*text*/) const {}
void MatchDecoratorBase::_WARN(const std::string& /*text*/) const {}
void MatchDecoratorBase::_LOG_1(const std::string& /*text*/) const {}
#endif

void MatchDecorator::Awake() {
  // Comes first because the error below already uses the prefix.
  debugLogInit();
  IMatchLogicalDecorator* logical = GetGameObject().GetComponent<IMatchLogicalDecorator>();
  if (logical == nullptr) {
    OpalLog::Error(m_debugPrefix + ".Awake( ): Not found Logical operator!");
    return;
  }
  m_logicalOP = logical;
  logical->RegisterDeco(this);
  // Runs last, so subclass set-up finds the prefix and the operator in place; without an operator
  // it is skipped.
  initialize();
}

void MatchDecorator::notifyPrepare() {
  const VoidDelegate<> listeners = m_onPrepare;
  if (listeners) listeners();
}

void MatchDecorator::notifyFinished() {
  const VoidDelegate<> listeners = m_onFinished;
  if (listeners) listeners();
  if (IMatchLogicalDecorator* logical = m_logicalOP.Get()) logical->OnFinishedDeco(this);
}
