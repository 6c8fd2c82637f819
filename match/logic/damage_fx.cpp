/*
 * Two kinds of feedback live here. The DoFX effects act at once, sending gestures to the units
 * around a cell or playing a particle on it. The projectiles work over many frames: Launch places
 * the object and marks it unstable, fire starts the movement, onUpate advances it, and arrive
 * snaps it to the target. After the end delay the projectile is marked stable again and its object
 * is pooled or destroyed.
 */
#include "match/logic/damage_fx.h"

#include "match/logic/skill_projectiles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"

namespace {

using G = MatchGesture;

// With the origin at row 4, column 3, this sends DMG_FX_UP to (3, 3) and DMG_FX_DOWN to (5, 3),
// each pointing away from the origin. The effects keep only a span over these tables, so the
// tables need static storage.
constexpr CDamageFXCell kHMissile[] = {{-1, 0, G::DMG_FX_UP}, {+1, 0, G::DMG_FX_DOWN}};
constexpr CDamageFXCell kHMissileUp[] = {{-1, 0, G::DMG_FX_UP}};
constexpr CDamageFXCell kHMissileDown[] = {{+1, 0, G::DMG_FX_DOWN}};
constexpr CDamageFXCell kVMissile[] = {{0, -1, G::DMG_FX_LEFT}, {0, +1, G::DMG_FX_RIGHT}};
constexpr CDamageFXCell kVMissileLeft[] = {{0, -1, G::DMG_FX_LEFT}};
constexpr CDamageFXCell kVMissileRight[] = {{0, +1, G::DMG_FX_RIGHT}};
constexpr CDamageFXCell kBombOne[] = {{-1, -1, G::DMG_FX_UP_LEFT},
                                      {+1, -1, G::DMG_FX_LEFT_DOWN},
                                      {+1, +1, G::DMG_FX_RIGHT_DOWN},
                                      {-1, +1, G::DMG_FX_UP_RIGHT}};

// A function-local static is built on first use, so a source can be installed at any point of
// start-up, whatever the order of static initialisation.
CAssistDamageFX::ParticleSource& magicBreakSource() {
  static CAssistDamageFX::ParticleSource s_source;
  return s_source;
}

float Delta() { return static_cast<float>(platform::Time::DeltaTime()); }

// Null is accepted, and a state that already matches is left alone, so callers can repeat a switch
// freely, as fire does for an object Launch has already activated.
void SetActive(platform::GameObject* object, bool active) {
  if (object != nullptr && object->ActiveSelf() != active) platform::World::Current()->SetActive(*object, active);
}


}  // namespace

void CNeighbourDamageFX::DoFX(CGrid* originGrid) {
  IMatchBoard* board = __LOGIC_::Board();
  if (originGrid == nullptr || board == nullptr) return;
  const CPoint& origin = originGrid->Point();
  for (const CDamageFXCell& cell : m_cells) {
    CGrid* neighbour = board->Area(origin.m_row + cell.dRow, origin.m_col + cell.dCol);
    // A missing cell skips only itself, so an origin at the board's edge still moves the
    // neighbours on its other sides. A cell without a playground unit is passed over in the same
    // way.
    if (neighbour == nullptr) continue;
    if (MatchGridUnit* unit = neighbour->Item(MatchUnitLayer::PLAYGROUND)) unit->DoDamageFX(static_cast<int>(cell.gesture));
  }
}

CHMissileDamageFX::CHMissileDamageFX() : CNeighbourDamageFX(kHMissile) {}
CHMissileUpDamageFX::CHMissileUpDamageFX() : CNeighbourDamageFX(kHMissileUp) {}
CHMissileDownDamageFX::CHMissileDownDamageFX() : CNeighbourDamageFX(kHMissileDown) {}
CVMissileDamageFX::CVMissileDamageFX() : CNeighbourDamageFX(kVMissile) {}
CVMissileLeftDamageFX::CVMissileLeftDamageFX() : CNeighbourDamageFX(kVMissileLeft) {}
CVMissileRightDamageFX::CVMissileRightDamageFX() : CNeighbourDamageFX(kVMissileRight) {}
CBombOneDamageFX::CBombOneDamageFX() : CNeighbourDamageFX(kBombOne) {}

