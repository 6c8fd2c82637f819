#pragma once
// What flies over the board when a skill fires: the airplane that lifts,
// turns towards its target and lands on it (the mode applies what it
// carries there), the mirror-ball shot that flies a straight line, the
// missile that sweeps a row or column and delivers its timed hits one cell
// after another until a wall stops it, and the tower's shot. Each keeps the
// board from settling while it flies (the missile while hits remain) and
// goes back to its pool afterwards, or is destroyed when it has none.
//
// Pools are shared and projectiles hold them weakly: a projectile whose pool
// went with the stage's clean-up destroys itself instead of dangling.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/resources/opal_object_pool.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/features/projectile.h"
#include "match_engine/flow/stage/job_manager.h"
#include "platform/anim/animation_curve.h"
#include "platform/routine/scheduler.h"

class IDamageFX;

enum class AirplaneProjectileType : std::int32_t {
  AIRPLANE = 0,
  MISSILE = 1,
  BOMB = 2,
  POMELO_HALLOWEEN = 3,
  TIRSA_HALLOWEEN = 4,
  BELVA_HALLOWEEN = 5,
  QUIBA_HALLOWEEN = 6,
  KESTI_HALLOWEEN = 7,
};
struct AirplaneProjectileLayout {
  static constexpr int COUNT = 8;
  static constexpr int STATIC_COUNT = 3;
};

// Shows or hides an object; a null one is skipped.
void ShowObject(platform::GameObject* object, bool show);

// ---- airplane --------------------------------------------------------------------------------

class CMatchAirplaneProjectilePool;

class MatchAirplaneProjectile : public MatchProjectile, public IProjectile {
 public:
  enum class State : std::int32_t { Wait = 0, Lift = 1, Angular = 2, Landing = 3 };
  // Height of the flight over the cells' centres.
  static constexpr float kFlightHeight = 50.0f;

  AirplaneProjectileType m_type = AirplaneProjectileType::AIRPLANE;
  float m_liftDuration = 0.2f;
  platform::AnimationCurve m_landingCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  platform::Ref<platform::GameObject> m_skeletonObj;
  FIELDS(m_type, m_liftDuration, m_skeletonObj)

  AirplaneProjectileType Type() const { return m_type; }
  void SetPool(const std::shared_ptr<CMatchAirplaneProjectilePool>& pool) { m_pool = pool; }
  void Launch(int skillType, const CPoint& start, const CPoint& target, float fireDelay, float lapTime, float velocity,
              float vanishDelay, std::shared_ptr<CTileSpawnInfo> paintTile, int spawnOrigin);
  void Fire() override;

  State CurrentState() const { return m_state; }
  bool IsMoving() const { return m_isMoving; }
  float AngularNearWeight() const { return m_angularNearWeight; }
  const CPoint& TargetPoint() const { return m_targetPoint; }
  platform::GameObject* TargetMark() const { return m_targetMark.Get(); }
  const ProjectileInfo_t& Info() const { return m_projectileInfo; }

 protected:
  void onUpate() override;
  void onDestroy() override;

 private:
  void startLanding();
  void getToGoal();
  void backToPool();
  glm::vec3 facing() const;
  void face(const glm::vec3& point);

  float m_lapTime = 0.0f;
  float m_velocity = 0.0f;
  glm::vec3 m_vecStartPos{0.0f};
  glm::vec3 m_vecEndPos{0.0f};
  bool m_isMoving = false;
  float m_elapsedTime = 0.0f;
  State m_state = State::Wait;
  CPoint m_targetPoint;
  glm::vec3 m_vecLiftPos{0.0f};
  float m_angularUpdir = 0.0f;
  float m_angularNearWeight = 1.0f;
  float m_angularVelocity = 0.0f;
  glm::vec3 m_vecLandingPos{0.0f};
  float m_curLapTime = 0.0f;
  float m_vanishDelay = 0.0f;
  platform::Ref<platform::GameObject> m_targetMark;
  ProjectileInfo_t m_projectileInfo{MatchUnitKind::SKILL, 0, nullptr, 0};
  std::weak_ptr<CMatchAirplaneProjectilePool> m_pool;
  platform::InvokeId m_vanishCall = 0;
};

class CMatchAirplaneProjectilePool final : public CCustomObjectPool<MatchAirplaneProjectile>,
                                           public std::enable_shared_from_this<CMatchAirplaneProjectilePool> {
 public:
  explicit CMatchAirplaneProjectilePool(MatchAirplaneProjectile* prefab) { SetPrefab(prefab); }

 protected:
  void customize(MatchAirplaneProjectile* comp) override { comp->SetPool(shared_from_this()); }
};

// ---- mirror ball and eight-direction shot ------------------------------------------------------

class CMatchMirrorBallProjectilePool;

class MatchMirrorBallProjectile : public MatchProjectile {
 public:
  platform::Ref<platform::GameObject> m_projectile;
  FIELDS(m_projectile)

  void SetPool(const std::shared_ptr<CMatchMirrorBallProjectilePool>& pool) { m_pool = pool; }
  void Launch(const glm::vec3& start, const glm::vec3& velocity, float lapTime, float fireDelay, float destroyDelay);
  void Reset();
  bool IsMoving() const { return m_isMoving; }

 protected:
  void onUpate() override;

 private:
  void fire();
  void end();

  bool m_isMoving = false;
  float m_elapsedTime = 0.0f;
  float m_lapTime = 0.5f;
  float m_destroyDelayTime = 0.0f;
  glm::vec3 m_velocity{0.0f};
  std::weak_ptr<CMatchMirrorBallProjectilePool> m_pool;
};

