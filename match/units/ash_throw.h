#pragma once
// Ash thrown from a unit onto up to two random plain bricks of the board:
// each brick is held, a flight is seen going to it, and the single the
// throw lays is built on the brick's cell when the flight has landed. The
// steak, the grill's steak and the ash itself throw so.
#include <vector>

#include "match/logic/pomelo_db.h"
#include "match_engine/board/match_point.h"

struct CAshThrow {
  const char* name;       // the flight's object
  const char* sprite;     // the match atlas sprite the flight shows
  MatchSingleType lands;  // the single laid on each brick
  int possessID;          // the brick's hold until then
  float lapTime;
  float readyDelay;
  float endDelay;
  float landDelay;  // from the throw to the single's build
};

// Throws from `from`; the cells aimed at are added to `targets` when given.
void ThrowAsh(const CPoint& from, const CAshThrow& ash, std::vector<CPoint>* targets = nullptr);
