/*
 * Walks a character by switching its navigation agent on and off; an enabled agent is what counts
 * as going. MoveTo and Chase choose a mode and a target, then StartWalk sends the agent off, and
 * Update runs that mode's step each frame until Stop. The agent's own turning is switched off, so
 * the steps turn the character themselves. Listeners hear starts, stops, the goal reached and
 * contact with the target.
 */
#include "town/world/character_movement.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/clock.h"

glm::quat TownLookRotation(const glm::vec3& direction) {
  const glm::vec3 flat(direction.x, 0.0f, direction.z);
  // A direction with no horizontal part cannot be normalised, so it gives the identity rotation.
  if (glm::dot(flat, flat) <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0.0f, 1.0f, 0.0f));
}

const glm::quat TownCharacterMovement::__LOOK_FRONT = TownLookRotation({-0.5f, 0.0f, 0.6f});

bool TownCharacterMovement::__DetectNavMeshPosition(glm::vec3& position) {
  // 0.3, 1.3, 3.3: each try reaches a gap further than the one before.
  float radius = _RADIUS;
  // The loop step raises i while widening the radius, so the growth is one gap, then two. The
  // position is written on success alone.
  for (int i = 0; i < _TEST_COUNT; radius += _INC_GAP * static_cast<float>(++i)) {
    platform::NavMeshHit hit;
    if (platform::NavMesh::SamplePosition(position, hit, radius, 1u)) {
      position = hit.position;
      return true;
    }
  }
  return false;
}

void TownCharacterMovement::initialize() {
  m_procMoveFunctor = Step::Goal;
  platform::NavMeshAgent* agent = GetGameObject().GetComponent<platform::NavMeshAgent>();
  if (agent == nullptr) {
    _ERR(".initialize(): no navigation agent on the object");
    return;
  }
  m_navAgent = platform::Ref(agent);
  agent->SetEnabled(false);
  agent->SetUpdateRotation(false);
  // Remembered because Stop and Pause set the priority to 0, and StartWalk and Resume put it back.
  m_avoidancePriority = agent->AvoidancePriority();
}

bool TownCharacterMovement::IsGoing() const {
  const platform::NavMeshAgent* agent = Agent();
  return agent != nullptr && agent->IsEnabled();
}

bool TownCharacterMovement::IsPausing() const { return IsGoing() && Agent()->IsStopped(); }

float TownCharacterMovement::MaxSpeed() const {
  const platform::NavMeshAgent* agent = Agent();
  return agent != nullptr ? agent->Speed() : 0.0f;
}

glm::vec3 TownCharacterMovement::GoalPosition() const {
  const platform::NavMeshAgent* agent = Agent();
  return agent != nullptr ? agent->Destination() : glm::vec3(0.0f);
}

// Callers must have checked that there is an agent. Starting a walk during another one tells the
// start listener again, with no stop in between.
void TownCharacterMovement::StartWalk(const glm::vec3& destination) {
  platform::NavMeshAgent* agent = Agent();
  agent->SetEnabled(true);
  // A walk leaves a pause behind: walking means enabled and not stopped.
  agent->SetStopped(false);
  agent->SetAvoidancePriority(m_avoidancePriority);
  agent->SetDestination(destination);
  if (m_onStartMoving) m_onStartMoving();
}

bool TownCharacterMovement::MoveTo(glm::vec3 goal, float threshold) {
  // The goal is moved onto the mesh before anything changes, so a failed call leaves a walk in
  // progress as it was.
  if (Agent() == nullptr || !__DetectNavMeshPosition(goal)) return false;
  m_target.Reset();
  m_procMoveFunctor = Step::Goal;
  m_goalThreshold = threshold;
  StartWalk(goal);
  return true;
}

bool TownCharacterMovement::MoveTo(platform::Collider* target, float radius) {
  if (Agent() == nullptr || target == nullptr) return false;
  platform::NavMeshHit hit;
  // The target's place is sampled once, here; unlike a chase, this walk does not follow a target
  // that moves.
  if (!platform::NavMesh::SamplePosition(target->GetGameObject().WorldPosition(), hit, radius, 1u)) return false;
  m_target = platform::Ref(target);
  // Cleared so that a target already being touched still counts as entered on the first step.
  m_touchingTarget = false;
  m_procMoveFunctor = Step::Target;
  StartWalk(hit.position);
  return true;
}

bool TownCharacterMovement::Chase(platform::Collider* target) {
  if (Agent() == nullptr || target == nullptr || target->IsDestroyed()) return false;
  m_target = platform::Ref(target);
  m_touchingTarget = false;
  m_procMoveFunctor = Step::Chase;
  StartWalk(target->GetGameObject().WorldPosition());
  return true;
}

bool TownCharacterMovement::WarpTo(glm::vec3 position) {
  platform::NavMeshAgent* agent = Agent();
  // An enabled agent does the move itself; otherwise the object is put straight onto the nearest
  // mesh point found.
  if (agent != nullptr && agent->IsEnabled()) return agent->Warp(position);
  if (!__DetectNavMeshPosition(position)) return false;
  GetGameObject().SetWorldPosition(position);
  return true;
}

