#pragma once
// The running stage as board-level units see it (`IMatchUnitStage`):
// `__LOGIC_`, the unit database, `__GOAL_` and the play mode.
#include "match_engine/board/unit_stage.h"

IMatchUnitStage& FlowUnitStage();
