// One match-loader job through the scene system over the shipped content,
// and the heart manager's charge steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"
#include "tests/app/stage_road_kit.h"

namespace {

// The disk's own sync time, beside what the saves wait for: a one-byte file
// replaced atomically and flushed with its folder to the device, as every
// save is, in milliseconds.
double SyncProbeMs(const std::filesystem::path& file) {
  const auto start = std::chrono::steady_clock::now();
  platform::Storage::WriteAtomic(file, "x", platform::Storage::Flush::Device);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The calling thread's time on a core and its time runnable but waiting
// for one (the scheduler's own account, /proc/thread-self/schedstat), in
// milliseconds; zeros where the kernel keeps no such account.
struct CSchedTimes {
  double onCoreMs = 0.0;
  double waitingMs = 0.0;
};
CSchedTimes ThreadSchedTimes() {
  std::ifstream in("/proc/thread-self/schedstat");
  double onCoreNs = 0.0;
  double waitingNs = 0.0;
  if (!(in >> onCoreNs >> waitingNs)) return {};
  return {onCoreNs / 1e6, waitingNs / 1e6};
}

platform::RuntimeOptions Shipped() {
  platform::RuntimeOptions options;
  options.contentDir = std::string(POMELO_SOURCE_DIR) + "/content";
  return options;
}

CMatchStageDataPtr Stage() {
  CPersistentMatchStageData row;
  row.m_sceneName = "Stage_0001";
  return std::make_shared<CMatchStageData>(row);
}

void BM_MatchLoaderJob(benchmark::State& state) {
  platform::Log::SetLevel(platform::LogLevel::Error);
  platform::Runtime runtime(Shipped());
  RegisterGameTypes();
  RegisterFrameworkStartupHooks();
  if (!runtime.Boot()) {
    state.SkipWithError("no boot");
    return;
  }
  for (int i = 0; i < 120 && (!PomeloStartup::FW() || !PomeloStartup::FW()->HasGone() || OpalSceneSYS::IsLoading());
       ++i) {
    runtime.Step();
  }
  IOpalResGroupManager& groups = OpalRes::GMgr();
  if (groups.GetState() == IOpalResGroupManager::State::REGISTER) {
    groups.RegisterPrefabGroupT<OpalComponent>("TownNPC");
    groups.FinishRegistration();
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    CMatchSceneLoader::__LoadForDefault(Stage(), MatchAssistant::POMELO, true);
    for (int i = 0; i < 2000 && OpalSceneSYS::IsLoading(); ++i, ++frames) runtime.Step();
    if (OpalSceneSYS::IsLoading()) state.SkipWithError("the job did not end");
  }
  state.counters["frames/job"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  CMatchSceneLoader::__Reset();
  MatchGame::__Reset();
}
BENCHMARK(BM_MatchLoaderJob)->Unit(benchmark::kMillisecond)->Iterations(10);

// A minute of charging: 60 one-second steps over 3600 frames.
void BM_HeartChargeMinute(benchmark::State& state) {
  platform::Log::SetLevel(platform::LogLevel::Error);
  platform::Runtime runtime(Shipped());
  RegisterGameTypes();
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();
  platform::GameObject& o = runtime.GetWorld().CreateInactiveObject("Framework");
  runtime.GetWorld().AddComponent<OpalFramework>(o);
  runtime.GetWorld().AddComponent<PomeloGame>(o);
  HeartMgr& hearts = runtime.GetWorld().AddComponent<HeartMgr>(o);
  o.SetActive(true);
  runtime.Step(2);
  const auto now = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
  hearts.Init(now, 5, 2500, 1800);
  for (auto _ : state) {
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 1);
    hearts.SetHeartStamp(std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()) + std::chrono::hours(2));
    runtime.Step(3600);
  }
}
BENCHMARK(BM_HeartChargeMinute)->Unit(benchmark::kMillisecond)->Iterations(5);


// One regular stage from the town and back: the start on the offline
// server, the match loader's job, play to the decision by the hint search,
// the report and the town loader's job, on an account made once. Each
// stage is played from the seed the road's kit wins it from; a stage the
// hint search fails all the same is reported as failed and counted.
// The data folder (and the sync sample's) under `base`.
void StageRoadFromTownAndBack(benchmark::State& state, const std::filesystem::path& base) {
  platform::Log::SetLevel(platform::LogLevel::Error);
  // The game records no skeleton calls (`main` holds the same switch); the
  // log is for tests, and formatting and freeing its lines would be timed
  // as the road's.
  const platform::SkeletonRecordingOff quietSkeletons;
  const std::filesystem::path dir = base / "pomelo_bench_stage_road";
  std::filesystem::remove_all(dir);
  const std::filesystem::path probe = base / "pomelo_bench_sync_probe";
  std::filesystem::create_directories(probe);
  platform::Storage::SetDataDir(dir);
  stage_road::CStageRoad road;
  if (!road.Start() || !road.ToTown("Mina").empty()) {
    state.SkipWithError("no town");
    return;
  }
  std::int64_t frames = 0;
  std::int64_t fails = 0;
  constexpr int kProbes = 4;
  double probeMs = 0.0;
  double probeWorstMs = 0.0;
  int probes = 0;
  road.turns = 0;
  road.clock = {};
  road.walks = 0;
  double loopMs = 0.0;
  CSchedTimes sched;
  for (auto _ : state) {
    const auto loopStart = std::chrono::steady_clock::now();
    const CSchedTimes schedStart = ThreadSchedTimes();
    // Hearts for every run: the benchmark measures the road, not the refill.
    CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.Point(PointKind::HEART) = 5;
    CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.HeartStamp = kDummyMinTime;
    const std::int64_t before = road.runtime->Clock().FrameCount();
    std::string why;
    const bool cleared = road.PlayStage(0, &why);
    if (!why.empty() || !road.Report(0, cleared)) {
      state.SkipWithError(why.empty() ? "the report failed" : why.c_str());
      break;
    }
    fails += cleared ? 0 : 1;
    frames += road.runtime->Clock().FrameCount() - before;
    const CSchedTimes schedEnd = ThreadSchedTimes();
    sched.onCoreMs += schedEnd.onCoreMs - schedStart.onCoreMs;
    sched.waitingMs += schedEnd.waitingMs - schedStart.waitingMs;
    loopMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loopStart).count();
    state.PauseTiming();
    for (int i = 0; i < kProbes; ++i) {
      const double ms = SyncProbeMs(probe / "probe.txt");
      probeMs += ms;
      probeWorstMs = std::max(probeWorstMs, ms);
      ++probes;
    }
    state.ResumeTiming();
  }
  state.counters["frames/stage"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["turns/stage"] = benchmark::Counter(static_cast<double>(road.turns), benchmark::Counter::kAvgIterations);
  state.counters["fails"] = static_cast<double>(fails);
  state.counters["walks/stage"] = benchmark::Counter(static_cast<double>(road.walks), benchmark::Counter::kAvgIterations);
  // The split of a stage's road, per stage: each phase's wall time, its
  // frames, the time inside them, the road's own look at the screens (the
  // rest of a phase's wall time waited for saves) and the saves it made,
  // and the sums.
  using Phase = stage_road::CStageRoad::Phase;
  static constexpr std::pair<Phase, const char*> kPhases[] = {
      {Phase::Server, "server"}, {Phase::MatchLoader, "loader"}, {Phase::Play, "play"},
      {Phase::Result, "result"}, {Phase::TownLoader, "town"}};
  double frameMs = 0.0;
  double lookMs = 0.0;
  double wallMs = 0.0;
  for (const auto& [phase, name] : kPhases) {
    const auto i = static_cast<std::size_t>(phase);
    state.counters[std::string(name) + "_ms"] = benchmark::Counter(road.clock.wallMs[i], benchmark::Counter::kAvgIterations);
    state.counters[std::string(name) + "_frames"] =
        benchmark::Counter(static_cast<double>(road.clock.frames[i]), benchmark::Counter::kAvgIterations);
    state.counters[std::string(name) + "_in_frames_ms"] =
        benchmark::Counter(road.clock.frameMs[i], benchmark::Counter::kAvgIterations);
    state.counters[std::string(name) + "_look_ms"] =
        benchmark::Counter(road.clock.lookMs[i], benchmark::Counter::kAvgIterations);
    state.counters[std::string(name) + "_saves"] =
        benchmark::Counter(static_cast<double>(road.clock.saves[i]), benchmark::Counter::kAvgIterations);
    frameMs += road.clock.frameMs[i];
    lookMs += road.clock.lookMs[i];
    wallMs += road.clock.wallMs[i];
  }
  state.counters["in_frames_ms"] = benchmark::Counter(frameMs, benchmark::Counter::kAvgIterations);
  state.counters["look_ms"] = benchmark::Counter(lookMs, benchmark::Counter::kAvgIterations);
  // Where a stage's wall time goes, by the scheduler's account of the main
  // thread: on a core (`on_core_ms`, the work), runnable but waiting for a
  // core the machine's other work holds (`core_wait_ms`), and off the core
  // by its own choice (`blocked_ms`, the rest): the frames' settle point
  // waiting for the writer to have the saves on the device, and the road's
  // pauses between frames while a save is on its way. `between_ms` is the
  // phases' wall time outside their frames and looks: those pauses and the
  // road's own steps between frames.
  state.counters["on_core_ms"] = benchmark::Counter(sched.onCoreMs, benchmark::Counter::kAvgIterations);
  state.counters["core_wait_ms"] = benchmark::Counter(sched.waitingMs, benchmark::Counter::kAvgIterations);
  state.counters["blocked_ms"] =
      benchmark::Counter(loopMs - sched.onCoreMs - sched.waitingMs, benchmark::Counter::kAvgIterations);
  state.counters["between_ms"] = benchmark::Counter(wallMs - frameMs - lookMs, benchmark::Counter::kAvgIterations);
  state.counters["sync_probe_ms"] = probes > 0 ? probeMs / probes : 0.0;
  state.counters["sync_probe_worst_ms"] = probeWorstMs;
  road.Stop();
  platform::Storage::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(probe);
}
void BM_StageRoadFromTownAndBack(benchmark::State& state) {
  StageRoadFromTownAndBack(state, std::filesystem::temp_directory_path());
}
BENCHMARK(BM_StageRoadFromTownAndBack)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same road with the data folder in memory (/dev/shm, where a flush to
// the device costs nothing), to show what of the wall time the disk takes.
void BM_StageRoadFromTownAndBackInMemory(benchmark::State& state) {
  const std::filesystem::path memory = "/dev/shm";
  std::error_code error;
  if (!std::filesystem::is_directory(memory, error)) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  StageRoadFromTownAndBack(state, memory);
}
BENCHMARK(BM_StageRoadFromTownAndBackInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
