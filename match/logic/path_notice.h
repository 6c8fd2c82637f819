#pragma once
// The path notice: the particle a path walk shows on each cell, turned to
// the cell's flow direction (or, on the path's last cell, to the direction
// it was entered from).
#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_grid_types.h"

struct CPathNoticeTurn {
  bool show = false;    // a particle on this cell
  bool rotate = false;  // false: it keeps the turn of its last use
  float degrees = 0.0f;  // about the vertical axis
};

// `enteredFrom`: the direction from the previous cell to this one, NONE
// without a previous cell.
CPathNoticeTurn PathNoticeTurn(MatchMilepost milepost, bool hasPrevious, MatchDirection enteredFrom);
