#pragma once
// The one entry that puts a new unit on the board: a cell and a spawn info
// go to the build functor of the info's kind. The engine's builder only
// dispatches; the game's builder derives from it, fills one functor per
// kind (taking units from its pools) and builds later through pooled
// timed jobs.
#include <array>
#include <memory>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/simple_pool.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "match_engine/board/grid_unit.h"

// (point, spawn info, force) -> the built unit, or none.
using BuildDelegate = T_Delegate<MatchGridUnit*, const CPoint&, const std::shared_ptr<CSpawnUnitInfo>&, bool>;

class MatchUnitBuilderCore : public OpalSingletonBehaviour<MatchUnitBuilderCore> {
 public:
  // A build due at a game time. The job keeps its target cell, as the hit
  // jobs do: cells never move while their board lives.
  class CSpawnUnitJob final : public ITimeStampJob, public std::enable_shared_from_this<CSpawnUnitJob> {
   public:
    void Init(float timeStamp, CGrid* grid, std::shared_ptr<CSpawnUnitInfo> spawnInfo);
    bool Run(float currentTime) override;

    float TimeStamp() const { return m_timeStamp; }
    const CPoint& Point() const { return m_point; }
    CGrid* TargetGrid() const { return m_grid; }
    const std::shared_ptr<CSpawnUnitInfo>& SpawnUnitInfo() const { return m_spawnUnitInfo; }
    void Clear();

   private:
    float m_timeStamp = 0.0f;
    CPoint m_point;
    CGrid* m_grid = nullptr;
    std::shared_ptr<CSpawnUnitInfo> m_spawnUnitInfo;
  };

  // Builds now. An invalid point or a missing info (or kind NONE) is
  // refused with a log line; a functor that finds its target taken (force
  // off) answers none silently.
  MatchGridUnit* Build(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& spawnInfo, bool force);
  // Runs a due job: the target cell opens again and the unit is built with
  // force on; the job goes back to the pool.
  void _doSpawnUnit(const std::shared_ptr<CSpawnUnitJob>& job);

  int SpareSpawnUnitJobs() const { return m_spawnUnitJobPool.Count(); }

 protected:
  static constexpr int kSpawnUnitJobCapacity = 8;

  void initialize() override { initFunctors(); }
  // Fills `m_functors`, one per kind from BRICK to FUSION.
  virtual void initFunctors() = 0;

  // The first two steps of a delayed build: the target cell is closed to
  // entering blocks and a pooled job is made ready. The caller hands the
  // job to the job service as an unstable job. None for a missing cell.
  std::shared_ptr<CSpawnUnitJob> prepareSpawnUnitJob(float delay, CGrid* grid,
                                                     const std::shared_ptr<CSpawnUnitInfo>& spawnInfo);

  CSimplePool<CSpawnUnitJob> m_spawnUnitJobPool;
  std::array<BuildDelegate, kUnitKindCount> m_functors;
};
