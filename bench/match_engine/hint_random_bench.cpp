// The hint search on seeded random 8 x 8 boards of five colours, the kind
// a stage settles into: no line or square stands ready, most boards have
// moves (BM_GetHintRandomBoards, 1,000 boards), and boards walked to have
// no move at all (BM_GetHintNoMoveBoards, 100 boards). One iteration is one
// board, built and settled untimed; the time is one `MatchDB::GetHint`,
// the mean of many searches on that board, and the heap allocations are
// counted per search. The first search on a board also works out what the
// board's writes left to its flag mirror; `first_search_ns` is its mean.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/hint_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

constexpr int kSize = 8;
constexpr int kColours = 5;
constexpr int kSearchesPerBoard = 64;

void RunBoards(benchmark::State& state, bool withoutMove, std::uint32_t seed) {
  platform::Log::SetConsoleEnabled(false);
  std::mt19937 random(seed);
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(kSize, kSize);
  std::uint64_t allocations = 0;
  std::int64_t searches = 0;
  std::int64_t hinted = 0;
  double firstNs = 0.0;
  for (auto _ : state) {
    const auto rows = withoutMove ? hint_kit::RandomRowsWithoutMove(random, kSize, kSize, kColours)
                                  : hint_kit::RandomRows(random, kSize, kSize, kColours);
    options.seed = random();
    CTestStage stage(options);
    if (stage.board == nullptr || !stage.Play()) {
      state.SkipWithError("the stage did not start");
      break;
    }
    hint_kit::BuildLayout(stage, rows);
    if (stage.StepUntilSettled(4000) < 0 || stage.mode->brickActions != 0) {
      state.SkipWithError("the board did not settle without a match");
      break;
    }
    bool any = false;
    const std::uint64_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSearchesPerBoard; ++i) {
      if (i == 1) firstNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
      CHintInfoPtr hint = stage.db->GetHint();
      benchmark::DoNotOptimize(hint);
      any = hint != nullptr;
    }
    const auto end = std::chrono::steady_clock::now();
    allocations += bench::AllocationCount() - before;
    searches += kSearchesPerBoard;
    if (any) ++hinted;
    if (withoutMove && any) state.SkipWithError("a board without moves gave a hint");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kSearchesPerBoard);
  }
  state.counters["allocs_per_search"] =
      searches > 0 ? static_cast<double>(allocations) / static_cast<double>(searches) : 0.0;
  state.counters["first_search_ns"] =
      state.iterations() > 0 ? firstNs / static_cast<double>(state.iterations()) : 0.0;
  state.counters["boards_with_hint"] = static_cast<double>(hinted);
}

void BM_GetHintRandomBoards(benchmark::State& state) { RunBoards(state, false, 20240817u); }
BENCHMARK(BM_GetHintRandomBoards)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetHintNoMoveBoards(benchmark::State& state) { RunBoards(state, true, 20240818u); }
BENCHMARK(BM_GetHintNoMoveBoards)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
