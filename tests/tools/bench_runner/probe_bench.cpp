// A benchmark program for the runner's own check: one benchmark that
// measures and one that stops with an error, as a benchmark does when what
// it measures could not be set up.
#include <benchmark/benchmark.h>

namespace {

void BM_Measures(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(++n);
}
BENCHMARK(BM_Measures)->Iterations(10);

void BM_StopsWithAnError(benchmark::State& state) {
  state.SkipWithError("the probe's board could not be built");
  for (auto _ : state) {
  }
}
BENCHMARK(BM_StopsWithAnError);

}  // namespace