// The instance is built on the first call and lives until the program ends; callers get a plain
// pointer they must not delete. The other effects follow the same pattern.
CHMissileDamageFX* CHMissileDamageFX::__Make() {
  static CHMissileDamageFX m__fx;
  return &m__fx;
}
CHMissileUpDamageFX* CHMissileUpDamageFX::__Make() {
  static CHMissileUpDamageFX m__fx;
  return &m__fx;
}
CHMissileDownDamageFX* CHMissileDownDamageFX::__Make() {
  static CHMissileDownDamageFX m__fx;
  return &m__fx;
}
CVMissileDamageFX* CVMissileDamageFX::__Make() {
  static CVMissileDamageFX m__fx;
  return &m__fx;
}
CVMissileLeftDamageFX* CVMissileLeftDamageFX::__Make() {
  static CVMissileLeftDamageFX m__fx;
  return &m__fx;
}
CVMissileRightDamageFX* CVMissileRightDamageFX::__Make() {
  static CVMissileRightDamageFX m__fx;
  return &m__fx;
}
CBombOneDamageFX* CBombOneDamageFX::__Make() {
  static CBombOneDamageFX m__fx;
  return &m__fx;
}

CAssistDamageFX* CAssistDamageFX::__Make() {
  static CAssistDamageFX m__fx;
  return &m__fx;
}

void CAssistDamageFX::__SetMagicBreakSource(ParticleSource source) { magicBreakSource() = std::move(source); }

void CAssistDamageFX::DoFX(CGrid* originGrid) {
  if (originGrid == nullptr || !__LOGIC_::IsPlaying()) return;
  const ParticleSource& source = magicBreakSource();
  MatchFXControlBase* fx = source ? source() : nullptr;
  if (fx == nullptr) return;
  MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  // Without a logic core there is no cell position to compute, and the particle plays wherever it
  // was last placed.
  if (logic != nullptr) fx->GetGameObject().SetWorldPosition(logic->PointToWorld(originGrid->Point(), _YPOS));
  SetActive(&fx->GetGameObject(), true);
  fx->Play();
}

// ---- assist projectile ----------------------------------------------------------------------

void MatchAssistProjectile::Launch(const glm::vec3& startPos, const CPoint& targetPoint, float lapTime, float fireDelay,
                                   float endDelay) {
  platform::GameObject& object = GetGameObject();
  SetActive(&object, true);
  SetActive(m_projectile.Get(), false);
  m_startPos = startPos;
  m_elapsedTime = 0.0f;
  m_tartgetPos = CellCenter(targetPoint, 50.0f);
  m_lapTime = lapTime;
  m_endDelay = endDelay;
  object.SetWorldPosition(startPos);
  const glm::vec3 d(m_tartgetPos.x - startPos.x, 0.0f, m_tartgetPos.z - startPos.z);
  // The angle turns the object's +z towards the target on the ground plane: for d = (1, 0, 0),
  // atan2(1, 0) is 90 degrees, which takes +z to +x. A target straight above or below gives no
  // direction, so the rotation is left as it was.
  if (glm::length(d) > 0.00001f) {
    object.GetTransform().localRotation = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f));
  }
  // Paired with the stable call at the end of arrive, so the shot counts as unstable through the
  // fire delay, the flight and the end delay.
  unstable();
  platform::RoutineScheduler::Current()->Invoke(*this, fireDelay, [this] { fire(); });
}

void MatchAssistProjectile::fire() {
  m_isMoving = true;
  SetActive(&GetGameObject(), true);
  SetActive(m_projectile.Get(), true);
  if (platform::ParticleSystem* particle = m_particleSystem.Get()) particle->Play(true);
}

void MatchAssistProjectile::onUpate() {
  if (!m_isMoving) return;
  m_elapsedTime += Delta();
  // Tested before the division below, so a lap time of zero arrives on the first moving frame
  // instead of dividing by zero. With a lap of 0.5 and 0.2 elapsed, t is 0.4 and the shot is 40%
  // along the line.
  if (m_elapsedTime >= m_lapTime) {
    arrive();
    return;
  }
  const float t = std::clamp(m_elapsedTime / m_lapTime, 0.0f, 1.0f);
  GetGameObject().SetWorldPosition(m_startPos + (m_tartgetPos - m_startPos) * t);
}

