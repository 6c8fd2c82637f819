// What acts between turns: the steak and the grill regrow unless hurt and
// throw ash when they recover from their lowest life, and the extension
// tower counts turns down and sends its extension to its neighbours.
#include "prop_kit.h"
#include "tests/match_engine/flow/test_extension.h"

namespace {

using T = MatchPropType;

// Turns are played by hand here: Ready opens a turn, Do closes it, and a hit placed between the
// two counts as damage within that turn. The steak and grill tests read the life or level left
// after Do, then follow thrown ash by the entry flag on its target cells against game time. The
// tower tests call OnTurn instead and let the board settle, because a count that has run out fires
// at the settle and not in the call. Both later fixtures build on this one and add only a builder
// and, for the tower, a firing count.
class Regrowth : public PropStageTest {
 protected:
  MatchPropSteak* Steak(int life, const CPoint& point = CPoint(4, 4)) {
    return BuildProp<MatchPropSteak>(point, T::STEAK, life);
  }
  static void QuietTurn(ITurnAction& unit) {
    unit.Ready();
    unit.Do();
  }
  // The hit has to fall after Ready and before Do. That is what makes it damage of this turn, so
  // Do must then leave the life where the hit put it.
  static void HurtTurn(ITurnAction& unit, MatchGridUnit& target) {
    unit.Ready();
    target.TakeDamage(Damage(MatchDamageType::HIT));
    unit.Do();
  }
};

TEST_F(Regrowth, ASteakGrowsFromThreeAndFourHoldsAtTwoAndFiveAndStaysPutWhenHurt) {
  struct Case {
    int life;
    bool hurt;
    int after;
  };
  // Quiet rows: 4 grows to 5 and 3 to 4, while 5 is the top and 2 does not grow. Hurt rows are one
  // hit and nothing else, so 4 ends at 3 and is not grown back to 4. Life 1 is left out because it
  // recovers by a different rule, tested below.
  const Case cases[] = {{5, false, 5}, {4, false, 5}, {3, false, 4}, {2, false, 2},
                        {5, true, 4},  {4, true, 3},  {3, true, 2},  {2, true, 1}};
  for (const Case& c : cases) {
    MatchPropSteak* steak = Steak(c.life);
    ASSERT_NE(steak, nullptr);
    EXPECT_TRUE(steak->IsTurnActionRegistered());
    if (c.hurt) {
      HurtTurn(*steak, *steak);
    } else {
      QuietTurn(*steak);
    }
    EXPECT_EQ(steak->HP(), c.after) << c.life << (c.hurt ? " hurt" : " quiet");
    // The row that drops from 2 to 1 reaches the lowest life but does not recover in the same
    // turn, so even there no ash target is chosen.
    EXPECT_TRUE(steak->AshTargets().empty());
    // The next case builds its steak on the same cell, so this one leaves first and a frame passes
    // in between.
    steak->Vanish();
    s.runtime.Step(1);
  }
}

TEST_F(Regrowth, ASteakHurtToFourGrowsBackOnlyAfterTheNextQuietTurn) {
  MatchPropSteak* steak = Steak(5);
  HurtTurn(*steak, *steak);
  EXPECT_EQ(steak->HP(), 4);
  QuietTurn(*steak);
  EXPECT_EQ(steak->HP(), 5);
}

TEST_F(Regrowth, ASteakAtOneLifeRecoversAfterAQuietTurnAndTwoBricksTurnToAshLater) {
  // Starting at 3 and taking two hits brings the steak to 1 inside an open turn, which separates
  // being knocked down from standing at 1 when a turn begins.
  MatchPropSteak* steak = Steak(3);
  steak->Ready();
  steak->TakeDamage(Damage(MatchDamageType::HIT));
  steak->TakeDamage(Damage(MatchDamageType::HIT));
  steak->Do();
  EXPECT_EQ(steak->HP(), 1) << "knocked down in the turn: no recovery at its settle";
  // Taken before the recovering turn, so the 1.5 s below are measured from the recovery itself.
  const double start = platform::Time::GameTime();
  QuietTurn(*steak);
  EXPECT_EQ(steak->HP(), 5);
  ASSERT_EQ(steak->AshTargets().size(), 2u);
  // The cells are kept apart from the steak's own list, so the later checks look at the same two
  // cells whatever that list holds by then.
  std::vector<CGrid*> targets;
  for (const CPoint& p : steak->AshTargets()) {
    CGrid* cell = s.board->Item(p);
    targets.push_back(cell);
    EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::NO_ENTRY_REF));
    ASSERT_NE(cell->Block(), nullptr);
    EXPECT_TRUE(cell->Block()->IsPossessed()) << "the brick waits for its ash";
  }
  // Stops two frames short of 1.5 s, at about 1.467 s, so frame rounding cannot carry the wait
  // past the landing. The loop further down ends about two frames after 1.5 s for the same reason.
  EXPECT_TRUE(StepsUnsettledFor(1.5 - 2.0 / 60.0));
  for (CGrid* cell : targets) EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::NO_ENTRY_REF));
  while (platform::Time::GameTime() - start < 1.5 + 2.0 / 60.0) s.runtime.Step(1);
  for (CGrid* cell : targets) {
    EXPECT_TRUE(cell->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF)) << "the ash was built 1.5 s after the recovery";
  }
}

