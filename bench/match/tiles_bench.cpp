// Floor tiles on a 9 x 9 board.
//
// BM_SpreadingTurn: one spreading pass on a board fully tiled with honey
// (drawn with one rule tile each) but for one cell: the kind's slot-0
// member spreads into it, the copy is drawn, its neighbours close their
// sides, and every drawn cell's rule tile picks its sprite from its eight
// neighbours. The copy is taken off again outside the timing;
// `allocs_per_pass` counts the heap allocations of the timed passes, after
// a first pass counted apart (POMELO_ALLOC_BACKTRACE=1 reports each one's
// stack).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "tests/match/units/units_kit.h"

namespace {

struct QuietLog {
  QuietLog() { platform::Log::SetConsoleEnabled(false); }
};

void BM_SpreadingTurn(benchmark::State& state) {
  QuietLog quiet;
  // As the game runs: the skeletons' call log is for tests.
  const platform::SkeletonRecordingOff quietSkeletons;
  units_kit::Options options;
  options.boardFile = "boards/plain_9x9.json";
  // As a shipped stage builds them: the copy comes from the tile pool.
  options.poolTiles = true;
  units_kit::CUnitsStage stage(options);
  if (!stage.Play()) {
    state.SkipWithError("the stage did not start");
    return;
  }
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) stage.Brick(CPoint(row, col), (col + 2 * row) % 5);
  }
  const CPoint open(4, 4);
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      if (row != open.m_row || col != open.m_col) stage.Tile(CPoint(row, col), MatchTileType::HONEY);
    }
  }
  if (stage.StepUntilSettled() < 0) {
    state.SkipWithError("the board did not settle");
    return;
  }
  platform::Tilemap& map = *stage.tiles->Tilemap(MatchUnitLayer::UNDERGROUND);
  std::size_t sprites = 0;
  const auto pass = [&] {
    if (!stage.tiles->DoHoneyExpand()) return false;
    for (const auto& [cell, name] : map.Tiles()) {
      if (const platform::RuleTile* tile = map.GetRuleTile(cell)) sprites += tile->SpriteAt(map, cell).size();
    }
    return true;
  };
  const auto takeTheCopyOff = [&] {
    if (MatchGridUnit* copy = stage.TileAt(open, MatchUnitLayer::UNDERGROUND)) copy->Vanish();
    // The emptied cell tells its watchers, which open their sides again.
    stage.Cell(open)->SetFlagOFF(MatchGridFlag::NONE);
    stage.runtime.Step(1);
  };
  // The first pass makes what every later one reuses (the copy's record,
  // the tile map's entries for the cell); it is counted apart.
  const std::uint64_t coldBefore = bench::AllocationCount();
  if (!pass()) {
    state.SkipWithError("nothing spread");
    return;
  }
  const std::uint64_t coldAllocations = bench::AllocationCount() - coldBefore;
  takeTheCopyOff();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    {
      const bench::AllocationTrace trace;
      if (!pass()) {
        state.SkipWithError("nothing spread");
        return;
      }
    }
    allocations += bench::AllocationCount() - before;
    state.PauseTiming();
    takeTheCopyOff();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sprites);
  state.counters["tiles"] = static_cast<double>(map.TileCount());
  state.counters["allocs_per_pass"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["first_pass_allocs"] = static_cast<double>(coldAllocations);
}
BENCHMARK(BM_SpreadingTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
