// Block extensions on the game's stage.
//
// BM_IdleBoardWithOverlays: one frame of a settled board whose bricks carry
// 20 chain overlays and 5 turn counters, each overlay with a skeleton; the
// skeleton updates per frame (an idle board updates none) and allocations.
// BM_ChainHitAndRelease: a hit on a chained brick until its break has
// played and the cell is free again (frames), with overlays made per hit.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "match/units/pomelo_extensions.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/core/log.h"
#include "tests/match/logic/pomelo_stage_kit.h"

namespace {

// Both switches are static calls made in the constructor, and there is no destructor to undo them,
// so they stay as set after the benchmark returns. Each benchmark creates one before its stage.
struct QuietLog {
  // As the game runs: no console, and no record of skeleton calls.
  QuietLog() {
    platform::Log::SetConsoleEnabled(false);
    platform::SkeletonCallLog::SetRecording(false);
  }
};

// The JSON is parsed on the first call only; the function-local static then hands the same shared
// data to every overlay, so attaching more overlays adds no parsing.
platform::SkeletonData::Ptr OverlaySkeleton() {
  static const platform::SkeletonData::Ptr data = platform::SkeletonData::Read(
      nlohmann::json::parse(R"({"name": "overlay", "defaultMix": 0.0, "skins": ["life_1", "life_2"],
        "animations": [{"name": "gesture", "duration": 0.2}, {"name": "break", "duration": 0.5},
                       {"name": "damage_02", "duration": 0.1}]})"),
      "overlay");
  return data;
}

// In place of the template's own skeleton, which is switched off.
void AttachSkeleton(MatchAnimControllerCore& ctrl) {
  if (platform::SkeletonAnimation* own = ctrl.SkelAnim()) platform::World::Current()->SetEnabled(*own, false);
  auto& skel = platform::World::Current()->AddComponent<platform::SkeletonAnimation>(ctrl.GetGameObject());
  skel.SetSkeletonData(OverlaySkeleton());
  // Order matters here: the component gets its data before it initialises, and the controller gets
  // the component before its player is initialised from that controller.
  skel.Initialize(true);
  ctrl.SetSkeletonAnim(&skel);
  ctrl.AnimPlayer()->Initialize(ctrl);
}

// Answers false when opening fails or when either wait returns a negative number. The `&&` means
// settling is not attempted on a stage that never reached play.
bool OpenStage(pomelo_stage::CPomeloStage& stage) {
  if (!stage.Open()) return false;
  for (int type = 0; type < 4; ++type) PomeloUnitRes::Extension().Register(type, false);
  return stage.StepUntilPlaying() >= 0 && stage.StepUntilSettled() >= 0;
}

// The enum's value is the slot index. The cast gives null when the slot is empty or holds another
// extension class.
template <class T>
T* ExtensionOf(MatchBlock* block, MatchExtensionType type) {
  return dynamic_cast<T*>(block->ExtensionMgr().Extensions()[static_cast<std::size_t>(type)].get());
}

// Gathers raw pointers, so the list holds good only while those components live.
std::vector<platform::SkeletonAnimation*> Skeletons(platform::World& world) {
  std::vector<platform::SkeletonAnimation*> all;
  for (platform::GameObject* root : world.RootObjects(world.ActiveScene())) {
    for (auto* skel : root->GetComponentsInChildren<platform::SkeletonAnimation>()) all.push_back(skel);
  }
  return all;
}

void BM_IdleBoardWithOverlays(benchmark::State& state) {
  QuietLog quiet;
  pomelo_stage::CPomeloStage stage;
  if (!OpenStage(stage)) {
    state.SkipWithError("the stage did not start");
    return;
  }
  int overlays = 0;
  // Walks the cells row by row, nine to a row: i = 20 gives row 2, column 2, so the counters take
  // columns 2 to 6 of that row and the chains everything before.
  for (int i = 0; i < 25; ++i) {
    MatchBrick* brick = stage.BrickAt(i / 9, i % 9);
    if (brick == nullptr) continue;
    const bool counter = i >= 20;
    brick->ApplyExntension({CMatchBlockExtInfo(counter ? 2 : 0, counter ? 9 : 2)});
    MatchAnimControllerCore* ctrl = nullptr;
    if (counter) {
      ctrl = ExtensionOf<CPomeloTurnExtension>(brick, MatchExtensionType::TURN)->AnimCtrl();
    } else {
      ctrl = ExtensionOf<CPomeloChainExtension>(brick, MatchExtensionType::CHAIN)->AnimCtrl();
    }
    // A cell without a brick or a controller is passed over uncounted, so `overlays` reports what
    // was really attached and can be below 25.
    if (ctrl == nullptr) continue;
    AttachSkeleton(*ctrl);
    ++overlays;
  }
  // These frames run before the baselines are read, so work started by attaching the overlays
  // stays out of the per-frame figures.
  stage.runtime.Step(120);
  // Taken once, after attaching. It covers every skeleton found under the scene's roots, not just
  // the overlays, so `skeletons` may exceed `overlays`.
  const std::vector<platform::SkeletonAnimation*> skeletons = Skeletons(stage.world);
  auto updates = [&skeletons] {
    long n = 0;
    for (const auto* skel : skeletons) n += skel->UpdateCount();
    return n;
  };
  const long updatesBefore = updates();
  // Counted over the frames only, not the benchmark loop's own book-keeping.
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t atStart = bench::AllocationCount();
    {
      const bench::AllocationTrace trace;
      stage.runtime.Step(1);
    }
    allocations += bench::AllocationCount() - atStart;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["skeleton_updates_per_frame"] = static_cast<double>(updates() - updatesBefore) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["overlays"] = overlays;
  state.counters["skeletons"] = static_cast<double>(skeletons.size());
}
BENCHMARK(BM_IdleBoardWithOverlays)->Unit(benchmark::kMicrosecond);

void BM_ChainHitAndRelease(benchmark::State& state) {
  QuietLog quiet;
  pomelo_stage::CPomeloStage stage;
  if (!OpenStage(stage)) {
    state.SkipWithError("the stage did not start");
    return;
  }
  CGrid* cell = stage.board->Item(0, 0);
  long frames = 0;
  for (auto _ : state) {
    // The brick is looked up afresh each round because the last one may have gone, while the cell
    // pointer is kept throughout.
    MatchBrick* brick = stage.BrickAt(0, 0);
    if (brick == nullptr) {
      state.SkipWithError("no brick");
      return;
    }
    state.PauseTiming();
    brick->ApplyExntension({CMatchBlockExtInfo(0, 1)});
    if (auto* chain = ExtensionOf<CPomeloChainExtension>(brick, MatchExtensionType::CHAIN); chain && chain->AnimCtrl()) {
      AttachSkeleton(*chain->AnimCtrl());
    }
    state.ResumeTiming();
    MatchDamageManager::Ext()->Hit(0.0f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT));
    for (int i = 0; i < 120; ++i) {
      stage.runtime.Step(1);
      ++frames;
      // The first three frames cannot end the wait, so a flag not yet raised just after the hit is
      // not taken for a release. The shortest count is therefore 4 frames (i = 3) and the longest
      // 120.
      if (!cell->IsFlagON(MatchGridFlag::FREEZE_REF) && i > 2) break;
    }
    state.PauseTiming();
    // Refilling and settling are untimed, and their frames are not added to `frames`.
    stage.StepUntilSettled();
    state.ResumeTiming();
  }
  state.counters["frames_to_release"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChainHitAndRelease)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
