// One headless frame's dispatch: per-frame hooks of many components,
// routines waiting for the next frame, and both at once, plus the heap
// allocations a warm frame makes, also when routines start and end in it
// (BM_ShortRoutines: their frames come back from the routine frame pool). Each case builds its world, steps a few
// frames so the first-frame work (Start hooks, first routine steps) is done,
// and then times whole `Step(1)` calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/log.h"
#include "platform/object/world.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kComponents = 10'000;
constexpr int kComponentsPerObject = 10;
constexpr int kRoutines = 1'000;
constexpr int kWarmFrames = 3;
constexpr int kAllocationFrames = 1'000;

class Ticker final : public platform::Component {
 public:
  void Update() override { ++m_updates; }
  std::uint64_t Updates() const { return m_updates; }

 private:
  std::uint64_t m_updates = 0;
};

// Overrides no per-frame hook, so it stays out of the update list and only
// the routines it hosts cost anything.
class RoutineHost final : public platform::Component {};

// Counts resumes so a run can prove every routine really ran each frame.
std::uint64_t routineResumes = 0;

platform::Routine WaitNextFrameForever() {
  for (;;) {
    ++routineResumes;
    co_yield platform::WaitNextFrame{};
  }
}

platform::RuntimeOptions BenchOptions() {
  platform::RuntimeOptions options;
  options.seed = 1;
  return options;
}

// A runtime holding `components` tickers (ten to an object) and `routines`
// routines on one host, already past its first frames.
class Scene {
 public:
  Scene(int components, int routines) : m_runtime(BenchOptions()), m_routines(routines) {
    platform::World& world = m_runtime.GetWorld();
    for (int o = 0; o < components / kComponentsPerObject; ++o) {
      platform::GameObject& object = world.CreateObject("Tickers" + std::to_string(o));
      for (int c = 0; c < kComponentsPerObject; ++c) m_tickers.emplace_back(&world.AddComponent<Ticker>(object));
    }
    if (routines > 0) {
      platform::GameObject& object = world.CreateObject("RoutineHost");
      RoutineHost& host = world.AddComponent<RoutineHost>(object);
      for (int i = 0; i < routines; ++i) m_runtime.Routines().Start(host, WaitNextFrameForever());
    }
    Step(kWarmFrames);
  }

  void Step(int frames) {
    m_runtime.Step(frames);
    m_frames += frames;
  }

  // Empty when every component updated and every routine resumed once per
  // frame; otherwise what went wrong, so the case is not reported as valid.
  std::string Check() {
    std::uint64_t updates = 0;
    for (const auto& ticker : m_tickers) updates += ticker->Updates();
    const auto frames = static_cast<std::uint64_t>(m_frames);
    if (updates != m_tickers.size() * frames) return "component updates missed";
    if (m_runtime.Routines().RunningCount() != static_cast<std::size_t>(m_routines)) return "routines ended";
    // The first step runs inside Start, then one resume per frame.
    const std::uint64_t expected = static_cast<std::uint64_t>(m_routines) * (frames + 1);
    if (routineResumes - m_resumesAtStart != expected) return "routine resumes missed";
    return {};
  }

 private:
  // Built first so the log is quiet before the runtime says anything.
  struct QuietLog {
    QuietLog() { platform::Log::SetConsoleEnabled(false); }
  } m_quiet;
  std::uint64_t m_resumesAtStart = routineResumes;
  platform::Runtime m_runtime;
  std::vector<platform::Ref<Ticker>> m_tickers;
  int m_routines = 0;
  std::int64_t m_frames = 0;
};

// Times one `Step(1)` per iteration, reports the heap allocations of the
// timed frames and answers the mean frame time in nanoseconds. Nothing else
// runs inside the loop, so every allocation counted is the frame's.
double TimeFrames(benchmark::State& state, Scene& scene) {
  const std::uint64_t before = bench::AllocationCount();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) scene.Step(1);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const std::uint64_t allocations = bench::AllocationCount() - before;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  if (const std::string fault = scene.Check(); !fault.empty()) state.SkipWithError(fault.c_str());
  return std::chrono::duration<double, std::nano>(elapsed).count() / frames;
}

// The frame's fixed cost with nothing to dispatch, to read the others against.
void BM_EmptyFrame(benchmark::State& state) {
  Scene scene(0, 0);
  TimeFrames(state, scene);
}
BENCHMARK(BM_EmptyFrame);

void BM_ComponentUpdates(benchmark::State& state) {
  Scene scene(kComponents, 0);
  const double frameNs = TimeFrames(state, scene);
  state.counters["ns_per_update"] = frameNs / kComponents;
}
BENCHMARK(BM_ComponentUpdates)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
  Scene scene(0, kRoutines);
  const double frameNs = TimeFrames(state, scene);
  state.counters["ns_per_resume"] = frameNs / kRoutines;
}
BENCHMARK(BM_WaitingRoutines)->Unit(benchmark::kMicrosecond);

// One frame's dispatch with 10,000 components and 1,000 waiting routines.
void BM_ComponentsAndRoutines(benchmark::State& state) {
  Scene scene(kComponents, kRoutines);
  const double frameNs = TimeFrames(state, scene);
  state.counters["ns_per_dispatch"] = frameNs / (kComponents + kRoutines);
}
BENCHMARK(BM_ComponentsAndRoutines)->Unit(benchmark::kMicrosecond);

// Steady-state allocations over a fixed run of warm frames of the combined
// load; expected to be 0.
void BM_AllocationsPerFrame(benchmark::State& state) {
  Scene scene(kComponents, kRoutines);
  TimeFrames(state, scene);
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(kAllocationFrames)->Unit(benchmark::kMicrosecond);

// Each frame starts 100 routines that wait one frame and end: a settle
// watch, a delayed call, a hint blink. Warm, they allocate nothing.
std::uint64_t shortRoutineEnds = 0;

platform::Routine WaitOneFrame() {
  co_yield platform::WaitNextFrame{};
  ++shortRoutineEnds;
}

void BM_ShortRoutines(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  constexpr int kPerFrame = 100;
  platform::Runtime runtime(BenchOptions());
  platform::World& world = runtime.GetWorld();
  RoutineHost& host = world.AddComponent<RoutineHost>(world.CreateObject("RoutineHost"));
  const auto frame = [&] {
    for (int i = 0; i < kPerFrame; ++i) runtime.Routines().Start(host, WaitOneFrame());
    runtime.Step(1);
  };
  for (int i = 0; i < kWarmFrames; ++i) frame();
  const std::uint64_t endsBefore = shortRoutineEnds;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) frame();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  // Each frame ends the routines the frame before started.
  if (shortRoutineEnds - endsBefore != static_cast<std::uint64_t>(state.iterations()) * kPerFrame) {
    state.SkipWithError("routines did not end after one frame");
  }
}
BENCHMARK(BM_ShortRoutines)->Iterations(kAllocationFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