void TownCharacterMovement::Stop() {
  platform::NavMeshAgent* agent = Agent();
  // A second Stop finds the agent disabled and returns, so the stop listener hears one call per
  // walk ended.
  if (agent == nullptr || !agent->IsEnabled()) return;
  m_target.Reset();
  agent->SetAvoidancePriority(0);
  agent->SetEnabled(false);
  if (m_onStopMoving) m_onStopMoving();
}

void TownCharacterMovement::Pause() {
  platform::NavMeshAgent* agent = Agent();
  if (agent == nullptr || !agent->IsEnabled()) return;
  // The agent stays enabled and the mode and target are kept, so the character still counts as
  // going and Resume can carry on.
  agent->SetStopped(true);
  agent->SetVelocity(glm::vec3(0.0f));
  agent->SetAvoidancePriority(0);
  if (m_onStopMoving) m_onStopMoving();
}

void TownCharacterMovement::Resume() {
  platform::NavMeshAgent* agent = Agent();
  if (agent == nullptr || !agent->IsEnabled()) return;
  agent->SetStopped(false);
  agent->SetAvoidancePriority(m_avoidancePriority);
  if (m_onStartMoving) m_onStartMoving();
}

void TownCharacterMovement::SetRotation(const glm::quat& rotation) {
  GetGameObject().GetTransform().localRotation = rotation;
}

void TownCharacterMovement::LookAt(const glm::vec3& position) {
  const glm::vec3 from = GetGameObject().WorldPosition();
  const glm::vec3 direction(position.x - from.x, 0.0f, position.z - from.z);
  // A point straight above or below leaves the rotation alone, whereas Look with such a direction
  // turns to the identity.
  if (glm::dot(direction, direction) > 0.0f) SetRotation(TownLookRotation(direction));
}

void TownCharacterMovement::Look(const glm::vec3& direction) {
  SetRotation(TownLookRotation({direction.x, 0.0f, direction.z}));
}

void TownCharacterMovement::LookFront() { SetRotation(__LOOK_FRONT); }

void TownCharacterMovement::Update() {
  // Past this test the agent exists and is enabled, which is why the steps use it without
  // checking.
  if (!IsGoing()) return;
  switch (m_procMoveFunctor) {
    case Step::Goal:
      GoalStep();
      break;
    case Step::Target:
      TargetStep();
      break;
    case Step::Chase:
      ChaseStep();
      break;
  }
}

void TownCharacterMovement::GoalStep() {
  platform::NavMeshAgent* agent = Agent();
  if (agent->IsStopped()) return;
  // While a path is still being worked out the remaining distance says nothing about arrival, so
  // it is not compared yet.
  if (!agent->PathPending() && agent->RemainingDistance() <= m_goalThreshold) {
    // Stopping comes before the report, because the listener may start the next walk and a later
    // Stop would end it.
    Stop();
    if (m_onGoal) m_onGoal();
    return;
  }
  Turn();
}

void TownCharacterMovement::TargetStep() {
  // A target that is gone ends the walk without a goal report.
  if (!m_target) {
    Stop();
    return;
  }
  Turn();
  CheckTargetContact();
}

void TownCharacterMovement::ChaseStep() {
  platform::Collider* target = m_target.Get();
  if (target == nullptr) {
    Stop();
    return;
  }
  // Aimed afresh every frame, so the walk follows a moving target.
  Agent()->SetDestination(target->GetGameObject().WorldPosition());
  Turn();
  CheckTargetContact();
}

void TownCharacterMovement::Turn() {
  const glm::vec3 v = Agent()->DesiredVelocity();
  const glm::vec3 flat(v.x, 0.0f, v.z);
  // With no wanted movement the character keeps its facing.
  if (glm::dot(flat, flat) <= 0.0f) return;
  const glm::quat& current = GetGameObject().GetTransform().localRotation;
  // At 60 frames a second a step covers about 17% of the remaining turn. From 0.1 s per frame
  // upwards t is 1 and the turn completes at once.
  const float t = glm::clamp(10.0f * static_cast<float>(platform::Time::DeltaTime()), 0.0f, 1.0f);
  SetRotation(glm::slerp(current, TownLookRotation(flat), t));
}

// The character's own trigger volume entering the target's collider.
void TownCharacterMovement::CheckTargetContact() {
  platform::Collider* target = m_target.Get();
  const platform::Collider* own = nullptr;
  for (const platform::Component* component : GetGameObject().Components()) {
    const auto* c = dynamic_cast<const platform::Collider*>(component);
    if (c != nullptr && c->IsTrigger() && c->IsLive()) {
      own = c;
      break;
    }
  }
  const bool touching = own != nullptr && target != nullptr && target->IsLive() && own->Overlaps(*target);
  // Contact is told on entering alone: touching no, yes, yes, no, yes over five frames gives
  // reports on the second and the fifth.
  const bool entered = touching && !m_touchingTarget;
  // Stored before the listener runs, since a listener that starts a new chase clears this flag and
  // a later write would undo that.
  m_touchingTarget = touching;
  if (entered && m_onCollidedTarget) m_onCollidedTarget(target);
}
