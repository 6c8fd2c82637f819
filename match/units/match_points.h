#pragma once
// Gold points: short-lived playground units that show an amount of gold
// landing on a cell. A point plays its appearance, then its break, then
// vanishes by itself; as it leaves the board its value joins the stage's
// added gold, once. While it lives the board cannot settle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/logic/pomelo_db.h"
#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/match_point_unit.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/routine/routine.h"

enum class MatchPointTypeBit : std::uint32_t { GOLD = 1, LUCKY_GOLD = 2 };
enum class MatchPointAnimType : std::int32_t { SPAWN = 0, BREAK = 1 };
enum class MatchPointAnimLayer : std::int32_t { DEFAULT = 0 };

class MatchPointAnimConfig final : public MatchAnimConfig<MatchPointAnimType> {};

class MatchPointGoldFXRes final : public CPomeloFXResT<MatchPointGoldFXRes, 2> {
 public:
  enum ID : int { SPAWN = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};

class MatchPointAnimController final : public MatchAnimController<MatchPointAnimLayer> {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  platform::Ref<MatchPointAnimConfig> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  void PlaySpawn();
  void Break();
  // Nothing for an empty name or one the skeleton lacks.
  void SetSkin(const std::string& skinName);
  // The clip last started (-1 before any), for the point's own checks.
  int LastClip() const { return m_lastClip; }

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  const std::string* clip(MatchPointAnimType type) const;
  int m_lastClip = -1;
};

class MatchPointBase : public MatchPoint {
 public:
  platform::Ref<MatchPointAnimController> m_animController;
  FIELDS(m_animController)

  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;

 protected:
  void initialize() override;
  void cleanup() override;
  void destroySceneObject() override;

 private:
  platform::Routine co_life();
};

class MatchPointGold final : public MatchPointBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchPointType::GOLD); }
  int GoalHash() const override { return CHashType::Of(MatchPointType::GOLD); }
};

class MatchPointLuckyGold final : public MatchPointBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchPointType::LUCKY_GOLD); }
  int GoalHash() const override { return CHashType::Of(MatchPointType::LUCKY_GOLD); }
};

void RegisterPointTypes();
