// The hint search on a new board with the board's writes counted: the
// harness to set beside another program's move search on the same boards.
//
// The boards: 1,000 seeded random 8 x 8 boards of five colours
// (`hint_kit::RandomRows`, std::mt19937 seeded with `kNewBoardSeed`), no
// line or square standing ready, the kind a stage settles into. Any other
// program can draw the same boards from the generator and the seed below.
//
// BM_GetHintNewBoards: one iteration is one board, laid out on a fresh
// stage and settled untimed (the settling frames make the match
// database's pair groups, as play makes them). Timed per board:
// - `search_ns`: the first `MatchDB::GetHint` on the board, the flag
//   mirror's catch-up of the lone moves its writes left included;
// - `write_ns`: the writes of the board's 64 cells (flags and barriers)
//   into a flag mirror that holds the board before it, as the cells write
//   them when a new board's bricks land, timed on a mirror of the
//   harness's own (the stage's own mirror has taken those writes already
//   as the bricks were laid, between frames);
// - `write_search_ns`: the two together, and `write_share` the writes'
//   part of it.
// Each is given as the mean over the boards and as the median of the
// boards (`_median_ns`): a board whose timing a busy machine interrupts
// moves the mean by microseconds, the median not at all. The heap
// allocations of both are counted (`allocs_per_board`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "match_engine/board/flag_mirror.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/hint_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

constexpr int kSize = 8;
constexpr int kColours = 5;
constexpr int kBoards = 1000;
constexpr std::uint32_t kNewBoardSeed = 20270101u;

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct CellWrite {
  MatchGridFlag flags;
  CardinalDirectionBit barriers;
};
using BoardWrites = std::array<CellWrite, kSize * kSize>;

// Behind calls of their own, so a profile tells the writes from the search.
[[gnu::noipa]] void WriteBoard(CBoardFlagMirror& mirror, const BoardWrites& writes) {
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      const CellWrite& cell = writes[static_cast<std::size_t>(row * kSize + col)];
      mirror.Write(row, col, cell.flags, cell.barriers);
    }
  }
}
[[gnu::noipa]] CHintInfoPtr NewBoardHint(MatchDB& db) { return db.GetHint(); }

void BM_GetHintNewBoards(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  std::mt19937 random(kNewBoardSeed);
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(kSize, kSize);
  CBoardFlagMirror written;
  written.Reset(kSize, kSize);
  BoardWrites writes{};
  double searchNs = 0.0;
  double writeNs = 0.0;
  std::uint64_t allocations = 0;
  std::int64_t boards = 0;
  std::int64_t hinted = 0;
  std::vector<double> searchTimes;
  std::vector<double> writeTimes;
  std::vector<double> bothTimes;
  searchTimes.reserve(kBoards);
  writeTimes.reserve(kBoards);
  bothTimes.reserve(kBoards);
  for (auto _ : state) {
    const auto rows = hint_kit::RandomRows(random, kSize, kSize, kColours);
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
    for (int row = 0; row < kSize; ++row) {
      for (int col = 0; col < kSize; ++col) {
        const CGrid* cell = stage.board->Item(row, col);
        writes[static_cast<std::size_t>(row * kSize + col)] =
            cell != nullptr ? CellWrite{cell->Flags(), cell->BarrierFlags()}
                            : CellWrite{CBoardFlagMirror::kNone, CardinalDirectionBit{}};
      }
    }
    const std::uint64_t before = bench::AllocationCount();
    double boardNs = 0.0;
    {
      const bench::AllocationTrace trace;
      const auto start = Clock::now();
      WriteBoard(written, writes);
      benchmark::ClobberMemory();
      boardNs = NsSince(start);
    }
    writeNs += boardNs;
    writeTimes.push_back(boardNs);
    {
      const bench::AllocationTrace trace;
      const auto start = Clock::now();
      CHintInfoPtr hint = NewBoardHint(*stage.db);
      benchmark::DoNotOptimize(hint);
      const double ns = NsSince(start);
      searchNs += ns;
      searchTimes.push_back(ns);
      boardNs += ns;
      if (hint != nullptr) ++hinted;
    }
    allocations += bench::AllocationCount() - before;
    ++boards;
    bothTimes.push_back(boardNs);
    state.SetIterationTime(boardNs * 1e-9);
  }
  const double count = boards > 0 ? static_cast<double>(boards) : 1.0;
  state.counters["search_ns"] = searchNs / count;
  state.counters["write_ns"] = writeNs / count;
  state.counters["write_search_ns"] = (searchNs + writeNs) / count;
  const auto median = [](std::vector<double>& times) {
    if (times.empty()) return 0.0;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
  };
  state.counters["search_median_ns"] = median(searchTimes);
  state.counters["write_median_ns"] = median(writeTimes);
  state.counters["write_search_median_ns"] = median(bothTimes);
  state.counters["write_share"] = searchNs + writeNs > 0.0 ? writeNs / (searchNs + writeNs) : 0.0;
  state.counters["allocs_per_board"] = static_cast<double>(allocations) / count;
  state.counters["boards_with_hint"] = static_cast<double>(hinted);
}
BENCHMARK(BM_GetHintNewBoards)->Iterations(kBoards)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
