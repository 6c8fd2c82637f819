/*
 * Supplies boards without content files, units whose answers are set by hand, and a log recorder,
 * for tests of the board alone. `BoardTest` renews the cast helper around each test; `UnitTest`
 * adds a runtime and world, where `MakeUnit` creates scripted units that write the calls they
 * receive into a shared trace. `ColumnBoard` wires cells and pipelines directly, and
 * `RecordingBuilder` stands in for a real builder by noting requests and building nothing.
 */
#pragma once
// Boards built in code, scripted units and a runtime to hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_board.h"
#include "match_engine/board/stage_board_file.h"
#include "match_engine/board/unit_builder.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

// A board whose columns fall straight down, one pipeline per column from
// its top open cell; `closed` cells may only sit at a column's top or
// bottom, so each column stays one chain.
inline std::unique_ptr<CMatchBoard> ColumnBoard(int rows, int cols, const std::set<std::pair<int, int>>& closed = {}) {
  // With 4 rows and row 0 closed, the open rows are 1, 2 and 3: the pipeline starts at row 1, its
  // last member index is 2, and row 3 is member 2. Each column needs at least one open cell, as
  // the start point is the first of them.
  auto board = std::make_unique<CMatchBoard>(rows, cols);
  for (int c = 0; c < cols; ++c) {
    std::vector<int> open;
    for (int r = 0; r < rows; ++r) {
      CGrid* grid = board->Item(r, c);
      if (closed.count({r, c}) != 0) {
        grid->m_flags = MatchGridFlag::CLOSED;
        continue;
      }
      open.push_back(r);
    }
    // One pipeline is added per column in order, closed cells or not, so a pipeline's index equals
    // its column; the membership entries below rely on that.
    CPipeline& pipeline = board->Pipelines().Add();
    pipeline.m_startPoint = CPoint(open.front(), c);
    pipeline.m_maxMemberIndex = static_cast<int>(open.size()) - 1;
    pipeline.m_flowFlags.assign(open.size(), FlowFlag::NONE);
    for (std::size_t m = 0; m < open.size(); ++m) {
      CGrid* grid = board->Item(open[m], c);
      grid->m_pipelineInfos.push_back({c, static_cast<int>(m), PipelineFlow::DOWN_2_DOWN});
      // The top member has nothing above to draw from and gets no entry. Each later one is fed
      // from the row just above it, which is the previous member only while the open rows are
      // unbroken.
      if (m == 0) continue;
      grid->m_entryBits = MatchEntryBit::UP;
      grid->m_entryPoints.push_back(CPoint(open[m] - 1, c));
    }
  }
  return board;
}

inline std::string ContentPath(const std::string& relative) {
  return (std::filesystem::path(POMELO_SOURCE_DIR) / "content" / relative).string();
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cast helper is global, so it is emptied before it is filled again, and emptied once more
    // at teardown to leave nothing for the next test.
    CCastHelper::Clear();
    CCastHelper::Init();
    log.Clear();
  }
  void TearDown() override { CCastHelper::Clear(); }

  LogRecorder log;
};

// A unit whose answers a test sets; it records what reaches it.
class ScriptedUnit : public MatchGridUnit {
 public:
  MatchGridFlag UnitMask() const override { return m_mask; }
  MatchUnitKind UnitKind() const override { return m_kind; }
  MatchUnitKindBit UnitKindBit() const override { return KindBitOf(m_kind); }
  int UnitType() const override { return m_type; }
  // Layer bit, alive bit and default flags are all derived from `m_layer`, so a test sets one
  // field and the answers agree.
  int UnitLayer() const override { return m_layer; }
  MatchGridFlag GridLayerBit() const override { return LayerFlagOf(m_layer); }
  MatchUnitLayerBit UnitAliveBit() const override { return AliveBitOf(m_layer); }
  MatchGoalKind GoalKind() const override { return kNoGoalKind; }
  int GoalHash() const override { return static_cast<int>(kNoGoalKind); }
  int HP() const override { return m_hp; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) override {}
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override {
    if (m_trace != nullptr) m_trace->push_back(UnitName(this) + ".TakeDamage");
    // The answer is whatever the test chose; `m_hp` is not lowered, so repeated hits get the same
    // reply.
    return m_answer;
  }
  void PredictDamage(const CDamageInfoPtr& /*dmg*/) override {
    if (m_trace != nullptr) m_trace->push_back(UnitName(this) + ".PredictDamage");
  }
  void OnChangedTurnSwitch(bool on) override {
    if (m_trace != nullptr) m_trace->push_back(UnitName(this) + (on ? ".TurnON" : ".TurnOFF"));
  }

  MatchGridFlag m_mask = MatchGridFlag::NONE;
  MatchUnitKind m_kind = MatchUnitKind::TOWER;
  int m_type = 0;
  int m_layer = static_cast<int>(MatchUnitLayer::PLAYGROUND);
  int m_hp = 1;
  int m_answer = 1;
  // Borrowed, and optional: with null the unit still answers but records nothing.
  std::vector<std::string>* m_trace = nullptr;

 protected:
  // Reads the layer and the extra flags, so both must be set before the flags are built.
  void buildUnitFlags() override { m_unitFlags = GridLayerBit() | m_extraFlags; }

 public:
  MatchGridFlag m_extraFlags = MatchGridFlag::NONE;
};

class UnitTest : public BoardTest {
 protected:
  // A unit on a new object; its spawn steps have run.
  ScriptedUnit& MakeUnit(const std::string& name, MatchUnitLayer layer, int answer = 1,
                         MatchGridFlag extraFlags = MatchGridFlag::NONE) {
    platform::GameObject& object = world.CreateObject(name);
    auto& unit = world.AddComponent<ScriptedUnit>(object);
    unit.m_layer = static_cast<int>(layer);
    unit.m_answer = answer;
    unit.m_extraFlags = extraFlags;
    // Extra flags that carry a block type make the unit count as a block, so its mask has to say
    // so too.
    if (BlockTypeField(extraFlags) != 0) unit.m_mask = MatchGridFlag::BLOCK_MASK;
    unit.m_trace = &trace;
    // Comes after the fields are set, because initialization works from them.
    unit.DoInitialize();
    return unit;
  }

  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  std::vector<std::string> trace;
};

// The scene singleton the stage's behaviour singletons ride on.
class BoardStageRoot : public OpalSingleton<BoardStageRoot> {};

// A unit builder that builds nothing and records what it was asked for.
class RecordingBuilder : public MatchUnitBuilderCore {
 public:
  std::vector<std::string> built;

 protected:
  void initFunctors() override {
    for (BuildDelegate& functor : m_functors) {
      // Every kind gets the same functor. A forced request for type 2 at row 0, column 1 is noted
      // as "Row[0],Col[1] forced type 2", and the null answer means that no unit is placed.
      functor = [this](const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, bool force) -> MatchGridUnit* {
        built.push_back(point.ToString() + (force ? " forced" : "") + " type " + std::to_string(info->m_unitType));
        return nullptr;
      };
    }
  }
};
