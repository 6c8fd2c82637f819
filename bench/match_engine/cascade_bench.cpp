// Real blocks on a stored 9 x 9 board with block makers on the top row.
//
// BM_CascadeFrame: one frame while all 81 blocks fall (every block is lifted
// one cell above its cell and restarts its fall; the timed frames are the
// frames of that fall, before any block lands). Between falls, untimed
// frames let the blocks land and rest again.
//
// BM_SoakFrame: one frame of the soak scenario (a random hit on every
// fourth frame, blocks breaking, falling and refilling); its
// frames_per_second counter is the soak's rate.
#include <benchmark/benchmark.h>

#include <random>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/stage_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

constexpr int kFallFrames = 8;  // a one-cell fall at the base speed takes 10 frames
constexpr int kSettleLimit = 240;

// No console, and no record of the blocks' animation calls: the kit's
// stand-in keeps every call by name, the kit's cost and not the engine's,
// and its list would grow without end over a long run.
struct QuietLog {
  QuietLog() {
    platform::Log::SetConsoleEnabled(false);
    stage_kit::TestAnim::s_recordByDefault = false;
  }
  ~QuietLog() { stage_kit::TestAnim::s_recordByDefault = true; }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

StageOptions FullBoard() {
  StageOptions options;
  options.spawnerRows = {0};
  options.seed = 20240601;
  return options;
}

int MovingBlocks() {
  int moving = 0;
  for (const auto& ref : __LOGIC_::BlockGroup()) moving += ref && ref->IsMoving() ? 1 : 0;
  return moving;
}

bool AllResting() {
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    if (!ref || ref->CurrentState() != MatchBlock::BlockState::STOP || ref->IsMoving()) return false;
  }
  return true;
}

void LiftAll(const CTestStage& stage) {
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    MatchBlock* block = ref.Get();
    if (block == nullptr) continue;
    platform::GameObject& object = block->GetGameObject();
    object.SetWorldPosition(object.WorldPosition() + glm::vec3(0.0f, 0.0f, stage.logic->BlockHeight));
    block->changeToMove(MatchMovementDepth::DEPTH_1);
  }
}

void BM_CascadeFrame(benchmark::State& state) {
  QuietLog quiet;
  CTestStage stage(FullBoard());
  if (!stage.Play() || stage.StepUntilSettled() < 0) {
    state.SkipWithError("the board did not fill");
    return;
  }
  // Counted over the timed frames only, as the figure is theirs: the landing
  // and the re-lift between falls are not timed.
  std::uint64_t allocations = 0;
  int frame = kFallFrames;
  int shortFalls = 0;
  for (auto _ : state) {
    if (frame == kFallFrames) {
      state.PauseTiming();
      for (int i = 0; i < kSettleLimit && !AllResting(); ++i) stage.runtime.Step(1);
      LiftAll(stage);
      frame = 0;
      state.ResumeTiming();
    }
    const std::uint64_t atStart = bench::AllocationCount();
    {
      const bench::AllocationTrace trace;
      stage.runtime.Step(1);
    }
    allocations += bench::AllocationCount() - atStart;
    ++frame;
    if (frame == kFallFrames && MovingBlocks() != 81) ++shortFalls;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (shortFalls != 0) state.SkipWithError("not every block was moving");
}
BENCHMARK(BM_CascadeFrame)->Unit(benchmark::kMicrosecond);

void BM_SoakFrame(benchmark::State& state) {
  QuietLog quiet;
  CTestStage stage(FullBoard());
  if (!stage.Play() || stage.StepUntilSettled() < 0) {
    state.SkipWithError("the board did not fill");
    return;
  }
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> cellOf(0, 8);
  std::uniform_int_distribution<int> chance(0, 3);
  std::uniform_real_distribution<float> delayOf(0.0f, 0.3f);
  for (auto _ : state) {
    if (chance(rng) == 0) {
      stage.damage->Hit(delayOf(rng), stage.board->Item(cellOf(rng), cellOf(rng)), MatchDamageType::HIT);
    }
    stage.runtime.Step(1);
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["blocks"] = static_cast<double>(__LOGIC_::BlockGroup().Count());
}
BENCHMARK(BM_SoakFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
