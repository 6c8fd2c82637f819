// The block as a unit and its state machine: registration and counting,
// turn switches, carried units, input locks, reuse, the extension manager
// and the records a block carries, the ways state changes take effect, and
// dying.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage_fixture.h"
#include "test_extension.h"

namespace {

using F = MatchGridFlag;
using L = MatchUnitLayer;
using M = MatchMilepost;
using S = MatchBlock::BlockState;

// The stage is made but not played, so blocks stay in READY and a test sees just the effect of its
// own calls. Four extension types are configured, which makes 0 to 3 the valid type numbers.
class BlockTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    MatchBlock::__Config(4, TestExtension::Builders());
  }

  // A brick that has landed and rests on the bottom row.
  TestBrick* RestingBrick(int col, int type = 1, CMatchBlockExtInfos extensions = {}) {
    // Steps until the brick is in STOP and its stay-in notice has been given, so that the next
    // step acts on what the test asks for. Play has to be running, as a brick in READY never gets
    // to STOP. After 10 frames it returns the brick in whatever state it has reached.
    TestBrick* brick = stage->BuildBrick(CPoint(8, col), type, SpawnUnitFlag::NONE, std::move(extensions));
    for (int frame = 0; frame < 10 && !(brick->CurrentState() == S::STOP && !brick->NotiStayIn()); ++frame) {
      stage->runtime.Step(1);
    }
    return brick;
  }

  std::shared_ptr<CSpawnUnitInfo> Info(L layer, MatchUnitKind kind, int type = 0) {
    return std::make_shared<CSpawnUnitInfo>(layer, kind, type, SpawnUnitFlag::NONE);
  }
};

// For tests that need the state machine to run past READY. The base setup has to come first,
// because it makes the stage that `Play()` is called on.
class PlayingBlockTest : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    ASSERT_TRUE(stage->Play());
  }
};

// ---- registration and counting ----------------------------------------------------------

TEST_F(BlockTest, AnInfoThatIsNoBlockSpawnInfoLeavesTheBlockRegisteredAndUntouched) {
  TestBrick* brick = stage->builder->AssignBrick(2);
  stage->board->DisposeUnit(CPoint(2, 2), brick);
  brick->AddHP(2);
  brick->OnDynamicSpawned(Info(L::UNDERGROUND, MatchUnitKind::TILE, 1));
  EXPECT_EQ(log.Count(".OnDynamicSpawned(SpawnUnit[UNDERGROUND,TILE,1,NONE]): Failed, Invalid Info!"), 1);
  EXPECT_TRUE(__LOGIC_::BlockGroup().Has(brick));
  EXPECT_EQ(brick->HP(), 3);
  EXPECT_EQ(stage->db->Item(2), 0) << "not counted";
}

TEST_F(BlockTest, ABlockOnASwitchedOffCellCountsOnlyOnceTheCellComesOn) {
  CGrid* cell = stage->board->Item(3, 3);
  // `F::NONE` switches the cell off without a further flag, unlike the SKIP used for skip cells.
  cell->TurnOFF(F::NONE);
  TestBrick* brick = stage->BuildBrick(cell->Point(), 4);
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(stage->db->Item(4), 0);
  EXPECT_FALSE(stage->db->PureBrickTable()[4].Has(brick));
  // Being built on a cell that is off disables the animation, and nothing else has been played
  // yet.
  EXPECT_EQ(brick->Anim().calls, std::vector<std::string>{"Disable"});
  // Switching on does the whole of the delayed entry in one call: the count, the pure brick table,
  // the animation and a rematch. The match lock goes on with the rematch, so that neighbours can't
  // match the brick before it has decided.
  cell->TurnON();
  EXPECT_EQ(stage->db->Item(4), 1);
  EXPECT_TRUE(stage->db->PureBrickTable()[4].Has(brick));
  EXPECT_EQ(brick->CurrentState(), S::REMATCH) << "it re-matches at once";
  EXPECT_TRUE(cell->IsFlagON(F::BLOCK_LOCK_MATCH));
  EXPECT_EQ(brick->Anim().Count("Enable"), 1);
  // Switching off undoes the count and the table entry, so repeated switching can't count a brick
  // twice.
  cell->TurnOFF(F::NONE);
  EXPECT_EQ(stage->db->Item(4), 0);
  EXPECT_FALSE(stage->db->PureBrickTable()[4].Has(brick));
  EXPECT_EQ(stage->mode->totals.size(), 0u) << "bricks are no goal here";
}

