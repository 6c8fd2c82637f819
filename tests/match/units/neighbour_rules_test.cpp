// What a neighbour's break does to the units that listen to it, by the way
// it broke (MATCH, HIT, SUICIDE, SIDE_EFFECT_OF_MATCH), what broke (a brick
// or a skill block) and whether a barrier stands between: a bubble or
// cover loses a life, a cookie a life, an ash burns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "units_kit.h"

namespace {

using B = MatchBrokenType;
using T = MatchTileType;
using units_kit::CUnitsStage;

const std::vector<std::string> kBoard{"01201", "12012", "20120", "01201", "12012"};
const CPoint kTarget(2, 2);
// Points are (row, col) and rows grow downwards, so (1,2) lies directly above (2,2) and a barrier
// on the target's NORTH side stands between the two.
const CPoint kNorth(1, 2);

// One combination of the three conditions. The tables below list all 4 * 2 * 2 = 16 of them, so a
// new break type needs four more rows in each.
struct Row {
  B type;
  bool skill;
  bool barrier;
  int expected;  // lives lost, or 1 when the ash burned
};

const char* Name(B type) {
  switch (type) {
    case B::MATCH:
      return "MATCH";
    case B::HIT:
      return "HIT";
    case B::SUICIDE:
      return "SUICIDE";
    case B::SIDE_EFFECT_OF_MATCH:
      return "SIDE_EFFECT_OF_MATCH";
  }
  return "?";
}

class NeighbourRulesTest : public ::testing::Test {
 protected:
  // A fresh board with the neighbour north of the target; the barrier, when
  // asked for, on the target cell's north side.
  void Make(const Row& row) {
    // The old stage is destroyed first; assigning alone would construct the new one while the old
    // was still alive. Of the row, just skill and barrier are used here: the type goes to
    // BreakNorth() and expected to the checks.
    stage.reset();
    stage = std::make_unique<CUnitsStage>();
    ASSERT_TRUE(stage->Play());
    stage->Fill(kBoard);
    if (row.skill) stage->Skill(kNorth);
    if (row.barrier) stage->Cell(kTarget)->BarrierON(CardinalDirectionBit::NORTH);
  }
  // The neighbour's cell raises its break, as a breaking unit does.
  void BreakNorth(B type, const CDamageInfoPtr& dmg = MatchDMG::GEN().Generate(MatchDamageType::HIT)) {
    // This raises the message and does not hit the unit itself, so a test can call it again for
    // the same neighbour. The default argument is evaluated at each call, so a call without dmg
    // brings a fresh damage.
    CGrid* cell = stage->Cell(kNorth);
    cell->NotifyEvent(static_cast<int>(MatchUnitLayer::PLAYGROUND),
                      CGridBrokenMsg(cell->Item(MatchUnitLayer::PLAYGROUND), type, dmg));
  }
  static std::string Describe(const Row& row) {
    return std::string(Name(row.type)) + (row.skill ? " skill" : " brick") + (row.barrier ? " behind a barrier" : "");
  }

