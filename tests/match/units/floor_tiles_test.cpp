// Floor tiles on the board: grass paints and is counted as painted, honey
// loses a life to hits and to the block above breaking, covers pin the
// block under them and take a skill's hit in its place, a tile on a
// switched-off cell is neither counted nor damaged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "units_kit.h"

namespace {

using F = MatchGridFlag;
using L = MatchUnitLayer;
using T = MatchTileType;
using units_kit::CUnitsStage;

// Each digit is (row + col) % 3, so cells side by side or one above the other never hold the same
// digit, and the board has no line to match before a test acts.
const std::vector<std::string> kBoard{"01201", "12012", "20120", "01201", "12012"};

class FloorTilesTest : public ::testing::Test {
 protected:
  // A fatal assertion here makes gtest skip the test body, so the tests can take a running, filled
  // and settled board for granted.
  void SetUp() override {
    stage = std::make_unique<CUnitsStage>();
    ASSERT_TRUE(stage->Play());
    stage->Fill(kBoard);
    ASSERT_GT(stage->StepUntilSettled(), 0);
  }
  // The same hash can stand in the goals several times, so the matching entries are counted rather
  // than looked up.
  int Goals(int hash) const {
    int n = 0;
    for (const auto& [goal, view] : stage->mode->goals) n += goal == hash ? 1 : 0;
    return n;
  }
  std::unique_ptr<CUnitsStage> stage;
};

TEST_F(FloorTilesTest, PaintedGrassCountsAsPaintedAndStageGrassDoesNot) {
  // Set before the tiles go down: the goals are counted straight after the Tile() calls, with no
  // frame stepped in between.
  __GOAL_::Table()[static_cast<std::size_t>(MatchGoalKind::TILE)][0] = true;
  stage->Tile(CPoint(0, 0), T::GRASS);
  for (int col = 0; col < 5; ++col) stage->Tile(CPoint(4, col), T::GRASS, 1, 1, TileSpawnOriginType::EXPAND);
  // Six tiles were laid, but the one on (0,0) was not given the EXPAND origin, so five count; its
  // cell carries PAINT_TILE all the same.
  EXPECT_EQ(Goals(3), 5);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::TILE, 0), 5);
  EXPECT_TRUE(stage->Cell(CPoint(0, 0))->IsFlagON(F::PAINT_TILE));

  stage->Hit(CPoint(0, 0));
  ASSERT_NE(stage->TileAt(CPoint(0, 0), L::UNDERGROUND), nullptr) << "grass takes no damage";
  EXPECT_EQ(stage->TileAt(CPoint(0, 0), L::UNDERGROUND)->Life(), 1);
}

TEST_F(FloorTilesTest, HoneyLosesALifeToHitsAndToTheBlockAboveBreakingButNotToAMatchDamage) {
  auto* honey = stage->Tile(CPoint(2, 2), T::HONEY);
  CGridControl::Hit(stage->Cell(CPoint(2, 2)), MatchDMG::GEN().Generate(MatchDamageType::MATCH));
  EXPECT_EQ(honey->Life(), 1) << "a match damage passes on";

  stage->Hit(CPoint(2, 2));  // breaks the brick above; its break takes the honey's life
  EXPECT_EQ(honey->Life(), 1) << "the brick stopped the hit";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  stage->runtime.Step(30);
  // Comparing the whole list shows that one loss was reported in all: neither the match damage nor
  // the direct hit added an entry of its own.
  EXPECT_EQ(stage->mode->damagedTiles, std::vector<int>{1});
  EXPECT_EQ(stage->TileAt(CPoint(2, 2), L::UNDERGROUND), nullptr);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::TILE, 1), 1);
}

TEST_F(FloorTilesTest, ABubbleOverHoneyDiesWithoutHurtingTheHoney) {
  auto* honey = stage->Tile(CPoint(2, 2), T::HONEY);
  stage->Tile(CPoint(2, 2), T::BUBBLE);
  stage->Hit(CPoint(2, 2));
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->LiveTiles(T::BUBBLE), 0);
  EXPECT_EQ(honey->Life(), 1);
}

