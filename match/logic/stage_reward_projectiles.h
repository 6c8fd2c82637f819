#pragma once
// The two flights of the end-of-stage presentation: the clear reward from
// the match screen's reward point to each brick that turns into a skill for
// a remaining turn (on a sideways arc), and a counted result from the
// result counter to the player's total (a straight line). Each is launched
// once, starts moving after its start delay and destroys itself its end
// delay after landing; a reward flight also goes when the stage quits.
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "match_engine/board/match_point.h"
#include "platform/anim/animation_curve.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

// Shared by both flights: launch, the start delay and the landing.
class CStageFlightCore : public OpalComponent {
 public:
  void Launch(const glm::vec3& startPos, const CPoint& targetPoint, float lapTime, float startDelay, float endDelay);
  void Launch(const glm::vec3& startPos, const glm::vec3& targetPos, float lapTime, float startDelay, float endDelay);

  bool IsMoving() const { return m_isMoving; }
  const glm::vec3& StartPos() const { return m_startPos; }
  const glm::vec3& TargetPos() const { return m_targetPos; }

 protected:
  virtual void onLaunch() {}
  virtual void toMove();
  virtual void getToGoal();
  platform::Routine co_destroy(float seconds);

  bool m_isMoving = false;
  float m_elapsedTime = 0.0f;
  float m_lapTime = 1.0f;
  float m_endDelay = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
};

class MatchStageRewardProjectile final : public CStageFlightCore {
 public:
  // The side the arc bends to: -1 or +1, for a flight from start to target
  // (`coin` settles the angles between 1 and 40 degrees).
  static float ArcSign(const glm::vec3& start, const glm::vec3& target, bool coin);
  const platform::AnimationCurve& Curve() const { return m_curve; }

  void Update() override;

 protected:
  void onLaunch() override;

 private:
  platform::AnimationCurve m_curve;
};

class MatchStageRewardResultProjectile final : public CStageFlightCore {
 public:
  platform::Ref<platform::GameObject> m_projectile;
  FIELDS(m_projectile)

  void Update() override;

 protected:
  void toMove() override;
  void getToGoal() override;
};

void RegisterStageRewardProjectileTypes();