TEST_F(PlayingBlockTest, SwitchingTheCellOfAMovingOrDoneBlockReachesOnlyItsExtensions) {
  // The pair is extension type 1 with 5 hp.
  TestBrick* falling = stage->BuildBrick(CPoint(0, 2), 1, SpawnUnitFlag::NONE, {{1, 5}});
  for (int frame = 0; frame < 10 && !falling->IsMoving(); ++frame) stage->runtime.Step(1);
  ASSERT_TRUE(falling->IsMoving());
  auto* extension = dynamic_cast<TestExtension*>(falling->ExtensionMgr().Extensions()[1].get());
  ASSERT_NE(extension, nullptr);
  // Drops the calls recorded while the brick was built, so that the list below holds just the two
  // switches.
  extension->calls.clear();
  CGrid* cell = falling->Grid();
  // A resting block would go to REMATCH when its cell comes on. For a block in MOVE that would
  // break off the fall, so its state and the cell's match lock must stay as they are.
  cell->TurnOFF(F::NONE);
  cell->TurnON();
  EXPECT_EQ(extension->calls, (std::vector<std::string>{"TurnOFF", "TurnON"}));
  EXPECT_EQ(falling->CurrentState(), S::MOVE);
  EXPECT_FALSE(cell->IsFlagON(F::BLOCK_LOCK_MATCH));

  TestBrick* done = RestingBrick(5);
  done->Suicide(true);
  // The same holds for a dying brick: coming back on must not pull it out of DIE into a rematch.
  done->Grid()->TurnOFF(F::NONE);
  done->Grid()->TurnON();
  EXPECT_EQ(done->CurrentState(), S::DIE);
}

// ---- carried units ------------------------------------------------------------------------

TEST_F(PlayingBlockTest, CarriedUnitsOnePerLayerAreBuiltFromUndergroundUpWhenTheBlockDies) {
  TestBrick* brick = RestingBrick(4, 2);
  brick->SetSpawnUnit(Info(L::SKY, MatchUnitKind::TILE, 1));
  brick->SetSpawnUnit(Info(L::UNDERGROUND, MatchUnitKind::TILE, 2));
  brick->SetSpawnUnit(Info(L::UNDERGROUND, MatchUnitKind::TILE, 3));
  brick->SetSpawnUnit(Info(L::PLAYGROUND, MatchUnitKind::SKILL, 4));
  brick->SetSpawnUnit(nullptr);
  EXPECT_EQ(log.Count(".SetSpawnUnit(): Failed, addSpawnInfo(), Kind[TILE]!"), 1);
  EXPECT_EQ(log.Count(".SetSpawnUnit(): Failed, spawnInfo is null."), 1);
  EXPECT_EQ(brick->SpawnUnitInfo(L::UNDERGROUND)->m_unitType, 2) << "the first stays";
  int sums = 0;
  // Listens to the running sum of broken type 2 bricks, to show that a break by a hit is left out
  // when a piece is due on the brick's own layer.
  stage->db->AddChangedRunningSum(MatchGoalKind::BRICK, 2, [&sums](int) { ++sums; });
  CGridControl::Hit(brick->Grid(), MatchDMG::GEN().Generate(MatchDamageType::HIT));
  stage->runtime.Step(20);
  EXPECT_EQ(stage->builder->others, (std::vector<std::string>{"SpawnUnit[UNDERGROUND,TILE,2,NONE]@Row[8],Col[4]",
                                                              "SpawnUnit[PLAYGROUND,SKILL,4,NONE]@Row[8],Col[4]",
                                                              "SpawnUnit[SKY,TILE,1,NONE]@Row[8],Col[4]"}));
  EXPECT_EQ(sums, 0) << "a piece waits on the playground: the hit is not reported as a break";
}

// ---- input locks ------------------------------------------------------------------------------

