#pragma once
// Stand-ins for unit kinds that land later: the ship marker of a cell.
// Each is written to its documented contract so the real one replaces it
// without touching the callers. The tile and its spawn record are real
// (`match_tile.h`) and reached through here by the cells' callers.
#include <cstdint>
#include <memory>

#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/match_tile.h"

class IMatchShip {
 public:
  virtual ~IMatchShip() = default;
};
