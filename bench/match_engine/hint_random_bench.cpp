// The hint search on seeded random 8 x 8 boards of five colours, the kind
// a stage settles into: no line or square stands ready, most boards have
// moves (BM_GetHintRandomBoards, 1,000 boards), and boards walked to have
// no move at all (BM_GetHintNoMoveBoards, 100 boards); the same on the
// game's own 9 x 9 boards (BM_GetHintRandomBoards9, BM_GetHintNoMoveBoards9). One iteration is one
// board, built and settled untimed; the time is one `MatchDB::GetHint`,
// the mean of many searches on that board, and the heap allocations are
// counted per search. The first search on a board also works out what the
// board's writes left to its flag mirror; `first_search_ns` is its mean.
//
// The yardstick beside it is a plain full move search on the same board
// (`PlainMoveCount`: try every adjacent swap, look for a line of three
// through either moved cell), over a board of its own on the heap that is
// written when the stage's board is laid out. Both searches meet the
// board the same way: after the settling frames, each one's first call
// timed alone (`first_search_ns`, `plain_first_ns`; which of the two goes
// first alternates from board to board, so neither always finds the
// other's reads in the caches), then each one's later calls timed
// together (`repeated_search_ns`, `plain_search_ns`). `changed_ratio` is
// our first call (flag mirror catch-up included) over the plain search's
// first call, `repeated_ratio` our later calls over its later calls:
// below 1 is faster.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/hint_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

constexpr int kColours = 5;
constexpr int kSearchesPerBoard = 64;

template <int kSize>
using PlainBoard = std::array<std::array<std::int8_t, kSize>, kSize>;

template <int kSize>
PlainBoard<kSize> PlainOf(const std::vector<std::string>& rows) {
  PlainBoard<kSize> board{};
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
          static_cast<std::int8_t>(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] - '0');
    }
  }
  return board;
}

