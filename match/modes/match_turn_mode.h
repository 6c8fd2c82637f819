#pragma once
// The turn-limited goal rules that regular, witch and weekly stages share:
// turns spent by good swaps, goals counted down by the units the engine
// reports, the special pieces a match makes, the effects of special
// pieces, mixes, fusions and assistant skills, airplane targeting, the
// boosters, hints and shuffles, retries and the end-of-stage decision.
// What differs between the stages is a policy the derived mode gives:
// whether its decisions are challenges (the weekly stage never fails), what
// its result step does, and where its turns and goals come from.
#include "platform/core/hook_slot.h"
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "match/modes/airplane_goal_control.h"
#include "match/modes/match_mode_views.h"
#include "match/modes/regular_stage_data.h"
#include "match/modes/skill_schedule.h"
#include "match/units/expand_tile_control.h"
#include "match_engine/flow/turns/mode_base.h"

class MatchSkill;
class MatchFusion;
class MatchBrick;

class MatchTurnModeBase : public MatchModeBase {
 public:
  static constexpr float _AIRPLANE_RADIUS = 1.0f;
  static constexpr float _BOOST_BOMB_RADIUS = 1.5f;
  static constexpr float _BOMB_RADIUS = 2.3f;
  static constexpr float _BOOOMB_RADIUS = 3.0f;
  static constexpr float _BOMB_SHAKE_DELAY = 0.1f;
  static constexpr int _BOMB_LAP_COUNT = CBombLapTable::kCount;
  // STUN_REF, LAYER_SKY and BLOCK_EXTENSION: a brick on such a cell never
  // becomes a start-of-stage piece.
  static constexpr std::uint32_t _BOOSTER_PASSIVE_MASK = 67125376u;
  // The assistant skill unit's timings.
  static constexpr float kMagicReadySec = 0.2f;
  static constexpr float kMagicBreakSec = 0.25f;
  static constexpr float kMissReadySec = 0.2f;
  static constexpr float kOffsetFXSec = 0.1f;

  // The first-use tutorial steps of the one-hit and swap boosters: while one
  // plays, its booster is applied but not consumed. The tutorial installs
  // the query; with none, no step is playing.
  static constexpr int kTutorialBoosterOneHit = 15;
  static constexpr int kTutorialBoosterSwap = 20;
  static inline platform::HookSlot<std::function<bool(int tutorialID)>> __IsTutorialPlaying{"MatchTurnModeBase::__IsTutorialPlaying"};
  // Stops a running tutorial step without marking it done (a stage given
  // up); the tutorial installs it, with none nothing runs.
  static inline platform::HookSlot<std::function<void()>> __AbortTutorial{"MatchTurnModeBase::__AbortTutorial"};

  MatchTurnModeBase();

