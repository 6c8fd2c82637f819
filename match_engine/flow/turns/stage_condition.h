#pragma once
// Stage scripts: one scene object carries one logical operator (AND or
// OR), its conditions and its decorators. Conditions report ok and cancel
// whenever their truth changes; the operator passes once, notifies its
// decorators in registration order, waits until every one of them has
// reported finished, then finishes at the next still board: it raises its
// finished event and switches its scene object off.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"

enum class MatchCondType : std::int32_t { STAY = 0, GOAL = 1, SUM = 2, TURN = 3, MATCHING = 4 };

enum class Comparison : std::int32_t { EQUAL = 0, LESS = 1, LESS_EQUAL = 2, GREATE = 3, GREATE_EQUAL = 4 };

class MatchConditionHelper {
 public:
  // The observed value on the left, the stored target on the right; an
  // unknown comparison is false.
  static bool Compare(Comparison op, int lhs, int rhs);
};

// A condition as its operator sees it.
class IMatchCondition {
 public:
  virtual ~IMatchCondition() = default;
  // How many ok reports it can contribute.
  virtual int Count() const = 0;
  virtual void Reset() = 0;
};

// The operator as conditions see it.
class IMatchLogicalCondition {
 public:
  virtual ~IMatchLogicalCondition() = default;
  virtual void RegisterCond(IMatchCondition* cond) = 0;
  virtual void UnregisterCond(IMatchCondition* cond) = 0;
  virtual void Ok(IMatchCondition* cond) = 0;
  virtual void Cancel(IMatchCondition* cond) = 0;
};

class IMatchDecorator;

// The operator as decorators see it.
class IMatchLogicalDecorator {
 public:
  virtual ~IMatchLogicalDecorator() = default;
  virtual void RegisterDeco(IMatchDecorator* deco) = 0;
  virtual void OnFinishedDeco(IMatchDecorator* deco) = 0;
};

// A decorator as its operator sees it.
class IMatchDecorator {
 public:
  virtual ~IMatchDecorator() = default;
  virtual void Reset() = 0;
  virtual void NotifyPassed() = 0;
};

class MatchLogicalCore : public OpalComponent, public IMatchLogicalCondition, public IMatchLogicalDecorator {
 public:
  // A decorator that has not reported this long after the pass is logged
  // (development builds).
  static constexpr double kDecoratorWatchdogSec = 30.0;

  void RegisterCond(IMatchCondition* cond) override;
  void UnregisterCond(IMatchCondition* cond) override;
  void Ok(IMatchCondition* cond) override;
  void Cancel(IMatchCondition* cond) override;
  void RegisterDeco(IMatchDecorator* deco) override;
  void OnFinishedDeco(IMatchDecorator* deco) override;

  void AddPassedListener(const VoidDelegate<>& listener) { m_onPassed += listener; }
  void RemovePassedListener(const VoidDelegate<>& listener) { m_onPassed -= listener; }
  void AddFinishedListener(const VoidDelegate<>& listener) { m_onFinished += listener; }
  void RemoveFinishedListener(const VoidDelegate<>& listener) { m_onFinished -= listener; }
  // Only a finished operator returns to waiting; its object stays off.
  void Reset();

  int CondTotal() const { return m_condTotal; }
  bool IsPassed() const { return m_isPassed; }
  bool IsDone() const { return m_isDone; }
  int FinishedDecoCount() const { return m_finishedDecoCount; }
  int DecoCount() const { return static_cast<int>(m_decorators.size()); }

  bool m_pendingStable = false;
  bool m_userInputLock = false;
  FIELDS(m_pendingStable, m_userInputLock)

 protected:
  virtual void OnPassed() = 0;
  virtual void OnCancel() = 0;
  virtual void reset() = 0;

  void notifyPassed();

  VoidDelegate<> m_onPassed;
  VoidDelegate<> m_onFinished;

 private:
  void notifyDecorators();
  void queueFinish();
  void finish();
  int indexOfCond(const platform::Ref<IMatchCondition>& cond) const;
  int indexOfDeco(const platform::Ref<IMatchDecorator>& deco) const;
  platform::Routine co_notifyNextFrame();
  platform::Routine co_watchdog(int pass);

  bool m_isPassed = false;
  bool m_isDone = false;
  bool m_finishQueued = false;
  int m_finishedDecoCount = 0;
  int m_condTotal = 0;
  int m_passSerial = 0;
  std::vector<platform::Ref<IMatchDecorator>> m_decorators;
  std::vector<bool> m_decoFinished;
  std::vector<platform::Ref<IMatchCondition>> m_conditions;
  std::vector<int> m_condCounts;
};

class MatchLogical : public MatchLogicalCore {};

// Passes when the ok count reaches the conditions' total, or the pass
// limit when that is above 0.
class MatchLogicalAnd : public MatchLogical {
 public:
  int m_limitPassCount = 0;
  FIELDS(m_pendingStable, m_userInputLock, m_limitPassCount)

  int PassedCount() const { return m_passedCount; }

 protected:
  void OnPassed() override;
  void OnCancel() override;
  void reset() override { m_passedCount = 0; }

 private:
  int m_passedCount = 0;
};

// Passes on the first ok.
class MatchLogicalOr : public MatchLogical {
 protected:
  void OnPassed() override { notifyPassed(); }
  void OnCancel() override {}
  void reset() override {}
};
