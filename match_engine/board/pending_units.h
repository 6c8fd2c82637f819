#pragma once
// Stand-ins for the unit system until it lands: the least of the grid-unit
// base, the spawn records, the tile, the broken-type enum, the ship marker
// and the unit builder's entry that the cells and the board call. Each is
// written to its documented contract so the real one replaces it without
// touching the callers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/spawn/opal_auto_component.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"
#include "platform/object/object.h"

class CGrid;
class CDamageInfo;
using CDamageInfoPtr = std::shared_ptr<CDamageInfo>;

enum class MatchUnitKind : std::int32_t {
  BRICK = 0,
  SKILL = 1,
  SINGLE = 2,
  TILE = 3,
  PROP = 4,
  TOWER = 5,
  POINT = 6,
  FUSION = 7,
  NONE = 8,
};

enum class MatchBrokenType : std::int32_t { MATCH = 0, HIT = 1, SUICIDE = 2, SIDE_EFFECT_OF_MATCH = 3 };

enum class SpawnUnitFlag : std::uint32_t { NONE = 0, AUTO_ACTION = 1, DEPLOY = 2, DISPOSE = 4 };
template <>
struct MatchFlagEnum<SpawnUnitFlag> : std::true_type {};

class CSpawnUnitInfo {
 public:
  CSpawnUnitInfo() = default;
  CSpawnUnitInfo(MatchUnitLayer layer, MatchUnitKind kind, int type, SpawnUnitFlag flags)
      : m_unitLayer(layer), m_unitKind(kind), m_unitType(type), m_flags(flags) {}
  virtual ~CSpawnUnitInfo() = default;

  MatchUnitLayerBit SpawnLayerBit() const { return AliveBitOf(static_cast<int>(m_unitLayer)); }

  MatchUnitLayer m_unitLayer = MatchUnitLayer::PLAYGROUND;
  MatchUnitKind m_unitKind = MatchUnitKind::NONE;
  int m_unitType = 0;
  SpawnUnitFlag m_flags = SpawnUnitFlag::NONE;
};

enum class TileSpawnOriginType : std::int32_t { NATIVE = 0, EXPAND = 1 };

class CTileSpawnInfo : public CSpawnUnitInfo {
 public:
  CTileSpawnInfo(MatchUnitLayer layer, int type, SpawnUnitFlag flags, int maxHP, int life, TileSpawnOriginType origin)
      : CSpawnUnitInfo(layer, MatchUnitKind::TILE, type, flags), Life(life), MaxHP(maxHP), m_spawnOrigin(origin) {}

  int Life = 1;
  int MaxHP = 1;
  TileSpawnOriginType m_spawnOrigin = TileSpawnOriginType::NATIVE;
};

class IMatchShip {
 public:
  virtual ~IMatchShip() = default;
};

// Everything that occupies one layer of a cell. The cell and the unit refer
// to each other; neither owns the other.
class MatchGridUnit : public OpalAutoComponent {
 public:
  virtual MatchGridFlag UnitMask() const = 0;
  virtual MatchUnitKind UnitKind() const = 0;
  virtual int UnitType() const = 0;
  virtual int UnitLayer() const = 0;
  virtual int HP() const = 0;
  virtual bool IsDied() const { return false; }
  MatchGridFlag GridLayerBit() const { return LayerFlagOf(UnitLayer()); }
  MatchUnitLayerBit UnitAliveBit() const { return AliveBitOf(UnitLayer()); }

  virtual void OnChangedTurnSwitch(bool /*on*/) {}
  // The damage passed on to the next layer down; 0 or less stops it here.
  virtual int TakeDamage(const CDamageInfoPtr& /*dmg*/) { return 0; }
  virtual void PredictDamage(const CDamageInfoPtr& /*dmg*/) {}
  virtual void Vanish() {}

  // Board-only: puts the unit on a cell / takes it off.
  void Marking(const CPoint& point, CGrid& grid);
  void ClearMarking();

  // The board that owns the cell is going: the unit keeps no pointer to it.
  void _ForgetGrid() {
    m_ownerGrid = nullptr;
    m_point = CPoint::Invalid;
  }

  bool HasGrid() const { return m_ownerGrid != nullptr; }
  const CPoint& Point() const { return m_point; }
  CGrid* Grid() const { return m_ownerGrid; }

 protected:
  // Fixes the flag mask and builds the unit flags; run by the spawn steps.
  void initialize() override;
  virtual void buildUnitFlags() { m_unitFlags = GridLayerBit(); }
  virtual void postMarking() {}
  virtual void preClearMarking() {}
  void markingPipeline();
  void clearPipeline();

  CPoint m_point;
  CGrid* m_ownerGrid = nullptr;  // set while marked; the board outlives its units' marks
  MatchGridFlag m_unitFlags = MatchGridFlag::NONE;
  MatchGridFlag m_unitFlagMask = MatchGridFlag::NONE;
};

// A unit is named by its scene object.
inline std::string UnitName(const MatchGridUnit* unit) {
  return unit != nullptr ? unit->GetGameObject().Name() : std::string("null");
}

class MatchTile : public MatchGridUnit {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  int HP() const override { return m_life; }

  int m_maxHP = 1;
  int m_life = 1;
};

// The unit builder's one entry the cells use, until the builder lands.
class PendingUnitBuilder {
 public:
  using BuildFn = std::function<MatchGridUnit*(const CPoint&, const std::shared_ptr<CSpawnUnitInfo>&, bool)>;

  static void SetBuild(BuildFn build) { m__build = std::move(build); }
  static void Reset() { m__build = nullptr; }
  static MatchGridUnit* Build(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force);

 private:
  static inline BuildFn m__build;
};
