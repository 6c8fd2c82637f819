/*
 * Maps a floor-tile type to its unit layer through a constant table indexed by the type.
 */
#include "match/logic/tile_helper.h"

#include <array>
#include <string>

#include "framework/foundation/opal_log.h"

MatchUnitLayer CTileHelper::ToLayer(MatchTileType tileType) {
  using L = MatchUnitLayer;
  // Entries follow the numeric order of the tile types: 2 gives PLAYGROUND, 4 gives SKY.
  static constexpr std::array<L, static_cast<std::size_t>(MatchTileLayout::COUNT)> kLayers{
      L::UNDERGROUND, L::UNDERGROUND, L::PLAYGROUND, L::PLAYGROUND, L::SKY, L::SKY, L::PLAYGROUND, L::PLAYGROUND};
  const int type = static_cast<int>(tileType);
  if (!IsTileType(type)) {
    OpalLog::Error("[Match] CTileHelper.ToLayer(" + std::to_string(type) + "): Reject, not a tile type!");
    return L::UNDERGROUND;
  }
  return kLayers[static_cast<std::size_t>(type)];
}
