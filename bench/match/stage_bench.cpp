// The game's own stage (Stage_0001 from the shipped content).
//
// BM_StageCascadeFrame/N: one frame while all N blocks fall (each lifted one
// cell and restarted) on Stage_0001 (81), Stage_Bench150 or Stage_Bench300,
// with allocations per frame and objects made after warm-up by the brick
// pools and goal-projectile pools.
// BM_StageRefillFrame/N: the frames of a whole-board refill on the same
// stages: every block starts a board's height above its cell, falls, lands
// and plays its landing clips until the board rests, the cascade a player
// sees after the whole board breaks. Each iteration is one frame of it, so
// the figure is the mean frame of that cascade, rests included.
// BM_StageTurnFrame/N: the frames of autoplayed turns on the same stages,
// from the hinted swap until the board settles: the breaks, the goal
// flights, the refill and its landings, and the still frames before the
// board counts as settled. Each frame is timed on its own, so the hint
// search and the checks between turns are not. The headline is the busy
// frame, one in which a block falls, lands or swaps (the cascade proper):
// one iteration runs frames until a busy one has run, and its time is that
// busy frame's, so the benchmark's time is the mean busy frame and
// `moving_frame_median_us` its median. The still frames run in the same
// iterations and are reported apart (`still_frame_us`, its median
// `still_frame_median_us`, and `still_frames_per_busy`), with the median of
// all frames (`frame_median_us`). Allocations are counted over all frames
// and over the warm ones (no new unit made for a pool), per frame.
// BM_StageAutoplayTurns: one autoplayed turn (the hinted swap, or a
// shuffle, and every frame until the board settles); a stage out of turns
// is replaced by a new one outside the timing. Its turns_per_second is the
// rate, as the engine's own autoplay benchmark counts it.
// BM_StageAutoplayStages: whole stages (set-up, 20 turns, the wait for the
// decision) one after the other in one runtime that has played one stage
// already, as the game plays them; turns per
// second of all that on the wall clock (the benchmark runs on real time, so
// its rate counter divides by the real time, not the CPU time), and the
// turns and frames played.
// BM_StageSetup: from the scene's first registration to `IsReady`; file_checks
// counts the content reads that asked the file system whether a kept file
// changed.
// BM_StageSoak200: the long soak, 200 seeded stages to their decision, one
// after the other in one runtime.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "bench/match/stage_open.h"
#include "match_engine/flow/block/block_movement.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/content_cache.h"
#include "platform/core/log.h"
#include "platform/object/world.h"
#include "tests/match/logic/pomelo_autoplay.h"

namespace {

struct QuietLog {
  // As the game runs: no console, and no record of skeleton calls.
  QuietLog() {
    platform::Log::SetConsoleEnabled(false);
    platform::SkeletonCallLog::SetRecording(false);
  }
};

bool AllResting() {
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    if (!ref || ref->CurrentState() != MatchBlock::BlockState::STOP || ref->IsMoving()) return false;
  }
  return true;
}

void LiftAll(const pomelo_stage::CPomeloStage& stage, int cells = 1) {
  const float height = stage.logic->BlockHeight * static_cast<float>(cells);
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    MatchBlock* block = ref.Get();
    if (block == nullptr) continue;
    platform::GameObject& object = block->GetGameObject();
    object.SetWorldPosition(object.WorldPosition() + glm::vec3(0.0f, 0.0f, height));
    block->changeToMove(MatchMovementDepth::DEPTH_1);
  }
}

// A lifted block lands again within a few frames, far more often than a block
// lands in play. Each landing queues its follow-up clips behind the last ones
// (an empty clip 0.2 s after the previous one starts), so at this rate the
// queues would only grow and the frame would measure them. Clearing them
// stands for the block coming back fresh from its pool.
std::vector<platform::Ref<platform::SkeletonAnimation>> BlockSkeletons() {
  std::vector<platform::Ref<platform::SkeletonAnimation>> out;
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    if (!ref) continue;
    for (platform::SkeletonAnimation* s : ref->GetGameObject().GetComponentsInChildren<platform::SkeletonAnimation>())
      out.emplace_back(s);
  }
  return out;
}

