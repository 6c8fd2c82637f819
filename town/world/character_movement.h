#pragma once
// How the town moves its characters: walk to a point or another object,
// chase, jump, stop, pause and resume, and turn smoothly towards where the
// navigation agent on the same object wants to go. The agent is enabled
// only while the character is on its way; the agent never turns the
// character, this component does. A character faces its +Z axis.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/world/nav_mesh.h"
#include "platform/world/physics.h"

class TownCharacterMovement : public OpalComponent {
 public:
  static constexpr int _TEST_COUNT = 3;
  static constexpr float _RADIUS = 0.3f;
  static constexpr float _INC_GAP = 1.0f;
  static constexpr float _GOAL_THRESHOLD = 0.3f;
  static const glm::quat __LOOK_FRONT;

  // Snaps a point onto the mesh's plain walkable area, trying radius 0.3,
  // 1.3 and 3.3; false (and the point unchanged) after three misses.
  static bool __DetectNavMeshPosition(glm::vec3& position);

  bool IsGoing() const;
  bool IsPausing() const;
  float MaxSpeed() const;
  glm::vec3 GoalPosition() const;

  // Assigning replaces the listener; callers combine delegates themselves.
  VoidDelegate<>& OnStartMoving() { return m_onStartMoving; }
  VoidDelegate<>& OnStopMoving() { return m_onStopMoving; }
  VoidDelegate<>& OnGoal() { return m_onGoal; }
  VoidDelegate<platform::Collider*>& OnCollidedTarget() { return m_onCollidedTarget; }

  bool MoveTo(glm::vec3 goal, float threshold = _GOAL_THRESHOLD);
  // Walks towards the mesh point near the target; arrival is reported
  // only by `OnCollidedTarget`.
  bool MoveTo(platform::Collider* target, float radius);
  bool Chase(platform::Collider* target);
  bool WarpTo(glm::vec3 position);
  void Stop();
  void Pause();
  void Resume();
  void LookAt(const glm::vec3& position);
  void Look(const glm::vec3& direction);
  void LookFront();

  void Update() override;

 protected:
  void initialize() override;

 private:
  enum class Step : std::uint8_t { Goal, Target, Chase };
  platform::NavMeshAgent* Agent() const { return m_navAgent.Get(); }
  void StartWalk(const glm::vec3& destination);
  void GoalStep();
  void TargetStep();
  void ChaseStep();
  void Turn();
  void CheckTargetContact();
  void SetRotation(const glm::quat& rotation);

  VoidDelegate<> m_onStartMoving;
  VoidDelegate<> m_onStopMoving;
  VoidDelegate<> m_onGoal;
  VoidDelegate<platform::Collider*> m_onCollidedTarget;
  platform::Ref<platform::NavMeshAgent> m_navAgent;
  platform::Ref<platform::Collider> m_target;
  // The per-frame step of the current kind of move; a plain tag rather
  // than a callback made per move.
  Step m_procMoveFunctor = Step::Goal;
  float m_goalThreshold = _GOAL_THRESHOLD;
  int m_avoidancePriority = 50;
  // The trigger volume touched the target on the last check: a contact is
  // reported once, when it begins.
  bool m_touchingTarget = false;
};

// The rotation that faces (+Z) along a horizontal direction.
glm::quat TownLookRotation(const glm::vec3& direction);
