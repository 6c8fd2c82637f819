// Gift boxes: the reward drawn by weight from the shipped tables, the
// target cells of each affect type, and the delivery 1.5 s after the box
// has gone. Table 1 gives a BRICK_1 brick, 2 an ice layer, 3 grass, 4 a
// brick of two colours weighted 3 to 1.
#include <set>

#include "prop_kit.h"

namespace {

using T = MatchPropType;

// Fills only the kind, the unit type and the weight; the other values keep their defaults.
CPropBoxRewardInfo Reward(int unitType, int weight) {
  CPropBoxRewardInfo r;
  r.RewardKind = MatchBoxRewardKind::BRICK;
  r.UnitType = unitType;
  r.Weight = weight;
  return r;
}

TEST(PropBoxRewardTable, DrawsFollowTheWeightsAndTheirOwnSumWhateverTheTotalSays) {
  CPropBoxRewardTableInfo table;
  table.TotalWeight = 10;  // authored wrong: the draw ignores it
  // Only positive weights count: 3 + 1 = 4, while the 0 and the -2 neither add to the sum nor take
  // from it.
  table.Rewards = {Reward(1, 3), Reward(2, 1), Reward(3, 0), Reward(4, -2)};
  EXPECT_EQ(MatchPropRewardManager::WeightSum(table), 4);
  // Draws 0 to 2 fall within the first reward's weight of 3, and draw 3 falls to the second
  // reward.
  const int expected[] = {1, 1, 1, 2};
  for (int draw = 0; draw < 4; ++draw) {
    const CPropBoxRewardInfo* picked = MatchPropRewardManager::PickReward(table, draw);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->UnitType, expected[draw]) << "draw " << draw;
  }
  // A valid draw runs from 0 to the sum less one, so 4 picks nothing even though TotalWeight says
  // 10.
  EXPECT_EQ(MatchPropRewardManager::PickReward(table, 4), nullptr);
}

TEST(PropBoxRewardTable, ExtensionBitsGiveChainIceAndTurnInThatOrder) {
  CPropBoxRewardInfo r;
  // 7 sets the bits 1, 2 and 4, one for each extension. IntValue2 to IntValue4 then give the lives
  // of chain, ice and turn.
  r.IntValue1 = 7;
  r.IntValue2 = 2;
  r.IntValue3 = 3;
  r.IntValue4 = 4;
  const CMatchBlockExtInfos ext = RewardExtensions(r);
  ASSERT_EQ(ext.size(), 3u);
  EXPECT_EQ(ext[0].Type, 0);
  EXPECT_EQ(ext[0].HP, 2);
  EXPECT_EQ(ext[1].Type, 1);
  EXPECT_EQ(ext[1].HP, 3);
  EXPECT_EQ(ext[2].Type, 2);
  EXPECT_EQ(ext[2].HP, 4);
  // Only the second bit is left, so ice comes alone although the lives of all three are still
  // filled in.
  r.IntValue1 = 2;
  ASSERT_EQ(RewardExtensions(r).size(), 1u);
  EXPECT_EQ(RewardExtensions(r)[0].Type, 1);
  r.IntValue1 = 0;
  EXPECT_TRUE(RewardExtensions(r).empty());
}

class PropRewards : public PropStageTest {
 protected:
  // Creates the manager if there is none and steps up to 10 frames for its tables. It may still
  // come back unloaded, and it must not be used where a test needs the time before loading or the
  // absence of a manager.
  MatchPropRewardManager* Manager() {
    MatchPropRewardManager* manager = MatchPropRewardManager::Ensure();
    for (int i = 0; i < 10 && !manager->IsLoaded(); ++i) s.runtime.Step(1);
    return manager;
  }
  // The box has one life, so a single broken neighbour is enough to open it.
  MatchPropGiftBox* Box(const CPoint& point, AFFECT_TYPE type, int count, int id) {
    return BuildProp<MatchPropGiftBox>(
        point, std::make_shared<CPropBoxSpawnInfo>(static_cast<int>(T::GIFT_BOX), SpawnUnitFlag::NONE, 1, type, count, id));
  }
  // Collapses repeated cells, so its size equals the list's size only when no cell was targeted
  // twice.
  static std::set<std::pair<int, int>> Distinct(const std::vector<CPoint>& points) {
    std::set<std::pair<int, int>> cells;
    for (const CPoint& p : points) cells.insert({p.m_row, p.m_col});
    return cells;
  }
};

