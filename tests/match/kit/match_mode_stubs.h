#pragma once
// The test kits' play mode and views for stages played without the play
// modes and the stage screens (the logic and unit tests, which link
// neither): a turn-limited goal test mode (turns and goals from
// `MatchRegularStageRule` on the logic object) and one stand-in for each of
// the four views, of which the start view plays the opening (`DeployCamera`,
// then `StartGame`) and the success view runs the quit routine. The stage
// kit registers them with the stage controller for every mode and view the
// test's binary gives no real one for; the game's libraries hold none.
#include <map>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "game/shell/match_stage_contract.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_stage_rule.h"
#include "match_engine/flow/turns/mode_base.h"
#include "platform/object/reflection.h"

class MatchStubTurnMode : public MatchModeBase {
 public:
  // Marks a goal rule's kind and type in the goal table; a kind or type
  // outside the table is logged and marks nothing (false).
  static bool MarkGoal(const CMatchGoalRule& goal);

  int Type() const override { return m_modeType; }
  glm::vec3 GoalPosition() const override { return m_goalPosition; }
  int RemainTurn() const override { return m_remainTurn; }
  void Play() override;
  void AddOnBoosterAction(const BoosterListener& listener) override { addOnBoosterActionListener(listener); }
  void RemoveOnBoosterAction(const BoosterListener& listener) override { removeOnBoosterActionListener(listener); }
  void OnBoosterAction(const CMatchBoosterInfo& info) override { notifyOnBoosterAction(info); }
  void OnBrickAction(MatchBrick* brick) override;
  void OnSkillAction(MatchSkill* skill) override;
  // Skill effects, fusions and landing projectiles: the least form
  // (`CMatchSkillFiring`) until the play modes land.
  void OnFusionAction(MatchFusion* fusion) override;
  void OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point) override;
  void OnAssistBrickBroken(MatchBrokenType /*type*/, const CDamageInfoPtr& /*dmg*/) override {}
  void OnGoal(int goalHash, bool updateView) override;
  void OnTurnOver(MatchGridUnit* /*unit*/) override { makeADecision(false); }
  void OnTakeDamageToTile(MatchTile* /*tile*/) override {}
  void IncGoalTotal(int goalHash) override { ++m_goalTotals[goalHash]; }
  void DecGoalTotal(int goalHash) override { --m_goalTotals[goalHash]; }
  void AddChangedGoal(int goalHash, const GoalListener& listener) override { m_goalListeners[goalHash] += listener; }
  void RemoveChangedGoal(int goalHash, const GoalListener& listener) override { m_goalListeners[goalHash] -= listener; }
  void SleepIn() override;
  void SleepOut() override;
  int GetGoalShortage(int goalHash) const override;
  int GetGoalCount(int goalHash) const override;
  void HideHint() override { hideHint(); }
  void CheckHint() override;
  void UpdateGoalUI(int goalHash) override;
  void Abort() override { showFailUI(); }
  void SelectBooster(int /*kind*/) override {}
  void InvokeBreakCombo(int comboType) override { m_breakCombos.push_back(comboType); }
  void OnUserInput() override {}
  void OnDoubleClickedSkill(MatchBlock* block) override;

  // What the goal display shows for a goal (changes when a projectile arrives).
  int DisplayedGoal(int goalHash) const;
  bool IsDecided() const { return m_fails + m_results > 0; }
  int Fails() const { return m_fails; }
  int Results() const { return m_results; }
  int SwapsOk() const { return m_swapsOk; }
  int SwapsRequested() const { return m_swapsRequested; }
  const std::vector<int>& BreakCombos() const { return m_breakCombos; }
  void SetRemainTurn(int turns) { m_remainTurn = turns; }
  // The mode takes a special piece for longer lines (a missile), its
  // bricks merging into it.
  bool m_makeSkills = false;
  // What `Type` answers (the stage's mode type).
  int m_modeType = 0;

  using MatchModeBase::shuffleForUI;

 protected:
  void initialize() override;
  void setup() override;
  void onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) override;
  void onSwapOk(int swappedID) override;
  void onSwapCancel() override {}
  bool isClearedGame() override;
  void showFailUI() override { ++m_fails; }
  void calculateResult() override;
  // The shuffle view's part: the board is shuffled at once.
  void showShuffleUI() override { shuffleForUI(); }

 private:
  void consumeTurn();
  bool goalsMet() const;

  int m_remainTurn = 20;
  glm::vec3 m_goalPosition{4.5f, 0.0f, 12.0f};
  std::map<int, int> m_goalCounts;
  std::map<int, int> m_goalShown;
  std::map<int, int> m_goalTotals;
  std::map<int, GoalListener> m_goalListeners;
  int m_fails = 0;
  int m_results = 0;
  int m_swapsOk = 0;
  int m_swapsRequested = 0;
  std::vector<int> m_breakCombos;
};


enum class MatchViewRole : int { START = 0, SUCCESS = 1, FAIL = 2, MAIN = 3 };

class MatchViewStub : public OpalComponent {
 public:
  virtual MatchViewRole Role() const = 0;

 protected:
  void setup() override;

 private:
  platform::Routine co_start();
  platform::Routine co_success();
};

template <MatchViewRole R>
class MatchViewOf : public MatchViewStub {
 public:
  MatchViewRole Role() const override { return R; }
};

// The stand-ins of a view set; the main one dims the board as the real
// main views do.
using MatchStubStartView = MatchViewOf<MatchViewRole::START>;
using MatchStubSuccessView = MatchViewOf<MatchViewRole::SUCCESS>;
using MatchStubFailView = MatchViewOf<MatchViewRole::FAIL>;
class MatchStubMainView final : public MatchViewOf<MatchViewRole::MAIN>, public IMatchSceneLightListener {};

// Registers the stand-ins with the stage controller for every mode and view
// type that has no adder yet (a binary's real ones are kept).
void UseStubModesWhereMissing();
