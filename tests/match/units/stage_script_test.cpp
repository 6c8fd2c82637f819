// The game's stage scripts on the shipped stage: a running sum of broken
// singles, singles resting on every cell of a sub-area under AND, and a
// prop maker run by its operator.
#include "match/logic/pomelo_stage_script.h"
#include "match_engine/flow/block/block_movement.h"
#include "prop_kit.h"

namespace {

// A cookie standing in for the single obstacles: a type and nothing drawn.
class TestCookie final : public MatchSingle {
 public:
  int UnitType() const override { return static_cast<int>(MatchSingleType::COOKIE); }
  int GoalHash() const override { return CHashType::Of(MatchSingleType::COOKIE); }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return nullptr; }
  void joinAvailableBlock() override {}
  void leaveAvailableBlock() override {}
};

// Script() makes an inactive object carrying the AND operator, a test adds and sets its conditions
// there, then Go() switches the object on and runs it. `passes` counts how often the operator has
// passed since it was last zeroed.
class StageScripts : public PropStageTest {
 protected:
  // Each call overwrites `op`, so Go() has to be given the object of the latest Script() call; an
  // older one would be switched on with the listener on the wrong operator.
  platform::GameObject& Script() {
    platform::GameObject& object = s.world.CreateInactiveObject("Script");
    op = &s.world.AddComponent<MatchLogicalAnd>(object);
    return object;
  }
  void Go(platform::GameObject& object) {
    s.world.SetActive(object, true);
    // The listener joins after activation, so only passes raised from here on are counted. The
    // three frames below let a condition that already holds pass before Go() returns.
    op->AddPassedListener([this] { ++passes; });
    s.runtime.Step(3);
  }
  void PutCookie(const CPoint& point) {
    platform::GameObject& object = s.world.CreateInactiveObject("Cookie");
    auto& cookie = s.world.AddComponent<TestCookie>(object);
    s.world.AddComponent<MatchBlockMovement>(object);
    cookie.DoInitialize();
    cookie.DoSetup();
    // The cell's present unit leaves the playground layer first, so the cookie is placed on a
    // vacated cell.
    if (MatchGridUnit* brick = s.board->Item(point)->Item(MatchUnitLayer::PLAYGROUND)) brick->Vanish();
    s.logic->Board()->DisposeUnit(point, &cookie);
    cookie.ResetDeployPos();
    cookie.OnDynamicSpawned(std::make_shared<CSingleSpawnInfo>(0, SpawnUnitFlag::NONE, 1));
  }

  MatchLogicalAnd* op = nullptr;
  int passes = 0;
};

TEST_F(StageScripts, ASumOfCookiesPassesOnTheThirdBrokenCookieNotBefore) {
  platform::GameObject& object = Script();
  auto& sum = s.world.AddComponent<MatchCondSumSingle>(object);
  sum.m_sum = 3;
  EXPECT_EQ(sum.m_comparison, Comparison::GREATE_EQUAL);
  EXPECT_EQ(sum.m_type, MatchSingleType::COOKIE);
  EXPECT_EQ(sum.ToString(), "MatchCondSumSingle:COOKIE, sum=3, OP=GREATE_EQUAL");
  Go(object);
  for (int broken = 1; broken <= 3; ++broken) {
    // Checked before this round's increment: at `broken` = 3 it sees two cookies. By then two
    // notes are counted too, four singles in all, so a sum that ignored the type would already
    // have passed.
    EXPECT_EQ(passes, 0) << broken - 1 << " broken";
    PomeloDB::Ext()->IncRunningSum(MatchGoalKind::SINGLE, static_cast<int>(MatchSingleType::COOKIE));
    PomeloDB::Ext()->IncRunningSum(MatchGoalKind::SINGLE, static_cast<int>(MatchSingleType::NOTE));
    s.runtime.Step(2);
  }
  EXPECT_EQ(passes, 1);
}