void MatchAssistProjectile::arrive() {
  m_isMoving = false;
  GetGameObject().SetWorldPosition(m_tartgetPos);
  SetActive(m_projectile.Get(), false);
  platform::RoutineScheduler::Current()->Invoke(*this, m_endDelay, [this] {
    stable();
    // The pool is held weakly and may be gone by now; only then is the object destroyed. The
    // return keeps a released projectile from being destroyed as well.
    if (std::shared_ptr<CMatchAssistProjectilePool> pool = m_pool.lock()) {
      pool->Release(this);
      return;
    }
    platform::World::Current()->Destroy(GetGameObject());
  });
}

void CMatchAssistProjectilePool::Release(MatchAssistProjectile* comp) {
  // Clears the moving flag before the object is handed back, so onUpate does not go on driving a
  // shot released in mid-flight.
  if (comp != nullptr) comp->StopMoving();
  CCustomObjectPool<MatchAssistProjectile>::Release(comp);
}

// ---- ranger projectile ----------------------------------------------------------------------

void MatchAssistRangerProjectile::Init(platform::AnimationCurve pathCurve, platform::AnimationCurve speedCurve) {
  m_pathCurve = std::move(pathCurve);
  m_speedCurve = std::move(speedCurve);
}

void MatchAssistRangerProjectile::Launch(const glm::vec3& startPos, const glm::vec3& targetPos, float weight,
                                         float lapTime, float fireDelay, float endDelay) {
  m_startPos = startPos;
  m_lapTime = lapTime;
  m_endDelay = endDelay;
  m_elapsedTime = 0.0f;
  platform::GameObject& object = GetGameObject();
  SetActive(&object, true);
  SetActive(m_skeletonObj.Get(), false);
  object.SetWorldPosition(startPos);
  m_targetPos = targetPos;
  const glm::vec3 offset(targetPos.x - startPos.x, 0.0f, targetPos.z - startPos.z);
  m_distance = glm::length(offset);
  // With start and target on the same ground point the direction stays zero instead of being
  // divided by zero. The distance also scales both offsets in onUpate, so such a shot simply stays
  // at its start until it arrives.
  const glm::vec3 dir = m_distance > 0.00001f ? offset / m_distance : glm::vec3(0.0f);
  // Turning +x (1, 0, 0) by a about +y gives (cos a, 0, -sin a).
  m_rotation = glm::angleAxis(std::atan2(-dir.z, dir.x), glm::vec3(0.0f, 1.0f, 0.0f));
  m_weight = weight;
  unstable();
  // No delay means firing within this call, without a trip through the scheduler.
  if (fireDelay <= 0.0f) {
    fire();
    return;
  }
  platform::RoutineScheduler::Current()->Invoke(*this, fireDelay, [this] { fire(); });
}

void MatchAssistRangerProjectile::fire() {
  m_isMoving = true;
  SetActive(m_skeletonObj.Get(), true);
  SetActive(&GetGameObject(), true);
}

void MatchAssistRangerProjectile::onUpate() {
  if (!m_isMoving) return;
  m_elapsedTime += Delta();
  if (m_elapsedTime >= m_lapTime) {
    arrive();
    return;
  }
  // The speed curve turns the share of time into progress along the straight line, and the path
  // curve turns that progress into a sideways offset. With distance 200, weight 0.5, t = 0.5 and s
  // = 0.3, local is (100, 0, 30) before the rotation; a negative weight bends the path to the
  // other side.
  const float t = m_speedCurve.Evaluate(m_elapsedTime / m_lapTime);
  const float s = m_pathCurve.Evaluate(t);
  const glm::vec3 local(t * m_distance, 0.0f, s * m_weight * m_distance);
  glm::vec3 position = m_startPos + m_rotation * local;
  // The flight keeps its starting height; the target's height is taken only when arrive sets the
  // final position.
  position.y = m_startPos.y;
  GetGameObject().SetWorldPosition(position);
}

void MatchAssistRangerProjectile::arrive() {
  m_isMoving = false;
  GetGameObject().SetWorldPosition(m_targetPos);
  SetActive(m_skeletonObj.Get(), false);
  // This shot has no pool, so its object is destroyed after every flight. Destroying comes last
  // because the callback still uses the component for stable.
  platform::RoutineScheduler::Current()->Invoke(*this, m_endDelay, [this] {
    stable();
    platform::World::Current()->Destroy(GetGameObject());
  });
}
