#pragma once
// The floor-tile catalogue's fixed facts: which unit layer each kind lies
// on, and the two bubble families that spread separately.
#include "match/logic/pomelo_db.h"
#include "match_engine/board/match_grid_types.h"

enum class MatchTileLayout : int { LAST = 7, COUNT = 8, PAINT_MASK = 1 };
enum class MatchTileBubbleType : int { ONE = 0, TWO = 1 };
enum class MatchTileSuperBubbleType : int { ONE = 0, TWO = 1 };
// The value of a bubble family that is none of the two.
inline constexpr int kNoBubbleType = 2;

class CTileHelper {
 public:
  // A type outside the catalogue is logged and answers UNDERGROUND.
  static MatchUnitLayer ToLayer(MatchTileType tileType);
  static int ToLayerIndex(MatchTileType tileType) { return static_cast<int>(ToLayer(tileType)); }
  static bool IsTileType(int tileType) { return tileType >= 0 && tileType < static_cast<int>(MatchTileLayout::COUNT); }
};