class CMatchMirrorBallProjectilePool final : public CCustomObjectPool<MatchMirrorBallProjectile>,
                                             public std::enable_shared_from_this<CMatchMirrorBallProjectilePool> {
 public:
  CMatchMirrorBallProjectilePool(MatchMirrorBallProjectile* prefab, bool usePool) : m_usePool(usePool) {
    SetPrefab(prefab);
  }
  bool UsePool() const { return m_usePool; }
  void Release(MatchMirrorBallProjectile* comp) override;

 protected:
  void customize(MatchMirrorBallProjectile* comp) override;

 private:
  bool m_usePool;
};

// ---- missile -------------------------------------------------------------------------------

struct MissileTargetInfo_t {
  float m_timeStamp = 0.0f;
  CGrid* m_grid = nullptr;  // a cell of the board, which outlives every sweep
  CDamageInfoPtr m_damage;
  bool m_doHit = false;
  bool m_doFX = false;
};

// The timed hit list of one sweep. All targets are added before the
// missile fires; the cursor is not rewound when the list is emptied.
class CMissileHitControl {
 public:
  explicit CMissileHitControl(IDamageFX* fx = nullptr) : m_fx(fx) {}

  void AddTarget(CGrid* grid, const CDamageInfoPtr& damage, float delay, bool doHit, bool doFX);
  // Runs the hits that are due, in order; true when a wall ended the sweep.
  bool Run();
  bool IsEmpty() const { return m_targets.empty(); }
  int CurrentIndex() const { return m_currentIndex; }
  int Count() const { return static_cast<int>(m_targets.size()); }

 private:
  void clear();

  std::vector<MissileTargetInfo_t> m_targets;
  std::int32_t m_currentIndex = 0;
  IDamageFX* m_fx = nullptr;  // a process-wide damage effect
};

class CMatchMissileProjectilePool;

class MatchMissileProjectile : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> m_skeletonObj;
  FIELDS(m_skeletonObj)

  static glm::quat __iDENTITY_ROT();
  static glm::quat __rEVERT_ROT();

  void SetPool(const std::shared_ptr<CMatchMissileProjectilePool>& pool) { m_pool = pool; }
  void SetHitControl(std::shared_ptr<CMissileHitControl> hitCtrl) { m_hitCtrl = std::move(hitCtrl); }
  void Launch(const glm::vec3& start, const glm::vec3& velocity, float lapTime, float fireDelay, float destroyDelay,
              bool revertRot);
  void Reset();
  bool IsMoving() const { return m_isMoving; }
  const std::shared_ptr<CMissileHitControl>& HitControl() const { return m_hitCtrl; }
  void Update() override;

 private:
  void fire();
  void finish();

  bool m_isMoving = false;
  std::shared_ptr<CMissileHitControl> m_hitCtrl;
  glm::vec3 m_velocity{0.0f};
  float m_laptime = 0.0f;
  float m_detroyDelayTime = 0.0f;
  float m_elapsedTime = 0.0f;
  std::weak_ptr<CMatchMissileProjectilePool> m_pool;
};

class CMatchMissileProjectilePool final : public CCustomObjectPool<MatchMissileProjectile>,
                                          public std::enable_shared_from_this<CMatchMissileProjectilePool> {
 public:
  explicit CMatchMissileProjectilePool(MatchMissileProjectile* prefab) { SetPrefab(prefab); }
  void Release(MatchMissileProjectile* comp) override;

 protected:
  void customize(MatchMissileProjectile* comp) override { comp->SetPool(shared_from_this()); }
};

// ---- tower shot -----------------------------------------------------------------------------

class CMatchTowerProjectilePool;

class MatchTowerProjectile : public MatchProjectile {
 public:
  platform::Ref<platform::GameObject> m_projectile;
  FIELDS(m_projectile)

  void SetPool(const std::shared_ptr<CMatchTowerProjectilePool>& pool) { m_pool = pool; }
  void Launch(const CPoint& start, const CPoint& target, float lapTime, float fireDelay, float vanishDelay);
  void Reset() { m_isMoving = false; }
  bool IsMoving() const { return m_isMoving; }

 protected:
  void onUpate() override;

 private:
  void fire();
  void end();

  bool m_isMoving = false;
  float m_elapsedTime = 0.0f;
  float m_lapTime = 1.0f;
  float m_vanishDelay = 0.0f;
  glm::vec3 m_startPos{0.0f};
  glm::vec3 m_targetPos{0.0f};
  std::weak_ptr<CMatchTowerProjectilePool> m_pool;
};

class CMatchTowerProjectilePool final : public CCustomObjectPool<MatchTowerProjectile>,
                                        public std::enable_shared_from_this<CMatchTowerProjectilePool> {
 public:
  CMatchTowerProjectilePool(MatchTowerProjectile* prefab, bool usePool) : m_usePool(usePool) { SetPrefab(prefab); }
  void Release(MatchTowerProjectile* comp) override;

 protected:
  void customize(MatchTowerProjectile* comp) override;

 private:
  bool m_usePool;
};

// ---- a missile of random direction ----------------------------------------------------------

// Each read of the type draws H_MISSILE or V_MISSILE with equal chance.
class CMissileSpawnInfo final : public CSkillSpawnInfo {
 public:
  CMissileSpawnInfo(SpawnUnitFlag flags, CMatchBlockExtInfos extInfos, std::shared_ptr<CTileSpawnInfo> paintTile,
                    int skipDmgID, int spawnOrigin);
  int SkillType() const override { return RandMissile(); }
  static int RandMissile();
};

// Where a projectile flies over a cell: its centre at `height`.
glm::vec3 CellCenter(const CPoint& point, float height);

// The projectile components content can name.
void RegisterSkillProjectileTypes();