TEST_F(StageScripts, AStaySubareaUnderAndPassesOnlyWhenEveryCellHoldsAMaskedSingle) {
  const CPoint cells[] = {CPoint(6, 1), CPoint(6, 2), CPoint(7, 1), CPoint(7, 2)};
  for (const bool all : {false, true}) {
    passes = 0;
    // The first round leaves CPoint(7, 2) with its brick, one cell short of the whole area.
    for (int i = 0; i < (all ? 4 : 3); ++i) PutCookie(cells[i]);
    platform::GameObject& object = Script();
    auto& area = s.world.AddComponent<MatchSubarea>(object);
    area.m_points.assign(std::begin(cells), std::end(cells));
    auto& stay = s.world.AddComponent<MatchCondStaySingleSubarea>(object);
    stay.m_subArea = &area;
    // The mask has one bit per single type, at the type's own number.
    stay.m_singleMask = 1u << static_cast<int>(MatchSingleType::COOKIE);
    EXPECT_EQ(stay.Count(), 4);
    Go(object);
    EXPECT_EQ(stay.OkCells(), all ? 4 : 3);
    EXPECT_EQ(passes, all ? 1 : 0) << (all ? "four cookies" : "three cookies and a brick");
    // The round's script goes before its cells are emptied, and the board settles again so that
    // the next round starts from a board at rest.
    s.world.Destroy(object);
    for (const CPoint& p : cells) {
      if (MatchGridUnit* unit = s.board->Item(p)->Item(MatchUnitLayer::PLAYGROUND)) unit->Vanish();
    }
    ASSERT_GE(s.StepUntilSettled(), 0);
  }
}

TEST_F(StageScripts, APropMakerBuildsItsPropWhenItsOperatorPassesAndAGiftBoxWithoutIdHasNoReward) {
  platform::GameObject& object = Script();
  auto& sum = s.world.AddComponent<MatchCondSumSingle>(object);
  sum.m_sum = 1;
  auto& maker = s.world.AddComponent<MatchDecoMakeProp>(object);
  maker.m_point = CPoint(4, 4);
  maker.m_type = MatchPropType::GIFT_BOX;
  maker.m_hp = 2;
  maker.DoInitialize();
  Go(object);
  EXPECT_FALSE(MatchPropRewardManager::IsExist()) << "a gift box with id 0 needs no manager";
  PomeloDB::Ext()->IncRunningSum(MatchGoalKind::SINGLE, static_cast<int>(MatchSingleType::COOKIE));
  s.runtime.Step(2);
  EXPECT_EQ(passes, 1);
  // The cast gives null for anything but a gift box, so a brick still standing at the cell fails
  // the test too.
  auto* box = dynamic_cast<MatchPropGiftBox*>(s.board->Item(4, 4)->Item(MatchUnitLayer::PLAYGROUND));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->HP(), 2);
  ASSERT_NE(box->BoxComp(), nullptr);
  EXPECT_EQ(box->BoxComp()->m_rewardBoxID, 0);
}

TEST(StageScriptHashes, GoalConditionsAnswerTypeTimesSixteenPlusTheirKind) {
  MatchCondGoalBrick brick;
  brick.m_type = MatchBrickType::BRICK_3;
  MatchCondGoalTower tower;
  MatchCondGoalFusion fusion;
  fusion.m_type = static_cast<MatchFusionType>(10);
  MatchCondGoalProp prop;
  prop.m_type = MatchPropType::BIG_STONE;
  // 33 is 2 * 16 + 1: the type in the upper part, the kind in the low four bits. Likewise 22 is 1
  // * 16 + 6, 167 is 10 * 16 + 7 and 180 is 11 * 16 + 4.
  EXPECT_EQ(brick.GoalHash(), 33);
  EXPECT_EQ(tower.GoalHash(), 22) << "GRILL by default";
  EXPECT_EQ(fusion.GoalHash(), 167);
  EXPECT_EQ(prop.GoalHash(), 180);
}

}  // namespace
