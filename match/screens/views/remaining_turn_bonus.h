#pragma once
// What the success views with a remaining-turn bonus share: which bricks the
// bonus turns into skills, and firing the skills left on the board one by
// one until the board is still.
#include <vector>

#include "platform/routine/routine.h"

class MatchBlock;

// Up to `count` plain bricks in the database's order, skipping cells under
// the bonus's filter flags (blocked, covered or already taken).
std::vector<MatchBlock*> TakeRemainingTurnBricks(int count);

// Fires the board's first skill every `StageRewardActionSkillDelay` until
// no skill is left and the board has settled; ends at once on a still board
// without skills.
platform::Routine Co_FireBoardSkills();
