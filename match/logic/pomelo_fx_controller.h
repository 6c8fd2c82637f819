#pragma once
// The stage's shared timed effects (`PomeloFXResIDs`), made from the FX
// resource control's templates: an effect object stays hidden until its
// start, shows until its stop time and is then destroyed.
#include <glm/vec3.hpp>

#include "match_engine/flow/features/match_effects.h"

class PomeloFXController final : public MatchFXControlBase {};

// The mirror ball's ready effect at `where`, shown `start` seconds from now
// until `stopTime` seconds from now. None when the stage's theme has no
// such effect (it was not registered or has no template).
PomeloFXController* ShowMirrorBallReady(const glm::vec3& where, float start, float stopTime);

void RegisterFXControllerTypes();
