/*
 * Gives flow tests a running world without a full stage. FlowTest owns a runtime and a log
 * recorder, and wipes the engine's global state before each test and empties the stage again after
 * it. Blocks from MakeBlock join the global block group, and when a test steps the runtime with a
 * frame driver present, their passes write to one shared trace and then run the test's hooks.
 * Layer units write their hits to the same trace but join no group. The services are made on
 * request, so a test that needs jobs or damage calls MakeServices first.
 */
#pragma once
// A runtime after the framework's start-up, the stage's services on one
// object, scripted blocks and the engine state reset around each test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/core/opal_singleton.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/frame_driver.h"
#include "match_engine/flow/stage/job_manager.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

// A block whose three passes run what a test gives them, in a shared trace.
class ScriptedBlock : public MatchBlock {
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
  int TakeDamage(const CDamageInfoPtr&) override {
    record("TakeDamage");
    // The test picks the answer through m_answer. HP() stays 1 whatever hits arrive, so a scripted
    // block doesn't die from damage.
    return m_answer;
  }
  void Vanish() override {
    record("Vanish");
    // Leaves the group at once but keeps its object in the world, so a walk over the group has to
    // cope with the list shrinking under it.
    __LOGIC_::BlockGroup().Remove(platform::Ref<MatchBlock>(this));
  }
  void _PreRun() override {
    // Recorded before the hook runs, so whatever the hook adds to the trace comes after this
    // entry. The other two passes do the same.
    record("pre");
    if (m_pre) m_pre(*this);
  }
  void _Run() override {
    record("step");
    if (m_step) m_step(*this);
  }
  void _PostRun() override {
    record("late");
    if (m_late) m_late(*this);
  }

  // An empty hook is allowed: the pass then just leaves its mark in the trace.
  std::function<void(ScriptedBlock&)> m_pre;
  std::function<void(ScriptedBlock&)> m_step;
  std::function<void(ScriptedBlock&)> m_late;
  // Not owned. While null, nothing is recorded, as for a block added to the world without
  // MakeBlock.
  std::vector<std::string>* m_trace = nullptr;
  int m_answer = 1;

 protected:
  MatchGridFlag _blockTypeBit() const override { return MatchGridFlag::BRICK_1; }
  void incBlockTotal() override {}
  void decBlockTotal() override {}
  // A brick of the first colour, placed at rest.
  void buildUnitFlags() override { m_unitFlags = GridLayerBit() | MatchGridFlag::BRICK_1; }

 private:
  void record(const std::string& what) {
    if (m_trace != nullptr) m_trace->push_back(UnitName(this) + "." + what);
  }
};

// A unit on any layer that records the hits reaching it.
class LayerUnit : public MatchGridUnit {
 public:
  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TILE; }
  int UnitType() const override { return 0; }
  int UnitLayer() const override { return m_layer; }
  // This and the alive bit are worked out from m_layer, so one class can stand on any layer. The
  // layer has to be set before DoInitialize, as MakeLayerUnit does.
  MatchGridFlag GridLayerBit() const override { return LayerFlagOf(m_layer); }
  MatchUnitLayerBit UnitAliveBit() const override { return AliveBitOf(m_layer); }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::TILE; }
  int GoalHash() const override { return 3; }
  int HP() const override { return 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) override {}
  int TakeDamage(const CDamageInfoPtr&) override {
    if (m_trace != nullptr) m_trace->push_back(UnitName(this) + ".TakeDamage");
    return 1;
  }

  int m_layer = 0;
  std::vector<std::string>* m_trace = nullptr;
};

// The scene singleton the stage's behaviour singletons ride on (the logic
// component, in a stage).
class StageRoot : public OpalSingleton<StageRoot> {};

class FlowTest : public ::testing::Test {
 protected:
  explicit FlowTest(double fixedDelta = 1.0 / 60.0) : runtime(Options(fixedDelta)) {}

  // The engine state is global and outlives a test. Purge empties the stage but keeps the phase,
  // so Reset must follow it. The log is cleared last, so start-up messages don't enter a test's
  // counts. A fixture that overrides this calls it first.
  void SetUp() override {
    RegisterFrameworkTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    __LOGIC_::Purge();
    __LOGIC_::Reset();
    __MODE_::Reset();
    CCastHelper::Clear();
    CCastHelper::Init();
    log.Clear();
  }

  // Runs before the members are destroyed, so the global state lets go of the blocks and of a
  // derived fixture's board while they still exist.
  void TearDown() override { __LOGIC_::Purge(); }

  // Static because the constructor calls it to build the runtime, before the fixture's other
  // members are ready.
  static platform::RuntimeOptions Options(double fixedDelta) {
    platform::RuntimeOptions options;
    options.fixedDelta = fixedDelta;
    return options;
  }

  // The stage's services on one object.
  void MakeServices() {
    platform::GameObject& object = world.CreateObject("Stage");
    // Added ahead of the managers, which are behaviour singletons and need the scene singleton on
    // their object.
    world.AddComponent<StageRoot>(object);
    jobs = &world.AddComponent<MatchJobManager>(object);
    damage = &world.AddComponent<MatchDamageManager>(object);
  }

  ScriptedBlock& MakeBlock(const std::string& name) {
    platform::GameObject& object = world.CreateObject(name);
    auto& block = world.AddComponent<ScriptedBlock>(object);
    block.m_trace = &trace;
    block.DoInitialize();
    // Blocks join in the order they are made, and tests rely on it: the passes run from the last
    // one made to the first.
    __LOGIC_::BlockGroup().Add(platform::Ref<MatchBlock>(&block));
    return block;
  }

  LayerUnit& MakeLayerUnit(const std::string& name, MatchUnitLayer layer) {
    platform::GameObject& object = world.CreateObject(name);
    auto& unit = world.AddComponent<LayerUnit>(object);
    unit.m_layer = static_cast<int>(layer);
    unit.m_trace = &trace;
    unit.DoInitialize();
    return unit;
  }

  // Declared before the runtime, so it is built earlier and destroyed later. The world reference
  // below must likewise follow the runtime it is taken from.
  LogRecorder log;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  MatchJobManager* jobs = nullptr;
  MatchDamageManager* damage = nullptr;
  std::vector<std::string> trace;
};
