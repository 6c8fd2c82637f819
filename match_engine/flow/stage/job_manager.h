#pragma once
// The job service: small timed jobs of a stage run every frame. Unstable
// jobs keep the board from counting as still until they are done; plain
// jobs do not.
#include <memory>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/simple_pool.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "platform/object/object.h"

class IProjectile {
 public:
  virtual ~IProjectile() = default;
  virtual void Fire() = 0;
};

// A delayed projectile launch, pooled by the job service.
class CFireJob final : public ITimeStampJob, public std::enable_shared_from_this<CFireJob> {
 public:
  void Init(float timeStamp, IProjectile* projectile) {
    m_timeStamp = timeStamp;
    m_projectile = projectile;
  }
  bool Run(float currentTime) override;

 private:
  float m_timeStamp = 0.0f;
  platform::Ref<IProjectile> m_projectile;
};

class MatchJobManagerCore : public OpalSingletonBehaviour<MatchJobManagerCore> {
 public:
  static constexpr int kFireJobCapacity = 16;

  void AddJob(const std::shared_ptr<ITimeStampJob>& job);
  void AddUnstableJob(const std::shared_ptr<ITimeStampJob>& job);
  void AddFireJob(float delay, IProjectile* projectile);
  void _releaseJob(const std::shared_ptr<CFireJob>& job);

  bool HasUnstableJobs() const { return !m_stabilizeJobs.IsEmpty(); }
  bool HasJobs() const { return !m_jobs.IsEmpty(); }
  int SpareFireJobs() const { return m_fireJobPool.Count(); }

  void Update() override;

 protected:
  void initialize() override;

 private:
  CTimeStampJobContainer<ITimeStampJob> m_jobs;
  CTimeStampJobContainer<ITimeStampJob> m_stabilizeJobs;
  CSimplePool<CFireJob> m_fireJobPool;
};

// The one placed in stages; `Ext` answers it as this type.
class MatchJobManager : public MatchJobManagerCore {
 public:
  static MatchJobManager* Ext() { return dynamic_cast<MatchJobManager*>(MatchJobManagerCore::Ext()); }
};
