#pragma once
// Forwards to the turn flow's real headers while the files that still name
// this one are moved over.
#include "match_engine/flow/match_camera.h"
#include "match_engine/flow/match_group.h"
#include "match_engine/flow/turn_controls.h"
