// One start of the game to the town on a data folder with an account.
//
// The way in is the stage road's (tests/app/stage_road_kit.h): the title's
// touch, the guest choice in the sign-in panel, and in the town the
// popups a player closes before the town is handed over. The first start
// makes the account untimed; each timed start is a new launch on that
// folder.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/log.h"
#include "tests/app/stage_road_kit.h"

namespace {

void BM_BootToTownWithAnAccount(benchmark::State& state) {
  const stage_road::CFreshFolder folder("pomelo_bench_boot");
  stage_road::CStageRoad road;
  std::string failed = road.Start() ? road.ToTown("Mina") : "the first start did not boot";
  platform::Log::SetConsoleEnabled(false);
  if (!failed.empty()) state.SkipWithError(("the first start: " + failed).c_str());
  for (auto _ : state) {
    if (!failed.empty()) break;
    failed = road.Start() ? road.ToTown(nullptr) : "the start did not boot";
    if (!failed.empty()) state.SkipWithError(("a start: " + failed).c_str());
  }
  road.Stop();
  platform::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BootToTownWithAnAccount)->Unit(benchmark::kMillisecond);

}  // namespace
