// One frame of a regular stage with its HUD: logic plus drawing on the
// software renderer (SDL's offscreen driver), 720 x 1280.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/runtime/allocation_counter.h"
#include "bench/runtime/redraw_variants.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "framework/foundation/localization/localization_types.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/timeline_pauser.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/match/screens/favor_kit.h"
#include "tests/match/screens/screens_kit.h"

namespace {

// The "/whole" variants redraw every frame whole, for comparison.
platform::BackendOptions Options(bool prescale) {
  platform::BackendOptions options{platform::BackendKind::Offscreen, 720, 1280, false, prescale};
  options.retain = !bench::WholeRedraws();
  return options;
}

// The regular stage opened under its interface scene on the offscreen
// renderer, the whole opening played; empty when it did not open.
struct StageWithHud {
  // As the game runs: no record of skeleton calls (the log is for tests).
  platform::SkeletonRecordingOff quietSkeletons;
  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<screens_kit::CScreenStage> s;
  std::string error;

  bool Open(bool prescale) {
    platform::Log::SetConsoleEnabled(false);
    platform::Screen::Reset();
    backend = platform::SdlBackend::Create(Options(prescale), &error);
    if (backend == nullptr) return false;
    s = std::make_unique<screens_kit::CScreenStage>(modes_kit::RegularStage(
        20, {modes_kit::GoalOf(30, 1, {0}), modes_kit::GoalOf(20, 1, {1}), modes_kit::GoalOf(10, 1, {2})}));
    s->play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    s->play.stage.runtime.OnDraw().Add([this] { backend->DrawScene(); });
    error = "the stage did not open";
    return s->Configure() && s->LoadStage() &&
           s->play.stage.runtime.Scenes().LoadNow("Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/UIScene",
                                                  platform::LoadSceneMode::Additive) &&
           // The whole opening (intro, the HUD's show, the entrance) plays first.
           s->play.stage.StepUntilPlaying(screens_kit::kOpeningFrames) >= 0 && s->play.Settle() >= 0;
  }
  ~StageWithHud() {
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }
};

// The heap allocations of the timed frames, a frame (POMELO_ALLOC_BACKTRACE=1
// reports each one's stack).
void CountAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_StageFrameWithHud(benchmark::State& state) {
  StageWithHud stage;
  if (!stage.Open(state.range(0) != 0)) {
    state.SkipWithError(stage.error.c_str());
    return;
  }
  const auto decodes = stage.backend->Textures().Decodes();
  double redrawn = 0.0;
  const std::uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    const bench::AllocationTrace trace;
    stage.s->play.stage.runtime.Step(1);
    redrawn += static_cast<double>(stage.backend->GetPainter().RedrawnPixels());
  }
  CountAllocations(state, allocs);
  state.counters["redrawn"] = redrawn / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)) /
                              (720.0 * 1280.0);
  state.counters["decodes"] = static_cast<double>(stage.backend->Textures().Decodes() - decodes);
  state.counters["scaled_copies"] = static_cast<double>(stage.backend->ScaledImages().CopyCount());
}
// prescale:0 draws every image scaled each frame; prescale:1 (the game's
// way) draws settled sizes from their pre-scaled copies.
POMELO_SCREEN_BENCHMARK(BM_StageFrameWithHud, ->ArgName("prescale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond));

// The first frame after a resize, every frame: the window is dragged
// between 720 x 1280 and 704 x 1252, so each frame draws every image at a
// size it has not drawn since the last resize (the game's way, prescale
// on: the frame after a resize copies each size at first sight).
void BM_StageFrameAfterResize(benchmark::State& state) {
  StageWithHud stage;
  if (!stage.Open(true)) {
    state.SkipWithError(stage.error.c_str());
    return;
  }
  bool small = false;
  // Warm: the window goes to both sizes twice first. The first frame at
  // the second size copies images that were never copied at the first
  // (not settled there yet), into new textures; from then on every copy
  // finds a kept texture.
  for (int i = 0; i < 4; ++i) {
    small = !small;
    stage.backend->Resize(small ? 704 : 720, small ? 1252 : 1280);
    stage.s->play.stage.runtime.Step(1);
  }
  const std::uint64_t made = stage.backend->ScaledImages().CopiesMade();
  const std::uint64_t created = stage.backend->ScaledImages().TexturesCreated();
  // The resize call itself is the window system's (SDL makes the window's
  // framebuffer of the new size there), not the frame's: its allocations
  // are counted apart, and `allocs_per_frame` holds the rest.
  std::uint64_t inResize = 0;
  const std::uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    const bench::AllocationTrace trace;
    small = !small;
    const std::uint64_t beforeResize = bench::AllocationCount();
    stage.backend->Resize(small ? 704 : 720, small ? 1252 : 1280);
    inResize += bench::AllocationCount() - beforeResize;
    stage.s->play.stage.runtime.Step(1);
  }
  const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs - inResize) / frames;
  state.counters["resize_call_allocs"] = static_cast<double>(inResize) / frames;
  state.counters["copies_per_frame"] = static_cast<double>(stage.backend->ScaledImages().CopiesMade() - made) / frames;
  // Textures created for copies a frame: 0 once the window has been at
  // both sizes (the copies are drawn into the old copies' textures).
  state.counters["textures_per_frame"] =
      static_cast<double>(stage.backend->ScaledImages().TexturesCreated() - created) / frames;
  state.counters["width"] = stage.backend->Width();
}
POMELO_SCREEN_BENCHMARK(BM_StageFrameAfterResize, ->Unit(benchmark::kMillisecond));

