/*
 * Delays hits: each service call checks its arguments, has the cell stunned through `prepare`,
 * takes a job from the pool of its kind, stamps it with game time plus delay and queues it as an
 * unstable job. The job's Run answers false until the hit is due; then it lands the hit, takes the
 * stun off, empties itself and goes back to its pool. The kinds differ in what they add: an effect
 * after the hit, an effect ahead of it, or a camera shake.
 */
#include "match_engine/flow/stage/damage_manager.h"

#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/core/clock.h"

namespace {

float Now() { return static_cast<float>(platform::Time::GameTime()); }

}  // namespace

// ---- jobs --------------------------------------------------------------------------

bool CHitJobBase::land(float currentTime) {
  // Due from the stamp on, equality included. The stun is left to the caller: each Run takes it
  // off once this has returned true.
  if (currentTime < m_timeStamp) return false;
  CGridControl::Hit(m_targetGrid, m_dmgInfo);
  return true;
}

void CHitJobBase::clear() {
  m_targetGrid = nullptr;
  m_dmgInfo.reset();
}

void CHitJob::Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo) {
  m_timeStamp = timeStamp;
  m_targetGrid = targetGrid;
  m_dmgInfo = std::move(dmgInfo);
}

bool CHitJob::Run(float currentTime) {
  if (!land(currentTime)) return false;
  if (m_targetGrid != nullptr) m_targetGrid->StunOFF();
  clear();
  // Comes last and after `clear`, since the pool may give the job out again from here on.
  // shared_from_this needs a job owned by a shared_ptr, as those from Assign are.
  if (MatchDamageManagerCore* service = MatchDamageManagerCore::Ext()) service->_releaseHitJob(shared_from_this());
  return true;
}

void CFXHitJob::Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo, IDamageFX* fx) {
  m_timeStamp = timeStamp;
  m_targetGrid = targetGrid;
  m_dmgInfo = std::move(dmgInfo);
  m_fx = fx;
}

bool CFXHitJob::Run(float currentTime) {
  if (!land(currentTime)) return false;
  // If the effect is gone by now it is skipped, and the rest goes on without it.
  if (IDamageFX* fx = m_fx.Get()) fx->DoFX(m_targetGrid);
  if (m_targetGrid != nullptr) m_targetGrid->StunOFF();
  clear();
  m_fx = nullptr;
  if (MatchDamageManagerCore* service = MatchDamageManagerCore::Ext()) service->_releaseFXHitJob(shared_from_this());
  return true;
}

void CPreFXHitJob::Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo, IDamageFX* fx, float fxStamp) {
  m_timeStamp = timeStamp;
  m_targetGrid = targetGrid;
  m_dmgInfo = std::move(dmgInfo);
  m_fx = fx;
  m_fxPending = true;
  m_fxStamp = fxStamp;
}

bool CPreFXHitJob::Run(float currentTime) {
  // The effect plays once, in the first Run at or after its stamp. Nothing returns after it, so
  // when one long frame passes both stamps, effect and hit follow in the same call, effect first.
  if (m_fxPending) {
    if (currentTime < m_fxStamp) return false;
    if (IDamageFX* fx = m_fx.Get()) fx->DoFX(m_targetGrid);
    m_fx = nullptr;
    m_fxPending = false;
  }
  if (!land(currentTime)) return false;
  if (m_targetGrid != nullptr) m_targetGrid->StunOFF();
  clear();
  if (MatchDamageManagerCore* service = MatchDamageManagerCore::Ext()) {
    service->_releasePreFXHitJob(shared_from_this());
  }
  return true;
}

void CShakeHitJob::Init(float timeStamp, CGrid* targetGrid, CDamageInfoPtr dmgInfo, int shakeType) {
  m_timeStamp = timeStamp;
  m_targetGrid = targetGrid;
  m_dmgInfo = std::move(dmgInfo);
  m_shakeType = shakeType;
}

bool CShakeHitJob::Run(float currentTime) {
  if (!land(currentTime)) return false;
  if (m_targetGrid != nullptr) m_targetGrid->StunOFF();
  // Without a camera the hit still lands, only unshaken. The shake must come before m_shakeType is
  // reset below.
  if (MatchCameraCore* camera = MatchCameraCore::IsExist() ? MatchCameraCore::Inst() : nullptr) camera->DoShake(m_shakeType);
  clear();
  m_shakeType = -1;
  if (MatchDamageManagerCore* service = MatchDamageManagerCore::Ext()) {
    service->_releaseShakeHitJob(shared_from_this());
  }
  return true;
}

