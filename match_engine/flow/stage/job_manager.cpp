/*
 * Keeps two containers of timed jobs and runs both each frame, with projectile launches drawn from
 * a pool and handed back once fired. Adding an unstable job marks the board as busy at once, and
 * `Update` repeats that mark for as long as such jobs remain.
 */
#include "match_engine/flow/stage/job_manager.h"

#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/clock.h"

bool CFireJob::Run(float currentTime) {
  if (currentTime < m_timeStamp) return false;
  if (IProjectile* projectile = m_projectile.Get()) projectile->Fire();
  // The job goes back to the pool, so it must not keep hold of the projectile.
  m_projectile = nullptr;
  if (MatchJobManagerCore* service = MatchJobManagerCore::Ext()) service->_releaseJob(shared_from_this());
  return true;
}

void MatchJobManagerCore::initialize() { m_fireJobPool.Capacity(kFireJobCapacity); }

void MatchJobManagerCore::AddJob(const std::shared_ptr<ITimeStampJob>& job) {
  if (!job) {
    _ERR(".AddJob(): Reject, job is null!");
    return;
  }
  m_jobs.Add(job);
}

void MatchJobManagerCore::AddUnstableJob(const std::shared_ptr<ITimeStampJob>& job) {
  if (!job) {
    _ERR(".AddUnstableJob(): Reject, job is null!");
    return;
  }
  m_stabilizeJobs.Add(job);
  __LOGIC_::InStabilization = false;
}

void MatchJobManagerCore::AddFireJob(float delay, IProjectile* projectile) {
  std::shared_ptr<CFireJob> job = m_fireJobPool.Assign();
  // The stamp is absolute game time: a delay of 0.5 given at 12.0 fires in the first run at 12.5
  // or later.
  job->Init(static_cast<float>(platform::Time::GameTime()) + delay, projectile);
  m_stabilizeJobs.Add(job);
  __LOGIC_::InStabilization = false;
}

void MatchJobManagerCore::_releaseJob(const std::shared_ptr<CFireJob>& job) {
  if (!job) {
    _ERR("._releaseJob(): Reject, FireJob is null!");
    return;
  }
  m_fireJobPool.Release(job);
}

void MatchJobManagerCore::Update() {
  // The frame in which the last unstable job finishes still counts as busy.
  if (!m_stabilizeJobs.IsEmpty()) __LOGIC_::InStabilization = false;
  m_stabilizeJobs.Run();
  m_jobs.Run();
}
