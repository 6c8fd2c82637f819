#pragma once
// What a delayed hit shows around its cell: neighbours flinch away from the
// blast (the missile's two sides, one side only, the bomb's four
// diagonals), or the assistant's break particle plays on the cell. The
// effects hold no state; each class has one instance for the whole run.
//
// Also the assistant's shots: the straight one from its HUD anchor to the
// brick it converts (pooled) and the curved one of the turtle costume.
#include <functional>
#include <memory>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/resources/opal_object_pool.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/projectile.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "platform/anim/animation_curve.h"
#include "platform/routine/scheduler.h"

enum class MatchGesture : int {
  SURFING = 0,
  DMG_FX_UP = 1,
  DMG_FX_UP_LEFT = 2,
  DMG_FX_LEFT = 3,
  DMG_FX_LEFT_DOWN = 4,
  DMG_FX_DOWN = 5,
  DMG_FX_RIGHT_DOWN = 6,
  DMG_FX_RIGHT = 7,
  DMG_FX_UP_RIGHT = 8,
};

// One neighbour of the origin (rows grow down the board) and its gesture.
struct CDamageFXCell {
  int dRow;
  int dCol;
  MatchGesture gesture;
};

// Plays `DoDamageFX` on the playground unit of each listed neighbour that
// exists in the visible area, in the list's order.
class CNeighbourDamageFX : public IDamageFX {
 public:
  void DoFX(CGrid* originGrid) override;
  std::span<const CDamageFXCell> Cells() const { return m_cells; }

 protected:
  explicit CNeighbourDamageFX(std::span<const CDamageFXCell> cells) : m_cells(cells) {}

 private:
  std::span<const CDamageFXCell> m_cells;
};

class CHMissileDamageFX final : public CNeighbourDamageFX {
 public:
  static CHMissileDamageFX* __Make();

 private:
  CHMissileDamageFX();
};

class CHMissileUpDamageFX final : public CNeighbourDamageFX {
 public:
  static CHMissileUpDamageFX* __Make();

 private:
  CHMissileUpDamageFX();
};

class CHMissileDownDamageFX final : public CNeighbourDamageFX {
 public:
  static CHMissileDownDamageFX* __Make();

 private:
  CHMissileDownDamageFX();
};

class CVMissileDamageFX final : public CNeighbourDamageFX {
 public:
  static CVMissileDamageFX* __Make();

 private:
  CVMissileDamageFX();
};

class CVMissileLeftDamageFX final : public CNeighbourDamageFX {
 public:
  static CVMissileLeftDamageFX* __Make();

 private:
  CVMissileLeftDamageFX();
};

class CVMissileRightDamageFX final : public CNeighbourDamageFX {
 public:
  static CVMissileRightDamageFX* __Make();

 private:
  CVMissileRightDamageFX();
};

class CBombOneDamageFX final : public CNeighbourDamageFX {
 public:
  static CBombOneDamageFX* __Make();

 private:
  CBombOneDamageFX();
};

// The assistant's break particle on the cell, only while the stage plays.
class CAssistDamageFX final : public IDamageFX {
 public:
  static constexpr float _YPOS = 50.0f;
  using ParticleSource = std::function<MatchFXControlBase*()>;

  static CAssistDamageFX* __Make();
  // The assistant skill's shared effect resource hands out its MAGIC_BREAK
  // particle through this; the units layer installs it.
  static void __SetMagicBreakSource(ParticleSource source);
  void DoFX(CGrid* originGrid) override;
};

// ---- the assistant's straight shot ---------------------------------------------------------

class CMatchAssistProjectilePool;

class MatchAssistProjectile : public MatchProjectile {
 public:
  platform::Ref<platform::GameObject> m_projectile;
  platform::Ref<platform::ParticleSystem> m_particleSystem;
  FIELDS(m_projectile, m_particleSystem)

  void SetPool(const std::shared_ptr<CMatchAssistProjectilePool>& pool) { m_pool = pool; }
  void Launch(const glm::vec3& startPos, const CPoint& targetPoint, float lapTime, float fireDelay, float endDelay);
  bool IsMoving() const { return m_isMoving; }
  void StopMoving() { m_isMoving = false; }

 protected:
  void onUpate() override;

 private:
  void fire();
  void arrive();

  bool m_isMoving = false;
  float m_elapsedTime = 0.0f;
  float m_lapTime = 1.0f;
  float m_endDelay = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_tartgetPos{0.0f};
  std::weak_ptr<CMatchAssistProjectilePool> m_pool;
};

class CMatchAssistProjectilePool final : public CCustomObjectPool<MatchAssistProjectile>,
                                         public std::enable_shared_from_this<CMatchAssistProjectilePool> {
 public:
  void Release(MatchAssistProjectile* comp) override;

 protected:
  void customize(MatchAssistProjectile* comp) override { comp->SetPool(shared_from_this()); }
};

// ---- the turtle costume's curved shot --------------------------------------------------------

class MatchAssistRangerProjectile : public MatchProjectile {
 public:
  platform::Ref<platform::GameObject> m_skeletonObj;
  FIELDS(m_skeletonObj)

  void Init(platform::AnimationCurve pathCurve, platform::AnimationCurve speedCurve);
  void Launch(const glm::vec3& startPos, const glm::vec3& targetPos, float weight, float lapTime, float fireDelay,
              float endDelay);
  bool IsMoving() const { return m_isMoving; }

 protected:
  void onUpate() override;

 private:
  void fire();
  void arrive();

  platform::AnimationCurve m_pathCurve;
  platform::AnimationCurve m_speedCurve;
  bool m_isMoving = false;
  float m_lapTime = 0.0f;
  float m_elapsedTime = 0.0f;
  float m_endDelay = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
  float m_distance = 0.0f;
  glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float m_weight = 1.0f;
};
