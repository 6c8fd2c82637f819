#pragma once
// Point icons that fly over the town HUD from a screen position to their
// counter (gold, witch points or quick move) along two curves, then flash
// an arrival effect there. The manager stands ready for screens that grant
// those points; each launch makes a projectile of its own, which goes a
// moment after it arrives.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "platform/anim/animation_curve.h"
#include "platform/anim/particle_system.h"
#include "platform/object/reflection.h"

class TownUIProjectile final : public OpalComponent {
 public:
  platform::AnimationCurve m_pathCurve;
  platform::AnimationCurve m_speedCurve;
  FIELDS(m_pathCurve, m_speedCurve)

  void Init(platform::AnimationCurve pathCurve, platform::AnimationCurve speedCurve,
            std::function<void(TownUIProjectile&)> onVanish);
  void Reset() { m_isMoving = false; }
  void SetSpeedCurve(platform::AnimationCurve curve) { m_speedCurve = std::move(curve); }
  void PushOnGetToGoal(std::function<void()> callback) { m_onGetToGoal.push_back(std::move(callback)); }
  // Flies from `startPos` to `targetPos` (screen positions of the interface)
  // in `lapTime` seconds, `fireDelay` seconds from now.
  void Launch(glm::vec3 startPos, glm::vec3 targetPos, float weight, float lapTime, float fireDelay,
              float vanishDelay);

  bool IsMoving() const { return m_isMoving; }
  glm::vec3 Position() const;

  void Update() override;

 protected:
  void initialize() override;

 private:
  void fire();
  void arrive();
  void setPosition(glm::vec3 position);

  bool m_isMoving = false;
  float m_lapTime = 1.0f;
  float m_elapsedTime = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
  float m_distance = 0.0f;
  glm::vec3 m_direction{0.0f};  // the unit way in x and y: the turn of +x onto it
  float m_weight = 1.0f;
  float m_vanishDelay = 0.25f;
  std::vector<std::function<void()>> m_onGetToGoal;
  std::function<void(TownUIProjectile&)> m_onVanish;
  platform::Ref<platform::ParticleSystem> m_UIParticle;
};

class TownUIProjectileManager final : public OpalSingletonBehaviour<TownUIProjectileManager> {
 public:
  // Unless the scene sets them: a straight flight at an even pace.
  platform::AnimationCurve m_pathCurve = platform::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
  platform::AnimationCurve m_speedCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float m_lapTimePoint = 1.0f;
  float m_vanishDelay = 0.25f;
  float m_reachedDuration = 0.4f;
  platform::Ref<TownUIProjectile> m_pfPointGold;
  platform::Ref<platform::GameObject> m_goalPointGold;
  platform::Ref<platform::ParticleSystem> m_reachedPointGold;
  platform::Ref<TownUIProjectile> m_pfPointWitch;
  platform::Ref<platform::GameObject> m_goalPointWitch;
  platform::Ref<platform::ParticleSystem> m_reachedPointWitch;
  platform::Ref<TownUIProjectile> m_pfPointQuickMove;
  platform::Ref<platform::GameObject> m_goalPointQuickMove;
  platform::Ref<platform::ParticleSystem> m_reachedPointQuickMove;
  FIELDS(m_pathCurve, m_speedCurve, m_lapTimePoint, m_vanishDelay, m_reachedDuration, m_pfPointGold, m_goalPointGold,
         m_reachedPointGold, m_pfPointWitch, m_goalPointWitch, m_reachedPointWitch, m_pfPointQuickMove,
         m_goalPointQuickMove, m_reachedPointQuickMove)

  // The launched projectile, or none when the counter has no template.
  TownUIProjectile* LauchPointGold(glm::vec3 startPos, float weight, float fireDelay, std::function<void()> onGetToGoal);
  TownUIProjectile* LauchPointWitch(glm::vec3 startPos, float weight, float fireDelay,
                                    std::function<void()> onGetToGoal);
  TownUIProjectile* LauchPointQuickMove(glm::vec3 startPos, float weight, float fireDelay,
                                        std::function<void()> onGetToGoal);

 private:
  TownUIProjectile* launch(const platform::Ref<TownUIProjectile>& prefab, const platform::Ref<platform::GameObject>& goal,
                           const platform::Ref<platform::ParticleSystem>& reached, glm::vec3 startPos, float weight,
                           float fireDelay, std::function<void()> onGetToGoal);
  void spawnReached(const platform::Ref<platform::ParticleSystem>& reached, glm::vec3 at);
};

void RegisterTownRewardEffectTypes();
