#pragma once
// Stand-ins for unit kinds that land later; none is left. The ship marker
// of a cell (`match_ship_interface.h`), the tile and its spawn record
// (`match_tile.h`) are real and reached through here by the cells' callers.
#include <cstdint>
#include <memory>

#include "framework/foundation/index_container.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/board/match_ship_interface.h"
#include "match_engine/board/match_tile.h"
