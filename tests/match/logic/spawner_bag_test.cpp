// Content faults of spawners and balancers are settled when the stage
// loads: a bag entry that makes no block is dropped with one line, an
// empty bag refuses its spawner with one line, and a balancer whose
// probability is 0 or less never acts. A multi balancer serves its entries
// in rotating order, and an entry that is no goal of the stage leaves it
// for good without breaking the rotation.
#include <gtest/gtest.h>

#include "match/logic/match_balancers.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;

namespace {

class SpawnerBag : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
  }
  MatchBlockMaker& Maker(std::vector<CSpawnBead> pocket) {
    platform::GameObject& object = s.world.CreateInactiveObject("Maker");
    auto& maker = s.world.AddComponent<MatchBlockMaker>(object);
    maker.m_spawnPoint = CPoint(0, 4);
    maker.m_pocket = std::move(pocket);
    maker.DoInitialize();
    return maker;
  }
  static CSpawnBead Bead(MatchUnitKind kind, int type, int beads = 1) { return {{kind, type, 1, {}}, beads}; }
  CPomeloStage s;
};

TEST_F(SpawnerBag, EntriesThatMakeNoBlockAreDroppedAndAnEmptyBagRefusesTheSpawnerEachWithOneLine) {
  struct Case {
    const char* name;
    std::vector<CSpawnBead> pocket;
    bool refused;
    std::size_t kept;
    std::size_t lines;
  };
  const Case cases[] = {
      {"an empty bag", {}, true, 0, 1},
      {"only kind NONE", {Bead(MatchUnitKind::NONE, 0)}, true, 0, 2},
      {"a prop and a brick without beads", {Bead(MatchUnitKind::PROP, 1), Bead(MatchUnitKind::BRICK, 1, 0)}, true, 0, 2},
      {"NONE beside a brick", {Bead(MatchUnitKind::NONE, 0), Bead(MatchUnitKind::BRICK, 2)}, false, 1, 1},
      {"a sound bag", {Bead(MatchUnitKind::BRICK, 2), Bead(MatchUnitKind::BRICK, 3, 2)}, false, 2, 0},
  };
  for (const Case& c : cases) {
    LogRecorder log;
    MatchBlockMaker& maker = Maker(c.pocket);
    EXPECT_EQ(maker.IsRefused(), c.refused) << c.name;
    EXPECT_EQ(maker.m_pocket.size(), c.kept) << c.name;
    EXPECT_EQ(log.Matching("MatchBlockMaker").size(), c.lines) << c.name;
  }
}

TEST_F(SpawnerBag, ABalancerWithAProbabilityOfZeroOrLessNeverActs) {
  for (const int probability : {0, -5}) {
    platform::GameObject& object = s.world.CreateObject("Balancer");
    auto& balancer = s.world.AddComponent<MatchHookBrickBalancer>(object);
    balancer.m_probability = probability;
    balancer.m_relationGoal = false;
    balancer.m_liveCount = 1000;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(balancer.Hook(CPoint(0, 4)), nullptr) << probability;
  }
}

// A balancer keeps at most its live count of its piece on the board: once
// the board holds that many it makes none, one fewer and it makes one.
TEST_F(SpawnerBag, ABalancerStopsOnceTheBoardHoldsItsLiveCountOfThePiece) {
  platform::GameObject& object = s.world.CreateInactiveObject("Balancer");
  auto& balancer = s.world.AddComponent<MatchHookBrickBalancer>(object);
  balancer.m_probability = 1;
  balancer.m_relationGoal = false;
  balancer.m_type = MatchBrickType::BRICK_2;
  s.world.SetActive(object, true);
  const int type = static_cast<int>(MatchBrickType::BRICK_2);
  const auto live = [type] { return MatchDB::Ext()->Item(MatchGoalKind::BRICK, type); };
  const int before = live();
  ASSERT_GT(before, 0) << "the stage's board holds bricks of the type";
  balancer.m_liveCount = before;
  EXPECT_EQ(balancer.Hook(CPoint(0, 4)), nullptr) << "the board holds its live count already";
  EXPECT_EQ(live(), before);
  balancer.m_liveCount = before + 1;
  MatchBlock* made = balancer.Hook(CPoint(0, 4));
  ASSERT_NE(made, nullptr) << "one short of the live count";
  EXPECT_EQ(made->UnitType(), type);
}

TEST_F(SpawnerBag, AMultiBalancerRotatesBackwardsAndGoesOnFromTheNextEntryAfterDroppingOne) {
  platform::GameObject& object = s.world.CreateInactiveObject("Multi");
  auto& multi = s.world.AddComponent<MatchHookMultiBalancer>(object);
  multi.m_probability = 1;
  const auto entry = [](bool relationGoal, HookBlockKind kind, int type) {
    CHookBlockInfo info;
    info.m_relationGoal = relationGoal;
    info.m_liveCount = 1000;
    info.m_blockKind = kind;
    info.m_blockType = type;
    return info;
  };
  // Index 0 is a character skill, never a goal of this stage.
  multi.m_hookBlockInfos = {entry(true, HookBlockKind::SKILL, 15), entry(false, HookBlockKind::BRICK, 1),
                            entry(false, HookBlockKind::BRICK, 2)};
  s.world.SetActive(object, true);
  ASSERT_FALSE(__GOAL_::IsGoal(MatchGoalKind::SKILL, 15));
  ASSERT_EQ(multi.StartIndex(), 2) << "the first call starts at the last entry";
  struct Step {
    int made;
    int startAfter;
    int entries;
  };
  // The third call starts on the goal-less entry at index 0: it is dropped
  // (the last entry takes its place) and the brick 1 now at index 1 serves.
  const Step steps[] = {{2, 1, 3}, {1, 0, 3}, {1, 1, 2}, {1, 0, 2}, {2, 1, 2}};
  int call = 0;
  for (const Step& step : steps) {
    ++call;
    MatchBlock* block = multi.Hook(CPoint(0, 4));
    ASSERT_NE(block, nullptr) << "call " << call;
    EXPECT_EQ(block->UnitType(), step.made) << "call " << call;
    EXPECT_EQ(multi.StartIndex(), step.startAfter) << "call " << call;
    EXPECT_EQ(multi.EntryCount(), step.entries) << "call " << call;
  }
}

}  // namespace
