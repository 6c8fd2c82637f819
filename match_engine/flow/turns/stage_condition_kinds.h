#pragma once
// The conditions of stage scripts. Each finds its operator on its own
// scene object at creation; when enabled it subscribes to its source,
// registers and starts a first check that waits until the play mode has
// started (and, except for goal conditions, one frame more). Until the
// first check has run, change events are ignored, except that counting
// conditions still count. Each reports only when its truth changes.
#include <memory>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/stage/match_mode.h"
#include "match_engine/flow/features/match_subarea.h"
#include "match_engine/flow/turns/stage_condition.h"
#include "platform/routine/routine.h"

class MatchBlock;

// What every condition shares: the operator, the ok flag and the first
// check.
class MatchCondBase : public OpalComponent, public IMatchCondition {
 public:
  int Count() const override { return 1; }
  // Forgets the ok flag (and the count of counting kinds) and checks again;
  // a condition that was ok cancels first, so the operator's count follows.
  void Reset() override;
  virtual MatchCondType Type() const = 0;

  bool IsOk() const { return m_ok; }
  bool IsFirstChecking() const { return !m_firstCheckCO.IsNull() && !m_firstCheckCO.IsDone(); }

 protected:
  virtual void reset() { m_ok = false; }
  virtual bool firstCheckCondition() = 0;
  virtual bool firstCheckWaitsFrame() const { return true; }

  // The operator on the same object, or none.
  IMatchLogicalCondition* findOperator() const;
  IMatchLogicalCondition* logicalOP() const { return m_logicalOP.Get(); }
  void startFirstCheck();
  void stopFirstCheck();
  // Reports a change of truth: ok when it became true, cancel when false.
  void judge(bool satisfied);
  // Clears a satisfied state with a cancel.
  void cancelIfOk();

  bool m_ok = false;
  platform::Ref<IMatchLogicalCondition> m_logicalOP;
  platform::RoutineHandle m_firstCheckCO;

 private:
  platform::Routine co_firstCheck();
};

// A running sum of the unit database (broken units of a goal kind and
// type since the last window change) against a target.
class MatchCondSum : public MatchCondBase {
 public:
  MatchCondType Type() const override { return MatchCondType::SUM; }
  virtual MatchGoalKind GoalKind() const = 0;
  virtual int UnitType() const = 0;

  int m_sum = 0;
  Comparison m_comparison = Comparison::GREATE_EQUAL;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  bool firstCheckCondition() override;
  bool checkCondition(int sum) const { return MatchConditionHelper::Compare(m_comparison, sum, m_sum); }

 private:
  void onChangedSum(int sum);

  VoidDelegate<int> m_onChangedSum;
  bool m_subscribed = false;
};

// The mode's turns.
class MatchCondTurn : public MatchCondBase {
 public:
  MatchCondType Type() const override { return MatchCondType::TURN; }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  // After each consumed turn, before the test.
  virtual void onTurn() {}
  virtual bool checkCondition(int remainTurn) = 0;

 private:
  void onTurnHandler();

  VoidDelegate<> m_onTurn;
  platform::Ref<IMatchMode> m_mode;
};

// Turns consumed since enable or reset.
class MatchCondTurnConsume : public MatchCondTurn {
 public:
  int m_consumeTurn = 0;
  Comparison m_comparison = Comparison::GREATE_EQUAL;
  FIELDS(m_consumeTurn, m_comparison)

  int CurrentConsumeCount() const { return m_currentConsumeCount; }

 protected:
  void reset() override;
  void onTurn() override { ++m_currentConsumeCount; }
  bool firstCheckCondition() override;
  bool checkCondition(int remainTurn) override;

 private:
  int m_currentConsumeCount = 0;
};

// The mode's remaining turns.
class MatchCondTurnRemain : public MatchCondTurn {
 public:
  int m_remainCount = 0;
  Comparison m_comparison = Comparison::LESS_EQUAL;
  FIELDS(m_remainCount, m_comparison)

 protected:
  bool firstCheckCondition() override;
  bool checkCondition(int remainTurn) override;
};

// Fired matches.
class MatchCondMatching : public MatchCondBase {
 public:
  MatchCondType Type() const override { return MatchCondType::MATCHING; }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  virtual void onChangedMatchingTotal() {}
  virtual bool checkCondition() = 0;

 private:
  void onChangedHandler();

  VoidDelegate<> m_onChanged;
  bool m_subscribed = false;
};

