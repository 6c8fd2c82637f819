/*
 * Keeps the board unsettled while a projectile is on its way, and flies goal projectiles along a
 * curved path. Launch sets the path and calls fire, at once or after a delay; onUpate then moves
 * the object each frame until the lap time is over and arrive ends the flight. Init must have
 * supplied the curves before the first moving frame.
 */
#include "match_engine/flow/features/projectile.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"

void MatchProjectile::Update() {
  if (__LOGIC_::IsQuit()) {
    platform::World::Current()->Destroy(GetGameObject());
    return;
  }
  onUpate();
  // Raised again each frame while the projectile is not stable. It is tested after onUpate, so a
  // change made there counts in the same frame.
  if (!m_stable) __LOGIC_::InStabilization = false;
}

void MatchProjectile::unstable() {
  m_stable = false;
  // Set at once and not left to the next Update, so the board does not count as settled in
  // between.
  __LOGIC_::InStabilization = false;
}

// ---- goal projectile --------------------------------------------------------------------------

void MatchGoalProjectile::initialize() {
  skeleton();
  bindEvents();
}

void MatchGoalProjectile::bindEvents() {
  m_events.Bind(m_skeletonAnim.Get(), [this](const platform::SkeletonEvent& ev) {
    switch (ClassifyAnimEvent(ev)) {
      case MatchAnimEventKind::SOUND:
        onFXSound(ev.Int());
        break;
      case MatchAnimEventKind::FX:
        onFX(ev.Int());
        break;
      case MatchAnimEventKind::NONE:
        break;
    }
  });
}

void MatchGoalProjectile::Init(MatchGoalKind goalKind, int goalType, platform::AnimationCurve pathCurve,
                               platform::AnimationCurve speedCurve) {
  m_goalKind = goalKind;
  m_goalType = goalType;
  m_pathCurve = std::move(pathCurve);
  m_speedCurve = std::move(speedCurve);
}

int MatchGoalProjectile::GoalHash() const { return CGoalHashHelper::ToGoalHash(m_goalKind, m_goalType); }

void MatchGoalProjectile::Reset() {
  m_elapsedTime = 0.0f;
  m_isMoving = false;
  stable();
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  if (skel == nullptr) return;
  skel->Initialize(true);
  // The listener is bound anew after the skeleton has been initialized again.
  bindEvents();
}

void MatchGoalProjectile::Launch(const glm::vec3& start, const glm::vec3& target, float weight, float lapTime,
                                 float fireDelay) {
  // The elapsed time is not touched here; Reset is what sets it back to zero before an object
  // flies again.
  m_startPos = start;
  m_lapTime = lapTime;
  GetGameObject().SetWorldPosition(start);
  m_targetPos = target;
  // Height is left out: from (0, 5, 0) to (3, 0, 4) the distance is 5 and the direction (0.6, 0,
  // 0.8).
  const glm::vec3 offset(target.x - start.x, 0.0f, target.z - start.z);
  m_distance = glm::length(offset);
  // Start and target on the same spot give a zero direction instead of a division by zero.
  const glm::vec3 dir = m_distance > 0.00001f ? offset / m_distance : glm::vec3(0.0f);
  // Turning +x (1, 0, 0) by a about +y gives (cos a, 0, -sin a).
  m_rotation = glm::angleAxis(std::atan2(-dir.z, dir.x), glm::vec3(0.0f, 1.0f, 0.0f));
  m_weight = weight;
  unstable();
  if (fireDelay <= 0.0f) {
    fire();
    return;
  }
  // The per-frame step must run through the delay to keep the board
  // unsettled, so the object is live already and only its picture waits.
  showPicture(false);
  platform::GameObject& object = GetGameObject();
  if (!object.ActiveSelf()) platform::World::Current()->SetActive(object, true);
  m_fireCall = platform::RoutineScheduler::Current()->Invoke(*this, fireDelay, [this] { fire(); });
}

platform::SkeletonAnimation* MatchGoalProjectile::skeleton() {
  if (m_skeletonAnim.Get() == nullptr) m_skeletonAnim = GetGameObject().GetComponent<platform::SkeletonAnimation>();
  return m_skeletonAnim.Get();
}

void MatchGoalProjectile::showPicture(bool show) {
  platform::SkeletonAnimation* skel = skeleton();
  if (skel != nullptr && skel->IsEnabled() != show) platform::World::Current()->SetEnabled(*skel, show);
}

void MatchGoalProjectile::fire() {
  platform::GameObject& object = GetGameObject();
  // An undelayed launch has not activated the object yet, so it is done here as well.
  if (!object.ActiveSelf()) platform::World::Current()->SetActive(object, true);
  showPicture(true);
  m_isMoving = true;
  PlaySkeletonAnimation(skeleton(), kFlyAnimation, false);
}

void MatchGoalProjectile::onUpate() {
  if (!m_isMoving) return;
  m_elapsedTime += static_cast<float>(platform::Time::DeltaTime());
  // Tested before the division below, so a lap time of zero arrives on the first moving frame.
  if (m_elapsedTime >= m_lapTime) {
    arrive();
    return;
  }
  const float t = m_speedCurve.Evaluate(m_elapsedTime / m_lapTime);
  const float h = m_pathCurve.Evaluate(t);
  // Local x runs towards the target and z sideways. With distance 10, weight 0.5, t = 0.5 and h =
  // 0.4 this is (5, 0, 2), which the rotation then turns onto the real direction.
  const glm::vec3 local(t * m_distance, 0.0f, h * m_weight * m_distance);
  GetGameObject().SetWorldPosition(m_startPos + m_rotation * local);
}

void MatchGoalProjectile::arrive() {
  m_isMoving = false;
  stable();
  // The flight keeps the start's height and follows the curves, so the exact target, height
  // included, is set here.
  GetGameObject().SetWorldPosition(m_targetPos);
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->UpdateGoalUI(GoalHash());
  releasePossessed();
  // Comes last because it destroys the object; the goal display and the release still need it.
  vanish();
}

void MatchGoalProjectile::vanish() { platform::World::Current()->Destroy(GetGameObject()); }