TEST_F(PropRewards, AReplaceBoxBuildsItsBrickOnItsOwnCellOnePointFiveSecondsAfterBreaking) {
  MatchPropGiftBox* box = Box(CPoint(4, 4), AFFECT_TYPE::REPLACE, 5, 1);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->BoxComp(), nullptr);
  EXPECT_EQ(box->BoxComp()->m_rewardBoxID, 1);
  MatchPropRewardManager* manager = Manager();
  ASSERT_TRUE(manager->IsLoaded());
  BreakNeighbour(CPoint(4, 5), MatchBrokenType::MATCH, Damage(MatchDamageType::MATCH));
  // The targets are chosen once the box has gone, about 0.25 s after the break, so they are read
  // just after that.
  Wait(0.26);
  ASSERT_EQ(manager->LastTargets().size(), 1u) << "the count is ignored";
  EXPECT_EQ(manager->LastTargets()[0].ToString(), CPoint(4, 4).ToString());
  // The cell stays closed while the reward is on its way, so that no other brick takes the place
  // meant for it.
  EXPECT_TRUE(s.board->Item(4, 4)->IsFlagON(MatchGridFlag::NO_ENTRY_REF));
  // Three frames short of the full delay: 0.26 + 1.45 = 1.71 s after the break, while the brick is
  // due at about 0.25 + 1.5 = 1.75 s.
  EXPECT_TRUE(StepsUnsettledFor(1.5 - 3.0 / 60.0)) << "the board waits for the reward";
  EXPECT_EQ(s.BrickAt(4, 4), nullptr);
  ASSERT_GE(s.StepUntilSettled(), 0);
  MatchBrick* brick = s.BrickAt(4, 4);
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->UnitType(), 0);
  // 9 x 9 = 81 blocks: the reward fills the box's cell and no spawned brick comes on top of it.
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81);
}

TEST_F(PropRewards, AroundAtTheEdgeAndBoardPastTheQualifyingCellsDeliverToEachQualifyingCellOnce) {
  MatchPropRewardManager* manager = Manager();
  struct Case {
    const char* name;
    AFFECT_TYPE type;
    int count;
    int id;
    std::size_t targets;
  };
  // From the corner (0, 0) the neighbours are (0, 1), (1, 0) and (1, 1), so a count of 8 is cut to
  // 3. In the same way 200 is cut to the cells that qualify.
  const Case cases[] = {
      {"around the corner: three neighbours", AFFECT_TYPE::AROUND, 8, 1, 3},
      {"the whole window: every cell, its own included", AFFECT_TYPE::BOARD, 200, 1, 81},
      {"a count of three", AFFECT_TYPE::BOARD, 3, 1, 3},
      // Last: the extensions stay on their blocks, and a block that carries
      // one takes no further reward.
      {"an extension never lands on the box's own cell", AFFECT_TYPE::BOARD, 200, 2, 80},
  };
  for (const Case& c : cases) {
    manager->Reward(c.id, CPoint(0, 0), {}, c.type, c.count);
    EXPECT_EQ(manager->LastTargets().size(), c.targets) << c.name;
    // The two sizes together show that no cell was chosen twice.
    EXPECT_EQ(Distinct(manager->LastTargets()).size(), c.targets) << c.name;
    // Each delivery has to land before the next case, or its closed cells and pending blocks would
    // mix with that case's targets.
    ASSERT_GE(s.StepUntilSettled(), 0);
    EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81) << c.name;
  }
}

