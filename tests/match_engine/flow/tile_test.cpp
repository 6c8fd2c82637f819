// Tiles lose a life per hit that reaches them: redrawn while lives remain,
// then they die, are counted once and leave the board; a vanished tile
// counts for nothing; tiles on switched-off cells are counted only once
// the cell is on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stage_fixture.h"
#include "unit_kit.h"

namespace {

using F = MatchGridFlag;
using unit_kit::TestTile;
using unit_kit::TestTileAnim;

class TileTest : public StageTest {
 protected:
  void SetUp() override {
    MakeStage();
    // The last list switches on index 3 alone, and 3 is the tile number that Count() and the
    // running sums below ask for.
    __GOAL_::__Config({{}, {}, {}, {false, false, false, true}});
    // The tile map is added before Play(), so the tilemaps exist when the tests build their tiles.
    map = &unit_kit::AddTileMap(*stage);
    ASSERT_TRUE(stage->Play());
  }

  platform::Tilemap& Underground() const { return *map->Tilemap(MatchUnitLayer::UNDERGROUND); }
  // The number of such tiles now counted on the board: it rises when a tile joins and falls when
  // it leaves. GetRunningSum, by contrast, keeps the tiles that were destroyed by hits.
  int Count() const { return stage->db->Item(MatchGoalKind::TILE, 3); }
  // Sends the hit through the cell and not straight to the tile, so the tile is reached the way a
  // hit on the board reaches it. Each call generates a new damage record.
  void Hit(const CPoint& point) {
    CGridControl::Hit(stage->board->Item(point), MatchDMG::GEN().Generate(MatchDamageType::HIT));
  }

  unit_kit::TestTileMap* map = nullptr;
};

TEST_F(TileTest, TheMapMakesOneTilemapPerLayerUnderTheBoardRoot) {
  platform::GameObject* grid = map->MatchGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->ChildCount(), 3u);
  // The children come in the order sky, playground, underground, 50 units apart in height. The
  // tilemaps lie in the XZ plane, so y is free to separate the layers.
  const std::vector<std::pair<const char*, float>> expected{
      {"SkygroundTilemap", 50.0f}, {"PlaygroundTilemap", 0.0f}, {"UndergroundTilemap", -50.0f}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const platform::GameObject* child = grid->Child(i);
    EXPECT_EQ(child->Name(), expected[i].first);
    EXPECT_FLOAT_EQ(child->GetTransform().localPosition.y, expected[i].second);
    EXPECT_EQ(child->GetComponent<platform::Tilemap>()->Orientation(), platform::TilemapOrientation::XZ);
    EXPECT_NE(child->GetComponent<platform::TilemapRenderer>(), nullptr);
  }
  // Hiding switches the root off and with it the three tilemaps below; the objects remain.
  map->HideTileMap();
  EXPECT_FALSE(grid->ActiveSelf());
}

TEST_F(TileTest, ATileWithTwoLivesIsRedrawnThenDiesThenIsCountedOnce) {
  const CPoint at(4, 4);
  TestTile* tile = unit_kit::BuildTile(*stage, at, 2);
  // The tile object is destroyed near the end of the test, so its fate is followed through a Ref.
  const platform::Ref<platform::GameObject> object(&tile->GetGameObject());
  // The picture's name carries the type and then the life: floor_3_2 with two lives, floor_3_1
  // with one.
  EXPECT_EQ(Underground().GetTile({4, 4}), "floor_3_2");
  EXPECT_FLOAT_EQ(tile->GetGameObject().WorldPosition().y, -49.0f) << "one unit above its layer's tilemap";
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(tile->joins, 1);
  stage->runtime.Step(3);
  EXPECT_EQ(tile->CurrentState(), TileState::IDLE);

  Hit(at);
  EXPECT_EQ(tile->Life(), 1);
  EXPECT_EQ(Underground().GetTile({4, 4}), "floor_3_1") << "redrawn with its new life";
  TestTileAnim& anim = *tile->GetGameObject().GetComponent<TestTileAnim>();
  EXPECT_EQ(anim.plays, std::vector<std::string>{"damage"});
  stage->runtime.Step(1);

  // The fatal hit acts in two stages. The alive flag and the tables are cleared at once, while the
  // mark on the cell and the goal report wait until the die animation has run.
  Hit(at);
  CGrid* cell = stage->board->Item(at);
  EXPECT_TRUE(cell->IsAliveFlagOFF(MatchUnitLayerBit::UNDERGROUND));
  EXPECT_EQ(cell->Item(MatchUnitLayer::UNDERGROUND), tile) << "marked until its death";
  EXPECT_EQ(tile->CurrentState(), TileState::DIE);
  EXPECT_EQ(anim.plays.back(), "die");
  EXPECT_EQ(tile->leaves, 1);
  // After 20 steps the tile is still dying; after the further 8 below it is gone. The die duration
  // used here ends somewhere between those two points.
  stage->runtime.Step(20);
  EXPECT_TRUE(stage->mode->goals.empty()) << "not before its die duration";
  // The tile is still marked on the cell, so this hit can find it. Its life stays at 0 and the
  // goal is still reported once.
  Hit(at);
  EXPECT_EQ(tile->Life(), 0) << "a dying tile takes no more";
  stage->runtime.Step(8);

  // From here on the tile pointer must not be used; the cell, the tilemap and the tables are asked
  // instead.
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(cell->Item(MatchUnitLayer::UNDERGROUND), nullptr);
  EXPECT_FALSE(Underground().HasTile({4, 4}));
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::TILE, 3), 1);
  EXPECT_EQ(stage->mode->goals,
            (std::vector<std::pair<int, bool>>{{CGoalHashHelper::ToGoalHash(MatchGoalKind::TILE, 3), true}}));
}

