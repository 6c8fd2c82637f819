#pragma once
// The play mode as the engine calls it. The game's modes implement it; the
// engine reaches the running one through `__LOGIC_::Mode()`.
#include <memory>

#include "framework/foundation/delegates.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/unit_templates.h"

class MatchBrick;
class MatchSkill;
class MatchFusion;
struct ProjectileInfo_t;

class IMatchMode {
 public:
  using TurnListener = VoidDelegate<>;
  using BoosterListener = VoidDelegate<const CMatchBoosterInfo&>;

  virtual ~IMatchMode() = default;

  // Called once after each consumed user turn.
  virtual void AddTurnListener(const TurnListener& callback) = 0;
  virtual void RemoveTurnListener(const TurnListener& callback) = 0;
  virtual int RemainTurn() const = 0;
  // The counted dormant flag: the first step in stops the hint, the last
  // step out checks for one again.
  virtual void SleepIn() = 0;
  virtual void SleepOut() = 0;
  virtual void AddOnBoosterAction(const BoosterListener& listener) = 0;
  virtual void RemoveOnBoosterAction(const BoosterListener& listener) = 0;
  virtual void OnBoosterAction(const CMatchBoosterInfo& info) = 0;

  // A swap took effect / was undone; only the first report of an id counts.
  virtual void OnSwapOk(int swapID) = 0;
  virtual void OnSwapCancel(int swapID) = 0;
  // A matched brick acts: the mode reads its decision and may hand it the
  // special piece to make.
  virtual void OnBrickAction(MatchBrick* brick) = 0;
  virtual void OnSkillAction(MatchSkill* skill) = 0;
  virtual void OnFusionAction(MatchFusion* fusion) = 0;
  virtual void OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point) = 0;
  // A brick of an assistant colour broke.
  virtual void OnAssistBrickBroken(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) = 0;

  // One goal unit of that hash broke.
  virtual void OnGoal(int goalHash, bool updateView) = 0;
  virtual void UpdateGoalUI(int goalHash) = 0;
  // One unit more or less of that goal stands on the board.
  virtual void IncGoalTotal(int goalHash) = 0;
  virtual void DecGoalTotal(int goalHash) = 0;
};