TEST_F(FloorTilesTest, ACoverPinsItsBlockTakesTheHitAndFreesItWhenItDies) {
  // Kept to compare by address: the same brick must still be there after the cover has gone, not a
  // new one in its place.
  const MatchGridUnit* brick = stage->At(CPoint(2, 2));
  stage->Tile(CPoint(2, 2), T::COVER);
  CGrid* cell = stage->Cell(CPoint(2, 2));
  EXPECT_TRUE(cell->IsFlagON(F::NOT_SWAP_REF | F::FREEZE_REF | F::SOLO_REF));
  EXPECT_FALSE(cell->IsSwapable());

  stage->Hit(CPoint(2, 2));
  EXPECT_EQ(stage->At(CPoint(2, 2)), brick) << "the cover took the hit";
  stage->runtime.Step(30);
  EXPECT_EQ(stage->TileAt(CPoint(2, 2), L::SKY), nullptr);
  EXPECT_TRUE(cell->IsFlagOFF(F::NOT_SWAP_REF | F::FREEZE_REF | F::SOLO_REF));
  EXPECT_EQ(stage->At(CPoint(2, 2)), brick);
}

TEST_F(FloorTilesTest, ABubbleOnASwitchedOffCellIsNeitherCountedNorDamaged) {
  stage->Tile(CPoint(2, 2), T::BUBBLE);
  ASSERT_EQ(stage->LiveTiles(T::BUBBLE), 1);
  CGrid* cell = stage->Cell(CPoint(2, 2));
  cell->TurnOFF(F::NONE);
  EXPECT_EQ(stage->LiveTiles(T::BUBBLE), 0);
  CGrid* north = stage->Cell(CPoint(1, 2));
  // The same kind of MATCH break is raised twice, first with the cell off and then with it on. The
  // second takes the life (1 to 0), which shows that the switch held back the first, not the
  // message.
  north->NotifyEvent(1, CGridBrokenMsg(north->Item(L::PLAYGROUND), MatchBrokenType::MATCH,
                                       MatchDMG::GEN().Generate(MatchDamageType::HIT)));
  EXPECT_EQ(stage->TileAt(CPoint(2, 2), L::PLAYGROUND)->Life(), 1);

  cell->TurnON();
  EXPECT_EQ(stage->LiveTiles(T::BUBBLE), 1);
  north->NotifyEvent(1, CGridBrokenMsg(north->Item(L::PLAYGROUND), MatchBrokenType::MATCH,
                                       MatchDMG::GEN().Generate(MatchDamageType::HIT)));
  EXPECT_EQ(stage->TileAt(CPoint(2, 2), L::PLAYGROUND)->Life(), 0);
}

TEST_F(FloorTilesTest, ASuperBubbleJoinsItsHPContainerOnTheFirstOfTwoLosses) {
  auto* bubble = stage->Tile<MatchTileSuperBubble>(CPoint(2, 2), T::SUPER_BUBBLE, 3);
  EXPECT_FALSE(bubble->InHPContainer());
  // The breaks come from the west and the east, each with its own damage, so 3 lives become 1. The
  // bubble is in the container after the first, and the count of 1 shows that the second loss did
  // not add it again.
  for (const CPoint& side : {CPoint(2, 1), CPoint(2, 3)}) {
    CGrid* cell = stage->Cell(side);
    cell->NotifyEvent(1, CGridBrokenMsg(cell->Item(L::PLAYGROUND), MatchBrokenType::MATCH,
                                        MatchDMG::GEN().Generate(MatchDamageType::HIT)));
    EXPECT_TRUE(bubble->InHPContainer());
  }
  EXPECT_EQ(bubble->Life(), 1);
  EXPECT_EQ(stage->tiles->SuperBubbleHPTable()[0].Count(), 1);
  EXPECT_EQ(stage->Drawn(CPoint(2, 2), L::PLAYGROUND), "tile_3_1");
}

}  // namespace
