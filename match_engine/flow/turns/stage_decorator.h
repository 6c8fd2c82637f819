#pragma once
// The actions of stage scripts. A decorator registers with the operator on
// its scene object at set-up, acts when the operator passes and reports
// finished exactly once per pass. Makers (`MatchDecoMaker`) spawn units and
// usually finish inside their action; time-taking decorators
// (`MatchDecorator`) report when their work is done.
#include <string>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/delegates.h"
#include "match_engine/flow/turns/stage_condition.h"
#include "platform/object/object.h"

class MatchDecoMaker : public OpalAutoComponent, public IMatchDecorator {
 public:
  void Reset() override { reset(); }
  // With `m_pendingStable` the action waits for the next still board.
  void NotifyPassed() override;

  void AddFinishedListener(const VoidDelegate<>& listener) { m_onFinished += listener; }
  void AddPrepareListener(const VoidDelegate<>& listener) { m_onPrepare += listener; }
  bool HasOperator() const { return !m_logicalOP.IsNull(); }

  bool m_pendingStable = false;
  FIELDS(m_pendingStable)

 protected:
  void initialize() override;
  // True when the action is already complete; otherwise the subclass calls
  // `notifyFinished` when its work is done.
  virtual bool doAction() = 0;
  virtual void reset() {}

  void onPassed() { NotifyPassed(); }
  // The action regardless of `m_pendingStable`.
  void procAction();
  void notifyPrepare();
  void notifyFinished();

  VoidDelegate<> m_onPrepare;
  VoidDelegate<> m_onFinished;
  platform::Ref<IMatchLogicalDecorator> m_logicalOP;
};

// The log prefix of time-taking decorators.
class MatchDecoratorBase : public platform::Component {
 public:
  const std::string& DebugPrefix() const { return m_debugPrefix; }

 protected:
  void debugLogInit();
  void _ERR(const std::string& text) const;
  void _LOG(const std::string& text) const;
  void _WARN(const std::string& text) const;
  void _LOG_1(const std::string& text) const;

  std::string m_debugPrefix;
};

class MatchDecorator : public MatchDecoratorBase, public IMatchDecorator {
 public:
  // Sets the prefix, registers with the operator on the object.
  void Awake() override;
  void Reset() override { reset(); }
  void NotifyPassed() override { onPassed(); }

  void AddFinishedListener(const VoidDelegate<>& listener) { m_onFinished += listener; }
  void AddPrepareListener(const VoidDelegate<>& listener) { m_onPrepare += listener; }
  bool HasOperator() const { return !m_logicalOP.IsNull(); }

 protected:
  virtual void initialize() {}
  virtual void onPassed() = 0;
  virtual void reset() {}

  void notifyPrepare();
  void notifyFinished();

  VoidDelegate<> m_onPrepare;
  VoidDelegate<> m_onFinished;
  platform::Ref<IMatchLogicalDecorator> m_logicalOP;
};
