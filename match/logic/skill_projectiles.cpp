/*
 * Drives the skill shots from launch to recycling. Each `Launch` places the object with its
 * picture hidden, a delayed start sets it moving, a step per frame advances it, and a second
 * delayed call returns it to its pool or destroys it. The missile differs in carrying a
 * `CMissileHitControl`: targets go in through `AddTarget` before firing, and `Update` drains them
 * through `Run`. The airplane instead reports once to the match mode when it reaches its goal.
 * Timing comes from the game clock, and `m_isMoving` gates every step.
 */
#include "match/logic/skill_projectiles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "match/logic/skill_projectile_res.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "match/logic/damage_fx.h"

namespace {

float Now() { return static_cast<float>(platform::Time::GameTime()); }
float Delta() { return static_cast<float>(platform::Time::DeltaTime()); }

void SetActive(platform::GameObject& object, bool active) {
  if (object.ActiveSelf() != active) platform::World::Current()->SetActive(object, active);
}

void DestroyObject(platform::GameObject& object) {
  if (object.IsDestroyed()) return;
  platform::World::Current()->Destroy(object);
}

// Only a local rotation can be stored, so the parent's share is taken out first. Under a parent
// yawed by 90 degrees, a wanted world yaw of 120 is stored as 30.
void SetWorldRotation(platform::GameObject& object, const glm::quat& rotation) {
  const platform::GameObject* parent = object.Parent();
  object.GetTransform().localRotation = parent != nullptr ? glm::inverse(parent->WorldRotation()) * rotation : rotation;
}

// The yaw that turns +z towards a horizontal direction.
glm::quat YawTowards(const glm::vec3& from, const glm::vec3& to) {
  // Height is dropped so that the result is a pure yaw. A difference of (1, 0, 0) gives atan2(1,
  // 0), which is 90 degrees, and (0, 0, 1) gives 0.
  const glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
  // Two points on the same spot have no direction between them, so the result is the identity,
  // which faces +z.
  if (glm::length(d) <= 0.00001f) return {1.0f, 0.0f, 0.0f, 0.0f};
  return glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

platform::InvokeId InvokeLater(platform::Component& host, float seconds, std::function<void()> call) {
  return platform::RoutineScheduler::Current()->Invoke(host, seconds, std::move(call));
}

}  // namespace

void ShowObject(platform::GameObject* object, bool show) {
  if (object != nullptr) SetActive(*object, show);
}

// Where a block of the cell stands: a flight drawn there passes over the
// blocks it hits, not half a cell beside them.
glm::vec3 CellCenter(const CPoint& point, float height) {
  // Without a logic core a cell is one unit wide and rows run towards -z: row 2, column 3 at
  // height 50 becomes (3, 50, -2).
  MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  if (logic == nullptr) return {static_cast<float>(point.m_col), height, -static_cast<float>(point.m_row)};
  return logic->PointToWorld(point, height);
}

// ---- airplane --------------------------------------------------------------------------------

glm::vec3 MatchAirplaneProjectile::facing() const { return GetGameObject().WorldRotation() * glm::vec3(0, 0, 1); }

void MatchAirplaneProjectile::face(const glm::vec3& point) {
  SetWorldRotation(GetGameObject(), YawTowards(GetGameObject().WorldPosition(), point));
}

void MatchAirplaneProjectile::Launch(int skillType, const CPoint& start, const CPoint& target, float fireDelay,
                                     float lapTime, float velocity, float vanishDelay,
                                     std::shared_ptr<CTileSpawnInfo> paintTile, int spawnOrigin) {
  platform::GameObject& object = GetGameObject();
  // The object stays live so its step keeps the board unsettled through the
  // fire delay; only its picture waits.
  SetActive(object, true);
  ShowObject(m_skeletonObj.Get(), false);
  m_projectileInfo = ProjectileInfo_t(MatchUnitKind::SKILL, skillType, std::move(paintTile), spawnOrigin);
  m_vecStartPos = CellCenter(start, kFlightHeight);
  m_vecEndPos = CellCenter(target, kFlightHeight);
  m_targetPoint = target;
  m_vanishDelay = vanishDelay;
  // The lap time covers the whole flight after firing, lift included. It has to be longer than
  // `m_liftDuration`, because the turn and the landing share what is left.
  m_lapTime = lapTime;
  m_velocity = velocity;
  // The lift goes straight along +z at flight speed. With a velocity of 100 and a lift of 0.2
  // seconds the lift point lies 20 units ahead of the start.
  m_vecLiftPos = m_vecStartPos + glm::vec3(0.0f, 0.0f, 1.0f) * velocity * m_liftDuration;
  const glm::vec3 d = m_vecEndPos - m_vecLiftPos;
  // For a target further along +z the turn starts away from it, so the airplane swings round in a
  // loop: a target on the +x side gets -1, which turns towards -x. For a target level with the
  // lift point or behind it, either side will do and chance picks one.
  if (d.z > 0.0f) {
    m_angularNearWeight = d.x > 0.0f ? -1.0f : 1.0f;
  } else {
    m_angularNearWeight = platform::Random::Value() < 0.5f ? -1.0f : 1.0f;
  }
  // Base turning speed in full turns per second, before the speed-up applied during the turn.
  m_angularVelocity = platform::Random::Range(0.5f, 1.0f);
  object.SetWorldPosition(m_vecStartPos);
  face(m_vecLiftPos);
  if (CPomeloSkillProjectileResControl* res = CPomeloSkillProjectileResControl::Current()) {
    // The mark is optional: without a resource control or a free mark the flight goes on, and
    // landing finds nothing to release.
    if (platform::GameObject* mark = res->AssignAirplaneTargetMark()) {
      mark->SetWorldPosition(MatchLogicCore::IsExist() ? MatchLogicCore::Inst()->PointToWorld(target, 0.0f)
                                                        : glm::vec3(m_vecEndPos.x, 0.0f, m_vecEndPos.z));
      SetActive(*mark, true);
      m_targetMark = mark;
    }
  }
  m_isMoving = false;
  m_state = State::Wait;
  unstable();
  // An undelayed shot fires within this call. This has to come after the state is set to `Wait`,
  // or that assignment would overwrite the `Lift` set by `Fire`.
  if (fireDelay <= 0.0f) {
    Fire();
    return;
  }
  // The job manager calls `Fire` through the `IProjectile` interface. The scheduler stands in when
  // no manager exists.
  if (MatchJobManagerCore* jobs = MatchJobManagerCore::IsExist() ? MatchJobManagerCore::Ext() : nullptr) {
    jobs->AddFireJob(fireDelay, this);
  } else {
    InvokeLater(*this, fireDelay, [this] { Fire(); });
  }
}

void MatchAirplaneProjectile::Fire() {
  m_elapsedTime = 0.0f;
  m_isMoving = true;
  m_curLapTime = m_liftDuration;
  ShowObject(m_skeletonObj.Get(), true);
  m_state = State::Lift;
  SetActive(GetGameObject(), true);
}

void MatchAirplaneProjectile::onUpate() {
  if (!m_isMoving) return;
  const float dt = Delta();
  m_elapsedTime += dt;
  platform::GameObject& object = GetGameObject();
  switch (m_state) {
    case State::Wait:
      return;
    case State::Lift: {
      // A lift duration of zero fails this test at once, so the division below is never reached
      // with a zero divisor.
      if (m_elapsedTime < m_curLapTime) {
        const float t = std::clamp(m_elapsedTime / m_curLapTime, 0.0f, 1.0f);
        object.SetWorldPosition(m_vecStartPos + (m_vecLiftPos - m_vecStartPos) * t);
        return;
      }
      object.SetWorldPosition(m_vecLiftPos);
      m_state = State::Angular;
      m_angularUpdir = 0.0f;
      // The overshoot is carried into the turn, which keeps the total flight time exact. A lift of
      // 0.2 that ends on a frame at 0.21 starts the turn at 0.01, with the remaining lap shortened
      // by 0.2.
      m_elapsedTime -= m_curLapTime;
      m_lapTime -= m_curLapTime;
      m_curLapTime = m_lapTime;
      return;
    }
    case State::Angular: {
      const float e = m_elapsedTime;
      const float c = m_curLapTime;
      object.SetWorldPosition(object.WorldPosition() + facing() * m_velocity * dt);
      // Positive degrees turn the facing towards +x.
      const float degrees = m_angularVelocity * (e / c + 1.0f) * m_angularNearWeight * dt * 360.0f;
      SetWorldRotation(object, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * object.WorldRotation());
      // Forces the landing if the turn has not found the target by 80 percent of the remaining
      // lap, so that some time is left to fly to the target.
      if (e > 0.8f * c) {
        startLanding();
        return;
      }
      const glm::vec3 f = facing();
      const glm::vec3 p = object.WorldPosition();
      // Signed side of the target relative to the facing: positive while it lies on the side being
      // turned towards, negative on the other.
      const float a = m_angularNearWeight * (f.z * (m_vecEndPos.x - p.x) - f.x * (m_vecEndPos.z - p.z));
      // Zero means not yet armed. A loop begins with the target on the far side, so `a` must first
      // become positive. The next change to zero or below then means that the nose has just swept
      // past the target, which is the moment to land.
      if (m_angularUpdir == 0.0f) {
        if (a >= 0.0f) m_angularUpdir = a;
      } else if (a > 0.0f) {
        m_angularUpdir = a;
      } else {
        startLanding();
      }
      return;
    }
    case State::Landing: {
      if (m_elapsedTime < m_curLapTime) {
        // The clamp keeps a curve that overshoots from carrying the airplane past either end of
        // the landing path.
        const float t = std::clamp(m_landingCurve.Evaluate(m_elapsedTime / m_curLapTime), 0.0f, 1.0f);
        object.SetWorldPosition(m_vecLandingPos + (m_vecEndPos - m_vecLandingPos) * t);
        return;
      }
      object.SetWorldPosition(m_vecEndPos);
      getToGoal();
      return;
    }
  }
}

// Gives the landing all the time that remains, so an early or late end of the turn does not change
// the arrival. With 0.8 left after the lift and 0.3 spent turning, the landing lasts 0.5.
void MatchAirplaneProjectile::startLanding() {
  face(m_vecEndPos);
  m_state = State::Landing;
  m_vecLandingPos = GetGameObject().WorldPosition();
  m_curLapTime = m_lapTime - m_elapsedTime;
  m_elapsedTime = 0.0f;
}

void MatchAirplaneProjectile::getToGoal() {
  // Stops the step first, so the goal is reached once even though the object stays active through
  // the vanish delay.
  m_isMoving = false;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnProjectileAction(m_projectileInfo, m_targetPoint);
  if (IMatchBoard* board = __LOGIC_::Board()) {
    if (CGrid* cell = board->Item(m_targetPoint.m_row, m_targetPoint.m_col)) cell->LockOFF();
  }
  // The board may settle from here on: the vanish delay only holds back the return of the object,
  // not the match.
  stable();
  ShowObject(m_skeletonObj.Get(), false);
  if (platform::GameObject* mark = m_targetMark.Get()) {
    if (CPomeloSkillProjectileResControl* res = CPomeloSkillProjectileResControl::Current()) {
      res->ReleaseAirplaneTargetMark(mark);
    } else {
      DestroyObject(*mark);
    }
  }
  // Cleared so that `onDestroy` cannot destroy a mark that is already back in its pool.
  m_targetMark = nullptr;
  m_vanishCall = InvokeLater(*this, m_vanishDelay, [this] { backToPool(); });
}

void MatchAirplaneProjectile::backToPool() {
  m_vanishCall = 0;
  // The pool is held weakly, so it may be gone by the time the delay ends. The object is then
  // destroyed.
  if (std::shared_ptr<CMatchAirplaneProjectilePool> pool = m_pool.lock()) {
    pool->Release(this);
    return;
  }
  DestroyObject(GetGameObject());
}

void MatchAirplaneProjectile::onDestroy() {
  MatchProjectile::onDestroy();
  // A mark still held here belongs to a flight that ended before its goal, so it is destroyed
  // along with the airplane.
  if (platform::GameObject* mark = m_targetMark.Get()) DestroyObject(*mark);
  m_targetMark = nullptr;
}

// ---- mirror ball ----------------------------------------------------------------------------

void MatchMirrorBallProjectile::Launch(const glm::vec3& start, const glm::vec3& velocity, float lapTime,
                                       float fireDelay, float destroyDelay) {
  platform::GameObject& object = GetGameObject();
  SetActive(object, true);
  ShowObject(m_projectile.Get(), false);
  object.SetWorldPosition(start);
  // No target is passed in. The shot ends at start + velocity * lapTime, so the caller must choose
  // the two to match the distance: 200 units per second for 0.5 seconds covers 100 units.
  m_velocity = velocity;
  m_lapTime = lapTime;
  m_destroyDelayTime = destroyDelay;
  m_elapsedTime = 0.0f;
  unstable();
  InvokeLater(*this, fireDelay, [this] { fire(); });
}

void MatchMirrorBallProjectile::fire() {
  m_isMoving = true;
  SetActive(GetGameObject(), true);
  ShowObject(m_projectile.Get(), true);
  unstable();
}

void MatchMirrorBallProjectile::onUpate() {
  if (!m_isMoving) return;
  const float dt = Delta();
  m_elapsedTime += dt;
  platform::GameObject& object = GetGameObject();
  // The final step is cut to the lap. With a lap of 0.5, a frame of 0.1 that takes the time from
  // 0.45 to 0.55 flies only 0.05.
  if (m_elapsedTime < m_lapTime) {
    object.SetWorldPosition(object.WorldPosition() + m_velocity * dt);
    return;
  }
  // The part of the frame beyond the lap is not flown: the shot ends on
  // its target whatever the frame's length.
  object.SetWorldPosition(object.WorldPosition() + m_velocity * (dt - (m_elapsedTime - m_lapTime)));
  m_isMoving = false;
  ShowObject(m_projectile.Get(), false);
  InvokeLater(*this, m_destroyDelayTime, [this] { end(); });
}

// Unlike the airplane, this shot holds the board unsettled through its destroy delay as well,
// since `stable` is called only here.
void MatchMirrorBallProjectile::end() {
  stable();
  if (std::shared_ptr<CMatchMirrorBallProjectilePool> pool = m_pool.lock()) {
    pool->Release(this);
    return;
  }
  DestroyObject(GetGameObject());
}

void MatchMirrorBallProjectile::Reset() {
  m_elapsedTime = 0.0f;
  m_isMoving = false;
  ShowObject(m_projectile.Get(), false);
}

void CMatchMirrorBallProjectilePool::customize(MatchMirrorBallProjectile* comp) {
  // Without pooling the shot is given no pool, which makes `end` destroy the object instead of
  // releasing it.
  if (m_usePool) {
    comp->SetPool(shared_from_this());
  } else {
    comp->SetPool(nullptr);
  }
}

void CMatchMirrorBallProjectilePool::Release(MatchMirrorBallProjectile* comp) {
  // Reset before the object goes back, so a reused shot starts stopped and hidden. A null is
  // passed on to the base without a reset.
  if (comp != nullptr) comp->Reset();
  CCustomObjectPool<MatchMirrorBallProjectile>::Release(comp);
}

// ---- missile hits ---------------------------------------------------------------------------

void CMissileHitControl::AddTarget(CGrid* grid, const CDamageInfoPtr& damage, float delay, bool doHit, bool doFX) {
  if (grid == nullptr || !damage) return;
  // The hit is announced to the cell as soon as it is queued. The damage itself follows in `Run`
  // when the time comes.
  if (doHit) CGridControl::PredictHit(grid, damage);
  // The delay is turned into an absolute game time, counted from this call and not from the firing
  // of the missile.
  m_targets.push_back({Now() + delay, grid, damage, doHit, doFX});
  __LOGIC_::InStabilization = false;
}

bool CMissileHitControl::Run() {
  if (m_targets.empty()) return false;
  __LOGIC_::InStabilization = false;
  const float now = Now();
  while (m_currentIndex < static_cast<int>(m_targets.size())) {
    MissileTargetInfo_t& target = m_targets[static_cast<std::size_t>(m_currentIndex)];
    // Targets are served strictly in the order they were added, so they should be added with
    // rising delays. With delays of 0.1, 0.3 and 0.2 the third waits behind the second and lands
    // at 0.3.
    if (now < target.m_timeStamp) return false;
    CGrid* cell = target.m_grid;
    if (target.m_doHit) {
      CGridControl::Hit(cell, target.m_damage);
      cell->StunOFF();
    }
    if (target.m_doFX && m_fx != nullptr) m_fx->DoFX(cell);
    // Fills in the paint tile from the cell just passed if the damage has none yet. Where several
    // targets share one damage record, the first tile found stays for the later hits.
    if (!target.m_damage->m_paintTile) target.m_damage->m_paintTile = CGrid::DetectPaintTile(cell);
    ++m_currentIndex;
    // The wall is tested after the hit, so the cell that carries it is still struck. Cells behind
    // it get no hit, but their stun has to be lifted here because the loop will not reach them.
    if (cell->HasWall()) {
      for (std::size_t i = static_cast<std::size_t>(m_currentIndex); i < m_targets.size(); ++i) {
        if (m_targets[i].m_doHit) m_targets[i].m_grid->StunOFF();
      }
      clear();
      return true;
    }
  }
  clear();
  return false;
}

// A control serves one sweep (each missile gets its own), so the cursor
// stays where the sweep ended.
void CMissileHitControl::clear() { m_targets.clear(); }

// ---- missile flight -------------------------------------------------------------------------

glm::quat MatchMissileProjectile::__iDENTITY_ROT() {
  // Tips the picture by 90 degrees about x, so that its local +y points along world +z when the
  // parent is not rotated.
  return glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}

glm::quat MatchMissileProjectile::__rEVERT_ROT() {
  // The right-hand factor applies first: the picture is tipped, then yawed by half a turn, which
  // makes its local +y point along -z.
  return glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * __iDENTITY_ROT();
}

void MatchMissileProjectile::Launch(const glm::vec3& start, const glm::vec3& velocity, float lapTime, float fireDelay,
                                    float destroyDelay, bool revertRot) {
  platform::GameObject& object = GetGameObject();
  SetActive(object, true);
  ShowObject(m_skeletonObj.Get(), false);
  m_isMoving = false;
  const glm::vec3 here = object.WorldPosition();
  // Only x and z come from `start`. The object keeps the height it already has.
  object.SetWorldPosition({start.x, here.y, start.z});
  m_laptime = lapTime;
  m_detroyDelayTime = destroyDelay;
  m_velocity = velocity;
  m_elapsedTime = 0.0f;
  if (platform::GameObject* skel = m_skeletonObj.Get()) {
    skel->GetTransform().localRotation = revertRot ? __rEVERT_ROT() : __iDENTITY_ROT();
  }
  // The hit control is left untouched by `Launch`, so `SetHitControl` may be called before or
  // after it, as long as it precedes the first hit.
  InvokeLater(*this, fireDelay, [this] { fire(); });
}

void MatchMissileProjectile::fire() {
  m_isMoving = true;
  ShowObject(m_skeletonObj.Get(), true);
  SetActive(GetGameObject(), true);
}

void MatchMissileProjectile::Update() {
  if (__LOGIC_::IsQuit()) {
    DestroyObject(GetGameObject());
    return;
  }
  if (!m_isMoving) return;
  // Hits run only while the missile is moving, so any that fall due during the fire delay wait for
  // `fire`. A wall ends the flight at once, before this frame's movement.
  if (m_hitCtrl && m_hitCtrl->Run()) {
    finish();
    return;
  }
  const float dt = Delta();
  m_elapsedTime += dt;
  platform::GameObject& object = GetGameObject();
  object.SetWorldPosition(object.WorldPosition() + m_velocity * dt);
  // The lap is a minimum while hits remain: with a lap of 0.5 and a last hit due at 0.7, the
  // missile flies on until the hit at 0.7 is done.
  if (m_elapsedTime >= m_laptime && (!m_hitCtrl || m_hitCtrl->IsEmpty())) finish();
}

void MatchMissileProjectile::finish() {
  // Stops `Update` from finishing again during the delay, which would release the same object
  // twice.
  m_isMoving = false;
  ShowObject(m_skeletonObj.Get(), false);
  InvokeLater(*this, m_detroyDelayTime, [this] {
    if (std::shared_ptr<CMatchMissileProjectilePool> pool = m_pool.lock()) {
      pool->Release(this);
      return;
    }
    DestroyObject(GetGameObject());
  });
}

void MatchMissileProjectile::Reset() {
  m_elapsedTime = 0.0f;
  m_isMoving = false;
  ShowObject(m_skeletonObj.Get(), false);
  // Drops the spent hit list, so a reused missile cannot carry the control of its last sweep into
  // the next one.
  m_hitCtrl.reset();
}

void CMatchMissileProjectilePool::Release(MatchMissileProjectile* comp) {
  if (comp != nullptr) comp->Reset();
  CCustomObjectPool<MatchMissileProjectile>::Release(comp);
}

// ---- tower shot -----------------------------------------------------------------------------

void MatchTowerProjectile::Launch(const CPoint& start, const CPoint& target, float lapTime, float fireDelay,
                                  float vanishDelay) {
  platform::GameObject& object = GetGameObject();
  SetActive(object, true);
  ShowObject(m_projectile.Get(), false);
  m_elapsedTime = 0.0f;
  m_startPos = CellCenter(start, 50.0f);
  m_targetPos = CellCenter(target, 50.0f);
  m_lapTime = lapTime;
  m_vanishDelay = vanishDelay;
  object.SetWorldPosition(m_startPos);
  // The heading is set once, because the path is a straight line between two fixed points.
  SetWorldRotation(object, YawTowards(m_startPos, m_targetPos));
  unstable();
  InvokeLater(*this, fireDelay, [this] { fire(); });
}

void MatchTowerProjectile::fire() {
  unstable();
  m_isMoving = true;
  SetActive(GetGameObject(), true);
  ShowObject(m_projectile.Get(), true);
}

void MatchTowerProjectile::onUpate() {
  if (!m_isMoving) return;
  m_elapsedTime += Delta();
  platform::GameObject& object = GetGameObject();
  // Tested before the division below, so a lap time of zero puts the shot straight on its target.
  if (m_elapsedTime >= m_lapTime) {
    object.SetWorldPosition(m_targetPos);
    m_isMoving = false;
    ShowObject(m_projectile.Get(), false);
    InvokeLater(*this, m_vanishDelay, [this] { end(); });
    return;
  }
  // The position is worked out from the two end points, not added up frame by frame, so no error
  // builds up: at 0.25 of a 1.0 lap the shot is a quarter of the way.
  object.SetWorldPosition(m_startPos + (m_targetPos - m_startPos) * std::clamp(m_elapsedTime / m_lapTime, 0.0f, 1.0f));
}

void MatchTowerProjectile::end() {
  // The board stays unsettled until the vanish delay is over, as with the mirror ball.
  stable();
  if (std::shared_ptr<CMatchTowerProjectilePool> pool = m_pool.lock()) {
    pool->Release(this);
    return;
  }
  DestroyObject(GetGameObject());
}

void CMatchTowerProjectilePool::customize(MatchTowerProjectile* comp) {
  // `shared_from_this()` needs a pool that is already owned by a `shared_ptr`. The unpooled case
  // leaves the shot to destroy itself in `end`.
  if (m_usePool) {
    comp->SetPool(shared_from_this());
  } else {
    comp->SetPool(nullptr);
  }
}

void CMatchTowerProjectilePool::Release(MatchTowerProjectile* comp) {
  if (comp != nullptr) comp->Reset();
  CCustomObjectPool<MatchTowerProjectile>::Release(comp);
}

// ---- random missile -------------------------------------------------------------------------

CMissileSpawnInfo::CMissileSpawnInfo(SpawnUnitFlag flags, CMatchBlockExtInfos extInfos,
                                     std::shared_ptr<CTileSpawnInfo> paintTile, int skipDmgID, int spawnOrigin)
    : CSkillSpawnInfo(1, flags, std::move(extInfos), std::move(paintTile), skipDmgID, spawnOrigin) {}

// A draw of 0.49 gives 1 and a draw of 0.5 gives 2. Two calls may disagree, so code that needs one
// direction throughout has to keep the first result.
int CMissileSpawnInfo::RandMissile() { return platform::Random::Value() < 0.5f ? 1 : 2; }

// The strings are the registered names of the components. Renaming a class must leave its string
// as it is, or content that uses the old name no longer finds it.
void RegisterSkillProjectileTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchAirplaneProjectile>("MatchAirplaneProjectile");
  ComponentRegistry::Register<MatchMirrorBallProjectile>("MatchMirrorBallProjectile");
  ComponentRegistry::Register<MatchMissileProjectile>("MatchMissileProjectile");
  ComponentRegistry::Register<MatchTowerProjectile>("MatchTowerProjectile");
  ComponentRegistry::Register<MatchAssistProjectile>("MatchAssistProjectile");
  ComponentRegistry::Register<MatchAssistRangerProjectile>("MatchAssistRangerProjectile");
}
