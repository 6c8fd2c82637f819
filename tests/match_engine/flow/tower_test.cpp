// Towers and points on a stage: a tower follows its cell's switch and lets
// hits through; a point carries its value, paints on a hit and keeps the
// board from settling while it lives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match_engine/flow/features/match_point_unit.h"
#include "match_engine/flow/features/match_tower.h"
#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;

// Each hook appends its name to the trace, so a test can compare the exact order in which
// MatchTower calls them. The available flag mirrors the last join or leave.
class TestTower final : public MatchTower {
 public:
  int UnitType() const override { return 0; }
  int GoalHash() const override { return CGoalHashHelper::ToGoalHash(MatchGoalKind::TOWER, 0); }
  int HP() const override { return 1; }

  std::vector<std::string> trace;
  bool available = false;

 protected:
  void joinAvailableTower() override {
    trace.emplace_back("join");
    available = true;
  }
  void leaveAvailableTower() override {
    trace.emplace_back("leave");
    available = false;
  }
  void procDynamicSpawned(const std::shared_ptr<CTowerSpawnInfo>& /*info*/) override { trace.emplace_back("proc"); }
  void postDynamicSpawned() override { trace.emplace_back("post"); }
  void initTurnON() override { trace.emplace_back("initTurnON"); }
  void onTurnON() override { trace.emplace_back("onTurnON"); }
  void onTurnOFF() override { trace.emplace_back("onTurnOFF"); }
  void onTakeDamage(const CDamageInfoPtr& /*dmg*/) override { trace.emplace_back("onTakeDamage"); }
  void preVanish() override { trace.emplace_back("preVanish"); }
};

// Adds nothing to MatchPoint beyond the required answers, so the tests see the base class's own
// behaviour. It takes part in no goal.
class TestPoint final : public MatchPoint {
 public:
  int UnitType() const override { return 0; }
  int GoalHash() const override { return static_cast<int>(kNoGoalKind); }
};

// An underground unit that records the hits reaching it.
class TestGround final : public MatchGridUnit {
 public:
  MatchGridFlag UnitMask() const override { return F::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TILE; }
  int UnitType() const override { return 0; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::UNDERGROUND); }
  MatchGridFlag GridLayerBit() const override { return F::LAYER_UNDERGROUND; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::UNDERGROUND; }
  MatchGoalKind GoalKind() const override { return kNoGoalKind; }
  int GoalHash() const override { return static_cast<int>(kNoGoalKind); }
  int HP() const override { return 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*info*/) override {}
  // Counts the hit and reports no effect; there is no life to lose, so one unit can take any
  // number of hits.
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override {
    ++hits;
    return 0;
  }
  int hits = 0;
};

class TowerTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    ASSERT_NE(stage->board, nullptr);
    ASSERT_TRUE(stage->Play());
  }

  // Runs the start-up by hand. The unit is put on its cell before OnDynamicSpawned, because the
  // spawn looks at the cell's switch. The object begins inactive and is activated by a spawn that
  // accepts its info, so a refused one stays inactive. The info may be null: TestGround ignores it
  // and a point refuses it.
  template <class T>
  T& Spawn(const CPoint& point, const std::shared_ptr<CSpawnUnitInfo>& info, const char* name) {
    platform::World& world = stage->world;
    auto& unit = world.AddComponent<T>(world.CreateInactiveObject(name));
    unit.DoInitialize();
    unit.DoSetup();
    stage->board->DisposeUnit(point, &unit);
    unit.OnDynamicSpawned(info);
    return unit;
  }
  TestTower& SpawnTower(const CPoint& point) {
    return Spawn<TestTower>(point, std::make_shared<CTowerSpawnInfo>(0, SpawnUnitFlag::NONE), "Tower");
  }
  TestPoint& SpawnPoint(const CPoint& point, std::uint32_t value) {
    return Spawn<TestPoint>(point, std::make_shared<CMatchPointSpawnInfo>(0, SpawnUnitFlag::NONE, value), "Point");
  }
  CGrid* Cell(int row, int col) const { return stage->board->Item(row, col); }
  // Makes a new record each time, so a paint tile added to one hit does not show up in the next.
  static CDamageInfoPtr Hit() { return std::make_shared<CDamageInfo>(MatchDamageType::HIT, 5, 5, true); }
};

TEST_F(TowerTest, ATowerJoinsItsTablesOnlyWhileItsCellIsSwitchedOn) {
  TestTower& lit = SpawnTower(CPoint(4, 4));
  // On a lit cell the spawn itself ends with the first switch-on and the join, with no call to
  // TurnON.
  EXPECT_EQ(lit.trace, (std::vector<std::string>{"proc", "post", "initTurnON", "join"}));
  EXPECT_TRUE(lit.GetGameObject().ActiveSelf());
  EXPECT_FALSE(lit.IsDied());
  EXPECT_TRUE(Cell(4, 4)->IsClosedPipeline()) << "blocks do not flow through a tower";

  // The cell goes dark first, so the spawn stops after its post step and the tower stays out of
  // the tables.
  Cell(5, 5)->TurnOFF(F::NONE);
  TestTower& dark = SpawnTower(CPoint(5, 5));
  EXPECT_EQ(dark.trace, (std::vector<std::string>{"proc", "post"}));
  EXPECT_FALSE(dark.available);
  Cell(5, 5)->TurnON();
  EXPECT_TRUE(dark.available);
  Cell(5, 5)->TurnOFF(F::NONE);
  EXPECT_FALSE(dark.available);
  // A later switch-on calls onTurnON, not initTurnON, which is kept for a spawn on a lit cell.
  // When the cell goes dark again the tower is told first and leaves the tables second.
  EXPECT_EQ(dark.trace, (std::vector<std::string>{"proc", "post", "onTurnON", "join", "onTurnOFF", "leave"}));
}

