#pragma once
// The record of the stage about to run or running (which stage, which view
// set, the content asset, the statistics of the play) and the tuning values
// that modes, views, units and projectiles read. It lives for the whole
// run as process-wide state: the ready popups and the match scene loader
// fill it before the stage scene exists. `__Reset` puts everything back to
// the defaults (a new run, a test's fixture).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/match_play_data.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"
#include "game/shell/witch_stage_record.h"
#include "platform/routine/routine.h"
#include "platform/anim/animation_curve.h"
#include "platform/content/assets.h"
#include "platform/object/ref.h"
#include "platform/object/ref.h"
#include "platform/object/reflection.h"

class MatchConfig;
class MatchBreakCombo_UICtrl;

enum class MatchBreakComboType : std::int32_t { NICE = 0, GOOD = 1, PERFECT = 2, FANTASTIC = 3 };
constexpr int kBreakComboCount = 4;

// One of the four break-combo thresholds.
struct CMatchBreakComboInfo {
  int Target = 0;
  int AddFactoryGauge = 0;
  platform::Ref<MatchBreakCombo_UICtrl> ComboUI;  // the banner, filled at set-up

  FIELDS(Target, AddFactoryGauge)
};

// The lap per item of a counted presentation: the low lap up to the low
// count, the high lap from the high count on, the middle lap between.
inline float LapOfCount(int count, int lowCount, float lowLap, float midLap, int highCount, float highLap) {
  if (count <= lowCount) return lowLap;
  if (count >= highCount) return highLap;
  return midLap;
}

// A routine handle that names a routine still running.
inline bool IsRunning(const platform::RoutineHandle& handle) { return !handle.IsNull() && !handle.IsDone(); }

// The reward flight of the result screen: a row counts up, a projectile
// flies to the player's total, which counts up in turn.
struct CMatchStageRewardResultInfo {
  float GainLength = 2.0f;
  float MinGainSec = 10.0f;
  float ProjectileLength = 1.0f;
  float ProjectileEndDelay = 0.3f;
  float UserGainLength = 0.33f;
  float UserMinGain = 10.0f;
  FIELDS(GainLength, MinGainSec, ProjectileLength, ProjectileEndDelay, UserGainLength, UserMinGain)
};

class MatchGame {
 public:
  // ---- the running stage's record ------------------------------------------------------
  static inline std::shared_ptr<CMatchPlayData>& PlayData = CRunningMatchPlay::Record;
  static inline MatchViewType m_curViewType = MatchViewType::BASIC;
  static inline std::uint32_t m_boosterPassiveBits = 0;
  static inline CMatchStageDataPtr m_stageData;
  // The stage's character kind; kNoNPCKind's number when no character plays.
  static inline int m_npcKind = kNPCKindCount;
  static inline bool IsClear = false;
  // The theme's side pictures, for the stage about to start.
  static inline platform::Ref<platform::Sprite> LeftBGImg;
  static inline platform::Ref<platform::Sprite> RightBGImg;

  static MatchViewType ViewType() { return m_curViewType; }
  static const CMatchStageDataPtr& StageData() { return m_stageData; }
  static MatchConfig* CFG();
  static bool IsAvaiableAssist() { return m_curViewType != MatchViewType::FAVOR_MISSION; }
  static void SetViewType(MatchViewType type) { m_curViewType = type; }
  static void SetConfig(MatchConfig* config);
  static void SetupStage(CMatchStageDataPtr data) { m_stageData = std::move(data); }
  static void SetBoosterPassive(std::uint32_t bits) { m_boosterPassiveBits = bits; }
  // The witch-world stage's row while one is played, else none.
  static const PersistentWitchWorldData* WitchData() { return m_witchData ? &*m_witchData : nullptr; }
  static void SetWitchData(std::optional<PersistentWitchWorldData> data) { m_witchData = std::move(data); }
  static inline std::optional<PersistentWitchWorldData>& m_witchData = CRunningWitchStage::Row;