TEST_F(BlockTest, GuidedInputLocks) {
  TestBrick* brick = stage->BuildBrick(CPoint(4, 4), 0);
  struct Case {
    M lock;
    M swipe;
    bool valid;
  };
  for (const Case& c : {Case{M::END, M::LEFT, true}, Case{M::END, M::UP_LEFT, true}, Case{M::RIGHT, M::RIGHT, true},
                        Case{M::RIGHT, M::LEFT, false}, Case{M::RIGHT, M::RIGHT_DOWN, false},
                        Case{M::UP_LEFT, M::UP_LEFT, false}, Case{M::UP_LEFT, M::UP, false}}) {
    brick->LockInputForMilepost(c.lock);
    EXPECT_EQ(brick->IsVaildInputForMilepost(c.swipe), c.valid)
        << platform::EnumToString(c.lock) << " " << platform::EnumToString(c.swipe);
  }
  brick->LockInputForMilepost(M::RIGHT);
  EXPECT_FALSE(brick->IsValidInputDoubleClick());
  brick->LockInputForMilepost(M::UP_LEFT);
  EXPECT_TRUE(brick->IsValidInputDoubleClick());
  brick->FreeInputForMilepost();
  EXPECT_TRUE(brick->IsValidInputDoubleClick());
}

TEST_F(BlockTest, ResetOfABlockStillOnACellLogsAndResetsIt) {
  TestBrick* brick = stage->BuildBrick(CPoint(5, 5), 3);
  // Read before the reset, since a reused block must get a new id to be told apart from its former
  // life.
  const int history = brick->HistoryID();
  // The block still owns a cell, which is logged, but the reset goes through. It has to release
  // both sides: the block loses its grid, and the cell loses the unit, its layer flag and BRICK_4,
  // the flag of type 3.
  brick->Reset();
  EXPECT_EQ(log.Count(".Clear(): m_ownerGrid="), 1);
  EXPECT_FALSE(brick->HasGrid());
  EXPECT_EQ(stage->board->Item(5, 5)->Item(L::PLAYGROUND), nullptr);
  EXPECT_TRUE(stage->board->Item(5, 5)->IsFlagOFF(F::LAYER_PLAYGROUND | F::BRICK_4));
  EXPECT_EQ(brick->CurrentState(), S::INIT);
  EXPECT_EQ(brick->HP(), 0);
  EXPECT_NE(brick->HistoryID(), history);
  EXPECT_FALSE(stage->db->PureBrickTable()[3].Has(brick));
  EXPECT_EQ(brick->Anim().Count("Clear"), 1);
  // The test takes the block out of the group itself before destroying the object, so that the
  // group isn't left with an entry for a destroyed block.
  __LOGIC_::BlockGroup().Remove(brick);
  stage->world.Destroy(brick->GetGameObject());
}

// ---- extensions and records -----------------------------------------------------------------

TEST_F(BlockTest, TheExtensionManagerAppliesChecksAndClearsLayers) {
  // Extension type 2 with 1 hp. Each type is one bit in the flags, here 1 << 2 = 4, and a brick
  // with an extension is listed in the extension table instead of the pure one.
  TestBrick* brick = stage->BuildBrick(CPoint(6, 1), 5, SpawnUnitFlag::NONE, {{2, 1}});
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->ExtensionFlags(), 4u);
  EXPECT_TRUE(brick->Grid()->IsFlagON(F::BLOCK_EXTENSION));
  EXPECT_TRUE(stage->db->ExtBrickTable()[5].Has(brick));
  // Four cases in one call. {2, 2} adds 2 hp to the layer already there, {0, 0} carries no value,
  // and types 9 and -1 lie outside the configured range. Each bad pair is logged and skipped, so
  // the flags are still 4.
  brick->ApplyExntension({{2, 2}, {0, 0}, {9, 1}, {-1, 3}});
  EXPECT_EQ(log.Count("._applyExtendData(): Invalid info=0!"), 1);
  EXPECT_EQ(log.Count("._applyExtendData(): Invalid type=9!"), 1) << "types from data are checked";
  EXPECT_EQ(log.Count("._applyExtendData(): Invalid type=-1!"), 1);
  EXPECT_EQ(brick->ExtensionFlags(), 4u);
  // The third entry switches on extension type 2 as a goal, and its break is then reported as the
  // pair {32, true}.
  __GOAL_::__Config({{false, false, true}});
  const auto hit = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // The layer has 1 + 2 = 3 hp and each hit takes one, so the third hit breaks it. None of the
  // three reaches the brick beneath.
  for (int i = 0; i < 3; ++i) CGridControl::Hit(brick->Grid(), hit);
  EXPECT_EQ(brick->ExtensionFlags(), 0u) << "hp 1 + 2 took three hits";
  EXPECT_EQ(stage->mode->goals, (std::vector<std::pair<int, bool>>{{2 * 16, true}}));
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::EXTENSION, 2), 1);
  EXPECT_TRUE(stage->db->PureBrickTable()[5].Has(brick));
  EXPECT_FALSE(brick->IsDied()) << "only the layer broke";
}