TEST_F(TowerTest, HitsPassTowersAndPointsToTheLayerBelow) {
  TestTower& tower = SpawnTower(CPoint(4, 4));
  TestGround& underTower = Spawn<TestGround>(CPoint(4, 4), nullptr, "Ground");
  CGridControl::Hit(Cell(4, 4), Hit());
  // The tower is told of the hit and the ground unit below still receives it, so a tower does not
  // use the hit up.
  EXPECT_EQ(tower.trace.back(), "onTakeDamage");
  EXPECT_EQ(underTower.hits, 1);

  TestPoint& point = SpawnPoint(CPoint(3, 3), 7);
  TestGround& underPoint = Spawn<TestGround>(CPoint(3, 3), nullptr, "Ground");
  EXPECT_EQ(point.pointValue(), 7u);
  // A point has no hp to lose and answers -1; its worth is in pointValue().
  EXPECT_EQ(point.HP(), -1);
  const CDamageInfoPtr painting = Hit();
  // The paint tile travels inside the damage record, and the point passes it on to the builder
  // when the hit arrives.
  painting->m_paintTile = std::make_shared<CTileSpawnInfo>(MatchUnitLayer::UNDERGROUND, 2, SpawnUnitFlag::NONE, 1, 1,
                                                           TileSpawnOriginType::NATIVE);
  // Empties the builder's record of earlier work, so the one entry found below stems from this
  // hit.
  stage->builder->others.clear();
  CGridControl::Hit(Cell(3, 3), painting);
  EXPECT_EQ(underPoint.hits, 1);
  ASSERT_EQ(stage->builder->others.size(), 1u) << "the hit paints the point's cell";
  EXPECT_NE(stage->builder->others.front().find("@Row[3],Col[3]"), std::string::npos);
  // The same point is hit again, this time with a plain record, and the builder's list does not
  // grow.
  CGridControl::Hit(Cell(3, 3), Hit());
  EXPECT_EQ(stage->builder->others.size(), 1u) << "a hit without a paint tile paints nothing";
}

TEST_F(TowerTest, WrongSpawnInfosAreRefusedAndTheUnitsStayInactive) {
  // The tower is given the base record where it needs a CTowerSpawnInfo, the point nothing at all.
  // Both are logged, each with its own message.
  TestTower& tower = Spawn<TestTower>(CPoint(1, 1), std::make_shared<CSpawnUnitInfo>(), "Tower");
  TestPoint& point = Spawn<TestPoint>(CPoint(2, 2), nullptr, "Point");
  EXPECT_EQ(log.Count("MatchTower::OnDynamicSpawned - towerSpanwInfo is NULL : spawnInfo[SpawnUnit["), 1);
  EXPECT_EQ(log.Count("Point.TestPoint.OnDynamicSpawned(null): Reject, spawnInfo is null."), 1);
  EXPECT_FALSE(tower.GetGameObject().ActiveSelf());
  EXPECT_FALSE(point.GetGameObject().ActiveSelf());
  // The refusal comes before the first hook, so not even "proc" is noted. The tower does stand on
  // its cell by then, as Spawn places it earlier.
  EXPECT_TRUE(tower.trace.empty());
}

TEST_F(TowerTest, APointKeepsTheBoardUnsettledUntilItIsVanishedOnce) {
  TestPoint& point = SpawnPoint(CPoint(4, 4), 3);
  const platform::Ref<TestPoint> ref(&point);
  // StepUntilSettled gives -1 when the frames run out, here 120, and a positive number of frames
  // otherwise.
  EXPECT_EQ(stage->StepUntilSettled(120), -1) << "never settled while the point lives";
  point.Vanish();
  EXPECT_TRUE(point.IsDied());
  EXPECT_EQ(Cell(4, 4)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
  // Called before another frame has run, while the object still exists; the reference would not be
  // valid after the steps below.
  point.Vanish();
  EXPECT_EQ(log.ErrorCount(), 0) << "the second vanish does nothing";
  EXPECT_GT(stage->StepUntilSettled(), 0);
  EXPECT_TRUE(ref.IsNull());
}

TEST_F(TowerTest, ATowerVanishesWhenTheStageClearsAllUnits) {
  TestTower& tower = SpawnTower(CPoint(4, 4));
  const platform::Ref<TestTower> ref(&tower);
  stage->runtime.Step(2);
  EXPECT_FALSE(ref.IsNull()) << "a tower stays for the stage";
  // Each unit is asked to vanish, and the tower's object is gone after the next step. Its cell is
  // free again and lets blocks flow, so the closed pipeline came from the tower and not from the
  // cell.
  __LOGIC_::AllGridUnitsVanish();
  stage->runtime.Step(1);
  EXPECT_TRUE(ref.IsNull());
  EXPECT_EQ(Cell(4, 4)->Item(MatchUnitLayer::PLAYGROUND), nullptr);
  EXPECT_FALSE(Cell(4, 4)->IsClosedPipeline());
}

}  // namespace
