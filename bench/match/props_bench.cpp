// Props on the game's own stage (Stage_0001 from the shipped content).
//
// BM_DelayedSpawns100: 100 delayed spawns asked at once over the board's
// cells (the builder's pooled jobs, grown past the pool when needed), with
// the heap allocations those 100 calls make once the first round has filled
// the pool (POMELO_ALLOC_BACKTRACE=1 reports each one's stack); the jobs
// then run untimed.
// BM_FindMiddleStonePoint: the place search for a broken big stone's two
// middle stones on a full 9 x 9 board of plain bricks.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench/match/stage_open.h"
#include "match/logic/pomelo_db.h"
#include "platform/core/log.h"
#include "tests/match/logic/pomelo_stage_kit.h"

namespace {

struct QuietLog {
  QuietLog() { platform::Log::SetConsoleEnabled(false); }
};

void BM_DelayedSpawns100(benchmark::State& state) {
  QuietLog quiet;
  pomelo_stage::CPomeloStage stage;
  if (!bench_stage::OpenSettled(state, stage)) return;
  PomeloUnitBuilder* builder = PomeloUnitBuilder::Ext();
  const auto info = std::make_shared<CBrickSpawnInfo>(2, SpawnUnitFlag::NONE);
  const auto spawn100 = [&] {
    for (int i = 0; i < 100; ++i) builder->SpawnUnit(0.1f, stage.board->Item(i % 81 / 9, i % 9), info);
  };
  // The first round fills the pool of spare jobs and the job lists; it is
  // counted apart, and the timed rounds are the warm ones.
  const std::uint64_t coldBefore = bench::AllocationCount();
  spawn100();
  const std::uint64_t coldAllocations = bench::AllocationCount() - coldBefore;
  stage.StepUntilSettled();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    {
      const bench::AllocationTrace trace;
      spawn100();
    }
    allocations += bench::AllocationCount() - before;
    state.PauseTiming();
    stage.StepUntilSettled();
    state.ResumeTiming();
  }
  state.counters["allocs_per_100"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["first_round_allocs"] = static_cast<double>(coldAllocations);
  state.counters["spare_jobs"] = builder->SpareSpawnUnitJobs();
}
BENCHMARK(BM_DelayedSpawns100)->Unit(benchmark::kMicrosecond);

void BM_FindMiddleStonePoint(benchmark::State& state) {
  QuietLog quiet;
  pomelo_stage::CPomeloStage stage;
  if (!bench_stage::OpenSettled(state, stage)) return;
  PomeloDB* db = PomeloDB::Ext();
  std::vector<CMiddleStonePoint> places;
  places.reserve(2);
  std::size_t found = 0;
  for (auto _ : state) {
    places.clear();
    benchmark::DoNotOptimize(db->FindMiddleStonePoint(2, places));
    found += places.size();
  }
  state.counters["places_per_call"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindMiddleStonePoint)->Unit(benchmark::kMicrosecond);

}  // namespace
