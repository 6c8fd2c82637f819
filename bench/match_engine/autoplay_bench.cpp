// The autoplay harness of tests/match_engine/flow, stepped as fast as the
// CPU goes.
//
// BM_AutoplayTurn: one turn of a 9x9 stage (the hinted swap, or a shuffle,
// and every frame until the board settles); a decided stage is replaced by
// a new one outside the timing. Its turns_per_second counter is the rate.
//
// BM_AutoplaySoak: the full soak, 200 stages of 30 turns over the authored
// boards with fixed seeds. It fails when any stage ends without its
// decision, the board does not settle, or a block is lost or doubled.
//
// BM_AutoplayFrames: the frames of autoplayed 9x9 stages, busy and quiet,
// with their median times and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/autoplay_kit.h"

namespace {

struct QuietLog {
  QuietLog() { platform::Log::SetConsoleEnabled(false); }
};

constexpr std::array<const char*, 5> kBoards = {"boards/plain_9x9.json", "boards/closed_slides_9x9.json",
                                                "boards/barrier_9x9.json", "boards/pillars_9x9.json",
                                                "boards/narrow_7x9.json"};

std::unique_ptr<autoplay::Autoplay> OpenStage(std::uint64_t seed) {
  autoplay::Options options;
  options.seed = seed;
  auto play = std::make_unique<autoplay::Autoplay>(options);
  return play->Open() ? std::move(play) : nullptr;
}

void BM_AutoplayTurn(benchmark::State& state) {
  static QuietLog quiet;
  std::uint64_t seed = 1;
  std::unique_ptr<autoplay::Autoplay> play = OpenStage(seed);
  long turns = 0;
  for (auto _ : state) {
    if (play == nullptr || !play->Step()) {
      state.PauseTiming();
      if (play != nullptr && !play->Current().failure.empty()) {
        state.SkipWithError(play->Current().failure.c_str());
        break;
      }
      play.reset();
      play = OpenStage(++seed);
      state.ResumeTiming();
      continue;
    }
    ++turns;
  }
  state.counters["turns_per_second"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayTurn)->Unit(benchmark::kMicrosecond);

void BM_AutoplaySoak(benchmark::State& state) {
  static QuietLog quiet;
  constexpr int kStages = 200;
  for (auto _ : state) {
    int failures = 0;
    long turns = 0;
    long frames = 0;
    int shuffles = 0;
    int cancels = 0;
    std::string first;
    for (int stage = 0; stage < kStages; ++stage) {
      autoplay::Options options;
      options.boardFile = kBoards[static_cast<std::size_t>(stage) % kBoards.size()];
      options.seed = 1000 + static_cast<std::uint64_t>(stage);
      options.turns = 30;
      const autoplay::Result result = autoplay::Autoplay(options).Run();
      turns += result.turnsPlayed;
      frames += result.frames;
      shuffles += result.shuffles;
      cancels += result.cancels;
      if (!result.decided || !result.failure.empty()) {
        if (failures++ == 0) first = options.boardFile + " seed " + std::to_string(options.seed) + ": " + result.failure;
      }
    }
    state.counters["stages"] = kStages;
    state.counters["failures"] = failures;
    state.counters["turns"] = static_cast<double>(turns);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["shuffles"] = shuffles;
    state.counters["cancels"] = cancels;
    if (failures > 0) state.SkipWithError(first.c_str());
  }
}
BENCHMARK(BM_AutoplaySoak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Frames of autoplayed 9x9 stages over the authored boards, split into
// busy frames (some block moving or not at rest) and quiet ones (every
// block at rest), each timed and its heap allocations counted (through the
// replaced global operator new). The first turns of each stage warm the
// pools and are left out. One iteration is one turn; the time per
// iteration is the mean busy frame; the medians are counters.
void BM_AutoplayFrames(benchmark::State& state) {
  static QuietLog quiet;
  // The kit's animation stand-in records every call by name; that is the
  // test kit's cost, not the engine's.
  stage_kit::TestAnim::s_recordByDefault = false;
  constexpr int kWarmTurns = 3;
  std::vector<double> busy;
  std::vector<double> calm;
  busy.reserve(1 << 20);
  calm.reserve(1 << 20);
  std::uint64_t busyAllocs = 0;
  std::uint64_t calmAllocs = 0;
  std::uint64_t stageIndex = 0;
  std::unique_ptr<autoplay::Autoplay> play;
  int turn = 0;
  bool frameBusy = false;
  std::uint64_t allocsBefore = 0;
  std::chrono::steady_clock::time_point start;
  const auto around = [&](bool before) {
    if (before) {
      frameBusy = false;
      for (const auto& ref : __LOGIC_::BlockGroup()) {
        if (ref && (ref->IsMoving() || ref->CurrentState() != MatchBlock::BlockState::STOP)) {
          frameBusy = true;
          break;
        }
      }
      allocsBefore = bench::AllocationCount();
      if (turn >= kWarmTurns) bench::BeginAllocationTrace();
      start = std::chrono::steady_clock::now();
      return;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t allocs = bench::AllocationCount() - allocsBefore;
    if (turn < kWarmTurns) return;
    bench::EndAllocationTrace();
    (frameBusy ? busy : calm).push_back(us);
    (frameBusy ? busyAllocs : calmAllocs) += allocs;
  };
  for (auto _ : state) {
    state.PauseTiming();
    if (play == nullptr || play->Decided() || !play->Current().failure.empty()) {
      if (play != nullptr && !play->Current().failure.empty()) {
        state.SkipWithError(play->Current().failure.c_str());
        break;
      }
      autoplay::Options options;
      options.boardFile = kBoards[stageIndex % 4];  // the 9x9 boards
      options.seed = 500 + stageIndex++;
      options.turns = 30;
      play.reset();  // the stage's state is global: the old one goes first
      play = std::make_unique<autoplay::Autoplay>(options);
      turn = 0;
      if (!play->Open()) {
        state.SkipWithError("the stage did not open");
        break;
      }
      play->aroundFrame = around;
    }
    state.ResumeTiming();
    play->Step();
    ++turn;
  }
  const auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const auto per = [](std::uint64_t allocs, std::size_t frames) {
    return frames == 0 ? 0.0 : static_cast<double>(allocs) / static_cast<double>(frames);
  };
  stage_kit::TestAnim::s_recordByDefault = true;
  state.counters["busy_frames"] = static_cast<double>(busy.size());
  state.counters["busy_allocs_per_frame"] = per(busyAllocs, busy.size());
  state.counters["quiet_frames"] = static_cast<double>(calm.size());
  state.counters["quiet_allocs_per_frame"] = per(calmAllocs, calm.size());
  state.counters["busy_median_us"] = median(busy);
  state.counters["quiet_median_us"] = median(calm);
}
BENCHMARK(BM_AutoplayFrames)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
