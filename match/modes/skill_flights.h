#pragma once
// What a schedule becomes on the board: the damage effects its hits show,
// the missiles that carry its lines' hits (one timed hit list each, flying
// to the edge of the camera's view), the airplanes of its launches, the
// mirror-ball shots, and the skill and fusion units' ready loops while they
// wait to die. A stage without a projectile's template still gets the
// effect: a line is then hit by the damage manager and an airplane lands by
// a delayed call, at the times the projectile would have given.
#include <memory>
#include <span>

#include "match/modes/skill_schedule.h"
#include "match_engine/flow/stage/damage_manager.h"

class MatchSkill;
class MatchFusion;
class MatchBrick;
class IDamageFX;
class CTileSpawnInfo;

namespace skill_flights {

// The logic's shared effect object for what a hit shows; none for NONE.
IDamageFX* DamageFXOf(HitFX fx);

// The lines' missiles, each with the hits of its line; `damages` by slot.
// The hits of a line whose missile could not be taken go to `fallback`.
void LaunchMissiles(const CSkillSchedule& schedule, std::span<const CDamageInfoPtr> damages,
                    MatchDamageManagerCore& fallback);

// One airplane of a launch; false when no airplane of that kind could be
// taken from its pool.
bool LaunchAirplane(const CScheduledLaunch& launch, const std::shared_ptr<CTileSpawnInfo>& paintTile,
                    int spawnOrigin);

// A mirror-ball shot from the ball's cell to a brick's: fired after
// `start`, flying `lap` seconds, gone when the brick's hit lands (`start` +
// `hitDelay`); the brick plays its mirror-ball break on arrival.
void ShootMirrorBall(const CPoint& ball, MatchBrick& brick, float start, float lap, float hitDelay);

// The units' ready loops while they wait for their death delay.
void WaitForDie(MatchSkill& skill);
void WaitForDieBomb(MatchSkill& skill, int spawnOrigin);
void WaitForDieMirrorBall(MatchSkill& skill, int colour);
// A mirror ball mixed with another piece drops what it played first.
void WaitForDieMixedMirrorBall(MatchSkill& skill);
void WaitForDie(MatchFusion& fusion);
// A character skill's act: its magic with a sphere taken, its miss without.
void PlayAssist(MatchSkill& skill, bool magic);

}  // namespace skill_flights
