#pragma once
// The end of a spawned particle copy (the result screen's reward flight
// spawns one per row): its particle systems stop looping, and once the
// first of them, the root, has stopped emitting with its children, the
// copy is destroyed. A copy without any particle system would otherwise
// stay on the screen for good: it is destroyed after `timeoutSeconds`.
#include "platform/object/object.h"
#include "platform/routine/routine.h"

// Seconds a copy without a particle system stays before it goes.
inline constexpr double kParticleCopyTimeout = 2.0;

platform::Routine Co_DestroyParticle(platform::Ref<platform::GameObject> particle,
                                     double timeoutSeconds = kParticleCopyTimeout);
