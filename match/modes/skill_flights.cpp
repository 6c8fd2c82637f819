/*
 * Puts a skill's scheduled effects on screen: missiles, airplanes and mirror-ball shots, plus the
 * dying and assistant animations of the pieces involved. Projectiles come from the current
 * resource control, which may be absent or have none to give. Missile damage still lands then,
 * through the fallback damage manager, while an airplane launch reports false and a mirror-ball
 * shot is left out. The animation helpers look up the controller type they need by dynamic_cast
 * and do nothing when no usable one is found.
 */
#include "match/modes/skill_flights.h"

#include <algorithm>

#include "match/logic/damage_fx.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_game.h"
#include "match/logic/skill_projectile_res.h"
#include "match/units/pomelo_fusion.h"
#include "match/units/pomelo_skill.h"
#include "match/units/skill_anim_controllers.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/turns/match_camera.h"

namespace skill_flights {
namespace {

CPomeloSkillProjectileResControl* Projectiles() { return CPomeloSkillProjectileResControl::Current(); }

// Seconds a missile flies from its origin to the edge of the camera's view
// in its direction; without a camera, to the far side of the window's last
// cell.
float MissileLap(const CScheduledMissile& missile, const glm::vec3& start, float velocity) {
  // Guards the division at the end; a missile without speed gets no flight time.
  if (velocity <= 0.0f) return 0.0f;
  float distance = 0.0f;
  // The half sizes come from the logic core, so both objects must exist before the camera's view
  // can be used.
  if (MatchCameraCore::IsExist() && MatchLogicCore::IsExist()) {
    const glm::vec3 camera = MatchCameraCore::Inst()->GetGameObject().WorldPosition();
    const float halfWidth = MatchLogicCore::__CameraHalfWidth();
    const float halfHeight = MatchLogicCore::__CameraHalfHeight;
    if (missile.horizontal) {
      // With the camera at x 0, a half width of 5 and a start at x 2, a missile to the right
      // covers 3 and one to the left 7. At speed 10 that is 0.3 and 0.7 seconds.
      distance = missile.direction > 0 ? camera.x + halfWidth - start.x : start.x - (camera.x - halfWidth);
    } else {
      // Rows grow down the board, world z up it.
      distance = missile.direction > 0 ? start.z - (camera.z - halfHeight) : camera.z + halfHeight - start.z;
    }
  } else if (IMatchBoard* board = __LOGIC_::Board()) {
    const CPoint lo = board->MinTurnON();
    const CPoint hi = board->MaxTurnON();
    const CPoint& o = missile.origin;
    const int cells = missile.horizontal ? (missile.direction > 0 ? hi.m_col - o.m_col : o.m_col - lo.m_col)
                                         : (missile.direction > 0 ? hi.m_row - o.m_row : o.m_row - lo.m_row);
    const float size = MatchLogicCore::IsExist() ? (missile.horizontal ? MatchLogicCore::Inst()->BlockWidth
                                                                       : MatchLogicCore::Inst()->BlockHeight)
                                                 : 1.0f;
    // The extra half cell leads from the centre of the last cell to its outer edge: from column 2
    // to a last column of 6 is 4 cells, so 4.5 cell sizes.
    distance = (static_cast<float>(cells) + 0.5f) * size;
  }
  // A start already beyond the edge gives a negative distance, which becomes a flight of 0
  // seconds.
  return std::max(0.0f, distance / velocity);
}

// A positive direction means right or down the board, and down is negative z. MissileLap measures
// its distances by the same signs, so the two must change together.
glm::vec3 MissileVelocity(const CScheduledMissile& missile, float speed) {
  const float d = static_cast<float>(missile.direction);
  return missile.horizontal ? glm::vec3(d * speed, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -d * speed);
}

// Null when the skill is not a PomeloSkill, or when its controller is missing or of another
// family; callers test for that.
MatchSkillAnimControllerCore* CoreAnimOf(MatchSkill& skill) {
  auto* pomelo = dynamic_cast<PomeloSkill*>(&skill);
  return pomelo != nullptr ? dynamic_cast<MatchSkillAnimControllerCore*>(pomelo->AnimCtrl()) : nullptr;
}

}  // namespace

// NONE means a hit without an effect, hence null. The switch has no default, so a compiler can
// warn about an enumerator left out; the return after it covers values outside the enumeration.
IDamageFX* DamageFXOf(HitFX fx) {
  switch (fx) {
    case HitFX::NONE: return nullptr;
    case HitFX::BOMB_ONE: return CBombOneDamageFX::__Make();
    case HitFX::H_MISSILE: return CHMissileDamageFX::__Make();
    case HitFX::V_MISSILE: return CVMissileDamageFX::__Make();
    case HitFX::V_MISSILE_RIGHT: return CVMissileRightDamageFX::__Make();
    case HitFX::V_MISSILE_LEFT: return CVMissileLeftDamageFX::__Make();
    case HitFX::H_MISSILE_DOWN: return CHMissileDownDamageFX::__Make();
    case HitFX::H_MISSILE_UP: return CHMissileUpDamageFX::__Make();
    case HitFX::ASSIST: return CAssistDamageFX::__Make();
  }
  return nullptr;
}

// Each missile gathers the hits whose `line` equals its index, and hits that name no missile are
// passed over. With a projectile the hits travel in its hit control; without one they go to
// `fallback` with the same delays, so the damage doesn't depend on the visuals.
void LaunchMissiles(const CSkillSchedule& schedule, std::span<const CDamageInfoPtr> damages,
                    MatchDamageManagerCore& fallback) {
  IMatchBoard* board = __LOGIC_::Board();
  CPomeloSkillProjectileResControl* res = Projectiles();
  // An empty `damages` has to stop here, because the clamp below subtracts 1 from its size.
  if (board == nullptr || damages.empty()) return;
  const auto damageOf = [damages](std::uint8_t slot) -> const CDamageInfoPtr& {
    // A slot past the end uses the last damage: slot 3 with two entries reads entry 1.
    return damages[std::min<std::size_t>(slot, damages.size() - 1)];
  };
  const auto& missiles = schedule.Missiles();
  for (std::size_t index = 0; index < missiles.size(); ++index) {
    const CScheduledMissile& line = missiles[index];
    MatchMissileProjectile* missile = nullptr;
    if (res != nullptr) missile = line.horizontal ? res->AssignHMissileProjectile() : res->AssignVMissileProjectile();
    IDamageFX* fx = DamageFXOf(line.fx);
    std::shared_ptr<CMissileHitControl> hits = missile != nullptr ? std::make_shared<CMissileHitControl>(fx) : nullptr;
    for (const CScheduledHit& hit : schedule.Hits()) {
      if (hit.line != static_cast<std::int8_t>(index)) continue;
      CGrid* cell = board->Area(hit.point);
      const CDamageInfoPtr& damage = damageOf(hit.damage);
      if (hits) {
        // Entries with `hit` false are added as well, with the flag passed along, whereas the
        // fallback branch skips them. The last argument turns the line's effect off for a single
        // cell.
        hits->AddTarget(cell, damage, hit.delay, hit.hit, hit.fx != HitFX::NONE);
      } else if (hit.hit) {
        if (fx != nullptr && hit.fx != HitFX::NONE) {
          fallback.FXHit(hit.delay, cell, damage, fx);
        } else {
          fallback.Hit(hit.delay, cell, damage);
        }
      }
    }
    // The hits of this line have already gone to the fallback, so nothing is left to fly.
    if (missile == nullptr) continue;
    const glm::vec3 start = CellCenter(line.origin, 50.0f);
    // The control is handed over complete and before the launch, so the missile starts with its
    // full list of targets.
    missile->SetHitControl(std::move(hits));
    missile->Launch(start, MissileVelocity(line, MatchGame::MissileVelocity),
                    MissileLap(line, start, MatchGame::MissileVelocity), line.delay, MatchGame::MissileEndDelay,
                    line.direction < 0);
  }
}

// False means that no plane took off: no resource control, a kind outside the layout, or no
// projectile to assign. The range is checked before the cast to the enum.
bool LaunchAirplane(const CScheduledLaunch& launch, const std::shared_ptr<CTileSpawnInfo>& paintTile,
                    int spawnOrigin) {
  CPomeloSkillProjectileResControl* res = Projectiles();
  if (res == nullptr || launch.projectileKind < 0 || launch.projectileKind >= AirplaneProjectileLayout::COUNT) {
    return false;
  }
  MatchAirplaneProjectile* plane =
      res->AssignAirplaneProjectile(static_cast<AirplaneProjectileType>(launch.projectileKind));
  if (plane == nullptr) return false;
  plane->Launch(launch.carriedType, launch.from, launch.to, launch.delay, MatchGame::AirplaneLapTime,
                MatchGame::AirplaneVelocity, MatchGame::AirplaneEndDelay, paintTile, spawnOrigin);
  return true;
}

// The break hook runs first and needs no projectile, so the brick's break is timed for `start +
// lap` even when no shot can be drawn.
void ShootMirrorBall(const CPoint& ball, MatchBrick& brick, float start, float lap, float hitDelay) {
  if (MatchRegularAssistBase::__PlayBreakByMirrorBall) MatchRegularAssistBase::__PlayBreakByMirrorBall(&brick, start + lap);
  CPomeloSkillProjectileResControl* res = Projectiles();
  MatchMirrorBallProjectile* shot = res != nullptr ? res->AssignMirrorBallProjectile() : nullptr;
  if (shot == nullptr || brick.Grid() == nullptr || lap <= 0.0f) return;
  const glm::vec3 from = CellCenter(ball, 50.0f);
  const glm::vec3 to = CellCenter(brick.Grid()->Point(), 50.0f);
  // Dividing the way by `lap` makes the shot arrive exactly when the lap ends: 6 units in 0.3
  // seconds is a speed of 20. What remains of `hitDelay` follows the flight, so 0.5 leaves 0.2,
  // and a hit due before arrival leaves 0.
  shot->Launch(from, (to - from) / lap, lap, start, std::max(0.0f, hitDelay - lap));
}

void WaitForDie(MatchSkill& skill) {
  if (MatchSkillAnimControllerCore* anim = CoreAnimOf(skill)) anim->WaitForDie();
}

// The bomb controller takes the spawn origin with its wait. A skill with another controller gets
// the plain wait, which drops the origin.
void WaitForDieBomb(MatchSkill& skill, int spawnOrigin) {
  auto* pomelo = dynamic_cast<PomeloSkill*>(&skill);
  auto* anim = pomelo != nullptr ? dynamic_cast<MatchSkillBombAnimController*>(pomelo->AnimCtrl()) : nullptr;
  if (anim != nullptr) {
    anim->WaitForDie(spawnOrigin);
    return;
  }
  WaitForDie(skill);
}

// Works like the bomb version, but passes the colour on; the plain wait is again the way out for
// other controllers.
void WaitForDieMirrorBall(MatchSkill& skill, int colour) {
  auto* pomelo = dynamic_cast<PomeloSkill*>(&skill);
  auto* anim = pomelo != nullptr ? dynamic_cast<MatchSkillMirrorBallAnimController*>(pomelo->AnimCtrl()) : nullptr;
  if (anim != nullptr) {
    anim->WaitForDie(colour);
    return;
  }
  WaitForDie(skill);
}

void WaitForDieMixedMirrorBall(MatchSkill& skill) {
  MatchSkillAnimControllerCore* anim = CoreAnimOf(skill);
  if (anim == nullptr) return;
  // Clear comes before the wait; in the other order it would act on a controller that is already
  // waiting to die.
  anim->Clear();
  anim->WaitForDie();
}

void WaitForDie(MatchFusion& fusion) {
  auto* pomelo = dynamic_cast<PomeloFusion*>(&fusion);
  // A fusion of another class leaves the pointer null, so the call has no effect.
  if (MatchFusionAnimControlBase* anim = pomelo != nullptr ? pomelo->AnimController() : nullptr) anim->WaitForDie();
}

void PlayAssist(MatchSkill& skill, bool magic) {
  // dynamic_cast of a null pointer gives null, so the one test below covers both a skill without a
  // core controller and one whose controller is not the assistant's.
  auto* anim = dynamic_cast<MatchSkillAssistAnimController*>(CoreAnimOf(skill));
  if (anim == nullptr) return;
  if (magic) {
    anim->DoMagic();
  } else {
    anim->DoMiss();
  }
}

}  // namespace skill_flights
