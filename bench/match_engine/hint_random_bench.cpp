// The hint search on seeded random 8 x 8 boards of five colours, the kind
// a stage settles into: no line or square stands ready, most boards have
// moves (BM_GetHintRandomBoards, 1,000 boards), and boards walked to have
// no move at all (BM_GetHintNoMoveBoards, 100 boards). One iteration is one
// board, built and settled untimed; the time is one `MatchDB::GetHint`,
// the mean of many searches on that board, and the heap allocations are
// counted per search. The first search on a board also works out what the
// board's writes left to its flag mirror; `first_search_ns` is its mean.
//
// The yardstick beside it is a plain full move search on the same board
// (`PlainMoveCount`: try every adjacent swap, look for a line of three
// through either moved cell). `changed_ratio` is the first search (flag
// mirror catch-up included) over the plain search, `repeated_ratio` a
// later search on the unchanged board over it: below 1 is faster.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/hint_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

constexpr int kSize = 8;
constexpr int kColours = 5;
constexpr int kSearchesPerBoard = 64;

using PlainBoard = std::array<std::array<std::int8_t, kSize>, kSize>;

PlainBoard PlainOf(const std::vector<std::string>& rows) {
  PlainBoard board{};
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
          static_cast<std::int8_t>(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] - '0');
    }
  }
  return board;
}

// A line of three or more of one colour through (row, col).
bool LineThrough(const PlainBoard& board, int row, int col) {
  const std::int8_t colour = board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  const auto same = [&](int r, int c) {
    return r >= 0 && r < kSize && c >= 0 && c < kSize &&
           board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == colour;
  };
  int across = 1;
  for (int c = col - 1; same(row, c); --c) ++across;
  for (int c = col + 1; same(row, c); ++c) ++across;
  if (across >= 3) return true;
  int down = 1;
  for (int r = row - 1; same(r, col); --r) ++down;
  for (int r = row + 1; same(r, col); ++r) ++down;
  return down >= 3;
}

// Every swap of two neighbours that makes a line of three.
int PlainMoveCount(PlainBoard& board) {
  int moves = 0;
  const auto trySwap = [&](int r1, int c1, int r2, int c2) {
    auto& a = board[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c1)];
    auto& b = board[static_cast<std::size_t>(r2)][static_cast<std::size_t>(c2)];
    if (a == b) return;
    std::swap(a, b);
    if (LineThrough(board, r1, c1) || LineThrough(board, r2, c2)) ++moves;
    std::swap(a, b);
  };
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      if (col + 1 < kSize) trySwap(row, col, row, col + 1);
      if (row + 1 < kSize) trySwap(row, col, row + 1, col);
    }
  }
  return moves;
}

void RunBoards(benchmark::State& state, bool withoutMove, std::uint32_t seed) {
  platform::Log::SetConsoleEnabled(false);
  std::mt19937 random(seed);
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(kSize, kSize);
  std::uint64_t allocations = 0;
  std::int64_t searches = 0;
  std::int64_t hinted = 0;
  double firstNs = 0.0;
  double repeatedNs = 0.0;
  double plainNs = 0.0;
  std::int64_t plainWithMove = 0;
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
    auto second = start;
    for (int i = 0; i < kSearchesPerBoard; ++i) {
      if (i == 1) {
        second = std::chrono::steady_clock::now();
        firstNs += std::chrono::duration<double, std::nano>(second - start).count();
      }
      const bench::AllocationTrace trace;
      CHintInfoPtr hint = stage.db->GetHint();
      benchmark::DoNotOptimize(hint);
      any = hint != nullptr;
    }
    const auto end = std::chrono::steady_clock::now();
    repeatedNs += std::chrono::duration<double, std::nano>(end - second).count() / (kSearchesPerBoard - 1);
    PlainBoard plain = PlainOf(rows);
    int plainMoves = 0;
    const auto plainStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kSearchesPerBoard; ++i) {
      benchmark::DoNotOptimize(plain);
      plainMoves = PlainMoveCount(plain);
      benchmark::DoNotOptimize(plainMoves);
    }
    plainNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - plainStart).count() /
               kSearchesPerBoard;
    if (plainMoves != 0) ++plainWithMove;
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
  const double boards = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["plain_search_ns"] = plainNs / boards;
  state.counters["repeated_search_ns"] = repeatedNs / boards;
  state.counters["changed_ratio"] = plainNs > 0.0 ? firstNs / plainNs : 0.0;
  state.counters["repeated_ratio"] = plainNs > 0.0 ? repeatedNs / plainNs : 0.0;
  state.counters["plain_boards_with_move"] = static_cast<double>(plainWithMove);
}

void BM_GetHintRandomBoards(benchmark::State& state) { RunBoards(state, false, 20240817u); }
BENCHMARK(BM_GetHintRandomBoards)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetHintNoMoveBoards(benchmark::State& state) { RunBoards(state, true, 20240818u); }
BENCHMARK(BM_GetHintNoMoveBoards)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
