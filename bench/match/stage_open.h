#pragma once
// Opening a shipped stage for a benchmark of bench_match.
#include <benchmark/benchmark.h>

#include "tests/match/logic/pomelo_stage_kit.h"

namespace bench_stage {

// Opens the stage and steps it until it plays and rests; a stage that does
// not start skips the benchmark with one line.
inline bool OpenSettled(benchmark::State& state, pomelo_stage::CPomeloStage& stage) {
  if (stage.Open() && stage.StepUntilPlaying() >= 0 && stage.StepUntilSettled() >= 0) return true;
  state.SkipWithError("the stage did not start");
  return false;
}

}  // namespace bench_stage