// The list has four places. Removing index 1 closes the gap, so RIGHT_TOP moves down to index 1.
// Two entries plus three pushes would make five, so the last push is refused.
TEST_F(BlockTest, SquareListsAndEqualBricks) {
  CCubeInfo cubes;
  cubes.Push(CubeType::LEFT_BOTTOM);
  cubes.Push(CubeType::RIGHT_BOTTOM);
  cubes.Push(CubeType::RIGHT_TOP);
  cubes.RemoveAt(1);
  EXPECT_EQ(cubes.Count(), 2);
  EXPECT_EQ(cubes[0], CubeType::LEFT_BOTTOM);
  EXPECT_EQ(cubes[1], CubeType::RIGHT_TOP);
  cubes.RemoveAt(2);
  EXPECT_EQ(log.Count("[Opal] CCubeInfo.RemoveAt(): Fail Empty or over!"), 1);
  cubes.Push(CubeType::LEFT_TOP);
  cubes.Push(CubeType::LEFT_TOP);
  cubes.Push(CubeType::LEFT_TOP);
  EXPECT_EQ(log.Count("[Opal] CCubeInfo.Push(): Fail size over!"), 1);
  // Reading is checked against the size of four and not against the current count: index 4 logs
  // and gives NONE, while index 0 can still be read after `Clear()`, which resets the count alone.
  EXPECT_EQ(cubes[4], CubeType::NONE);
  EXPECT_EQ(log.Count("[Opal] CCubeInfo.[4]: Fail size over!"), 1);
  cubes.Clear();
  EXPECT_TRUE(cubes.IsEmpty());
  EXPECT_EQ(cubes[0], CubeType::LEFT_BOTTOM) << "entries stay";

  TestBrick* a = stage->BuildBrick(CPoint(1, 1), 3);
  TestBrick* b = stage->BuildBrick(CPoint(1, 2), 3);
  TestBrick* c = stage->BuildBrick(CPoint(1, 3), 4);
  EXPECT_TRUE(a->IsEqual(b));
  EXPECT_FALSE(a->IsEqual(c));
  EXPECT_FALSE(a->IsEqual(nullptr));
  EXPECT_EQ(log.Count(".IsEqual(): Reject, brick is null!"), 1);
  // The hash packs type and kind into one number: type 3 gives 3 * 16 + 1 = 49.
  EXPECT_EQ(a->GoalHash(), 3 * 16 + 1);
}

// ---- state changes -------------------------------------------------------------------------

TEST_F(BlockTest, ABlockWaitsInReadyUntilPlayStarts) {
  TestBrick* brick = stage->BuildBrick(CPoint(8, 0), 0);
  stage->runtime.Step(5);
  EXPECT_EQ(brick->CurrentState(), S::READY);
  ASSERT_TRUE(stage->Play());
  stage->runtime.Step(1);
  EXPECT_EQ(brick->CurrentState(), S::START);
}

// A moving block refuses a delay and keeps falling. For the resting brick, two of the three
// requests fail: `_PENDING` can't be its own target, and the second DONE arrives while the first
// is still waiting.
TEST_F(PlayingBlockTest, DelaysAreRefusedWhileMovingAndPendingRequestsWhilePending) {
  TestBrick* falling = stage->BuildBrick(CPoint(0, 3), 1);
  for (int frame = 0; frame < 10 && falling->CurrentState() != S::MOVE; ++frame) stage->runtime.Step(1);
  falling->switchToDelay(S::DONE, 1.0f);
  EXPECT_EQ(log.Count(".switchToDelay() : Invalid CurrentState!"), 1);
  EXPECT_EQ(falling->CurrentState(), S::MOVE);

  TestBrick* brick = RestingBrick(6);
  brick->pendingChangeTo(S::_PENDING, 4);
  brick->pendingChangeTo(S::DONE, 4);
  brick->pendingChangeTo(S::DONE, 4);
  EXPECT_EQ(log.Count(".pendingChangeTo(): Invalid pending stateFail!"), 2);
  // The first step enters `_PENDING`, and the count of 4 runs over the four steps after it. DONE
  // therefore shows after step 5, not after step 4.
  std::vector<S> states;
  for (int frame = 0; frame < 5; ++frame) {
    stage->runtime.Step(1);
    states.push_back(brick->CurrentState());
  }
  EXPECT_EQ(states, (std::vector<S>{S::_PENDING, S::_PENDING, S::_PENDING, S::_PENDING, S::DONE}))
      << "entered in the late pass of the fourth step in _PENDING";
}