void ClearClips(const std::vector<platform::Ref<platform::SkeletonAnimation>>& skeletons) {
  for (const auto& s : skeletons) {
    if (s && s->GetAnimationState() != nullptr) s->GetAnimationState()->ClearTracks();
  }
}

int PooledObjects() {
  int made = 0;
  for (int type = 0; type < kBrickTypeCount; ++type) {
    if (CPomeloBrickGoalProjectilePool* pool = PomeloUnitRes::Brick().GoalPool(type)) made += pool->Built();
  }
  return made;
}

// The cascade's stage by its block count.
pomelo_stage::Options CascadeStage(std::int64_t blocks) {
  pomelo_stage::Options options;
  options.scene = blocks == 150 ? "Stage_Bench150" : blocks == 300 ? "Stage_Bench300" : "Stage_0001";
  return options;
}

constexpr int kMaxRestFrames = 600;

// Frames until the board rests, at most `kMaxRestFrames`.
int StepUntilResting(pomelo_stage::CPomeloStage& stage) {
  int frames = 0;
  while (frames < kMaxRestFrames && !AllResting()) {
    stage.runtime.Step(1);
    ++frames;
  }
  return frames;
}

// Times `cycle` frames after each lift of every block by `cells` cells; the
// board comes to rest and the clips are cleared between cycles, untimed.
void TimeLiftedFrames(benchmark::State& state, pomelo_stage::CPomeloStage& stage,
                      const std::vector<platform::Ref<platform::SkeletonAnimation>>& skeletons, int cells, int cycle) {
  const int madeBefore = PooledObjects();
  // Counted over the measured frames only: the re-lift between them may grow
  // a container once.
  std::uint64_t allocations = 0;
  int frame = cycle;
  for (auto _ : state) {
    if (frame == cycle) {
      state.PauseTiming();
      StepUntilResting(stage);
      ClearClips(skeletons);
      LiftAll(stage, cells);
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
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["objects_made_after_warmup"] = PooledObjects() - madeBefore;
  state.counters["blocks"] = __LOGIC_::BlockGroup().Count();
}

// Warms the pools and clips with three lifts by `cells`; answers the frames
// the last one took to rest.
int WarmUp(pomelo_stage::CPomeloStage& stage, const std::vector<platform::Ref<platform::SkeletonAnimation>>& skeletons,
           int cells) {
  int frames = 0;
  for (int warm = 0; warm < 3; ++warm) {
    ClearClips(skeletons);
    LiftAll(stage, cells);
    frames = StepUntilResting(stage);
  }
  return frames;
}

void BM_StageCascadeFrame(benchmark::State& state) {
  QuietLog quiet;
  pomelo_stage::CPomeloStage stage(CascadeStage(state.range(0)));
  if (!bench_stage::OpenSettled(state, stage)) return;
  const auto skeletons = BlockSkeletons();
  WarmUp(stage, skeletons, 1);
  TimeLiftedFrames(state, stage, skeletons, 1, 8);
}
BENCHMARK(BM_StageCascadeFrame)->Arg(81)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_StageRefillFrame(benchmark::State& state) {
  QuietLog quiet;
  pomelo_stage::CPomeloStage stage(CascadeStage(state.range(0)));
  if (!bench_stage::OpenSettled(state, stage)) return;
  const auto skeletons = BlockSkeletons();
  const int rows = stage.logic->RowNum;
  // The same lift on the same board always takes as many frames to rest: the
  // warm-up counts them, so the timed loop need not look.
  const int frames = WarmUp(stage, skeletons, rows);
  if (frames == 0 || frames >= kMaxRestFrames) {
    state.SkipWithError("the refill never rested");
    return;
  }
  TimeLiftedFrames(state, stage, skeletons, rows, frames);
  state.counters["frames_per_refill"] = frames;
}
BENCHMARK(BM_StageRefillFrame)->Arg(81)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

// Any block falling, landing or swapping.
bool AnyBlockMoving() {
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    if (ref && ref->IsMoving()) return true;
  }
  return false;
}

// The timed frame on its own, so that a profiler can collect inside it only
// (the stage openings between turns run frames of their own).
[[gnu::noinline]] bool TimedTurnFrame(pomelo_autoplay::Autoplay& play) { return play.TurnFrame(); }

void BM_StageTurnFrame(benchmark::State& state) {
  QuietLog quiet;
  std::uint64_t seed = 1;
  std::unique_ptr<pomelo_autoplay::Autoplay> play;
  long turns = 0;
  // Checks the turn played, if any, and begins the next one that needs a
  // frame, on a new stage once this one is decided.
  auto nextTurn = [&]() -> bool {
    if (play != nullptr && !play->EndTurn()) return false;
    for (int stages = 0; stages < 10; ++stages) {
      while (play != nullptr && play->BeginTurn()) {
        if (!play->Settled()) {
          ++turns;
          return true;
        }
        if (!play->EndTurn()) return false;
      }
      play.reset();  // one stage at a time
      play = std::make_unique<pomelo_autoplay::Autoplay>(seed++, 1000, CascadeStage(state.range(0)).scene);
      if (!play->Open()) return false;
    }
    return false;
  };
  std::uint64_t allocations = 0;
  // A frame in which the live objects grew made a unit for a pool that had
  // none waiting (the brick pools start with one of each colour); the
  // others are the warm frames.
  std::uint64_t warmAllocations = 0;
  long warmFrames = 0;
  // The frames in which a block moves, the cascade proper, apart from the
  // still ones before the board counts as settled.
  double movingSeconds = 0.0;
  long movingFrames = 0;
  double stillSeconds = 0.0;
  long frames = 0;
  std::vector<double> frameTimes;
  std::vector<double> movingTimes;
  std::vector<double> stillTimes;
  frameTimes.reserve(1u << 20);
  movingTimes.reserve(1u << 20);
  stillTimes.reserve(1u << 20);
  bool inTurn = false;
  for (auto _ : state) {
    // Frames until one in which a block moves; that one is the iteration's.
    bool moving = false;
    while (!moving) {
      if (!inTurn) {
        inTurn = nextTurn();
        if (!inTurn) {
          state.SkipWithError(play != nullptr && !play->Failure().empty() ? play->Failure().c_str()
                                                                           : "no turn could be played");
          return;
        }
      }
      const std::size_t objects = platform::World::Current()->ObjectCount();
      const bool movingBefore = AnyBlockMoving();
      const std::uint64_t atStart = bench::AllocationCount();
      bench::BeginAllocationTrace();
      const auto start = std::chrono::steady_clock::now();
      inTurn = TimedTurnFrame(*play);
      bench::EndAllocationTrace();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const std::uint64_t made = bench::AllocationCount() - atStart;
      ++frames;
      frameTimes.push_back(seconds);
      allocations += made;
      if (platform::World::Current()->ObjectCount() <= objects) {
        warmAllocations += made;
        ++warmFrames;
        bench::MarkAllocationTrace("warm");
      } else {
        bench::MarkAllocationTrace("grew");
      }
      moving = movingBefore || AnyBlockMoving();
      if (moving) {
        movingSeconds += seconds;
        ++movingFrames;
        movingTimes.push_back(seconds);
        state.SetIterationTime(seconds);
      } else {
        stillSeconds += seconds;
        stillTimes.push_back(seconds);
      }
    }
  }
  const auto medianUs = [](std::vector<double>& times) {
    if (times.empty()) return 0.0;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle * 1e6;
  };
  const auto allFrames = static_cast<double>(std::max(frames, 1L));
  const long stillFrames = frames - movingFrames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / allFrames;
  state.counters["allocs_per_warm_frame"] =
      static_cast<double>(warmAllocations) / static_cast<double>(std::max(warmFrames, 1L));
  state.counters["warm_frames"] = static_cast<double>(warmFrames) / allFrames;
  state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(std::max(turns, 1L));
  state.counters["moving_frames"] = static_cast<double>(movingFrames) / allFrames;
  state.counters["moving_frame_us"] = movingSeconds * 1e6 / static_cast<double>(std::max(movingFrames, 1L));
  state.counters["moving_frame_median_us"] = medianUs(movingTimes);
  state.counters["still_frames_per_busy"] =
      static_cast<double>(stillFrames) / static_cast<double>(std::max(movingFrames, 1L));
  state.counters["still_frame_us"] = stillSeconds * 1e6 / static_cast<double>(std::max(stillFrames, 1L));
  state.counters["still_frame_median_us"] = medianUs(stillTimes);
  state.counters["frame_median_us"] = medianUs(frameTimes);
}
BENCHMARK(BM_StageTurnFrame)->Arg(81)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_StageAutoplayTurns(benchmark::State& state) {
  QuietLog quiet;
  std::uint64_t seed = 1;
  auto open = [&seed] {
    auto play = std::make_unique<pomelo_autoplay::Autoplay>(seed++);
    return play->Open() ? std::move(play) : nullptr;
  };
  std::unique_ptr<pomelo_autoplay::Autoplay> play = open();
  long turns = 0;
  for (auto _ : state) {
    if (play == nullptr || !play->Step()) {
      state.PauseTiming();
      play.reset();
      play = open();
      state.ResumeTiming();
      if (play == nullptr) {
        state.SkipWithError("the stage did not open");
        return;
      }
      continue;
    }
    ++turns;
  }
  state.counters["turns_per_second"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StageAutoplayTurns);

void BM_StageAutoplayStages(benchmark::State& state) {
  QuietLog quiet;
  // The game reads its content catalog and unit templates once, at boot,
  // and keeps its runtime from stage to stage: one stage played untimed
  // first (a seed the timed ones do not use) leaves those to it, so the
  // timed stages are a running game's, each with its whole set-up. Its wall
  // time is reported apart.
  const auto coldStart = std::chrono::steady_clock::now();
  pomelo_stage::CStageHost host;
  if (const pomelo_autoplay::Result cold = pomelo_autoplay::Autoplay(0, 20, "Stage_0001", &host).Run();
      !cold.failure.empty()) {
    state.SkipWithError(cold.failure.c_str());
    return;
  }
  state.counters["first_stage_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - coldStart).count();
  std::uint64_t seed = 1;
  long turns = 0;
  long frames = 0;
  for (auto _ : state) {
    pomelo_autoplay::Autoplay play(seed++, 20, "Stage_0001", &host);
    const pomelo_autoplay::Result result = play.Run();
    if (!result.failure.empty()) {
      state.SkipWithError(result.failure.c_str());
      return;
    }
    turns += result.turnsPlayed;
    frames += result.frames;
  }
  state.counters["turns_per_second"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  // The same stages play the same frames: a change that keeps the engine's
  // behaviour keeps both counts.
  state.counters["turns"] = static_cast<double>(turns);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StageAutoplayStages)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_StageSetup(benchmark::State& state) {
  QuietLog quiet;
  for (auto _ : state) {
    pomelo_stage::CPomeloStage stage;
    if (!stage.LoadConfig()) {
      state.SkipWithError("no config");
      return;
    }
    const std::uint64_t checks = platform::ContentCache::GetStats().checks;
    const auto start = std::chrono::steady_clock::now();
    stage.LoadScene();
    int frames = 0;
    while (!PomeloUnitRes::IsReady() && frames++ < 600) stage.runtime.Step(1);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["frames_to_ready"] = frames;
    state.counters["file_checks"] = static_cast<double>(platform::ContentCache::GetStats().checks - checks);
  }
}
BENCHMARK(BM_StageSetup)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StageSoak200(benchmark::State& state) {
  QuietLog quiet;
  for (auto _ : state) {
    pomelo_stage::CStageHost host;
    int decided = 0;
    long turns = 0;
    long frames = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      pomelo_autoplay::Autoplay play(seed * 7919, 20, "Stage_0001", &host);
      const pomelo_autoplay::Result result = play.Run();
      if (!result.failure.empty()) {
        state.SkipWithError(("seed " + std::to_string(seed) + ": " + result.failure).c_str());
        return;
      }
      decided += result.decided ? 1 : 0;
      turns += result.turnsPlayed;
      frames += result.frames;
    }
    state.counters["decided"] = decided;
    state.counters["turns"] = static_cast<double>(turns);
    state.counters["frames"] = static_cast<double>(frames);
  }
}
BENCHMARK(BM_StageSoak200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
