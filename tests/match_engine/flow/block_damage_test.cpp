// How a block takes a hit: done blocks pass it on, extensions take it
// first, a block of a fired match only loses extensions, possession holds a
// block for the hit of its own id, and a hit that reaches the block breaks
// it at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage_fixture.h"
#include "test_extension.h"

namespace {

using F = MatchGridFlag;
using L = MatchUnitLayer;
using S = MatchBlock::BlockState;

// Brings bricks to rest on the bottom row of a playing stage and hits them directly through
// TakeDamage, whose answer sorts the cases: 1 passes the hit on, 0 ends it with the block still
// whole, and -1 means the block broke. Around each answer the tests check what must change with
// it: the block's state, its place in the database's table of pure bricks, its extensions and what
// the builder was asked to build. Hits carry ids chosen by the test, because possession compares
// them.
class BlockDamageTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    MatchBlock::__Config(4, TestExtension::Builders());
    ASSERT_TRUE(stage->Play());
  }

  // Builds a brick of colour 2 on row 8 and steps until it has stopped and its stay-in notice is
  // no longer pending. After ten frames it returns the brick in whatever state it has reached.
  TestBrick* Resting(int col, CMatchBlockExtInfos extensions = {}) {
    TestBrick* brick = stage->BuildBrick(CPoint(8, col), 2, SpawnUnitFlag::NONE, std::move(extensions));
    for (int frame = 0; frame < 10 && !(brick->CurrentState() == S::STOP && !brick->NotiStayIn()); ++frame) {
      stage->runtime.Step(1);
    }
    return brick;
  }

  // The optional paint is a tile of type 6, which is how it can be recognised in the builder's
  // record.
  CDamageInfoPtr Hit(int id, bool paint = false) {
    auto dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT, id);
    if (paint) {
      dmg->m_paintTile =
          std::make_shared<CTileSpawnInfo>(L::UNDERGROUND, 6, SpawnUnitFlag::NONE, 1, 1, TileSpawnOriginType::NATIVE);
    }
    return dmg;
  }
};

TEST_F(BlockDamageTest, AHitThatReachesABlockBreaksItAtOnce) {
  TestBrick* brick = Resting(4);
  brick->AddHP(3);
  EXPECT_EQ(brick->TakeDamage(Hit(11, true)), -1);
  EXPECT_EQ(brick->CurrentState(), S::DIE);
  EXPECT_TRUE(brick->IsDied());
  EXPECT_TRUE(brick->Grid()->IsFlagON(F::BLOCK_DONE));
  // Index 2 is the colour Resting builds; a broken brick has to leave this table at once.
  EXPECT_FALSE(stage->db->PureBrickTable()[2].Has(brick));
  EXPECT_EQ(brick->HP(), 3) << "one hit breaks whatever hp holds";
  EXPECT_EQ(stage->builder->others, std::vector<std::string>{"SpawnUnit[UNDERGROUND,TILE,6,NONE]@Row[8],Col[4]"});
  EXPECT_EQ(brick->TakeDamage(Hit(12)), 1) << "a done block passes every hit on";
  EXPECT_EQ(brick->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::MATCH)), 1);
}

TEST_F(BlockDamageTest, MatchDamageNeverArrivesThroughAHit) {
  TestBrick* brick = Resting(0);
  // Match damage sent this way is logged and passed on, and the resting block does not change.
  EXPECT_EQ(brick->TakeDamage(MatchDMG::GEN().Generate(MatchDamageType::MATCH)), 1);
  EXPECT_EQ(log.Count(".TakeDamage(): Recursive call!"), 1);
  EXPECT_EQ(brick->CurrentState(), S::STOP);
}

TEST_F(BlockDamageTest, APossessedBlockIgnoresOtherHitsButTakesTheirPaint) {
  TestBrick* brick = Resting(5);
  brick->Possess(40);
  EXPECT_EQ(brick->CurrentState(), S::DONE);
  EXPECT_TRUE(brick->IsPossessed());
  EXPECT_FALSE(stage->db->PureBrickTable()[2].Has(brick));
  brick->Possess(41);
  EXPECT_EQ(brick->PossessedDmgID(), 40) << "already possessed";
  // The block is held for 40, so a hit with 41 is swallowed with answer 0 and breaks nothing, yet
  // its paint tile is still built.
  EXPECT_EQ(brick->TakeDamage(Hit(41, true)), 0);
  EXPECT_EQ(brick->CurrentState(), S::DONE);
  EXPECT_EQ(stage->builder->others.size(), 1u) << "the other hit's paint tile";
  stage->runtime.Step(2);
  EXPECT_FALSE(__LOGIC_::InStabilization) << "a possessed block keeps the board busy";
  // Only the id that took the block can free it, so 41 has no effect and 40 does. The freed block
  // goes back into the table and rematches.
  brick->ReleasePossessed(41);
  EXPECT_TRUE(brick->IsPossessed());
  brick->ReleasePossessed(40);
  EXPECT_FALSE(brick->IsPossessed());
  EXPECT_EQ(brick->CurrentState(), S::REMATCH);
  EXPECT_TRUE(stage->db->PureBrickTable()[2].Has(brick));
  EXPECT_EQ(brick->Anim().Count("Reset"), 1);

  TestBrick* held = Resting(6);
  held->Possess(50);
  EXPECT_EQ(held->TakeDamage(Hit(50)), -1) << "the hit it was held for breaks it";
  EXPECT_FALSE(held->IsPossessed());
  EXPECT_EQ(held->CurrentState(), S::DIE);
}