// A line of three or more of one colour through (row, col).
template <int kSize>
bool LineThrough(const PlainBoard<kSize>& board, int row, int col) {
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
template <int kSize>
int PlainMoveCount(PlainBoard<kSize>& board) {
  int moves = 0;
  const auto trySwap = [&](int r1, int c1, int r2, int c2) {
    auto& a = board[static_cast<std::size_t>(r1)][static_cast<std::size_t>(c1)];
    auto& b = board[static_cast<std::size_t>(r2)][static_cast<std::size_t>(c2)];
    if (a == b) return;
    std::swap(a, b);
    if (LineThrough<kSize>(board, r1, c1) || LineThrough<kSize>(board, r2, c2)) ++moves;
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

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Each search behind a call of its own, so a profile tells a first call on
// a board from the later ones (`noipa`: never folded into one another).
[[gnu::noipa]] CHintInfoPtr FirstHint(MatchDB& db) { return db.GetHint(); }
[[gnu::noipa]] CHintInfoPtr RepeatedHint(MatchDB& db) { return db.GetHint(); }
template <int kSize>
[[gnu::noipa]] int FirstPlainSearch(PlainBoard<kSize>& board) {
  return PlainMoveCount<kSize>(board);
}
template <int kSize>
[[gnu::noipa]] int RepeatedPlainSearch(PlainBoard<kSize>& board) {
  return PlainMoveCount<kSize>(board);
}

struct Times {
  double first = 0.0;
  double repeated = 0.0;
  double plainFirst = 0.0;
  double plainRepeated = 0.0;
};

// Our first search on the settled board, timed alone; answers whether it hinted.
bool TimeFirstHint(MatchDB& db, Times& times) {
  const bench::AllocationTrace trace;
  const auto start = Clock::now();
  CHintInfoPtr hint = FirstHint(db);
  benchmark::DoNotOptimize(hint);
  times.first += NsSince(start);
  return hint != nullptr;
}

template <int kSize>
int TimeFirstPlain(PlainBoard<kSize>& board, Times& times) {
  const auto start = Clock::now();
  benchmark::DoNotOptimize(board);
  int moves = FirstPlainSearch<kSize>(board);
  benchmark::DoNotOptimize(moves);
  times.plainFirst += NsSince(start);
  return moves;
}

template <int kSize>
void RunBoards(benchmark::State& state, bool withoutMove, std::uint32_t seed) {
  platform::Log::SetConsoleEnabled(false);
  std::mt19937 random(seed);
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(kSize, kSize);
  // The yardstick's board lives on the heap as an engine's board would.
  const auto plain = std::make_unique<PlainBoard<kSize>>();
  std::uint64_t allocations = 0;
  std::int64_t searches = 0;
  std::int64_t hinted = 0;
  std::int64_t boards = 0;
  Times times;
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
    *plain = PlainOf<kSize>(rows);
    hint_kit::BuildLayout(stage, rows);
    if (stage.StepUntilSettled(4000) < 0 || stage.mode->brickActions != 0) {
      state.SkipWithError("the board did not settle without a match");
      break;
    }
    const std::uint64_t before = bench::AllocationCount();
    const double firstBefore = times.first;
    bool any = false;
    int plainMoves = 0;
    if (boards % 2 == 0) {
      any = TimeFirstHint(*stage.db, times);
      plainMoves = TimeFirstPlain<kSize>(*plain, times);
    } else {
      plainMoves = TimeFirstPlain<kSize>(*plain, times);
      any = TimeFirstHint(*stage.db, times);
    }
    const auto start = Clock::now();
    for (int i = 1; i < kSearchesPerBoard; ++i) {
      const bench::AllocationTrace trace;
      CHintInfoPtr hint = RepeatedHint(*stage.db);
      benchmark::DoNotOptimize(hint);
      any = any || hint != nullptr;
    }
    const double repeatedNs = NsSince(start);
    times.repeated += repeatedNs / (kSearchesPerBoard - 1);
    const auto plainStart = Clock::now();
    for (int i = 1; i < kSearchesPerBoard; ++i) {
      benchmark::DoNotOptimize(*plain);
      plainMoves = RepeatedPlainSearch<kSize>(*plain);
      benchmark::DoNotOptimize(plainMoves);
    }
    times.plainRepeated += NsSince(plainStart) / (kSearchesPerBoard - 1);
    if (plainMoves != 0) ++plainWithMove;
    allocations += bench::AllocationCount() - before;
    searches += kSearchesPerBoard;
    ++boards;
    if (any) ++hinted;
    if (withoutMove && any) state.SkipWithError("a board without moves gave a hint");
    state.SetIterationTime((times.first - firstBefore + repeatedNs) * 1e-9 / kSearchesPerBoard);
  }
  const double count = boards > 0 ? static_cast<double>(boards) : 1.0;
  state.counters["allocs_per_search"] =
      searches > 0 ? static_cast<double>(allocations) / static_cast<double>(searches) : 0.0;
  state.counters["boards_with_hint"] = static_cast<double>(hinted);
  state.counters["first_search_ns"] = times.first / count;
  state.counters["repeated_search_ns"] = times.repeated / count;
  state.counters["plain_first_ns"] = times.plainFirst / count;
  state.counters["plain_search_ns"] = times.plainRepeated / count;
  state.counters["changed_ratio"] = times.plainFirst > 0.0 ? times.first / times.plainFirst : 0.0;
  state.counters["repeated_ratio"] = times.plainRepeated > 0.0 ? times.repeated / times.plainRepeated : 0.0;
  state.counters["plain_boards_with_move"] = static_cast<double>(plainWithMove);
}

void BM_GetHintRandomBoards(benchmark::State& state) { RunBoards<8>(state, false, 20240817u); }
BENCHMARK(BM_GetHintRandomBoards)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetHintNoMoveBoards(benchmark::State& state) { RunBoards<8>(state, true, 20240818u); }
BENCHMARK(BM_GetHintNoMoveBoards)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetHintRandomBoards9(benchmark::State& state) { RunBoards<9>(state, false, 20240819u); }
BENCHMARK(BM_GetHintRandomBoards9)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetHintNoMoveBoards9(benchmark::State& state) { RunBoards<9>(state, true, 20240820u); }
BENCHMARK(BM_GetHintNoMoveBoards9)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
