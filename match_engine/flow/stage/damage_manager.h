#pragma once
// The damage service: a delayed hit stuns its cell at once and lands from a
// pooled unstable job after the delay, optionally with an effect, an early
// effect or a camera shake. The board counts as busy until it has landed.
#include <memory>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/simple_pool.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"

class MatchJobManagerCore;

class IDamageFX {
 public:
  virtual ~IDamageFX() = default;
  // Plays the effect of the hit on that cell.
  virtual void DoFX(CGrid* grid) = 0;
};

// The fields every hit job shares. A job holds its cell and record only
// until it is done.
class CHitJobBase : public ITimeStampJob {
 protected:
  // Lands the hit and releases the cell's stun; false before the stamp.
  bool land(float currentTime);
  void clear();

  float m_timeStamp = 0.0f;
  CGrid* m_targetGrid = nullptr;
  CDamageInfoPtr m_dmgInfo;
};

class CHitJob final : public CHitJobBase, public std::enable_shared_from_this<CHitJob> {
 public:
  void Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo);
  bool Run(float currentTime) override;
};

class CFXHitJob final : public CHitJobBase, public std::enable_shared_from_this<CFXHitJob> {
 public:
  void Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo, IDamageFX* fx);
  bool Run(float currentTime) override;

 private:
  platform::Ref<IDamageFX> m_fx;
};

class CPreFXHitJob final : public CHitJobBase, public std::enable_shared_from_this<CPreFXHitJob> {
 public:
  void Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo, IDamageFX* fx, float fxStamp);
  bool Run(float currentTime) override;

 private:
  platform::Ref<IDamageFX> m_fx;
  bool m_fxPending = false;
  float m_fxStamp = 0.0f;
};

class CShakeHitJob final : public CHitJobBase, public std::enable_shared_from_this<CShakeHitJob> {
 public:
  void Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo, int shakeType);
  bool Run(float currentTime) override;

 private:
  int m_shakeType = -1;
};

class MatchDamageManagerCore : public OpalSingletonBehaviour<MatchDamageManagerCore> {
 public:
  static constexpr int kHitJobCapacity = 90;
  static constexpr int kFXHitJobCapacity = 5;
  static constexpr int kShakeHitJobCapacity = 5;

  void Hit(float delay, CGrid* grid, MatchDamageType type);
  void Hit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo);
  void FXHit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo, IDamageFX* fx);
  void PreFXHit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo, IDamageFX* fx, float offsetFxTime);
  void ShakeHit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo, int shakeType);

  void _releaseHitJob(const std::shared_ptr<CHitJob>& job) { m_hitJobPool.Release(job); }
  void _releaseFXHitJob(const std::shared_ptr<CFXHitJob>& job) { m_fxHitJobPool.Release(job); }
  void _releasePreFXHitJob(const std::shared_ptr<CPreFXHitJob>& job) { m_preFxHitJobPool.Release(job); }
  void _releaseShakeHitJob(const std::shared_ptr<CShakeHitJob>& job) { m_shakeHitJobPool.Release(job); }

  int SpareHitJobs() const { return m_hitJobPool.Count(); }

 protected:
  void initialize() override;

 private:
  // The job service and the stun: without a job service nothing could land
  // the hit, so the cell is left alone.
  MatchJobManagerCore* prepare(CGrid* grid, const CDamageInfoPtr& dmgInfo);

  CSimplePool<CHitJob> m_hitJobPool;
  CSimplePool<CFXHitJob> m_fxHitJobPool;
  CSimplePool<CPreFXHitJob> m_preFxHitJobPool;
  CSimplePool<CShakeHitJob> m_shakeHitJobPool;
};

// The one placed in stages; `Ext` answers it as this type.
class MatchDamageManager : public MatchDamageManagerCore {
 public:
  static MatchDamageManager* Ext() { return dynamic_cast<MatchDamageManager*>(MatchDamageManagerCore::Ext()); }
};
