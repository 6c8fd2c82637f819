#pragma once
// Points: short-lived playground units that carry a value. While a point
// exists the board cannot settle; a hit on it paints its cell and goes on
// to the layer below, and it disappears when it is vanished.
#include <cstdint>
#include <memory>
#include <string>

#include "match_engine/board/grid_unit.h"
#include "match_engine/board/spawn_unit_info.h"

class CMatchPointSpawnInfo : public CSpawnUnitInfo {
 public:
  CMatchPointSpawnInfo(int type, SpawnUnitFlag flags, std::uint32_t addValue)
      : CSpawnUnitInfo(MatchUnitLayer::PLAYGROUND, MatchUnitKind::POINT, type, flags), m_addValue(addValue) {}

  std::string ToString() const override;

  std::uint32_t m_addValue = 0;
};

class MatchPoint : public MatchGridUnit {
 public:
  static constexpr int POINT_LAYER = 1;
  static constexpr MatchGridFlag POINT_GRID_LAYER_BIT = MatchGridFlag::LAYER_PLAYGROUND;

  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::POINT; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::POINT; }
  int UnitLayer() const override { return POINT_LAYER; }
  MatchGridFlag GridLayerBit() const override { return POINT_GRID_LAYER_BIT; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::PLAYGROUND; }
  MatchGoalKind GoalKind() const override { return kNoGoalKind; }
  int HP() const override { return -1; }
  bool IsDied() const override { return m_died; }

  std::uint32_t pointValue() const { return m_pointValue; }

  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  int TakeDamage(const CDamageInfoPtr& dmg) final;
  void Vanish() final;
  // For reuse from a pool.
  virtual void Reset();

  void Update() override;

 protected:
  virtual void cleanup();
  virtual void vanish();
  virtual void destroySceneObject();

  std::uint32_t m_pointValue = 0;
  bool m_died = false;
};