  // ---- IMatchMode ------------------------------------------------------------------------
  int Type() const override { return 0; }
  glm::vec3 GoalPosition() const override;
  int RemainTurn() const override { return m_remainTurn; }
  void Play() override;
  void AddOnBoosterAction(const BoosterListener& listener) override { addOnBoosterActionListener(listener); }
  void RemoveOnBoosterAction(const BoosterListener& listener) override { removeOnBoosterActionListener(listener); }
  void OnBoosterAction(const CMatchBoosterInfo& info) override;
  void OnBrickAction(MatchBrick* brick) override;
  void OnSkillAction(MatchSkill* skill) override;
  void OnFusionAction(MatchFusion* fusion) override;
  void OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point) override;
  void OnAssistBrickBroken(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) override;
  void OnGoal(int goalHash, bool updateView) override;
  void OnTurnOver(MatchGridUnit* unit) override;
  void OnTakeDamageToTile(MatchTile* tile) override;
  void IncGoalTotal(int goalHash) override;
  void DecGoalTotal(int goalHash) override;
  void AddChangedGoal(int goalHash, const GoalListener& listener) override;
  void RemoveChangedGoal(int goalHash, const GoalListener& listener) override;
  void SleepIn() override;
  void SleepOut() override;
  int GetGoalShortage(int goalHash) const override;
  int GetGoalCount(int goalHash) const override;
  void HideHint() override { hideHint(); }
  void CheckHint() override;
  void UpdateGoalUI(int goalHash) override;
  void Abort() override;
  void SelectBooster(int kind) override;
  void InvokeBreakCombo(int comboType) override;
  void OnUserInput() override;
  void OnDoubleClickedSkill(MatchBlock* block) override;

  // ---- called by the stage screens -------------------------------------------------------
  void Retry(bool decreaseCount);
  bool IsAvailableRetry() const { return m_retryCount > 0 && !m_emptyHint; }
  bool IsAvailableADRetry() const { return !m_emptyHint; }
  // Turns plain bricks into the listed special pieces (walked from the
  // last); the cells used go to `cells` when given.
  void OnPassiveBoosterAction(const std::vector<int>& skillTypes, std::vector<CPoint>* cells);
  void PassiveBoosterAirplaneOn() { m_passiveBoosterAirplane = true; }
  // The turns left, as the opening's extra turns leave them.
  void SetRemainTurn(int turns) { m_remainTurn = turns; }
  // The start-of-stage boosters of the running stage's record, in the
  // intro's order, each taken once.
  void ApplyStartBoosters();

  const std::vector<std::unique_ptr<CMatchRegularGoalData>>& GoalTable() const { return m_goalTable; }
  int RemainRetryCount() const { return m_retryCount; }
  int RemainGoal() const { return m_remainGoal; }
  bool IsAborted() const { return m_aborted; }
  bool PassiveBoosterAirplane() const { return m_passiveBoosterAirplane; }
  CAirplaneGoalControl& AirplaneGoalCtrl() { return m_airplaneGoalCtrl; }
  const CExpandTileControl& ExpandTileCtrl() const { return m_expandTileCtrl; }

  // Sends the airplanes of one launch (one target more with the airplane
  // booster on); each lands after its flight with `OnProjectileAction`.
  void procAirplaneProjectiles(int kind, int count, MatchGridUnit* unit, int carriedType,
                               const std::shared_ptr<CTileSpawnInfo>& paintTile, float delay, int spawnOrigin);

 protected:
  void initialize() override;
  void setup() override;
  void onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) override;
  void onSwapOk(int swappedID) override;
  bool isClearedGame() override { return m_remainGoal < 1; }
  void showShuffleUI() override;

  // ---- the policy ------------------------------------------------------------------------
  // Whether the stage's decisions are challenges (no fail).
  virtual bool isChallenge() const { return false; }
  // The running stage's turns and goals; false for a record of another kind.
  virtual bool readStageData(int& turns, const std::vector<CMatchRegularGoal>*& goals) const = 0;

  void requestDecision() { makeADecision(isChallenge()); }
  void procConsumeTurn();
  void stopComboControl();
  // The schedule's hits handed to the damage manager; slot 0 is `damage`.
  void applySchedule(const CSkillSchedule& schedule, const CDamageInfoPtr& damage);

  IMatchRegularViewMain* mainView() const;
  IMatchModeViewSuccess* successView() const;
  IMatchModeViewFail* failView() const;
  IMatchAssist* assist() const;

  int m_remainTurn = 0;
  int m_retryCount = 0;
  bool m_aborted = false;
  int m_remainGoal = 0;
  std::vector<std::unique_ptr<CMatchRegularGoalData>> m_goalTable;
  std::map<int, CMatchRegularGoalData*> m_goalIndices;
  CAirplaneGoalControl m_airplaneGoalCtrl;
  CExpandTileControl m_expandTileCtrl;
  bool m_passiveBoosterAirplane = false;
  std::set<int> m_skipTurnSwappedIDs;
  CBombLapTable m_bombLapTable;

 private:
  void initGoalData();
  void onExpandedTile(MatchTileType type);
  void onFinishedStartView();
  void procMixSkill(MatchSkill& skill);
  void procMixMirrorBall(MatchSkill& ball, const std::shared_ptr<CSpawnUnitInfo>& spawnInfo);
  void procMirrorBall(MatchSkill& ball, int colour, const CDamageInfoPtr& damage);
  void procAssistSkill(MatchSkill& skill);
  void procSpecialSkill(MatchSkill& skill);
  void consumeBooster(int kind);
  CMatchRegularGoalData* goalOf(int goalHash) const;
  template <class T>
  T* findView() const;

  platform::Ref<platform::Component> m_startView;
  platform::Ref<platform::Component> m_mainView;
  platform::Ref<platform::Component> m_successView;
  platform::Ref<platform::Component> m_failView;
  platform::Ref<platform::Component> m_assist;
  CSkillSchedule m_schedule;
  std::vector<CPoint> m_targets;
  std::vector<CPoint> m_brickPoints;
  std::vector<CDamageInfoPtr> m_damages;
};

// Regular and witch-world stages: the record is `CMatchRegularStageData`.
class MatchRegularMode : public MatchTurnModeBase {
 protected:
  bool readStageData(int& turns, const std::vector<CMatchRegularGoal>*& goals) const override;
  void showFailUI() override;
  void calculateResult() override;
};