// Matches fired since enable or reset.
class MatchCondMatchingCounter : public MatchCondMatching {
 public:
  int m_matchingCount = 0;
  Comparison m_comparison = Comparison::GREATE_EQUAL;
  FIELDS(m_matchingCount, m_comparison)

  int CurrentCount() const { return m_currentCount; }

 protected:
  void reset() override;
  void onChangedMatchingTotal() override { ++m_currentCount; }
  bool firstCheckCondition() override { return checkCondition(); }
  bool checkCondition() override;

 private:
  int m_currentCount = 0;
};

// Matches fired in the whole stage.
class MatchCondMatchingTotal : public MatchCondMatching {
 public:
  int m_matchingTotal = 0;
  Comparison m_comparison = Comparison::GREATE_EQUAL;
  FIELDS(m_matchingTotal, m_comparison)

 protected:
  bool firstCheckCondition() override { return checkCondition(); }
  bool checkCondition() override;
};

// The remaining count of one goal of the mode; a goal the stage does not
// have is never met.
class MatchCondGoal : public MatchCondBase {
 public:
  MatchCondType Type() const override { return MatchCondType::GOAL; }
  virtual int GoalHash() const = 0;

  int m_goalCount = 0;
  Comparison m_comparison = Comparison::EQUAL;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  bool firstCheckWaitsFrame() const override { return false; }
  bool firstCheckCondition() override;
  bool checkCondition(int goalCount) const;

 private:
  void onChangedGoal(int goalCount);

  VoidDelegate<int> m_onChangedGoal;
  platform::Ref<IMatchMode> m_mode;
  int m_subscribedHash = 0;
};

// The block that settles in one cell.
class MatchCondStay : public MatchCondBase {
 public:
  MatchCondType Type() const override { return MatchCondType::STAY; }

  CPoint m_point;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  bool firstCheckCondition() override;
  virtual bool checkCondition(MatchBlock* block) = 0;

 private:
  void onStayIn(MatchBlock* block);
  void onTriggerOut(MatchGridUnit* unit);

  // Looked up each time: the board may be gone before the script is.
  CGrid* grid() const;

  bool m_listening = false;
  CGrid::BlockListener m_onStayIn;
  CGrid::UnitListener m_onTriggerOut;
};

// A block of the right kind staying in every cell of an area: each cell
// has a proxy that reports ok and cancel to the operator in the area
// condition's name, so an AND over it alone passes only when every cell is
// satisfied at once.
class MatchCondStaySubarea : public OpalComponent, public IMatchCondition {
 public:
  // One cell of the area.
  class CProxyCondGrid {
   public:
    CProxyCondGrid(MatchCondStaySubarea& owner, const CPoint& point);
    CProxyCondGrid(const CProxyCondGrid&) = delete;
    CProxyCondGrid& operator=(const CProxyCondGrid&) = delete;

    void Listen();
    void StopListening();
    // Tests the block now in the cell; reports ok when it passes.
    void Check();
    void CancelIfOk();
    bool IsOk() const { return m_ok; }

   private:
    CGrid* targetGrid() const;
    void onStayIn(MatchBlock* block);
    void onTriggerOut(MatchGridUnit* unit);

    MatchCondStaySubarea& m_owner;
    CPoint m_point;
    bool m_ok = false;
    bool m_listening = false;
    CGrid::BlockListener m_onStayIn;
    CGrid::UnitListener m_onTriggerOut;
  };

  virtual MatchCondType Type() const { return MatchCondType::STAY; }
  // Clears every cell's ok flag without testing the cells again; a cell
  // that was ok cancels, so the operator never counts it twice.
  void Reset() override { reset(); }

  bool IsFirstChecking() const { return !m_firstCheckCO.IsNull() && !m_firstCheckCO.IsDone(); }
  int OkCells() const;

  // The area; its points are read when the condition is enabled.
  platform::Ref<MatchSubarea> m_subArea;
  FIELDS(m_subArea)

 protected:
  virtual void reset();
  virtual bool checkCondition(MatchBlock* block) = 0;

  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  friend class CProxyCondGrid;
  void report(bool ok);
  platform::Routine co_firstCheck();

  platform::Ref<IMatchLogicalCondition> m_logicalOP;
  platform::RoutineHandle m_firstCheckCO;
  std::vector<std::unique_ptr<CProxyCondGrid>> m_proxies;
};