TEST_F(Regrowth, ABrokenSteakTakesNoFurtherTurnStepAndOneOnAnOffCellWaits) {
  MatchPropSteak* steak = Steak(1);
  // A plain pointer could not be read once the steak is destroyed; the reference answers null
  // instead.
  const platform::Ref<MatchPropSteak> ref(steak);
  steak->TakeDamage(Damage(MatchDamageType::HIT));
  Wait(0.3);
  EXPECT_EQ(ref.Get(), nullptr);

  MatchPropSteak* off = Steak(3, CPoint(2, 2));
  // Registration follows the cell's state: switching the cell off takes the steak out of the turn
  // actions, and switching it on puts the same steak back.
  s.board->Item(2, 2)->TurnOFF(MatchGridFlag::NONE);
  EXPECT_FALSE(off->IsTurnActionRegistered());
  s.board->Item(2, 2)->TurnON();
  EXPECT_TRUE(off->IsTurnActionRegistered());
}

// ---- grill ---------------------------------------------------------------------------------------------

class Grill : public Regrowth {
 protected:
  // Levels are given from 1 while LevelIndex counts from 0, so level 2 reads as index 1 and level
  // 5 as index 4. The cast gives null for a unit of another type, hence the null check after each
  // build.
  MatchTowerGrill* Build(int level, const CPoint& point = CPoint(4, 4)) {
    MatchGridUnit* unit = PomeloUnitBuilder::Ext()->Build(
        point, std::make_shared<CTowerGrillSpawnInfo>(SpawnUnitFlag::NONE, level), true);
    return dynamic_cast<MatchTowerGrill*>(unit);
  }
};

TEST_F(Grill, LevelsFollowTheSteaksRuleAndTheLowestHitTakesTheSteakOnce) {
  MatchTowerGrill* grill = Build(2);
  ASSERT_NE(grill, nullptr);
  EXPECT_EQ(grill->LevelIndex(), 1);
  grill->Ready();
  for (int i = 0; i < 3; ++i) grill->TakeDamage(Damage(MatchDamageType::HIT));
  EXPECT_EQ(grill->LevelIndex(), 3) << "index 0, the steak taken and back to 4, then 3";
  // The steak counts once the last hit's clip has played on the skeleton.
  Wait(0.5);
  EXPECT_EQ(PomeloDB::Ext()->GetRunningSum(MatchGoalKind::TOWER, 1), 1);
  grill->Do();
  // Still the turn opened before the three hits: the half second of waiting does not end it, only
  // Do does.
  EXPECT_EQ(grill->LevelIndex(), 3) << "no growth in a turn that hurt it";
  QuietTurn(*grill);
  EXPECT_EQ(grill->LevelIndex(), 4);
  QuietTurn(*grill);
  EXPECT_EQ(grill->LevelIndex(), 4);
  // The level is kept apart from HP, which stays at -1 through hits and growth.
  EXPECT_EQ(grill->HP(), -1);
}

TEST_F(Grill, OnlyBricksBrokenByAMatchLowerItAndOneDamageCountsOnce) {
  MatchTowerGrill* grill = Build(5);
  ASSERT_NE(grill, nullptr);
  // Both neighbours share this one damage object. Index 4 therefore drops once to 3; counting each
  // broken brick would give 2.
  const auto match = Damage(MatchDamageType::MATCH);
  BreakNeighbour(CPoint(4, 3), MatchBrokenType::MATCH, match);
  BreakNeighbour(CPoint(4, 5), MatchBrokenType::MATCH, match);
  EXPECT_EQ(grill->LevelIndex(), 3) << "several neighbours of one damage: one level";
  BreakNeighbour(CPoint(3, 4), MatchBrokenType::HIT, Damage(MatchDamageType::HIT));
  EXPECT_EQ(grill->LevelIndex(), 3) << "a skill's hit next to it does not count";
  // The brick at (5, 4) lies south of the grill, so this side of the grill's own cell is the one
  // between them. The damage used next is a new one, which leaves the barrier as the only reason
  // it does not count.
  s.board->Item(4, 4)->BarrierON(CardinalDirectionBit::SOUTH);
  BreakNeighbour(CPoint(5, 4), MatchBrokenType::MATCH, Damage(MatchDamageType::MATCH));
  EXPECT_EQ(grill->LevelIndex(), 3) << "not through a barrier of its own cell";
  s.board->Item(4, 4)->BarrierOFF(CardinalDirectionBit::SOUTH);
  const auto hit = Damage(MatchDamageType::HIT);
  // Announcing the hit ties its id to the grill without lowering the level. The same damage then
  // arrives through a neighbour as a match break, which would otherwise count.
  grill->PredictDamage(hit);
  BreakNeighbour(CPoint(3, 4), MatchBrokenType::MATCH, hit);
  EXPECT_EQ(grill->LevelIndex(), 3) << "an announced hit's id does not count again through a neighbour";
}