// With no delay the brick goes from DIE to DEATH in one step and is destroyed in the next, without
// a "Die" animation.
TEST_F(PlayingBlockTest, ABlockWithoutDeathDelayDiesInTheNextLatePassWithoutItsAnimation) {
  TestBrick* brick = RestingBrick(2);
  brick->SetDeathDelay(0.0f);
  brick->Suicide(true);
  EXPECT_EQ(brick->CurrentState(), S::DIE);
  // Taken while the brick lives, because the raw pointer must not be used once the object is
  // destroyed. That is also why the animation is checked before the second step.
  const platform::Ref<TestBrick> ref(brick);
  stage->runtime.Step(1);
  EXPECT_EQ(brick->CurrentState(), S::DEATH);
  EXPECT_EQ(brick->Anim().Count("Die"), 0);
  stage->runtime.Step(1);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(stage->db->Item(1), 0);
}

// A rematch on a stunned cell can't be decided, so the brick holds in REMATCH with its lock on,
// and the board must not be taken as stable meanwhile. Once the stun ends it takes one step to
// MATCH, which releases the lock, and one more to STOP.
TEST_F(PlayingBlockTest, ARematchWaitsWhileItsCellIsStunned) {
  TestBrick* brick = RestingBrick(7);
  CGrid* cell = brick->Grid();
  cell->StunON();
  brick->Rematch();
  EXPECT_EQ(brick->CurrentState(), S::REMATCH);
  stage->runtime.Step(3);
  EXPECT_EQ(brick->CurrentState(), S::REMATCH);
  EXPECT_TRUE(cell->IsFlagON(F::BLOCK_LOCK_MATCH)) << "neighbours do not see it as equal";
  EXPECT_FALSE(__LOGIC_::InStabilization);
  cell->StunOFF();
  stage->runtime.Step(1);
  EXPECT_EQ(brick->CurrentState(), S::MATCH);
  EXPECT_FALSE(cell->IsFlagON(F::BLOCK_LOCK_MATCH));
  stage->runtime.Step(1);
  EXPECT_EQ(brick->CurrentState(), S::STOP);
}

TEST_F(PlayingBlockTest, OfTwoDyingBricksOfAMatchOnlyTheFirstWithAFreeSlotCarriesThePiece) {
  TestBrick* first = RestingBrick(0, 3);
  TestBrick* second = RestingBrick(1, 3);
  // Fills the playground slot of the first brick, which leaves the second as the one that can take
  // the match's piece.
  first->SetSpawnUnit(Info(L::PLAYGROUND, MatchUnitKind::TILE, 9));
  const auto match = std::make_shared<CMatchingInfo>(first->Point(), MatchDMG::GEN().Generate(MatchDamageType::MATCH));
  match->m_spawnInfo = Info(L::PLAYGROUND, MatchUnitKind::SKILL, 5);
  // Both bricks share one match info and decide in this order. Whichever takes the piece empties
  // `m_spawnInfo`, so a match can't produce its piece twice.
  for (TestBrick* brick : {first, second}) {
    brick->TakeMatch(match);
    brick->switchToCondition();
  }
  stage->runtime.Step(2);
  EXPECT_EQ(first->SpawnUnitInfo(L::PLAYGROUND)->m_unitKind, MatchUnitKind::TILE) << "no free playground slot";
  ASSERT_NE(second->SpawnUnitInfo(L::PLAYGROUND), nullptr);
  EXPECT_EQ(second->SpawnUnitInfo(L::PLAYGROUND)->m_unitKind, MatchUnitKind::SKILL);
  EXPECT_EQ(match->m_spawnInfo, nullptr);
  EXPECT_EQ(first->BrokenDmgInfo(), match->DmgInfo());
  stage->runtime.Step(30);
  // The tile the first brick carried and the skill the second took over.
  EXPECT_EQ(stage->builder->others.size(), 2u);
  // Both breaks count although pieces are due on the playground. That is the difference from the
  // hit in the carried units test above.
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::BRICK, 3), 2) << "a match's breaks are always reported";
}