TEST_F(TileTest, ATileThatDiesAtOnceIsRemovedTwoUpdatesLater) {
  const CPoint at(2, 2);
  TestTile* tile = unit_kit::BuildTile(*stage, at, 1, false);
  const platform::Ref<platform::GameObject> object(&tile->GetGameObject());
  stage->runtime.Step(3);
  // With the last argument of BuildTile false there is no die duration to wait for: the first step
  // brings the tile to DEATH, the second removes the object.
  Hit(at);
  stage->runtime.Step(1);
  EXPECT_EQ(tile->CurrentState(), TileState::DEATH) << "DEATH is requested at the next update";
  EXPECT_NE(object.Get(), nullptr);
  stage->runtime.Step(1);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::TILE, 3), 1);
}

TEST_F(TileTest, AVanishedTileCountsForNoGoal) {
  TestTile* tile = unit_kit::BuildTile(*stage, CPoint(1, 1), 2);
  stage->runtime.Step(2);
  // Vanish skips the remaining two lives. The tile leaves the count on the board, but the running
  // sum stays at 0 and no goal is reported.
  tile->Vanish();
  stage->runtime.Step(1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::TILE, 3), 0);
  EXPECT_TRUE(stage->mode->goals.empty());
  EXPECT_EQ(stage->board->Item(1, 1)->Item(MatchUnitLayer::UNDERGROUND), nullptr);
}

TEST_F(TileTest, ATileOnASwitchedOffCellIsCountedOnceTheCellIsOn) {
  CGrid* cell = stage->board->Item(6, 6);
  // Switched off before the tile is built, so the tile finds a dark cell on arrival and does not
  // join.
  cell->TurnOFF(F::NONE);
  TestTile* tile = unit_kit::BuildTile(*stage, CPoint(6, 6), 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(tile->joins, 0);
  cell->TurnON();
  EXPECT_EQ(Count(), 1);
  // The count follows the switch in both directions while the tile itself stays alive on the cell.
  cell->TurnOFF(F::NONE);
  EXPECT_EQ(Count(), 0);
}

TEST_F(TileTest, OnlyAGrownTilePlaysItsSpawn) {
  TestTile* native = unit_kit::BuildTile(*stage, CPoint(0, 0), 1);
  // The two tiles differ in cell and origin: EXPAND plays the spawn animation, the origin
  // BuildTile uses by default does not.
  TestTile* grown = unit_kit::BuildTile(*stage, CPoint(0, 1), 1, true, TileSpawnOriginType::EXPAND);
  EXPECT_TRUE(native->GetGameObject().GetComponent<TestTileAnim>()->plays.empty());
  EXPECT_EQ(grown->GetGameObject().GetComponent<TestTileAnim>()->plays, std::vector<std::string>{"spawn"});
}

TEST_F(TileTest, BadRecordsAndAMissingRootAreLogged) {
  // The maximum is 1 and the life 2. The constructor logs the mismatch but does not clamp the life
  // to the maximum.
  CTileSpawnInfo bad(MatchUnitLayer::UNDERGROUND, 3, SpawnUnitFlag::NONE, 1, 2, TileSpawnOriginType::NATIVE);
  EXPECT_EQ(log.Count("[Opal] CTileSpawnInfo.constructor(), Invalid Life=2, MaxHP=1!"), 1);
  EXPECT_EQ(bad.Life, 2) << "the record keeps what it was given";

  // A life of 0 is likewise logged and not refused, so the cell ends up holding the tile.
  TestTile* empty = unit_kit::BuildTile(*stage, CPoint(3, 3), 0, false);
  EXPECT_EQ(log.Count("[Opal] - MatchTile Err!! Life -> 0"), 1);
  EXPECT_EQ(stage->board->Item(3, 3)->Item(MatchUnitLayer::UNDERGROUND), empty) << "placed all the same";
}

// Uses the base fixture because TileTest's SetUp would already have added a tile map together with
// its root. A missing root costs one log line, and asking for a layer then gives null, which
// callers have to expect.
TEST_F(StageTest, WithoutABoardRootTheTileMapHasNoTilemaps) {
  MakeStage();
  auto& map = stage->world.AddComponent<unit_kit::TestTileMap>(stage->logic->GetGameObject());
  EXPECT_EQ(log.Count(".initialize(): Not found MatchGrid!"), 1);
  EXPECT_EQ(map.Tilemap(MatchUnitLayer::SKY), nullptr);
}

}  // namespace
