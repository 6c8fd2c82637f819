#pragma once
// The play mode as the engine calls it. The game's modes implement it
// (through `MatchModeBase`); the engine reaches the running one through
// `__LOGIC_::Mode()`.
#include <glm/vec3.hpp>
#include <memory>

#include "framework/foundation/delegates.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/match_point.h"
#include "match_engine/board/unit_templates.h"

class MatchBlock;
class MatchBrick;
class MatchSkill;
class MatchFusion;
class MatchTile;
struct ProjectileInfo_t;

class IMatchMode {
 public:
  using TurnListener = VoidDelegate<>;
  using BoosterListener = VoidDelegate<const CMatchBoosterInfo&>;
  using GoalListener = VoidDelegate<int>;

  virtual ~IMatchMode() = default;

  // The mode kind.
  virtual int Type() const = 0;
  // Where goal projectiles fly to.
  virtual glm::vec3 GoalPosition() const = 0;
  virtual int RemainTurn() const = 0;
  // The opening has ended: logic runs, the mode leaves dormancy.
  virtual void Play() = 0;
  // Called once after each consumed user turn.
  virtual void AddTurnListener(const TurnListener& callback) = 0;
  virtual void RemoveTurnListener(const TurnListener& callback) = 0;
  virtual void AddOnBoosterAction(const BoosterListener& listener) = 0;
  virtual void RemoveOnBoosterAction(const BoosterListener& listener) = 0;
  virtual void OnBoosterAction(const CMatchBoosterInfo& info) = 0;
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
  // A turn counter ran out: the stage ends now.
  virtual void OnTurnOver(MatchGridUnit* unit) = 0;
  virtual void OnTakeDamageToTile(MatchTile* tile) = 0;
  // One unit more or less of that goal stands on the board.
  virtual void IncGoalTotal(int goalHash) = 0;
  virtual void DecGoalTotal(int goalHash) = 0;
  // The listener gets the goal's new remaining count on each change.
  virtual void AddChangedGoal(int goalHash, const GoalListener& listener) = 0;
  virtual void RemoveChangedGoal(int goalHash, const GoalListener& listener) = 0;
  // The counted dormant flag: the first step in stops the hint, the last
  // step out checks for one again.
  virtual void SleepIn() = 0;
  virtual void SleepOut() = 0;
  // How many more goal units must appear (at least 0); -1 for a goal the
  // stage does not have.
  virtual int GetGoalShortage(int goalHash) const = 0;
  // The remaining count of that goal; -1 for a goal the stage does not have.
  virtual int GetGoalCount(int goalHash) const = 0;
  virtual void HideHint() = 0;
  // Hints are allowed again and a check is queued.
  virtual void CheckHint() = 0;
  virtual void UpdateGoalUI(int goalHash) = 0;
  // The stage is abandoned through the fail view.
  virtual void Abort() = 0;
  virtual void SelectBooster(int kind) = 0;
  virtual void InvokeBreakCombo(int comboType) = 0;
  virtual void OnUserInput() = 0;
  virtual void OnDoubleClickedSkill(MatchBlock* block) = 0;
  // A plain swipe: a swap id is issued and the swap or mix starts.
  virtual void SwapTo(MatchBlock* first, MatchBlock* second) = 0;
  // A swap took effect / was undone; only the first report of an id counts.
  virtual void OnSwapOk(int swapID) = 0;
  virtual void OnSwapCancel(int swapID) = 0;
};
