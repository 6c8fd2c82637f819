#pragma once
// What a unit build takes: the layer, kind and type to create and how the
// new unit enters the board. Spawn infos are plain values that the builder
// and the unit only read; one info may be handed to several builds.
#include <cstdint>
#include <string>

#include "match_engine/board/flag_ops.h"
#include "match_engine/board/match_grid_types.h"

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
constexpr int kUnitKindCount = 8;
constexpr bool IsBuildableKind(MatchUnitKind kind) {
  return static_cast<std::int32_t>(kind) >= 0 && static_cast<std::int32_t>(kind) < kUnitKindCount;
}

// How a new unit enters; blocks read them when they start, other kinds
// ignore them.
enum class SpawnUnitFlag : std::uint32_t { NONE = 0, AUTO_ACTION = 1, DEPLOY = 2, DISPOSE = 4 };
template <>
struct MatchFlagEnum<SpawnUnitFlag> : std::true_type {};

// "NONE", or the set members joined by ", " ("AUTO_ACTION, DEPLOY").
std::string SpawnFlagsText(SpawnUnitFlag flags);

class CSpawnUnitInfo {
 public:
  CSpawnUnitInfo() = default;
  CSpawnUnitInfo(MatchUnitLayer layer, MatchUnitKind kind, int type, SpawnUnitFlag flags)
      : m_unitLayer(layer), m_unitKind(kind), m_unitType(type), m_flags(flags) {}
  CSpawnUnitInfo(const CSpawnUnitInfo&) = default;
  CSpawnUnitInfo& operator=(const CSpawnUnitInfo&) = default;
  virtual ~CSpawnUnitInfo() = default;

  // NONE for a layer outside the three.
  MatchUnitLayerBit SpawnLayerBit() const;
  bool HasValidLayer() const;
  // "SpawnUnit[layer,kind,type,flags]".
  virtual std::string ToString() const;

  MatchUnitLayer m_unitLayer = MatchUnitLayer::PLAYGROUND;
  MatchUnitKind m_unitKind = MatchUnitKind::NONE;
  int m_unitType = 0;
  SpawnUnitFlag m_flags = SpawnUnitFlag::NONE;
};
