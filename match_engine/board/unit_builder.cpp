/*
 * Builds units on the board, at once or after a delay. Build picks the functor for the info's
 * kind, while a delayed spawn waits in a pooled job that prepareSpawnUnitJob stamps with its due
 * time. The target cell is switched to no entry until Run finds the job due and passes it to
 * _doSpawnUnit, which lifts that, releases the job and builds with force set.
 */
#include "match_engine/board/unit_builder.h"

#include "match_engine/board/grid.h"
#include "platform/core/clock.h"
#include "platform/text/format.h"

namespace {

std::string InfoText(const std::shared_ptr<CSpawnUnitInfo>& info) { return info ? info->ToString() : std::string(); }

}  // namespace

void MatchUnitBuilderCore::CSpawnUnitJob::Init(float timeStamp, CGrid* grid,
                                               std::shared_ptr<CSpawnUnitInfo> spawnInfo) {
  m_timeStamp = timeStamp;
  m_grid = grid;
  m_point = grid != nullptr ? grid->Point() : CPoint::Invalid;
  m_spawnUnitInfo = std::move(spawnInfo);
}

void MatchUnitBuilderCore::CSpawnUnitJob::Clear() {
  m_timeStamp = 0.0f;
  m_grid = nullptr;
  m_point = CPoint::Invalid;
  m_spawnUnitInfo.reset();
}

// False means not yet due, so the job has to be run again; true means done, even when no builder
// existed and the job was just cleared.
bool MatchUnitBuilderCore::CSpawnUnitJob::Run(float currentTime) {
  if (currentTime < m_timeStamp) return false;
  if (MatchUnitBuilderCore* builder = MatchUnitBuilderCore::Ext()) {
    builder->_doSpawnUnit(shared_from_this());
  } else {
    Clear();
  }
  return true;
}

MatchGridUnit* MatchUnitBuilderCore::Build(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& spawnInfo,
                                           bool force) {
  const auto refuse = [&](const char* verdict) {
    _ERR(platform::Format(".Build({0},{1},{2}): ", point, InfoText(spawnInfo), force) + verdict);
    return nullptr;
  };
  if (!point.IsValid()) return refuse("Invalid Point");
  // The kind comes from stage data: anything outside the functor table is
  // refused like NONE.
  if (!spawnInfo || !IsBuildableKind(spawnInfo->m_unitKind)) return refuse("Invalid Info");
  const BuildDelegate& functor = m_functors[static_cast<std::size_t>(spawnInfo->m_unitKind)];
  if (!functor) return nullptr;
  return functor(point, spawnInfo, force);
}

std::shared_ptr<MatchUnitBuilderCore::CSpawnUnitJob> MatchUnitBuilderCore::prepareSpawnUnitJob(
    float delay, CGrid* grid, const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  if (grid == nullptr) {
    _ERR(".prepareSpawnUnitJob(): Reject, grid is null!");
    return nullptr;
  }
  grid->NoEntryON();
  std::shared_ptr<CSpawnUnitJob> job = m_spawnUnitJobPool.Assign();
  job->Init(static_cast<float>(platform::Time::GameTime()) + delay, grid, spawnInfo);
  return job;
}

void MatchUnitBuilderCore::_doSpawnUnit(const std::shared_ptr<CSpawnUnitJob>& job) {
  if (!job) return;
  // Point and info are taken out first because Clear resets both, and once released the job may be
  // assigned again, even by a spawn started within Build.
  const CPoint point = job->Point();
  const std::shared_ptr<CSpawnUnitInfo> info = job->SpawnUnitInfo();
  if (CGrid* grid = job->TargetGrid()) grid->NoEntryOFF();
  job->Clear();
  m_spawnUnitJobPool.Release(job);
  Build(point, info, true);
}
