// The result screens' own arithmetic: the cooldown text the advert buttons
// show every second, the bonus lap planned once per won stage, and the
// reward rows of a first-clear reward.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "match/screens/views/result_rows.h"
#include "match/screens/views/result_rules.h"

namespace {

void BM_SecToHour(benchmark::State& state) {
  double sec = 3725.4;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    std::string text = SecToHour(sec);
    benchmark::DoNotOptimize(text);
    sec += 1.0;
  }
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SecToHour);

void BM_StageRewardLap(benchmark::State& state) {
  int count = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetStageRewardLapTime(count));
    count = (count + 1) % 30;
  }
}
BENCHMARK(BM_StageRewardLap);

void BM_PlanResultRows(benchmark::State& state) {
  CRewardInfo reward;
  reward.m_freeRuby = 20;
  for (std::uint32_t uid = 1; uid <= 3; ++uid) reward.m_items.push_back(RewardItemInfo{uid, 1});
  reward.m_points.push_back(PointInfo{PointKind::BOOSTER_AIRPLANE, 1});
  ResultRowLookups lookups;
  lookups.itemKind = [](std::uint32_t uid, ItemKind& kind) {
    kind = uid == 1 ? ItemKind::EMBLEM : uid == 2 ? ItemKind::HAIR : ItemKind::ASSIST;
    return true;
  };
  lookups.isHeartPassive = [](std::uint32_t) { return false; };
  for (auto _ : state) benchmark::DoNotOptimize(PlanResultRows(reward, 6, lookups));
}
BENCHMARK(BM_PlanResultRows);

}  // namespace