TEST_F(Grill, RecoveringFromTheLowestLevelThrowsAshThatLandsAfterOnePointTwoSeconds) {
  MatchTowerGrill* grill = Build(1);
  ASSERT_NE(grill, nullptr);
  const double start = platform::Time::GameTime();
  QuietTurn(*grill);
  EXPECT_EQ(grill->LevelIndex(), 4);
  ASSERT_EQ(grill->AshTargets().size(), 2u);
  std::vector<CGrid*> targets;
  for (const CPoint& p : grill->AshTargets()) targets.push_back(s.board->Item(p));
  // Checks each frame up to about 1.167 s, and the three frames after it pass 1.2 s, so the
  // landing is caught between the two.
  while (platform::Time::GameTime() - start < 1.2 - 2.0 / 60.0) {
    s.runtime.Step(1);
    for (CGrid* cell : targets) ASSERT_TRUE(cell->IsFlagON(MatchGridFlag::NO_ENTRY_REF));
  }
  Wait(3.0 / 60.0);
  for (CGrid* cell : targets) EXPECT_TRUE(cell->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF));
}

// ---- extension tower ----------------------------------------------------------------------------------

// The block extensions stand in as plain counted layers.
class ExtensionTower : public Regrowth {
 protected:
  void SetUp() override {
    Regrowth::SetUp();
    MatchBlock::__EXT_BUILDERs = TestExtension::Builders();
  }
  MatchTowerExtension* Build(int turn, MatchExtensionType ext, const CPoint& point = CPoint(4, 4)) {
    MatchGridUnit* unit = PomeloUnitBuilder::Ext()->Build(
        point, std::make_shared<CTowerExtSpawnInfo>(SpawnUnitFlag::NONE, turn, ext, 1), true);
    return dynamic_cast<MatchTowerExtension*>(unit);
  }
  // Firings are counted under entry 0 of the tower goal; the grill's taken steak is read from
  // entry 1.
  int Fired() const { return PomeloDB::Ext()->GetRunningSum(MatchGoalKind::TOWER, 0); }
};

TEST_F(ExtensionTower, CountsThreeTurnsDownAndFiresAtTheThirdSettle) {
  MatchTowerExtension* tower = Build(3, MatchExtensionType::ICE);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->TurnText(), "3");
  EXPECT_TRUE(s.board->Item(4, 4)->IsFlagON(MatchGridFlag::NO_TILE));
  for (const char* shown : {"2", "1"}) {
    tower->OnTurn();
    EXPECT_EQ(tower->TurnText(), shown);
    ASSERT_GE(s.StepUntilSettled(), 0);
    EXPECT_EQ(Fired(), 0);
  }
  // The third turn only brings the count to 0. The firing and the return to "3" wait for the
  // settle below.
  tower->OnTurn();
  EXPECT_EQ(tower->TurnText(), "0");
  std::vector<MatchBlock*> neighbours;
  // Gathers the eight blocks around (4, 4) before the settle, so the blocks checked afterwards are
  // the ones that stood there when the count ran out.
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr != 0 || dc != 0) neighbours.push_back(s.board->Item(4 + dr, 4 + dc)->Block());
    }
  }
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(tower->TurnText(), "3");
  EXPECT_EQ(Fired(), 1);
  for (MatchBlock* block : neighbours) {
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->ExtensionFlags() & (1u << 1), 0u) << block->Point().ToString() << " wears ice";
    EXPECT_FALSE(block->IsPossessed()) << "released once the extension is on";
  }
}

TEST_F(ExtensionTower, SkipsBlocksThatAlreadyWearItsTypeAndCountsAnEarlyFiring) {
  MatchTowerExtension* tower = Build(1, MatchExtensionType::CHAIN);
  ASSERT_NE(tower, nullptr);
  tower->OnTurn();
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(Fired(), 1);
  // Every neighbour wears chain now: the next firing finds none.
  tower->OnTurn();
  // The turn before left the count at 0 with its firing pending. This one fires that at once,
  // giving 2, then counts the restored 1 down to 0 again, which leaves the third firing for the
  // settle.
  tower->OnTurn();
  EXPECT_EQ(Fired(), 2) << "the turn that came before the settle fired at once and counted";
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(Fired(), 3) << "the second turn ran the count out again";
  EXPECT_EQ(tower->TurnText(), "1");
}

TEST_F(ExtensionTower, ASwipeCountsATurnOnTheTower) {
  // Placed at (8, 8), away from the swiped cells. OnTurn is not called here, so the step from 3 to
  // 2 has to come from the turn the swipe makes.
  MatchTowerExtension* tower = Build(3, MatchExtensionType::ICE, CPoint(8, 8));
  ASSERT_NE(tower, nullptr);
  s.Swipe(4, 3, {100.0f, 0.0f});
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(tower->TurnText(), "2");
}

}  // namespace
