// One frame of the stored ships board during a cascade with the board's
// features in play: floor tiles under row 5, two props, a plain black hole
// and a ship sailing its loop of four fairways with a passenger, while
// every other block falls a cell (each block is lifted one cell above its
// cell and restarts its fall as the ship manager starts its between-turn
// step; the timed frames are the frames of that fall). Between falls,
// untimed frames let everything land and the step end.
//
// BM_FeatureStageFrame times the frames; BM_FeatureStageAllocations counts
// the heap allocations of a fixed run of warm frames. The animation
// recorder is switched off so that it does not count as the engine's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "tests/match_engine/flow/hole_kit.h"
#include "tests/match_engine/flow/ship_kit.h"
#include "tests/match_engine/flow/stage_kit.h"
#include "tests/match_engine/flow/unit_kit.h"

namespace {

using stage_kit::CTestStage;
using stage_kit::StageOptions;

constexpr int kFallFrames = 8;  // a one-cell fall at the base speed takes 10 frames
constexpr int kSettleLimit = 240;
constexpr int kAllocationFrames = 800;
constexpr int kWarmCascades = 20;
constexpr int kColours = 6;  // the black hole takes the seventh, which never comes

const std::vector<CPoint> kLoop{CPoint(7, 3), CPoint(7, 4), CPoint(8, 4), CPoint(8, 3)};

bool OnLoop(const CPoint& point) {
  for (const CPoint& cell : kLoop) {
    if (cell.m_row == point.m_row && cell.m_col == point.m_col) return true;
  }
  return false;
}

class FeatureStage {
 public:
  FeatureStage() : m_stage(options()) {}

  // Fills the board and places the features; false when it never settles.
  bool Prepare() {
    platform::SkeletonCallLog::SetRecording(false);
    if (m_stage.board == nullptr) return false;
    ship_kit::ServeShipTemplate(m_stage.runtime);
    m_manager = ship_kit::PlaceManager(m_stage);
    std::vector<ship_kit::FairwaySpec> specs;
    for (std::size_t i = 0; i < kLoop.size(); ++i) specs.push_back({kLoop[i], i == 0});
    ship_kit::StartFairways(m_stage.world, ship_kit::PlaceRoute(m_stage, specs));
    unit_kit::AddTileMap(m_stage);
    if (!ship_kit::PlayWithOpening(m_stage)) return false;
    for (int col = 0; col < m_stage.board->ColNum(); ++col) {
      for (int row = 6; row < m_stage.board->RowNum(); ++row) {
        if (!OnLoop(CPoint(row, col))) unit_kit::BuildTile(m_stage, CPoint(row, col), 2);
      }
    }
    unit_kit::BuildProp(m_stage, CPoint(5, 1), std::make_shared<CPropSpawnInfo>(1, SpawnUnitFlag::NONE, 3),
                        MatchPropHitFlag::INDIRECT_MATCH);
    unit_kit::BuildProp(m_stage, CPoint(5, 7), std::make_shared<CPropSpawnInfo>(1, SpawnUnitFlag::NONE, 3),
                        MatchPropHitFlag::INDIRECT_MATCH);
    hole_kit::PlaceBlackHole(m_stage.world, CPoint(8, 6), MatchBrickBit::BRICK_7);
    return settle();
  }

  // Lifts every block but the passenger and starts the ship's step.
  void StartCascade() {
    m_lifted = 0;
    for (const auto& ref : __LOGIC_::BlockGroup()) {
      if (auto* brick = dynamic_cast<stage_kit::TestBrick*>(ref.Get())) brick->Anim().recording = false;
    }
    m_manager->Enter();
    for (const auto& ref : __LOGIC_::BlockGroup()) {
      MatchBlock* block = ref.Get();
      if (block == nullptr || OnLoop(block->Point())) continue;
      platform::GameObject& object = block->GetGameObject();
      object.SetWorldPosition(object.WorldPosition() + glm::vec3(0.0f, 0.0f, m_stage.logic->BlockHeight));
      block->changeToMove(MatchMovementDepth::DEPTH_1);
      ++m_lifted;
    }
  }