TEST_F(PropRewards, NothingOpensWithoutAnIdAnAffectTypeOrACountOrPastTheTables) {
  MatchPropRewardManager* manager = Manager();
  // A valid opening first leaves two targets behind. They act as a marker: an opening that wrongly
  // went through would replace them, for instance with the single target of a REPLACE.
  manager->Reward(1, CPoint(4, 4), {}, AFFECT_TYPE::AROUND, 2);
  ASSERT_EQ(manager->LastTargets().size(), 2u);
  ASSERT_GE(s.StepUntilSettled(), 0);
  // In turn: no id, no affect type, an id past the four tables, and a count of 0, which the call
  // below passes only for AROUND.
  const std::pair<int, AFFECT_TYPE> refused[] = {{0, AFFECT_TYPE::REPLACE},
                                                 {1, AFFECT_TYPE::NONE},
                                                 {5, AFFECT_TYPE::REPLACE},
                                                 {1, AFFECT_TYPE::AROUND}};
  for (const auto& [id, type] : refused) {
    manager->Reward(id, CPoint(4, 4), {}, type, type == AFFECT_TYPE::AROUND ? 0 : 1);
    EXPECT_EQ(manager->LastTargets().size(), 2u) << "nothing opened for id " << id;
  }
}

TEST_F(PropRewards, ABoxOpenedBeforeTheTablesLoadIsOpenedWhenTheyArrive) {
  LogRecorder log;
  // Ensure is called directly because Manager() would step frames until the tables were there.
  MatchPropRewardManager* manager = MatchPropRewardManager::Ensure();
  ASSERT_FALSE(manager->IsLoaded());
  manager->CheckUseResource(100);  // past the table count: kept, registers nothing
  // Without tables the reward cannot be drawn yet, so the request is kept and counted in
  // WaitingBoxes until they load.
  manager->Reward(1, CPoint(4, 4), {}, AFFECT_TYPE::REPLACE, 1);
  EXPECT_EQ(manager->WaitingBoxes(), 1);
  for (int i = 0; i < 10 && !manager->IsLoaded(); ++i) s.runtime.Step(1);
  ASSERT_TRUE(manager->IsLoaded());
  EXPECT_EQ(manager->WaitingBoxes(), 0);
  ASSERT_EQ(manager->LastTargets().size(), 1u);
  ASSERT_GE(s.StepUntilSettled(), 0);
  ASSERT_NE(s.BrickAt(4, 4), nullptr);
  EXPECT_EQ(s.BrickAt(4, 4)->UnitType(), 0);
  // Leaving out the first letter lets the search match both "Index" and "index".
  EXPECT_TRUE(log.Matching("ndex").empty()) << "a large id is no index fault";
}

TEST_F(PropRewards, AGiftBoxWithoutARewardIdBreaksLikeAPlainProp) {
  MatchPropGiftBox* box = Box(CPoint(4, 4), AFFECT_TYPE::REPLACE, 1, 0);
  ASSERT_NE(box, nullptr);
  // IsExist only looks. Calling Manager() here would create the very object whose absence is being
  // checked.
  EXPECT_FALSE(MatchPropRewardManager::IsExist()) << "no manager for a box without a reward";
  BreakNeighbour(CPoint(4, 5), MatchBrokenType::MATCH, Damage(MatchDamageType::MATCH));
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_FALSE(MatchPropRewardManager::IsExist());
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81) << "the spawners refilled its cell";
}

TEST_F(PropRewards, AWeightedTableGivesItsFirstRewardAboutThreeTimesAsOften) {
  MatchPropRewardManager* manager = Manager();
  int first = 0;
  int second = 0;
  // With weights of 3 to 1, 400 draws give about 300 and 100. The bounds below accept 267 to 319
  // first rewards, which leaves room for chance.
  for (int i = 0; i < 400; ++i) {
    manager->Reward(4, CPoint(4, 4), {}, AFFECT_TYPE::AROUND, 1);
    const CPropBoxRewardInfo* reward = manager->LastReward();
    ASSERT_NE(reward, nullptr);
    (reward->UnitType == 1 ? first : second) += 1;
    // Settling after every 40 draws lets the deliveries land instead of piling up around one cell.
    if (i % 40 == 39) {
      ASSERT_GE(s.StepUntilSettled(), 0);
    }
  }
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_GT(first, 2 * second);
  EXPECT_LT(first, 4 * second);
}

}  // namespace
