// One match-loader job through the scene system over the shipped content,
// and the heart manager's charge steps.
#include <benchmark/benchmark.h>

#include <filesystem>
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
// the report and the town loader's job, on an account made once. A stage
// the hint search fails is reported as failed and counted.
void BM_StageRoadFromTownAndBack(benchmark::State& state) {
  platform::Log::SetLevel(platform::LogLevel::Error);
  // The game records no skeleton calls (`main` holds the same switch); the
  // log is for tests, and formatting and freeing its lines would be timed
  // as the road's.
  const platform::SkeletonRecordingOff quietSkeletons;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pomelo_bench_stage_road";
  std::filesystem::remove_all(dir);
  platform::Storage::SetDataDir(dir);
  stage_road::CStageRoad road;
  if (!road.Start() || !road.ToTown("Mina").empty()) {
    state.SkipWithError("no town");
    return;
  }
  std::int64_t frames = 0;
  std::int64_t fails = 0;
  road.turns = 0;
  road.clock = {};
  road.walks = 0;
  for (auto _ : state) {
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
  }
  state.counters["in_frames_ms"] = benchmark::Counter(frameMs, benchmark::Counter::kAvgIterations);
  state.counters["look_ms"] = benchmark::Counter(lookMs, benchmark::Counter::kAvgIterations);
  road.Stop();
  platform::Storage::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StageRoadFromTownAndBack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
