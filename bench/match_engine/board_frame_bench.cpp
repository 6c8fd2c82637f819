// One headless frame of a busy board: a block on every cell of the window,
// each registering a move in its pre-step (even columns straight down, odd
// columns sliding down-left, so every cell of an even column is contested),
// confirming it and notifying its cell's pipelines in its step and marking
// the board busy in its late step; the pipelines update once; the job
// service runs one pending delayed hit per cell. Times whole `Step(1)` calls
// after a few warm frames and reports the allocations of the timed frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/core/opal_singleton.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/frame_driver.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/block/match_block.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kWarmFrames = 5;
constexpr int kAllocationFrames = 1'000;
constexpr float kNeverLands = 1.0e6f;

class StageRoot : public OpalSingleton<StageRoot> {};

class BusyBlock : public MatchBlock {
 public:
  MatchUnitKind UnitKind() const override { return MatchUnitKind::BRICK; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::BRICK; }
  int UnitType() const override { return 0; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::BRICK; }
  int GoalHash() const override { return 1; }
  int HP() const override { return 1; }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return nullptr; }
  void OnHintOn(CardinalDirection /*dir*/) override {}
  void OnHintOff() override {}
  void joinAvailableBlock() override {}
  void leaveAvailableBlock() override {}

  void _PreRun() override {
    if (m_wish.IsValid()) __LOGIC_::Board()->ApplyingMoveBlock(m_wish);
  }
  void _Run() override {
    if (m_wish.IsValid() && __LOGIC_::Board()->ConfirmMoveBlock(m_wish)) ++m_entered;
    if (CGrid* grid = Grid()) grid->NotifyToPipeline();
    ++m_steps;
  }
  void _PostRun() override { __LOGIC_::InStabilization = false; }

  NextMoveInfo m_wish;
  std::uint64_t m_steps = 0;
  std::uint64_t m_entered = 0;

 protected:
  MatchGridFlag _blockTypeBit() const override { return MatchGridFlag::BRICK_1; }
  void incBlockTotal() override {}
  void decBlockTotal() override {}
  void buildUnitFlags() override { m_unitFlags = GridLayerBit() | MatchGridFlag::BRICK_1; }
};

// A stage of `size` x `size` cells, one pipeline per column, all in the
// window, already past its first frames.
class Stage {
 public:
  explicit Stage(int size) : m_size(size) {
    RegisterFrameworkTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    __LOGIC_::Purge();
    __LOGIC_::Reset();
    makeBoard();
    platform::World& world = m_runtime.GetWorld();
    platform::GameObject& stage = world.CreateObject("Stage");
    world.AddComponent<StageRoot>(stage);
    world.AddComponent<MatchJobManager>(stage);
    MatchDamageManager& damage = world.AddComponent<MatchDamageManager>(stage);
    world.AddComponent<MatchFrameDriver>(world.CreateObject("StageController"));
    for (int row = 0; row < size; ++row) {
      for (int col = 0; col < size; ++col) makeBlock(world, row, col);
    }
    for (int row = 0; row < size; ++row) {
      for (int col = 0; col < size; ++col) damage.Hit(kNeverLands, m_board->Item(row, col), MatchDamageType::HIT);
    }
    Step(kWarmFrames);
  }

  ~Stage() { __LOGIC_::Purge(); }

  void Step(int frames) {
    m_runtime.Step(frames);
    m_frames += frames;
  }

  // Empty when every block took every step and every hit is still pending;
  // otherwise what went wrong, so the case is not reported as valid.
  std::string Check() const {
    for (const auto& block : m_blocks) {
      if (block->m_steps != static_cast<std::uint64_t>(m_frames)) return "block steps missed";
    }
    for (int row = 0; row < m_size; ++row) {
      for (int col = 0; col < m_size; ++col) {
        if (m_board->Item(row, col)->StunCount() != 1) return "a hit landed or was lost";
      }
    }
    return {};
  }

 private:
  void makeBoard() {
    m_board = std::make_unique<CMatchBoard>(m_size, m_size);
    for (int col = 0; col < m_size; ++col) {
      CPipeline& pipeline = m_board->Pipelines().Add();
      pipeline.m_startPoint = CPoint(0, col);
      pipeline.m_maxMemberIndex = m_size - 1;
      pipeline.m_flowFlags.assign(static_cast<std::size_t>(m_size), FlowFlag::NONE);
      for (int row = 0; row < m_size; ++row) {
        CGrid* grid = m_board->Item(row, col);
        grid->m_pipelineInfos.push_back({col, row, PipelineFlow::DOWN_2_DOWN});
        grid->m_moveType = MatchMoveType::FORWARD_BOTH;
      }
    }
    m_board->InitAllGrids(0, 0, m_size, m_size, std::make_shared<CBlankUnderGrids>());
    __LOGIC_::SetBoard(m_board.get());
  }

  void makeBlock(platform::World& world, int row, int col) {
    auto& block = world.AddComponent<BusyBlock>(world.CreateObject("Block"));
    block.DoInitialize();
    m_board->DisposeUnit(CPoint(row, col), &block);
    const bool slide = col % 2 == 1;
    const MatchMilepost milepost = slide ? MatchMilepost::LEFT_DOWN : MatchMilepost::DOWN;
    const CPoint goal(row + 1, slide ? col - 1 : col);
    if (m_board->OnBoard(goal.m_row, goal.m_col)) block.m_wish = NextMoveInfo(milepost, goal);
    __LOGIC_::BlockGroup().Add(platform::Ref<MatchBlock>(&block));
    m_blocks.emplace_back(&block);
  }

  struct QuietLog {
    QuietLog() { platform::Log::SetConsoleEnabled(false); }
  } m_quiet;
  int m_size;
  platform::Runtime m_runtime;
  std::unique_ptr<CMatchBoard> m_board;
  std::vector<platform::Ref<BusyBlock>> m_blocks;
  std::int64_t m_frames = 0;
};

void TimeFrames(benchmark::State& state, Stage& stage) {
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) stage.Step(1);
  const std::uint64_t allocations = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["cells"] = static_cast<double>(state.range(0) * state.range(0));
  if (const std::string fault = stage.Check(); !fault.empty()) state.SkipWithError(fault.c_str());
}

void BM_BoardFrame(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)));
  TimeFrames(state, stage);
}
BENCHMARK(BM_BoardFrame)->Arg(10)->Arg(32)->Unit(benchmark::kMicrosecond);

// Steady-state allocations over a fixed run of warm frames; expected 0.
void BM_BoardFrameAllocations(benchmark::State& state) {
  Stage stage(static_cast<int>(state.range(0)));
  TimeFrames(state, stage);
}
BENCHMARK(BM_BoardFrameAllocations)->Arg(10)->Arg(32)->Iterations(kAllocationFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
