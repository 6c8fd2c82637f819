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
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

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