// A cover on the sky layer that absorbs what reaches it, or lets it through.
class Cover : public MatchGridUnit {
 public:
  MatchGridFlag UnitMask() const override { return MatchGridFlag::NONE; }
  MatchUnitKind UnitKind() const override { return MatchUnitKind::TILE; }
  MatchUnitKindBit UnitKindBit() const override { return MatchUnitKindBit::TILE; }
  int UnitType() const override { return 1; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::SKY); }
  MatchGridFlag GridLayerBit() const override { return MatchGridFlag::LAYER_SKY; }
  MatchUnitLayerBit UnitAliveBit() const override { return MatchUnitLayerBit::SKY; }
  MatchGoalKind GoalKind() const override { return MatchGoalKind::TILE; }
  int GoalHash() const override { return 19; }
  int HP() const override { return 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& /*spawnInfo*/) override {}
  // The return value is what is left for the layers beneath: 0 stops the damage here, 1 lets it
  // through. `hits` shows that the cover was asked in either case.
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override {
    ++hits;
    return passes;
  }
  int passes = 0;
  int hits = 0;
};

TEST_F(PlayingBlockTest, ACoverThatAbsorbsTheMatchShieldsTheBrickAndOneThatLetsItThroughDoesNot) {
  struct Case {
    int passes;
    S after;
  };
  int col = 0;
  // A match has to get through the sky layer before it reaches the brick. When the cover returns 0
  // the brick isn't broken and goes to REMATCH; when it returns 1 the brick dies. Each case uses
  // its own column, so the first brick and cover don't affect the second.
  for (const Case c : {Case{0, S::REMATCH}, Case{1, S::DIE}}) {
    TestBrick* brick = RestingBrick(col, 2);
    auto& cover = stage->world.AddComponent<Cover>(stage->world.CreateObject("Cover"));
    cover.DoInitialize();
    cover.passes = c.passes;
    stage->board->DisposeUnit(brick->Point(), &cover);
    brick->TakeMatch(std::make_shared<CMatchingInfo>(brick->Point(), MatchDMG::GEN().Generate(MatchDamageType::MATCH)));
    brick->switchToCondition();
    stage->runtime.Step(1);
    EXPECT_EQ(cover.hits, 1);
    // A dying brick may be found waiting in DELAY after this one step, so that state is counted as
    // DIE.
    EXPECT_EQ(brick->CurrentState() == S::DELAY ? S::DIE : brick->CurrentState(), c.after) << c.passes;
    ++col;
  }
}

// The extension's single hp takes the match in place of the brick. The brick lives on, so the
// piece it carried can't be built by its death. It goes back into the shared match info, from
// which another brick of the match can take it.
TEST_F(PlayingBlockTest, ABrickThatAnExtensionShieldsSurvivesItsMatchAndHandsOnItsPiece) {
  TestBrick* brick = RestingBrick(3, 2, {{0, 1}});
  brick->SetSpawnUnit(Info(L::PLAYGROUND, MatchUnitKind::SKILL, 1));
  const auto match = std::make_shared<CMatchingInfo>(brick->Point(), MatchDMG::GEN().Generate(MatchDamageType::MATCH));
  brick->TakeMatch(match);
  brick->switchToCondition();
  stage->runtime.Step(1);
  EXPECT_EQ(brick->CurrentState(), S::REMATCH);
  EXPECT_EQ(brick->ExtensionFlags(), 0u);
  ASSERT_NE(match->m_spawnInfo, nullptr);
  EXPECT_EQ(match->m_spawnInfo->m_unitKind, MatchUnitKind::SKILL);
  EXPECT_EQ(brick->HasSpawnUnitBits(), MatchUnitLayerBit::NONE);
  EXPECT_EQ(brick->MatchingInfo(), nullptr) << "the rematch cleared its decision";
  // One step for MATCH and one for STOP, the same way out of a rematch as in the stunned cell
  // test.
  stage->runtime.Step(2);
  EXPECT_EQ(brick->CurrentState(), S::STOP);
}

}  // namespace
