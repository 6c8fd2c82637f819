#pragma once
// Where airplanes fly: built once per stage from the stage's goals, one set
// of target conditions per open goal (one condition per kind of unit the
// goal counts), asked in goal order (in a random order once in ten picks)
// and filled up with random cells of the visible window. Every chosen cell
// is locked on, so two airplanes in flight never take the same cell. The
// conditions walk the live-unit database's own lists, never copies.
#include <map>
#include <memory>
#include <vector>

#include "match_engine/board/match_point.h"

class MatchGridUnit;

class IAirplaneCondition {
 public:
  virtual ~IAirplaneCondition() = default;
  virtual void AddGoal(int goalKind, int goalType) = 0;
  // Appends at most `count` points, locking each chosen cell.
  virtual void Pick(int count, std::vector<CPoint>& points, const MatchGridUnit* originUnit) = 0;
};
using IAirplaneConditionPtr = std::shared_ptr<IAirplaneCondition>;

class CAirplaneCondFactory;

class CAirplaneGoalControl {
 public:
  static constexpr int kFillUpAttempts = 49;

  struct CGoalConditionInfo {
    int m_goalIndex = -1;
    std::vector<IAirplaneConditionPtr> m_conds;
  };

  CAirplaneGoalControl();
  ~CAirplaneGoalControl();

  void Begin();
  void Register();
  void AddGoal(int goalKind, int goalType);
  void End();
  void SetPropability(int propability) { m_probability = propability; }
  void ReachedGoal(int goalIndex);
  std::vector<CPoint> PickTargetPoints(int count, const MatchGridUnit* unit);
  // The same into a list the caller keeps (emptied first), so a warm pick
  // allocates nothing.
  void PickTargetPointsInto(int count, const MatchGridUnit* unit, std::vector<CPoint>& points);

  const std::vector<CGoalConditionInfo>& GoalConditions() const { return m_goalCondTable; }

 private:
  std::vector<CGoalConditionInfo> m_goalCondTable;
  int m_registerIndex = -1;
  std::unique_ptr<std::map<int, IAirplaneConditionPtr>> m_indices;
  std::unique_ptr<CAirplaneCondFactory> m_condMaker;
  int m_probability = 10;
  std::vector<int> m_order;
  std::vector<int> m_condOrder;
};

class CAirplaneCondFactory {
 public:
  // None when the kind has no row (FUSION) or the type no maker.
  static IAirplaneConditionPtr Make(int goalKind, int goalType, std::map<int, IAirplaneConditionPtr>& indices);
};
