// The hint search and the shuffle on full boards of real bricks (the stage
// kit of `tests/match_engine/flow`), laid out so that no two cells within
// one step share a colour: no pair, no move.
//
// BM_GetHintNoPairs: one `MatchDB::GetHint` on such a board (9 x 9 and
// 32 x 32): no group to start from, so every brick of every colour is
// tried as a lone brick and the search answers none.
//
// BM_Shuffle: one `MatchDB::Shuffle` on such a board filling a 32 x 32
// window (and 9 x 9): gather, the line search on the masks, the re-deal of
// every brick and the planting. Between shuffles, untimed, every brick is
// exchanged back to its cell and the board settles again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/match_engine/flow/hint_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

struct QuietLog {
  QuietLog() { platform::Log::SetConsoleEnabled(false); }
};

StageOptions NoMoveBoard(int size) {
  StageOptions options;
  options.boardFile = size == 9 ? std::string("boards/plain_9x9.json") : hint_kit::PlainBoardFile(size, size);
  options.seed = 20240601;
  return options;
}

bool Prepare(CTestStage& stage) {
  if (stage.board == nullptr || !stage.Play()) return false;
  hint_kit::BuildLayout(stage, {});
  return stage.StepUntilSettled(4000) > 0 && stage.mode->brickActions == 0;
}

std::vector<platform::Ref<MatchBrick>> BricksByCell(const CTestStage& stage) {
  std::vector<platform::Ref<MatchBrick>> bricks;
  for (int row = 0; row < stage.board->RowNum(); ++row) {
    for (int col = 0; col < stage.board->ColNum(); ++col) bricks.emplace_back(stage.BrickAt(row, col));
  }
  return bricks;
}

// Cells already served keep their brick: the one still to come back always
// stands on a later cell.
void PutBack(const CTestStage& stage, const std::vector<platform::Ref<MatchBrick>>& bricks) {
  std::size_t index = 0;
  for (int row = 0; row < stage.board->RowNum(); ++row) {
    for (int col = 0; col < stage.board->ColNum(); ++col, ++index) {
      MatchBrick* wanted = bricks[index].Get();
      MatchBrick* current = stage.BrickAt(row, col);
      if (wanted != nullptr && current != nullptr && wanted != current) wanted->ExchangeTo(current);
    }
  }
}

void BM_GetHintNoPairs(benchmark::State& state) {
  QuietLog quiet;
  const int size = static_cast<int>(state.range(0));
  CTestStage stage(NoMoveBoard(size));
  if (!Prepare(stage)) {
    state.SkipWithError("the board did not settle without a match");
    return;
  }
  for (auto _ : state) {
    CHintInfoPtr hint = stage.db->GetHint();
    benchmark::DoNotOptimize(hint);
    if (hint) state.SkipWithError("a board without moves gave a hint");
  }
  state.counters["bricks"] = size * size;
}
BENCHMARK(BM_GetHintNoPairs)->Arg(9)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Shuffle(benchmark::State& state) {
  QuietLog quiet;
  const int size = static_cast<int>(state.range(0));
  CTestStage stage(NoMoveBoard(size));
  if (!Prepare(stage)) {
    state.SkipWithError("the board did not settle without a match");
    return;
  }
  const std::vector<platform::Ref<MatchBrick>> bricks = BricksByCell(stage);
  for (auto _ : state) {
    const bool shuffled = stage.db->Shuffle();
    state.PauseTiming();
    if (!shuffled) state.SkipWithError("the board without moves did not shuffle");
    PutBack(stage, bricks);
    if (stage.StepUntilSettled(4000) < 0 || stage.mode->brickActions != 0) {
      state.SkipWithError("the board did not settle back");
    }
    state.ResumeTiming();
  }
  state.counters["bricks"] = size * size;
}
BENCHMARK(BM_Shuffle)->Arg(9)->Arg(32)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