// ---- the service -----------------------------------------------------------------

void MatchDamageManagerCore::initialize() {
  m_hitJobPool.Capacity(kHitJobCapacity);
  m_fxHitJobPool.Capacity(kFXHitJobCapacity);
  m_shakeHitJobPool.Capacity(kShakeHitJobCapacity);
}

MatchJobManagerCore* MatchDamageManagerCore::prepare(CGrid* grid, const CDamageInfoPtr& dmgInfo) {
  MatchJobManagerCore* jobs = MatchJobManagerCore::Ext();
  if (jobs == nullptr) return nullptr;
  // From here the cell relies on a job to take its stun off, so a caller that gets a service back
  // must queue one.
  CGridControl::PredictHit(grid, dmgInfo);
  return jobs;
}

void MatchDamageManagerCore::Hit(float delay, CGrid* grid, MatchDamageType type) {
  if (grid == nullptr) {
    _ERR(".Hit(): Reject, Invalid value!");
    return;
  }
  Hit(delay, grid, MatchDMG::GEN().Generate(type));
}

void MatchDamageManagerCore::Hit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo) {
  if (grid == nullptr || !dmgInfo) {
    _ERR(".Hit(): Reject, Invalid value!");
    return;
  }
  MatchJobManagerCore* jobs = prepare(grid, dmgInfo);
  if (jobs == nullptr) return;
  std::shared_ptr<CHitJob> job = m_hitJobPool.Assign();
  // A delay of zero or less makes the job due the first time it runs.
  job->Init(Now() + delay, grid, dmgInfo);
  jobs->AddUnstableJob(job);
}

void MatchDamageManagerCore::FXHit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo, IDamageFX* fx) {
  if (grid == nullptr || !dmgInfo || fx == nullptr) {
    _ERR(".FXHit(): Reject, Invalid value!");
    return;
  }
  MatchJobManagerCore* jobs = prepare(grid, dmgInfo);
  if (jobs == nullptr) return;
  std::shared_ptr<CFXHitJob> job = m_fxHitJobPool.Assign();
  job->Init(Now() + delay, grid, dmgInfo, fx);
  jobs->AddUnstableJob(job);
}

void MatchDamageManagerCore::PreFXHit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo, IDamageFX* fx,
                                      float offsetFxTime) {
  if (grid == nullptr || !dmgInfo || fx == nullptr) {
    _ERR(".PreFXHit(): Reject, Invalid value.");
    return;
  }
  if (offsetFxTime <= 0.0f) {
    _ERR(".PreFXHit(): Reject, Invalid offsetFxTime.");
    return;
  }
  MatchJobManagerCore* jobs = prepare(grid, dmgInfo);
  if (jobs == nullptr) return;
  // One reading of the clock serves both stamps, which keeps them exactly the offset apart in
  // intent: at time 10 with delay 0.5 and offset 0.2 the effect is due at 10.3 and the hit at
  // 10.5. An offset above the delay puts the effect's stamp in the past, so it plays on the first
  // Run.
  const float now = Now();
  std::shared_ptr<CPreFXHitJob> job = m_preFxHitJobPool.Assign();
  job->Init(now + delay, grid, dmgInfo, fx, now + delay - offsetFxTime);
  jobs->AddUnstableJob(job);
}

void MatchDamageManagerCore::ShakeHit(float delay, CGrid* grid, const CDamageInfoPtr& dmgInfo, int shakeType) {
  // Negative shake types are refused, as -1 is what an idle job holds.
  if (grid == nullptr || !dmgInfo || shakeType < 0) {
    _ERR(".ShakeHit(): Reject, Invalid value!");
    return;
  }
  MatchJobManagerCore* jobs = prepare(grid, dmgInfo);
  if (jobs == nullptr) return;
  std::shared_ptr<CShakeHitJob> job = m_shakeHitJobPool.Assign();
  job->Init(Now() + delay, grid, dmgInfo, shakeType);
  jobs->AddUnstableJob(job);
}