TEST_F(BlockDamageTest, AnExtensionThatAbsorbsAHitRematchesARestingBlockButAMovingOneOnlyLeavesItsGroups) {
  // An extension is given as its kind and the hits it takes. After one hit on {0, 2} one is left,
  // so bit 0 is still set and the flags read 1.
  TestBrick* resting = Resting(1, {{0, 2}});
  EXPECT_EQ(resting->TakeDamage(Hit(60)), 0);
  EXPECT_EQ(resting->CurrentState(), S::REMATCH);
  EXPECT_EQ(resting->ExtensionFlags(), 1u);

  TestBrick* falling = stage->BuildBrick(CPoint(0, 7), 2, SpawnUnitFlag::NONE, {{0, 2}});
  for (int frame = 0; frame < 10 && !falling->IsMoving(); ++frame) stage->runtime.Step(1);
  ASSERT_TRUE(falling->IsMoving());
  // The group is attached by hand with a count of 2, so that the block has something to leave when
  // it is hit in mid-fall.
  falling->SetRowGroup(stage->db->AssignRowGroup());
  falling->RowGroup()->m_count = 2;
  EXPECT_EQ(falling->TakeDamage(Hit(61)), 0);
  EXPECT_EQ(falling->RowGroup(), nullptr) << "it left its groups";
  EXPECT_EQ(falling->CurrentState(), S::MOVE);
  EXPECT_TRUE(falling->IsMoving());

  // The hit carries the owning id 62, which would break a bare block; the extension takes it
  // instead, and the block is released and rematches.
  TestBrick* possessed = Resting(3, {{3, 1}});
  possessed->Possess(62);
  EXPECT_EQ(possessed->TakeDamage(Hit(62)), 0);
  EXPECT_FALSE(possessed->IsPossessed()) << "an absorbed hit of the owning id frees it";
  EXPECT_EQ(possessed->CurrentState(), S::REMATCH);
}

TEST_F(BlockDamageTest, ABlockOfAFiredMatchOnlyLosesAnExtension) {
  TestBrick* brick = Resting(2, {{1, 1}});
  // Once it has taken the match, a hit still costs the block its extension, but its state stays
  // STOP where the resting block above went to REMATCH.
  brick->TakeMatch(std::make_shared<CMatchingInfo>(brick->Point(), MatchDMG::GEN().Generate(MatchDamageType::MATCH)));
  EXPECT_EQ(brick->TakeDamage(Hit(70)), 0);
  EXPECT_EQ(brick->ExtensionFlags(), 0u);
  EXPECT_EQ(brick->CurrentState(), S::STOP);
  EXPECT_FALSE(brick->IsDied());
}

TEST_F(BlockDamageTest, SuicideAndVanish) {
  TestBrick* quiet = Resting(0);
  quiet->Suicide(false);
  EXPECT_EQ(quiet->BrokenType(), MatchBrokenType::SUICIDE);
  ASSERT_NE(quiet->BrokenDmgInfo(), nullptr);
  EXPECT_FALSE(quiet->BrokenDmgInfo()->NotiBroken);
  const CDamageInfoPtr first = quiet->BrokenDmgInfo();
  quiet->Suicide(true);
  // The same damage object is still stored, so the second call neither replaced it nor turned the
  // quiet break into a reported one.
  EXPECT_EQ(quiet->BrokenDmgInfo(), first) << "a done block does not break again";
  // The goals are set before the frames run, so the zero below means the break was not reported;
  // the loud brick under the same goals counts 1.
  __GOAL_::__Config({{}, {false, false, true}});
  stage->runtime.Step(30);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::BRICK, 2), 0) << "the break is not reported";
  EXPECT_TRUE(stage->mode->goals.empty());

  TestBrick* loud = Resting(1);
  loud->Suicide(true);
  stage->runtime.Step(30);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::BRICK, 2), 1);
  EXPECT_EQ(stage->mode->goals, (std::vector<std::pair<int, bool>>{{2 * 16 + 1, true}}));

  TestBrick* gone = Resting(8);
  const platform::Ref<TestBrick> ref(gone);
  // Gives the brick something to build when it breaks, so that the builder's empty record says
  // something about Vanish.
  gone->SetSpawnUnit(std::make_shared<CSpawnUnitInfo>(L::UNDERGROUND, MatchUnitKind::TILE, 1, SpawnUnitFlag::NONE));
  // Registration and cell are given up at once, while the object itself is gone after the next
  // frame.
  gone->Vanish();
  EXPECT_FALSE(__LOGIC_::BlockGroup().Has(gone));
  EXPECT_EQ(stage->board->Item(8, 8)->Item(L::PLAYGROUND), nullptr);
  stage->runtime.Step(1);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(stage->builder->others.empty()) << "a vanished block builds nothing";
  EXPECT_EQ(stage->db->Item(2), 0);
}

TEST_F(BlockDamageTest, ABlockPossessedBeforeItsDeployStandsOnItsCellAtOnce) {
  TestBrick* brick = stage->builder->AssignBrick(1);
  // The brick starts one row above the board, at row -1, while its marked cell is (0, 4). No frame
  // is stepped, so Possess itself must put it on that cell.
  brick->GetGameObject().SetWorldPosition(stage->logic->PointToWorld(CPoint(-1, 4)));
  stage->board->Marking(CPoint(0, 4), brick);
  brick->OnDynamicSpawned(std::make_shared<CBrickSpawnInfo>(1, SpawnUnitFlag::DEPLOY));
  brick->Possess(80);
  EXPECT_EQ(brick->GetGameObject().WorldPosition(), stage->logic->PointToWorld(CPoint(0, 4)));
  EXPECT_EQ(brick->CurrentState(), S::DONE);
}

}  // namespace
