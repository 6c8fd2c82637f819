#pragma once
// The figures of a won regular stage that the clear report carries: turns
// left, the gold and story earned, and the specials made and units broken
// in the play. The counters come from the stage's unit database; the
// server reads the missile-and-airplane fusions doubled (each of the two
// counts added twice), and so they are sent.
#include <functional>

#include "game/shell/match_play_data.h"
#include "game/shell/match_stage_contract.h"
#include "match_engine/board/grid_unit.h"

struct ClearPlayCounters {
  // Units of goal kind and type broken in the play.
  std::function<int(MatchGoalKind kind, int type)> broken;
  // Specials of a skill type made in the play.
  std::function<int(int skillType)> made;
  // Fusions of every type broken in the play.
  std::function<int()> fusionTotal;
};

void FillClearPlayRecord(CMatchPlayData& record, int remainTurn, const CMatchStageRewardInfo& reward,
                         const ClearPlayCounters& counters);

// The counters of the running stage's unit database (zeros without one).
ClearPlayCounters StageClearPlayCounters();
