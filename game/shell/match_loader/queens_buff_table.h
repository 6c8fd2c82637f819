#pragma once
// The pieces the queen's buff places on the board when a stage starts, by
// buff and tier. The buff is switched off in this build
// (`PomeloGame::IsAvailableQueensBuff`); the table stays as data.
#include <vector>

#include "game/shell/user_enums.h"
#include "match/logic/pomelo_db.h"

class CQueensBuffInfoHelper {
 public:
  // Tier 0 and values outside the table give no pieces. A "random missile"
  // is drawn anew on each call.
  static std::vector<MatchSkillType> MatchBuffList(QueensBuff type, QueensBuffTier tier);
};