// The same frame while stage 1's shipped tutorial step holds over it: the
// step scene's dimming overlay, speech box and skip button drawn over the
// board and the HUD, its timeline held at the line's pause.
void BM_StageFrameWithTutorialStep(benchmark::State& state) {
  StageWithHud stage;
  if (!stage.Open(state.range(0) != 0)) {
    state.SkipWithError(stage.error.c_str());
    return;
  }
  RegisterStoryTypes();
  platform::Runtime& runtime = stage.s->play.stage.runtime;
  const auto held = [] {
    return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Pauser() != nullptr && CutSceneMgr::Inst()->Pauser()->IsPaused();
  };
  if (!runtime.Scenes().LoadNow("Assets/Contents/Remote/Tutorial/Scenes/Tutorial_2-1", platform::LoadSceneMode::Additive)) {
    state.SkipWithError("the tutorial step did not load");
    return;
  }
  for (int i = 0; i < 600 && !held(); ++i) runtime.Step(1);
  if (!held()) {
    state.SkipWithError("the tutorial step never held");
    return;
  }
  const std::uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    const bench::AllocationTrace trace;
    runtime.Step(1);
  }
  CountAllocations(state, allocs);
  state.counters["held"] = held() ? 1.0 : 0.0;
}
POMELO_SCREEN_BENCHMARK(BM_StageFrameWithTutorialStep, ->ArgName("prescale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond));

// A favour mission's frame with its clock running: the timed HUD (clock,
// bars, fever gauge) over the board, logic and drawing.
void BM_FavorStageFrameWithHud(benchmark::State& state) {
  const platform::SkeletonRecordingOff quietSkeletons;
  platform::Log::SetConsoleEnabled(false);
  platform::Screen::Reset();
  std::string error;
  std::unique_ptr<platform::SdlBackend> backend =
      platform::SdlBackend::Create(Options(state.range(0) != 0), &error);
  if (backend == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto s = std::make_unique<favor_kit::CFavorStage>(3600, 0);
  RegisterLocalizationTypes();
  s->play.stage.runtime.OnInput().Add([&backend] { backend->PollEvents(); });
  s->play.stage.runtime.OnDraw().Add([&backend] { backend->DrawScene(); });
  if (!s->Open() ||
      !s->play.stage.runtime.Scenes().LoadNow("Assets/Contents/Remote/Puzzle/Match/Normal/Scenes/FM_UIScene",
                                              platform::LoadSceneMode::Additive) ||
      s->StepUntilClockRuns() < 0) {
    state.SkipWithError("the favour stage did not open");
    return;
  }
  const std::uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    const bench::AllocationTrace trace;
    s->Step(1);
  }
  CountAllocations(state, allocs);
  s.reset();
  backend.reset();
  platform::Screen::Reset();
}
POMELO_SCREEN_BENCHMARK(BM_FavorStageFrameWithHud, ->ArgName("prescale")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond));

}  // namespace