  std::unique_ptr<CUnitsStage> stage;
};

TEST_F(NeighbourRulesTest, BubblesAndCoversLoseALifeToBricksAndSkillsBrokenByAMatchOrAHit) {
  const std::vector<Row> rows{
      {B::MATCH, false, false, 1}, {B::MATCH, false, true, 0}, {B::MATCH, true, false, 1}, {B::MATCH, true, true, 0},
      {B::HIT, false, false, 1},   {B::HIT, false, true, 0},   {B::HIT, true, false, 1},   {B::HIT, true, true, 0},
      {B::SUICIDE, false, false, 0}, {B::SUICIDE, false, true, 0}, {B::SUICIDE, true, false, 0},
      {B::SUICIDE, true, true, 0}, {B::SIDE_EFFECT_OF_MATCH, false, false, 0},
      {B::SIDE_EFFECT_OF_MATCH, false, true, 0}, {B::SIDE_EFFECT_OF_MATCH, true, false, 0},
      {B::SIDE_EFFECT_OF_MATCH, true, true, 0}};
  for (const T kind : {T::SUPER_BUBBLE, T::SUPER_COVER}) {
    for (const Row& row : rows) {
      Make(row);
      // Three lives leave room to lose one and still read the tile. With no barrier a MATCH or HIT
      // break gives 3 - 2 = 1, whether a brick or a skill broke; behind the barrier Life() stays 3
      // and the difference is 0.
      MatchTile* tile = stage->Tile(kTarget, kind, 3);
      ASSERT_NE(tile, nullptr);
      stage->runtime.Step(2);
      BreakNorth(row.type);
      EXPECT_EQ(3 - tile->Life(), row.expected) << static_cast<int>(kind) << ": " << Describe(row);
      EXPECT_EQ(static_cast<int>(stage->mode->damagedTiles.size()), row.expected) << Describe(row);
    }
  }
}

TEST_F(NeighbourRulesTest, ACookieLosesALifeOnlyToABrickBrokenByAMatch) {
  const std::vector<Row> rows{
      {B::MATCH, false, false, 1}, {B::MATCH, false, true, 0}, {B::MATCH, true, false, 0}, {B::MATCH, true, true, 0},
      {B::HIT, false, false, 0},   {B::HIT, false, true, 0},   {B::HIT, true, false, 0},   {B::HIT, true, true, 0},
      {B::SUICIDE, false, false, 0}, {B::SUICIDE, false, true, 0}, {B::SUICIDE, true, false, 0},
      {B::SUICIDE, true, true, 0}, {B::SIDE_EFFECT_OF_MATCH, false, false, 0},
      {B::SIDE_EFFECT_OF_MATCH, false, true, 0}, {B::SIDE_EFFECT_OF_MATCH, true, false, 0},
      {B::SIDE_EFFECT_OF_MATCH, true, true, 0}};
  for (const Row& row : rows) {
    Make(row);
    auto* cookie = stage->Single<MatchSingleCookie>(kTarget, MatchSingleType::COOKIE, 3);
    ASSERT_NE(cookie, nullptr);
    ASSERT_GT(stage->StepUntilSettled(), 0);
    // Without this check the fifteen rows that expect 0 would also pass for a cookie that was not
    // listening at all.
    ASSERT_TRUE(cookie->IsListening()) << Describe(row);
    BreakNorth(row.type);
    EXPECT_EQ(3 - cookie->SkinLife(), row.expected) << Describe(row);
    EXPECT_EQ(3 - cookie->HP(), row.expected) << Describe(row);
  }
}

TEST_F(NeighbourRulesTest, AnAshBurnsWhenABrickBreaksByAMatchOrAHit) {
  // Differs from the cookie's table in one row: a brick broken by HIT, with no barrier, burns the
  // ash too.
  const std::vector<Row> rows{
      {B::MATCH, false, false, 1}, {B::MATCH, false, true, 0}, {B::MATCH, true, false, 0}, {B::MATCH, true, true, 0},
      {B::HIT, false, false, 1},   {B::HIT, false, true, 0},   {B::HIT, true, false, 0},   {B::HIT, true, true, 0},
      {B::SUICIDE, false, false, 0}, {B::SUICIDE, false, true, 0}, {B::SUICIDE, true, false, 0},
      {B::SUICIDE, true, true, 0}, {B::SIDE_EFFECT_OF_MATCH, false, false, 0},
      {B::SIDE_EFFECT_OF_MATCH, false, true, 0}, {B::SIDE_EFFECT_OF_MATCH, true, false, 0},
      {B::SIDE_EFFECT_OF_MATCH, true, true, 0}};
  for (const Row& row : rows) {
    Make(row);
    auto* ash = stage->Single<MatchSingleMiniAsh>(kTarget, MatchSingleType::MINI_ASH);
    ASSERT_NE(ash, nullptr);
    ASSERT_GT(stage->StepUntilSettled(), 0);
    BreakNorth(row.type);
    // Burning is read from the cell's BLOCK_DONE flag. An ash with no grid counts as not burned,
    // and the null test has to come first because the flag is read through Grid().
    EXPECT_EQ(ash->Grid() != nullptr && ash->Grid()->IsFlagON(MatchGridFlag::BLOCK_DONE) ? 1 : 0, row.expected)
        << Describe(row);
  }
}

TEST_F(NeighbourRulesTest, CoveredSinglesIgnoreTheirNeighbours) {
  for (const MatchSingleType type : {MatchSingleType::COOKIE, MatchSingleType::ASH}) {
    Make({B::MATCH, false, false, 0});
    MatchSingle* single = stage->Single(kTarget, type, 2);
    ASSERT_GT(stage->StepUntilSettled(), 0);
    // The same break costs a bare cookie one life, so its HP staying at 2 is the cover's doing.
    // The ash is expected to read 1 even though 2 was passed for it.
    stage->Tile(kTarget, T::COVER);
    BreakNorth(B::MATCH);
    EXPECT_EQ(single->HP(), type == MatchSingleType::COOKIE ? 2 : 1);
    EXPECT_FALSE(single->Grid()->IsFlagON(MatchGridFlag::BLOCK_DONE));
  }
}

TEST_F(NeighbourRulesTest, AnAnnouncedHitIsNotTakenAgainThroughTheBricksItBreaks) {
  Make({B::MATCH, false, false, 0});
  auto* cover = stage->Tile<MatchTileSuperCover>(kTarget, T::SUPER_COVER, 2);
  auto* cookie = stage->Single<MatchSingleCookie>(CPoint(4, 4), MatchSingleType::COOKIE, 3);
  ASSERT_GT(stage->StepUntilSettled(), 0);
  CDamageInfoPtr bomb = stage->PredictThenHit(kTarget, MatchDMG::GEN().Generate(MatchDamageType::HIT));
  EXPECT_EQ(cover->Life(), 1);
  // The cover's lives go 2, 1, 1, 0: the bomb takes one, the neighbour's break with the same
  // damage takes none, and a break with a fresh damage takes the last.
  BreakNorth(B::HIT, bomb);
  EXPECT_EQ(cover->Life(), 1) << "the same damage id broke the neighbour";
  BreakNorth(B::HIT);
  EXPECT_EQ(cover->Life(), 0) << "another damage does reach it";

  // Here the hit is announced but not carried out. A brick's MATCH break would otherwise take a
  // life, so 3 shows that the announcement alone makes the cookie pass over this damage.
  CGridControl::PredictHit(stage->Cell(CPoint(4, 4)), bomb);
  CGrid* west = stage->Cell(CPoint(4, 3));
  west->NotifyEvent(1, CGridBrokenMsg(west->Item(MatchUnitLayer::PLAYGROUND), B::MATCH, bomb));
  EXPECT_EQ(cookie->SkinLife(), 3) << "the cookie remembers the announced id too";
}

}  // namespace
