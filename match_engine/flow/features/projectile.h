#pragma once
// Projectiles: objects that fly across the board for a while, during which
// the board cannot settle. The goal projectile is the collected item that
// flies from a broken unit to the goal display and updates the goal
// counter, exactly once, when it arrives. A projectile that holds blocks
// for the hit it carries lets them go when it is destroyed.
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "match_engine/board/grid_unit.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/features/match_effects.h"
#include "platform/anim/animation_curve.h"

class CTileSpawnInfo;

// What a landing projectile brings to its target cell.
struct ProjectileInfo_t {
  ProjectileInfo_t(MatchUnitKind unitKind, int unitType, std::shared_ptr<CTileSpawnInfo> paintTile, int spawnOrigin)
      : m_unitKind(unitKind), m_unitType(unitType), m_paintTile(std::move(paintTile)), m_spawnOrigin(spawnOrigin) {}

  MatchUnitKind m_unitKind;
  int m_unitType;
  std::shared_ptr<CTileSpawnInfo> m_paintTile;
  int m_spawnOrigin;
};

class MatchProjectileBase : public OpalComponent {
 public:
  void Update() override {}
};

class MatchProjectile : public MatchProjectileBase {
 public:
  // Quits with the stage; otherwise the kind's flight step, and the board
  // stays unsettled while the projectile is not stable.
  void Update() final;
  bool IsStable() const { return m_stable; }
  void PossessBlock(MatchBlock& block, int dmgID) { m_possessed.Possess(block, dmgID); }
  int PossessedCount() const { return m_possessed.Count(); }

 protected:
  virtual void onUpate() = 0;
  void stable() { m_stable = true; }
  void unstable();
  // The kind's flight has ended: held blocks go free.
  void releasePossessed() { m_possessed.ReleaseAll(); }
  void onDestroy() override { m_possessed.ReleaseAll(); }

  bool m_stable = false;

 private:
  CPossessedBlocks m_possessed;
};

class MatchGoalProjectile : public MatchProjectile {
 public:
  static constexpr const char* kFlyAnimation = "public/collection_fly";

  void Init(MatchGoalKind goalKind, int goalType, platform::AnimationCurve pathCurve,
            platform::AnimationCurve speedCurve);
  void SetSpeedCurve(platform::AnimationCurve curve) { m_speedCurve = std::move(curve); }
  void Reset();
  void Launch(const glm::vec3& start, const glm::vec3& target, float weight, float lapTime, float fireDelay);

  bool IsMoving() const { return m_isMoving; }
  platform::SkeletonAnimation* SkelAnim() const { return m_skeletonAnim.Get(); }
  int GoalHash() const;
  float ElapsedTime() const { return m_elapsedTime; }

 protected:
  void initialize() override;
  void onUpate() override;
  // Base: destroys the object; the game's pools take it back.
  virtual void vanish();
  virtual void onFXSound(int /*soundID*/) {}
  virtual void onFX(int /*fxID*/) {}

  MatchGoalKind m_goalKind = kNoGoalKind;
  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;
  platform::AnimationCurve m_pathCurve;
  platform::AnimationCurve m_speedCurve;
  bool m_isMoving = false;
  float m_lapTime = 0.0f;
  float m_elapsedTime = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
  float m_distance = 0.0f;
  glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float m_weight = 1.0f;
  int m_goalType = -1;

 private:
  platform::SkeletonAnimation* skeleton();
  void bindEvents();
  void fire();
  void arrive();
  void showPicture(bool show);

  CSkeletonEventHook m_events;
  platform::InvokeId m_fireCall = 0;
};
