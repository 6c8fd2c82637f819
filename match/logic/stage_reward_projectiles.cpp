/*
 * Moves an object level from a start to a target over a lap time. Launch stores both ends, places
 * and turns the object, calls onLaunch and schedules toMove for after the start delay. From then
 * on the Update of the concrete flight adds frame time to m_elapsedTime and sets the position,
 * bent by m_curve or straight. Once the lap time is used up, getToGoal snaps the object to the
 * target and starts co_destroy for the end delay.
 */
#include "match/logic/stage_reward_projectiles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The yaw that faces from start to target in the ground plane.
glm::quat FacingOf(const glm::vec3& start, const glm::vec3& target) {
  // Height is dropped, so the result is a pure turn about the vertical axis even when the ends
  // differ in y.
  const glm::vec3 dir{target.x - start.x, 0.0f, target.z - start.z};
  // Normalizing a zero vector would give NaN, so coinciding points keep the identity rotation.
  if (glm::length(dir) <= 0.00001f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::quatLookAt(glm::normalize(dir), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

void CStageFlightCore::Launch(const glm::vec3& startPos, const CPoint& targetPoint, float lapTime, float startDelay,
                              float endDelay) {
  MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr;
  // Without a logic core there is no grid to convert by, and the world origin becomes the target.
  const glm::vec3 target = logic != nullptr ? logic->PointToWorldOfCenter(targetPoint) : glm::vec3(0.0f);
  Launch(startPos, target, lapTime, startDelay, endDelay);
}

void CStageFlightCore::Launch(const glm::vec3& startPos, const glm::vec3& targetPos, float lapTime, float startDelay,
                              float endDelay) {
  platform::GameObject& object = GetGameObject();
  // Both ends take the height the object already has; the y of startPos and of targetPos is
  // ignored.
  const float height = object.WorldPosition().y;
  m_startPos = {startPos.x, height, startPos.z};
  m_targetPos = {targetPos.x, height, targetPos.z};
  m_lapTime = lapTime;
  m_endDelay = endDelay;
  m_elapsedTime = 0.0f;
  object.SetWorldPosition(m_startPos);
  object.GetTransform().localRotation = FacingOf(m_startPos, m_targetPos);
  // Must come after both ends are stored, because the reward's override works out its arc from
  // them.
  onLaunch();
  const platform::Ref<CStageFlightCore> self(this);
  platform::RoutineScheduler::Current()->Invoke(*this, startDelay, [self] {
    if (CStageFlightCore* flight = self.Get()) flight->toMove();
  });
}

// Until this runs, m_isMoving is false and Update returns early, so the start delay does not count
// towards m_elapsedTime.
void CStageFlightCore::toMove() {
  m_isMoving = true;
  GetGameObject().SetActive(true);
}

void CStageFlightCore::getToGoal() {
  m_isMoving = false;
  // The last frame normally oversteps the lap time; setting the target itself makes the landing
  // exact.
  GetGameObject().SetWorldPosition(m_targetPos);
  if (GetGameObject().ActiveInHierarchy()) platform::StartRoutine(*this, co_destroy(m_endDelay));
}

platform::Routine CStageFlightCore::co_destroy(float seconds) {
  co_yield platform::WaitForSeconds{seconds};
  platform::World::Current()->Destroy(GetGameObject());
}

// ---- the reward's arc -----------------------------------------------------------------------------

float MatchStageRewardProjectile::ArcSign(const glm::vec3& start, const glm::vec3& target, bool coin) {
  const glm::vec3 d = target - start;
  const float lengths = glm::length(d) * 1.0f;
  if (lengths < 1e-15f) return -1.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const float cosine = std::clamp(d.x / glm::length(d), -1.0f, 1.0f);
  // The unsigned angle from +x, 0 to 180, whichever way z points. An offset of (1, 0, 1) gives 45
  // and +1; (2, 0, 1) gives about 26.6 and leaves it to the coin.
  const float alpha = std::acos(cosine) * 180.0f / kPi;
  if (alpha <= 1.0f) return -1.0f;
  if (alpha >= 40.0f) return 1.0f;
  return coin ? 1.0f : -1.0f;
}

void MatchStageRewardProjectile::onLaunch() {
  const bool coin = platform::Random::Looks().Range(0, 2) == 1;  // drawn before the angle test
  const float sign = ArcSign(m_startPos, m_targetPos, coin);
  const int k = platform::Random::Looks().Range(30, 60);
  // Both keys hold value 0, so the arc leaves from and returns to the straight line. The first
  // key's slope is k degrees in radians: k = 45 gives 0.785, with the sign choosing the side.
  m_curve = platform::AnimationCurve({{0.0f, 0.0f, 0.0f, sign * static_cast<float>(k) * kPi / 180.0f},
                                      {1.0f, 0.0f, 0.0f, 0.0f}});
}

void MatchStageRewardProjectile::Update() {
  // Tested before m_isMoving, so a flight still waiting to start or already landed is removed too.
  if (__LOGIC_::IsQuit()) {
    platform::World::Current()->Destroy(GetGameObject());
    return;
  }
  if (!m_isMoving) return;
  m_elapsedTime += static_cast<float>(platform::Time::DeltaTime());
  // Testing this first keeps f below 1, and a lap time of 0 lands here before the division.
  if (m_elapsedTime >= m_lapTime) {
    getToGoal();
    return;
  }
  const float f = m_elapsedTime / m_lapTime;
  const glm::vec3 delta = m_targetPos - m_startPos;
  const float d = glm::length(delta);
  const glm::vec3 u = d <= 0.00001f ? glm::vec3(0.0f) : delta / d;
  // The rotation turning +x onto u, in the ground plane.
  const float yaw = std::atan2(-u.z, u.x);
  // For a target straight along +z, u is (0, 0, 1) and yaw is -90 degrees, which carries +x onto
  // +z.
  const glm::quat r = d <= 0.00001f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                    : glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  // Before rotation x is the progress and z the sideways offset. Both scale with d, so long and
  // short flights share one shape.
  GetGameObject().SetWorldPosition(m_startPos + r * glm::vec3(f * d, 0.0f, m_curve.Evaluate(f) * d));
}

// ---- the result's straight line ------------------------------------------------------------------

void MatchStageRewardResultProjectile::toMove() {
  CStageFlightCore::toMove();
  if (platform::GameObject* shown = m_projectile.Get()) shown->SetActive(true);
}

void MatchStageRewardResultProjectile::getToGoal() {
  // The shown object vanishes on landing, while the flight's own object stays until the end delay
  // is over.
  if (platform::GameObject* shown = m_projectile.Get()) shown->SetActive(false);
  CStageFlightCore::getToGoal();
}

void MatchStageRewardResultProjectile::Update() {
  if (!m_isMoving) return;
  m_elapsedTime += static_cast<float>(platform::Time::DeltaTime());
  if (m_elapsedTime >= m_lapTime) {
    getToGoal();
    return;
  }
  const float f = std::clamp(m_elapsedTime / m_lapTime, 0.0f, 1.0f);
  GetGameObject().SetWorldPosition(m_startPos + (m_targetPos - m_startPos) * f);
}

void RegisterStageRewardProjectileTypes() {
  platform::ComponentRegistry::Register<MatchStageRewardProjectile>("MatchStageRewardProjectile");
  platform::ComponentRegistry::Register<MatchStageRewardResultProjectile>("MatchStageRewardResultProjectile");
}