  // ---- tuning values (seconds unless said) --------------------------------------------
  static inline int RetryAddTurn = 5;
  // The end-of-stage presentation: the clear banner's time, the bonus's
  // waits and the result screen's reward flight.
  static inline float ClearLength = 2.0f;
  static inline float StageRewardChangeSkillDelay = 0.5f;
  static inline float StageRewardActionSkillDelay = 0.3f;
  static inline float StageRewardLength = 1.0f;
  static inline CMatchStageRewardResultInfo StageRewardResultInfo{};
  static inline float StageRewardReadyDelay = 0.2f;
  static inline float StageRewardEndDelay = 0.3f;
  static inline float StageRewardLapTime = 0.2f;
  static inline int StageRewardLowCount = 5;
  static inline float StageRewardLowLapTime = 0.3f;
  static inline int StageRewardHighCount = 15;
  static inline float StageRewardHighLapTime = 0.1f;
  static inline float MissileReadyDelay = 0.5f;
  static inline float MissileVelocity = 10.0f;
  static inline float MissileEndDelay = 0.3f;
  static inline float AirplaneReadyDelay = 0.5f;
  static inline float AirplaneLapTime = 2.0f;
  static inline float AirplaneVelocity = 3.0f;
  static inline float AirplaneEndDelay = 0.3f;
  static inline float BombReadyDelay = 0.5f;
  static inline float MirrorballReadyStart = 0.4f;
  static inline float MirrorballReadyDelay = 2.0f;
  static inline float MirrorballEndDelay = 3.0f;
  static inline float Airplane_Airplane_ReadyDelay = 0.25f;
  static inline float Missile_Airplane_ReadyDelay = 0.1f;
  static inline float Missile_Missile_ReadyDelay = 0.1f;
  static inline float Bomb_Airplane_ReadyDelay = 0.1f;
  static inline float Bomb_Bomb_ReadyDelay = 0.3f;
  static inline float Mirrorball_Mirrorball_ReadyDelay = 0.3f;
  static inline float AssistReadyDelay = 0.2f;
  static inline float AssistEndDelay = 0.3f;
  static inline float MirrorballLapTime = 0.2f;
  static inline int MirrorballLowCount = 5;
  static inline float MirrorballLowLapTime = 0.3f;
  static inline int MirrorballHighCount = 15;
  static inline float MirrorballHighLapTime = 0.1f;
  static inline float AssistLapTime = 0.2f;
  static inline int AssistLowCount = 5;
  static inline float AssistLowLapTime = 0.3f;
  static inline int AssistHighCount = 15;
  static inline float AssistHighLapTime = 0.1f;
  static inline float AssistIdleToThinkTime = 5.0f;
  static inline int AssistTurtleTurn = 3;
  // The turtle costume's shot at the turn counter: its arc and its pace.
  static inline platform::AnimationCurve TurtleProjectilePathCurve = platform::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
  static inline platform::AnimationCurve TurtleProjectileSpeedCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  static inline float PointSpawnDelay = 0.2f;
  static inline float PointDeathDelay = 0.2f;
  static inline float PropRewardReadyDelay = 0.2f;
  static inline float PropRewardLapTime = 1.0f;
  static inline float PropRewardEndDelay = 0.3f;
  static inline float AshProjectileReadyDelay = 0.2f;
  static inline float AshProjectileLapTime = 1.0f;
  static inline float AshProjectileEndDelay = 0.3f;
  static inline float TowerReadyDelay = 0.2f;
  static inline float TowerLapTime = 1.0f;
  static inline float TowerEndDelay = 0.3f;
  static inline float GoalProjectileLapTime = 0.5f;
  static inline float GoalProjectileGapSec = 0.1f;
  static inline platform::AnimationCurve GoalProjectilePathCurve;
  static inline platform::AnimationCurve GoalProjectileSpeedCurve;
  static inline platform::AnimationCurve BrickGoalProjectileSpeedCurve;
  static inline int MaxComboGauge = 100;
  static inline float MatchingComboResetDelay = 0.5f;
  static inline float BreakComboResetDelay = 0.5f;
  static inline std::array<CMatchBreakComboInfo, kBreakComboCount> BreakComboList{};
  static inline float TouchSensitivity = 6.0f;
  static inline float TouchOffsetAngle = 90.0f;

  static float StageRewardLap(int count) {
    return LapOfCount(count, StageRewardLowCount, StageRewardLowLapTime, StageRewardLapTime, StageRewardHighCount,
                      StageRewardHighLapTime);
  }
  static float MirrorballLap(int count) {
    return LapOfCount(count, MirrorballLowCount, MirrorballLowLapTime, MirrorballLapTime, MirrorballHighCount,
                      MirrorballHighLapTime);
  }
  static float AssistLap(int count) {
    return LapOfCount(count, AssistLowCount, AssistLowLapTime, AssistLapTime, AssistHighCount, AssistHighLapTime);
  }

  // The per-stage fields back to a fresh stage: a new play record, not
  // cleared.
  static void __BeginStage();
  static void __Reset();

 private:
  static MatchConfig*& config();
};
