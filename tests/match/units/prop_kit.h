#pragma once
// The shipped stage with the prop and tower templates loaded, and helpers
// to build props and towers, break neighbours and wait out delays.
#include <gtest/gtest.h>

#include <memory>

#include "match/logic/prop_box_reward.h"
#include "match/units/pomelo_props.h"
#include "match/units/pomelo_towers.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

class PropStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
    for (int type = 0; type < 12; ++type) PomeloUnitRes::Prop().Register(type, false);
    PomeloUnitRes::Tower().Register(0, false);
    PomeloUnitRes::Tower().Register(1, false);
    // Gift boxes may hand out block extensions (chain, ice, turn, armour).
    for (int type = 0; type < 4; ++type) PomeloUnitRes::Extension().Register(type, false);
    for (int i = 0; i < 30 && !PomeloUnitRes::IsReady(); ++i) s.runtime.Step(1);
    ASSERT_TRUE(PomeloUnitRes::IsReady());
    ASSERT_NE(PomeloUnitRes::Prop().Template(11), nullptr);
  }

  template <class T = MatchPropBase>
  T* BuildProp(const CPoint& point, std::shared_ptr<CSpawnUnitInfo> info) {
    MatchGridUnit* unit = PomeloUnitBuilder::Ext()->Build(point, std::move(info), true);
    return dynamic_cast<T*>(unit);
  }
  template <class T = MatchPropBase>
  T* BuildProp(const CPoint& point, MatchPropType type, int life) {
    return BuildProp<T>(point, std::make_shared<CPropSpawnInfo>(static_cast<int>(type), SpawnUnitFlag::NONE, life));
  }

  // A brick on `point` broken by `dmg` the way `type` says, as its cell
  // tells its playground listeners.
  void BreakNeighbour(const CPoint& point, MatchBrokenType type, const CDamageInfoPtr& dmg) {
    CGrid* cell = s.board->Item(point);
    ASSERT_NE(cell, nullptr);
    MatchGridUnit* unit = cell->Item(MatchUnitLayer::PLAYGROUND);
    ASSERT_NE(unit, nullptr) << point.ToString();
    cell->NotifyEvent(static_cast<int>(MatchUnitLayer::PLAYGROUND), CGridBrokenMsg(unit, type, dmg));
  }
  static CDamageInfoPtr Damage(MatchDamageType type) { return MatchDMG::GEN().Generate(type); }

  // Game seconds, stepping frames.
  void Wait(double seconds) {
    const double until = platform::Time::GameTime() + seconds;
    while (platform::Time::GameTime() < until) s.runtime.Step(1);
  }

  // Steps `seconds` of game time; true when the board never settled
  // meanwhile (a settle task queued now did not run).
  bool StepsUnsettledFor(double seconds) {
    auto settled = std::make_shared<bool>(false);
    __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
    const double until = platform::Time::GameTime() + seconds;
    while (platform::Time::GameTime() < until && !*settled) s.runtime.Step(1);
    return !*settled;
  }

  pomelo_stage::CPomeloStage s;
};
