#pragma once
// Stand-ins for unit kinds that land later: the tile with its spawn record
// (the paint-tile step of the cells and the unit database's tables use it)
// and the ship marker of a cell. Each is written to its documented
// contract so the real one replaces it without touching the callers.
#include <cstdint>
#include <memory>

#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"

enum class TileSpawnOriginType : std::int32_t { NATIVE = 0, EXPAND = 1 };

class CTileSpawnInfo : public CSpawnUnitInfo {
 public:
  CTileSpawnInfo(MatchUnitLayer layer, int type, SpawnUnitFlag flags, int maxHP, int life, TileSpawnOriginType origin)
      : CSpawnUnitInfo(layer, MatchUnitKind::TILE, type, flags), Life(life), MaxHP(maxHP), m_spawnOrigin(origin) {}

  int Life = 1;
  int MaxHP = 1;
  TileSpawnOriginType m_spawnOrigin = TileSpawnOriginType::NATIVE;
};

class MatchTile : public MatchGridUnit, public IIndexedValue<MatchTile> {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TILE; }
  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::UNDERGROUND); }
  MatchGridFlag GridLayerBit() const override { return LayerFlagOf(UnitLayer()); }
  MatchUnitLayerBit UnitAliveBit() const override { return AliveBitOf(UnitLayer()); }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::TILE; }
  int GoalHash() const override { return static_cast<int>(MatchGoalKind::TILE) | (UnitType() << 4); }
  int HP() const override { return m_life; }
  bool IsDied() const override { return m_life < 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) override {}

  int Index() const override { return m_tileIndex; }
  void Indexed(int index) override { m_tileIndex = index; }

  int m_maxHP = 1;
  int m_life = 1;

 private:
  int m_tileIndex = -1;
};

class IMatchShip {
 public:
  virtual ~IMatchShip() = default;
};
