#pragma once
// A drawn-frame benchmark registered twice: as the game draws (only what
// changed since the last frame is drawn again) and as `<name>/whole`, where
// every frame is redrawn whole, so one run reports both. The benchmark's
// fixture reads `WholeRedraws()` when it makes its window.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

inline bool& WholeRedrawFlag() {
  static bool whole = false;
  return whole;
}

// True while the whole-window variant of a benchmark runs.
inline bool WholeRedraws() { return WholeRedrawFlag(); }

// `configure` (units, arguments) is applied to both registrations.
template <class Configure>
int RegisterRedrawVariants(const char* name, void (*fn)(benchmark::State&), Configure configure) {
  configure(benchmark::RegisterBenchmark(name, fn));
  configure(benchmark::RegisterBenchmark((std::string(name) + "/whole").c_str(), [fn](benchmark::State& state) {
    WholeRedrawFlag() = true;
    fn(state);
    WholeRedrawFlag() = false;
  }));
  return 0;
}

}  // namespace bench

// POMELO_SCREEN_BENCHMARK(BM_Frame, ->Unit(benchmark::kMillisecond)) in
// place of BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond).
#define POMELO_SCREEN_BENCHMARK(fn, ...)                                                                   \
  [[maybe_unused]] const int fn##_registered =                                                             \
      ::bench::RegisterRedrawVariants(#fn, fn, [](::benchmark::internal::Benchmark* b) { b __VA_ARGS__; })
