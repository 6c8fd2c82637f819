/*
 * Holds the process-wide match state that needs code: one config reference, reached through CFG
 * and SetConfig, and two ways to start over. __BeginStage swaps in a fresh play record and leaves
 * the stage data, view type and config as they were set. __Reset drops those as well and writes
 * the tuning values it lists back to literals.
 */
#include "match/logic/match_game.h"

#include "match/logic/match_config.h"
#include "platform/object/ref.h"

namespace {
// The static is built on the first call, so it exists no matter which translation unit asks first.
platform::Ref<MatchConfig>& ConfigRef() {
  static platform::Ref<MatchConfig> s_config;
  return s_config;
}
}  // namespace

MatchConfig* MatchGame::CFG() { return ConfigRef().Get(); }

void MatchGame::SetConfig(MatchConfig* config) { ConfigRef() = config; }

void MatchGame::__BeginStage() {
  // PlayData is a reference to CRunningMatchPlay::Record, so the new record is seen through both
  // names.
  PlayData = std::make_shared<CMatchPlayData>();
  IsClear = false;
}

void MatchGame::__Reset() {
  PlayData.reset();
  m_curViewType = MatchViewType::BASIC;
  m_boosterPassiveBits = 0;
  m_stageData.reset();
  m_witchData.reset();
  m_npcKind = kNPCKindCount;
  IsClear = false;
  LeftBGImg = nullptr;
  RightBGImg = nullptr;
  ConfigRef() = nullptr;
  GoalProjectileLapTime = 0.5f;
  GoalProjectileGapSec = 0.1f;
  MatchingComboResetDelay = 0.5f;
  BreakComboResetDelay = 0.5f;
  BreakComboList = {};
  TouchSensitivity = 6.0f;
  TouchOffsetAngle = 90.0f;
  MissileReadyDelay = 0.5f;
  MissileVelocity = 10.0f;
  MissileEndDelay = 0.3f;
  AirplaneReadyDelay = 0.5f;
  AirplaneLapTime = 2.0f;
  AirplaneVelocity = 3.0f;
  AirplaneEndDelay = 0.3f;
  BombReadyDelay = 0.5f;
  MirrorballReadyStart = 0.4f;
  MirrorballReadyDelay = 2.0f;
  MirrorballEndDelay = 3.0f;
  MaxComboGauge = 100;
  AssistReadyDelay = 0.2f;
  AssistEndDelay = 0.3f;
  AssistIdleToThinkTime = 5.0f;
  AssistTurtleTurn = 3;
  TurtleProjectilePathCurve = platform::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
  TurtleProjectileSpeedCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  PointSpawnDelay = 0.2f;
  PointDeathDelay = 0.2f;
  ClearLength = 2.0f;
  StageRewardChangeSkillDelay = 0.5f;
  StageRewardActionSkillDelay = 0.3f;
  StageRewardLength = 1.0f;
  StageRewardResultInfo = {};
}