  // Everything landed and the ship arrived; the step ends.
  bool EndCascade() {
    const bool settled = settle();
    m_manager->Exit();
    return settled;
  }

  void Step() { m_stage.runtime.Step(1); }

  // Empty when the frame was what it claims: the lifted blocks all falling
  // and the ship sailing.
  std::string Check() const {
    int moving = 0;
    for (const auto& ref : __LOGIC_::BlockGroup()) moving += ref && ref->IsMoving() ? 1 : 0;
    if (moving < m_lifted) return "not every lifted block was falling";
    if (m_lifted < 60) return "the board was not full";
    return {};
  }

  bool ShipSailing() const {
    for (const CPoint& cell : kLoop) {
      if (m_stage.board->Item(cell)->ShipAtAnchor() != nullptr) return false;
    }
    return true;
  }

 private:
  static StageOptions options() {
    StageOptions options;
    options.boardFile = "boards/ships_9x9.json";
    options.spawnerRows = {0};
    options.makerColours = kColours;
    options.seed = 20240601;
    return options;
  }

  bool settle() {
    for (int i = 0; i < kSettleLimit; ++i) {
      if (allResting()) return true;
      m_stage.runtime.Step(1);
    }
    return allResting();
  }

  bool allResting() const {
    if (!anyAnchored()) return false;
    for (const auto& ref : __LOGIC_::BlockGroup()) {
      if (!ref || ref->CurrentState() != MatchBlock::BlockState::STOP || ref->IsMoving()) return false;
    }
    return true;
  }

  bool anyAnchored() const {
    for (const CPoint& cell : kLoop) {
      if (m_stage.board->Item(cell)->ShipAtAnchor() != nullptr) return true;
    }
    return false;
  }

  struct QuietLog {
    QuietLog() { platform::Log::SetConsoleEnabled(false); }
  } m_quiet;
  CTestStage m_stage;
  MatchShipManager* m_manager = nullptr;
  int m_lifted = 0;
};

void TimeFrames(benchmark::State& state) {
  FeatureStage stage;
  if (!stage.Prepare()) {
    state.SkipWithError("the board did not fill");
    return;
  }
  // Whole cascades untimed, so that every pool and table is warm.
  for (int i = 0; i < kWarmCascades; ++i) {
    stage.StartCascade();
    if (!stage.EndCascade()) {
      state.SkipWithError("a warming cascade did not settle");
      return;
    }
  }
  std::uint64_t allocations = 0;
  int frame = kFallFrames;
  int faults = 0;
  int sailing = 0;
  for (auto _ : state) {
    if (frame == kFallFrames) {
      state.PauseTiming();
      if (!stage.EndCascade()) ++faults;
      stage.StartCascade();
      frame = 0;
      state.ResumeTiming();
    }
    const std::uint64_t before = bench::AllocationCount();
    stage.Step();
    allocations += bench::AllocationCount() - before;
    ++frame;
    if (frame == kFallFrames) {
      faults += stage.Check().empty() ? 0 : 1;
      sailing += stage.ShipSailing() ? 1 : 0;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (faults != 0) state.SkipWithError("a cascade was not what it claims");
  if (sailing == 0 && state.iterations() >= static_cast<benchmark::IterationCount>(kFallFrames)) {
    state.SkipWithError("the ship never sailed during a cascade");
  }
}

void BM_FeatureStageFrame(benchmark::State& state) { TimeFrames(state); }
BENCHMARK(BM_FeatureStageFrame)->Unit(benchmark::kMicrosecond);

void BM_FeatureStageAllocations(benchmark::State& state) { TimeFrames(state); }
BENCHMARK(BM_FeatureStageAllocations)->Iterations(kAllocationFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
