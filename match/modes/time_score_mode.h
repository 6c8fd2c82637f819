#pragma once
// The timed score runs of the favour missions: no turns and no goals, the
// player swaps until the clock (scaled game time, standing still while the
// mode is paused) runs out. Matched bricks climb a combo ladder, five combo
// steps start a fever that scores half as much again and breaks the cells
// around every match, and every 40 counted bricks turn a plain brick into a
// touch bomb. The stage clears when the score reaches its first threshold.
#include <optional>
#include <string>
#include <vector>

#include "game/shell/match_stage_contract.h"
#include "match/modes/match_mode_views.h"
#include "match_engine/flow/turns/mode_base.h"
#include "platform/object/reflection.h"

struct TimeScoreComboInfo_t {
  TimeScoreComboInfo_t() = default;
  TimeScoreComboInfo_t(int count, float waitSec) : Count(count), WaitSec(waitSec) {}

  int Count = 0;
  float WaitSec = 0.0f;

  FIELDS(Count, WaitSec)
};

struct MatchTimeScoreConfig {
  float BlockMoveLapTime = 0.15f;
  float BlockSpeed = 6.0f;
  float BlockAcceleration = 5.0f;
  float BlockMaxSpeed = 30.0f;
  float BlockDeployLapTime = 0.1f;
  float BlockDeathDelay = 0.25f;
  float BlockMixDelay = 0.8f;
  float TOUCH_BOMB_RADIUS = 1.5f;
  int SPAWN_BOMB_COUNT = 40;
  int FEVER_COMBO_COUNT = 5;
  int FEVER_SEC = 5;
  float WARNING_SEC = 10.0f;
  std::vector<TimeScoreComboInfo_t> m_comboTable;
  int COMBO_SCORE = 100;
  int BOMB_SCORE = 3000;
  float FEVER_RATE = 1.5f;
  int LAST_ADD_SCORE = 10000;
  float BOOSTER_ANIM_LENGTH = 1.0f;
  int RETRY_ADD_SEC = 10;

  FIELDS(BlockMoveLapTime, BlockSpeed, BlockAcceleration, BlockMaxSpeed, BlockDeployLapTime, BlockDeathDelay,
         BlockMixDelay, TOUCH_BOMB_RADIUS, SPAWN_BOMB_COUNT, FEVER_COMBO_COUNT, FEVER_SEC, WARNING_SEC, m_comboTable,
         COMBO_SCORE, BOMB_SCORE, FEVER_RATE, LAST_ADD_SCORE, BOOSTER_ANIM_LENGTH, RETRY_ADD_SEC)

  static constexpr const char* kAddress = "Assets/Contents/Remote/ScriptDatas/MatchTimeScoreCfg";
  // The asset the match loader loaded, else the defaults with a one-step
  // ladder (an authored ladder is content).
  static const MatchTimeScoreConfig& Loaded();
  static void __SetLoaded(std::optional<MatchTimeScoreConfig> config);
};

class MatchTimeScoreMode : public MatchModeBase {
 public:
  // STUN_REF, LAYER_SKY, BLOCK_MOVING, BLOCK_POSSESSED, BLOCK_EXTENSION.
  static constexpr std::uint32_t _AVOID_FLAGS = 88096896u;
  static constexpr int kTouchBombFlag = 2;
  static constexpr float kHintDelaySec = 5.0f;
  static constexpr int kTouchBombActionScore = 3000;
  // Seconds a fever lasts longer when the full sets' fever ability comes through.
  static constexpr float kAbilityFeverSec = 2.0f;

  int Type() const override { return 1; }
  glm::vec3 GoalPosition() const override { return {}; }
  int RemainTurn() const override { return 0; }
  void Play() override;
  void AddOnBoosterAction(const BoosterListener&) override {}
  void RemoveOnBoosterAction(const BoosterListener&) override {}
  void OnBoosterAction(const CMatchBoosterInfo&) override {}
  void OnBrickAction(MatchBrick* brick) override;
  void OnSkillAction(MatchSkill* skill) override;
  void OnFusionAction(MatchFusion*) override {}
  void OnProjectileAction(const ProjectileInfo_t&, const CPoint&) override {}
  void OnAssistBrickBroken(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) override;
  void OnGoal(int, bool) override {}
  void OnTurnOver(MatchGridUnit*) override {}
  void OnTakeDamageToTile(MatchTile*) override {}
  void IncGoalTotal(int) override {}
  void DecGoalTotal(int) override {}
  void AddChangedGoal(int, const GoalListener&) override {}
  void RemoveChangedGoal(int, const GoalListener&) override {}
  void SleepIn() override;
  void SleepOut() override;
  int GetGoalShortage(int) const override { return 0; }
  int GetGoalCount(int) const override { return 0; }
  void HideHint() override { hideHint(); }
  void CheckHint() override;
  void UpdateGoalUI(int) override {}
  void Abort() override;
  void SelectBooster(int) override {}
  void InvokeBreakCombo(int) override {}
  void OnUserInput() override {}
  void OnDoubleClickedSkill(MatchBlock* block) override;

  void Update() override;

  const MatchTimeScoreConfig& Config() const { return m_config; }
  int Score() const { return m_score; }
  float GetRemainTime() const { return m_remainSec; }
  // The start view's time booster adds its seconds here.
  void AddRemainTime(float seconds) { m_remainSec += seconds; }
  bool IsPaused() const { return m_pause; }
  bool IsFever() const { return m_fever; }
  float RemainFeverSec() const { return m_remainFeverSec; }
  int ComboCount() const { return m_comboCount; }
  int ComboLevel() const { return m_comboLevel; }
  int FeverComboCount() const { return m_currFeverComboCount; }
  int BrokenBrickCount() const { return m_brokenBrickCount; }

  void _doFever();
  void DoPassiveBoosterTouchBomb(int spawnCount);

 protected:
  void initialize() override;
  void setup() override;
  void onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) override;
  void onSwapOk(int swappedID) override;
  bool isClearedGame() override;
  void showFailUI() override;
  void calculateResult() override;
  void onStartShuffle() override { m_pause = true; }
  void showShuffleUI() override;
  void onEndShuffle() override { m_pause = false; }

 private:
  void onFinishedStartView();
  void incCombo();
  void addScore(int score);
  void spawnTouchBombs(int count, bool asBooster);
  CDamageInfoPtr touchBombDamage() const;
  int pickBricks(int count);
  IMatchTimeScoreViewMain* mainView() const;

  MatchTimeScoreConfig m_config;
  float m_remainSec = 0.0f;
  float m_remainComboSec = 0.0f;
  bool m_pause = true;
  bool m_aborted = false;
  int m_brokenBrickCount = 0;
  int m_comboCount = 0;
  int m_comboLevel = 0;
  int m_score = 0;
  bool m_fever = false;
  int m_currFeverComboCount = 0;
  float m_remainFeverSec = 0.0f;
  int m_clearScore = 0;
  platform::Ref<platform::Component> m_mainView;
  platform::Ref<platform::Component> m_startView;
  platform::Ref<platform::Component> m_successView;
  platform::Ref<platform::Component> m_failView;
  std::vector<CGrid*> m_picked;
};
