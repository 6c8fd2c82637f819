// Units on cells: hits layer by layer, placing, moving, swapping, the
// blank-under set and the pipeline gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace {

using F = MatchGridFlag;
using L = MatchUnitLayer;

// Puts single units on the cells of a bare 6 by 6 board, with no stage running, and reads the
// outcome in three places: the state of the cell, the trace of calls the units took, and the lines
// the board logs when it refuses. The window passed to InitAllGrids is smaller than the board, so
// (5, 5) is a real cell that is switched off, and several tests depend on that. The trace also
// fills during setup, so a test clears it right before the call it measures.
class UnitsOnBoardTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    board = ColumnBoard(6, 6);
    under = std::make_shared<CBlankUnderGrids>();
    board->InitAllGrids(0, 0, 4, 4, under);
  }

  std::unique_ptr<CMatchBoard> board;
  // Shared with the board, which adds and removes cells as they change; the tests only read it.
  std::shared_ptr<CBlankUnderGrids> under;
  // One object serves every hit of a test, so a listener can compare pointers to tell that the
  // very same damage was handed on.
  CDamageInfoPtr dmg = std::make_shared<CDamageInfo>(MatchDamageType::HIT, 7, 7, true);
};

// The number given to MakeUnit is the unit's answer to TakeDamage: 1 lets the hit go on to the
// next layer, 0 ends it. Sky answers 1 and Play answers 0, so Ground is not asked.
TEST_F(UnitsOnBoardTest, AHitGoesDownTheLayersUntilAUnitStopsIt) {
  CGrid* cell = board->Item(1, 1);
  auto& sky = MakeUnit("Sky", L::SKY, 1);
  auto& play = MakeUnit("Play", L::PLAYGROUND, 0);
  auto& ground = MakeUnit("Ground", L::UNDERGROUND, 1);
  board->DisposeUnit(cell->Point(), &sky);
  board->DisposeUnit(cell->Point(), &play);
  board->DisposeUnit(cell->Point(), &ground);
  int hits = 0;
  // Adds 1 for the shared damage object and 100 for a different one, so a total of 1 proves a
  // single call with the right pointer.
  cell->AddHitListener([&](const CDamageInfoPtr& info) { hits += info == dmg ? 1 : 100; });
  trace.clear();
  CGridControl::Hit(cell, dmg);
  EXPECT_EQ(trace, (std::vector<std::string>{"Sky.TakeDamage", "Play.TakeDamage"}));
  EXPECT_EQ(hits, 1);

  sky.m_answer = 0;
  trace.clear();
  CGridControl::Hit(cell, dmg);
  EXPECT_EQ(trace, std::vector<std::string>{"Sky.TakeDamage"}) << "a sky unit that absorbs shields the others";

  trace.clear();
  // Prediction does not stop at a unit that absorbs: Sky still answers 0 here, yet all three
  // layers are asked, and the cell's stun count stands at 1 afterwards.
  CGridControl::PredictHit(cell, dmg);
  EXPECT_EQ(trace, (std::vector<std::string>{"Sky.PredictDamage", "Play.PredictDamage", "Ground.PredictDamage"}));
  EXPECT_EQ(cell->StunCount(), 1);
}

TEST_F(UnitsOnBoardTest, AHitOnACellWithoutLiveUnitsPaints) {
  CGrid* cell = board->Item(2, 2);
  auto& play = MakeUnit("Play", L::PLAYGROUND);
  board->DisposeUnit(cell->Point(), &play);
  // The unit keeps its slot; clearing the alive bit alone makes the hit treat the cell as having
  // nobody to take it.
  cell->AliveFlagOFF(MatchUnitLayerBit::PLAYGROUND);
  platform::GameObject& stage = world.CreateObject("Stage");
  world.AddComponent<BoardStageRoot>(stage);
  // Records a text for each thing built, so the test can read which cell was painted and with
  // which tile type.
  auto& builder = world.AddComponent<RecordingBuilder>(stage);
  const std::vector<std::string>& built = builder.built;
  dmg->m_paintTile = std::make_shared<CTileSpawnInfo>(L::UNDERGROUND, 3, SpawnUnitFlag::NONE, 1, 1,
                                                      TileSpawnOriginType::NATIVE);
  int hits = 0;
  cell->AddHitListener([&](const CDamageInfoPtr&) { ++hits; });
  trace.clear();
  CGridControl::Hit(cell, dmg);
  EXPECT_TRUE(trace.empty()) << "no unit takes the hit";
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(built, std::vector<std::string>{"Row[2],Col[2] type 3"});
  // Cell and damage are the same as before, so the flag is the only reason the count of built
  // tiles stays at 1.
  cell->SetFlagON(F::NO_TILE);
  CGridControl::Hit(cell, dmg);
  EXPECT_EQ(built.size(), 1u) << "a no-tile cell is never painted";
}

TEST_F(UnitsOnBoardTest, PredictedHealth) {
  CGrid* cell = board->Item(0, 3);
  auto& sky = MakeUnit("Sky", L::SKY);
  auto& play = MakeUnit("Play", L::PLAYGROUND);
  sky.m_hp = 2;
  play.m_hp = 1;
  board->DisposeUnit(cell->Point(), &sky);
  board->DisposeUnit(cell->Point(), &play);
  // The layers add up: 2 from Sky and 1 from Play.
  EXPECT_EQ(cell->PredictHP(), 3);
  // Each stun takes one off the prediction: 3 - 5 would be -2, which is held at 0.
  for (int i = 0; i < 5; ++i) cell->StunON();
  EXPECT_EQ(cell->PredictHP(), 0) << "never below 0";
  // A negative hp on the playground unit is handed back as it is, neither summed with Sky's 2 nor
  // raised to 0 like the stunned result above.
  play.m_hp = -1;
  EXPECT_EQ(cell->PredictHP(), -1);
}

TEST_F(UnitsOnBoardTest, EventListenersComeFromOtherCells) {
  auto& unit = MakeUnit("Prop", L::PLAYGROUND);
  board->DisposeUnit(CPoint(1, 1), &unit);
  int messages = 0;
  const CGrid::EventListener listener = [&](const CGridMessage&) { ++messages; };
  // A cell refuses a listener for a unit that stands on that same cell, so the valid registration
  // below uses the neighbour (1, 2).
  board->Item(1, 1)->AddEventListener(&unit, 1, listener);
  EXPECT_EQ(log.Count("[Opal] --- CGrid.AddEventListener( unit[Prop], layer[PLAYGROUND] ) : Equal point is not allow !"), 1);
  board->Item(1, 2)->AddEventListener(&unit, 1, listener);
  // Layer 3 is refused as invalid data, which leaves the listener for layer 1 as the only one on
  // this cell.
  board->Item(1, 2)->AddEventListener(&unit, 3, listener);
  EXPECT_EQ(log.Count("[Opal] --- CGrid.AddEventListener( unit[Prop], layer[3] ) : Invalid Data!"), 1);
  board->Item(1, 2)->NotifyEvent(1, CGridBrokenMsg(&unit, MatchBrokenType::HIT, dmg));
  // Nothing listens for 5, so this call passes without effect and the total stays at the one
  // message from the call before.
  board->Item(1, 2)->NotifyEvent(5, CGridMessage(&unit));
  EXPECT_EQ(messages, 1);
}

// The ways of placing differ in strictness. DisposeUnit accepts a switched-off cell and a no-entry
// cell, but refuses a unit that already has a cell and a point off the board. Marking refuses a
// cell outside the window, and Disposing refuses a no-entry cell.
TEST_F(UnitsOnBoardTest, PlacingRules) {
  auto& block = MakeUnit("Block", L::PLAYGROUND);
  board->DisposeUnit(CPoint(5, 5), &block);
  EXPECT_TRUE(block.HasGrid()) << "placing ignores the window";
  board->DisposeUnit(CPoint(4, 4), &block);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.DisposeUnit( Row[4],Col[4], Block ): Failed, Invalid unit!"), 1);

  auto& other = MakeUnit("Other", L::PLAYGROUND);
  board->Marking(CPoint(5, 4), &other);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.Marking( Row[5],Col[4], Other): Failed, Invalid Point!"), 1);
  // No unit stands here; the no-entry mark alone makes Disposing refuse, while DisposeUnit with
  // the same unit and point succeeds right after.
  board->Item(2, 2)->NoEntryON();
  board->Disposing(CPoint(2, 2), &other);
  EXPECT_FALSE(other.HasGrid());
  EXPECT_EQ(log.Count("CMatchBoard.Disposing( Row[2],Col[2], Other): Failed, Already Disposed[], grid="), 1);
  board->DisposeUnit(CPoint(2, 2), &other);
  EXPECT_TRUE(other.HasGrid());
  board->DisposeUnit(CPoint(9, 9), &MakeUnit("Far", L::SKY));
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.DisposeUnit( Row[9],Col[9], Far): Failed, Invalid Point!"), 1);
}

TEST_F(UnitsOnBoardTest, MovesAndSwaps) {
  auto& block = MakeUnit("Block", L::PLAYGROUND, 1, F::BRICK_1);
  auto& tile = MakeUnit("Tile", L::UNDERGROUND);
  board->DisposeUnit(CPoint(1, 1), &block);
  board->DisposeUnit(CPoint(1, 2), &tile);
  // Only units of the same layer can trade places; here layer 1 meets layer 2, so both stay where
  // they are.
  board->Swap(&block, &tile);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.Swap(): Failed, Invalid UnitLayer, lhs[1], rhs[2]!"), 1);
  EXPECT_EQ(block.Point().m_col, 1);

  board->_MoveTo(CPoint(2, 1), &block);
  EXPECT_EQ(block.Point().ToString(), "Row[2],Col[1]");
  EXPECT_TRUE(board->Item(2, 1)->IsFlagON(F::BRICK_1)) << "the block's flags travel with it";
  EXPECT_TRUE(board->Item(1, 1)->IsFlagOFF(F::BRICK_1 | F::LAYER_PLAYGROUND));
  board->_MoveTo(CPoint(-1, 1), &block);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard._MoveTo( Row[-1],Col[1], Block): Failed, Invalid Point!"), 1);
  // A stun on an empty target cell is enough to turn away both _MoveTo and _WarpTo, and the
  // refused block keeps its cell at (2, 1).
  board->Item(3, 1)->StunON();
  board->_MoveTo(CPoint(3, 1), &block);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard._MoveTo( Row[3],Col[1], Block): Failed, Already marked, Row[2],Col[1]!"), 1);
  board->_WarpTo(CPoint(3, 1), &block);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard._WarpTo( Row[3],Col[1], Block): Failed, Invalid Exit, UnitLayer[1]!"), 1);
  EXPECT_EQ(block.Point().ToString(), "Row[2],Col[1]");

  auto& second = MakeUnit("Second", L::PLAYGROUND, 1, F::BRICK_2);
  board->DisposeUnit(CPoint(2, 2), &second);
  std::vector<std::string> order;
  for (const CPoint& p : {CPoint(2, 1), CPoint(2, 2)}) {
    CGrid* cell = board->Item(p);
    const std::string where = p.ToString();
    // The cell keeps this listener after the loop pass ends, so the text is captured by value;
    // order lives until the end of the test and can be captured by reference.
    cell->AddTriggerOutListener(1, [&order, where](MatchGridUnit* u) { order.push_back("out " + UnitName(u) + " " + where); });
    cell->AddTriggerInListener(1, [&order, where](MatchGridUnit* u) { order.push_back("in " + UnitName(u) + " " + where); });
  }
  board->Swap(&block, &second);
  // Both units leave before either one enters, so an enter listener never runs while the other
  // unit has yet to leave.
  EXPECT_EQ(order, (std::vector<std::string>{"out Block Row[2],Col[1]", "out Second Row[2],Col[2]",
                                             "in Block Row[2],Col[2]", "in Second Row[2],Col[1]"}));
  EXPECT_TRUE(board->Item(2, 1)->IsFlagON(F::BRICK_2));
}

// A cell belongs to the set while it is switched on and its underground slot is empty. Each step
// changes one of these two conditions and checks that membership follows at once.
TEST_F(UnitsOnBoardTest, BlankUnderCellsFollowTheWindowAndTheUndergroundSlot) {
  CGrid* cell = board->Item(1, 1);
  EXPECT_TRUE(under->Has(cell));
  cell->TurnOFF(F::NONE);
  EXPECT_FALSE(under->Has(cell));
  cell->TurnON();
  EXPECT_TRUE(under->Has(cell));
  auto& tile = MakeUnit("Tile", L::UNDERGROUND);
  board->DisposeUnit(cell->Point(), &tile);
  EXPECT_FALSE(under->Has(cell));
  board->ClearMarking(&tile);
  EXPECT_TRUE(under->Has(cell));
  CGrid* outside = board->Item(5, 5);
  auto& far = MakeUnit("Far", L::UNDERGROUND);
  board->DisposeUnit(outside->Point(), &far);
  // Emptying the slot would add a switched-on cell to the set, but this one lies outside the
  // window and stays out.
  board->ClearMarking(&far);
  EXPECT_FALSE(under->Has(outside)) << "a turned-off cell is not touched";
  // The unit lost its cell in the first call, so clearing it a second time is refused and logged.
  board->ClearMarking(&far);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.ClearMark( Far ): Failed, Invalid unit!"), 1);
}

// Prop carries no brick flag, so placing it closes its cell's pipeline member; Block, on the same
// layer but with BRICK_3, leaves it open.
TEST_F(UnitsOnBoardTest, APlaygroundUnitThatIsNoBlockClosesTheGate) {
  CGrid* cell = board->Item(2, 3);
  CPipeline* pipeline = board->Pipelines().Item(3);
  const std::size_t groups = pipeline->Groups().size();
  auto& prop = MakeUnit("Prop", L::PLAYGROUND);
  board->DisposeUnit(cell->Point(), &prop);
  EXPECT_TRUE(cell->IsClosedPipeline());
  EXPECT_TRUE(pipeline->Member(2)->m_closed);
  // The closed member at row 2 leaves the column with one group more, and clearing the unit brings
  // the count back.
  EXPECT_EQ(pipeline->Groups().size(), groups + 1);
  board->ClearMarking(&prop);
  EXPECT_FALSE(cell->IsClosedPipeline());
  EXPECT_EQ(pipeline->Groups().size(), groups);
  auto& block = MakeUnit("Block", L::PLAYGROUND, 1, F::BRICK_3);
  board->DisposeUnit(cell->Point(), &block);
  EXPECT_FALSE(cell->IsClosedPipeline()) << "blocks flow";
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(UnitsOnBoardTest, DestroyedUnitsReadAsAbsent) {
  CGrid* cell = board->Item(0, 0);
  auto& play = MakeUnit("Play", L::PLAYGROUND);
  board->DisposeUnit(cell->Point(), &play);
  ASSERT_EQ(cell->Item(L::PLAYGROUND), &play);
  // The unit is destroyed without being cleared from the cell first, so the cell itself has to
  // notice that its occupant is gone before it hands it out or sends it a hit.
  world.DestroyImmediate(play.GetGameObject());
  EXPECT_EQ(cell->Item(L::PLAYGROUND), nullptr);
  trace.clear();
  CGridControl::Hit(cell, dmg);
  EXPECT_TRUE(trace.empty());
}

TEST_F(UnitsOnBoardTest, UnitsForgetTheCellsOfABoardThatGoes) {
  auto& unit = MakeUnit("Survivor", L::PLAYGROUND);
  board->DisposeUnit(CPoint(1, 1), &unit);
  // The unit outlives the board here. It must drop its link to the cell when the board goes, or
  // HasGrid and Point would work on a cell that no longer exists.
  board.reset();
  EXPECT_FALSE(unit.HasGrid());
  EXPECT_FALSE(unit.Point().IsValid());
}

// Fixes the type and layer that DetectPaintTile is expected to copy into its description.
class FloorTile : public MatchTile {
 public:
  int UnitType() const override { return 4; }
  int UnitLayer() const override { return static_cast<int>(MatchUnitLayer::UNDERGROUND); }
};

TEST_F(UnitsOnBoardTest, PaintedCellsDescribeTheTileToSpread) {
  CGrid* cell = board->Item(3, 3);
  EXPECT_EQ(CGrid::DetectPaintTile(cell), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << "an unpainted cell answers none silently";
  // With the flag on, a missing tile is an error and gets logged; without the flag the same empty
  // answer is normal.
  cell->SetFlagON(F::PAINT_TILE);
  EXPECT_EQ(CGrid::DetectPaintTile(cell), nullptr);
  EXPECT_EQ(log.Count("CGrid.DetectPaintTile( ): Failed, paintTile is null!"), 1);
  auto& tile = world.AddComponent<FloorTile>(world.CreateObject("Floor"));
  tile.DoInitialize();
  // Max hp and life differ on purpose, so a mix-up of the two fields in the description would
  // show.
  tile.m_maxHP = 3;
  tile.m_life = 2;
  board->DisposeUnit(cell->Point(), &tile);
  const auto info = CGrid::DetectPaintTile(cell);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_unitLayer, L::UNDERGROUND);
  EXPECT_EQ(info->m_unitKind, MatchUnitKind::TILE);
  EXPECT_EQ(info->m_unitType, 4);
  EXPECT_EQ(info->MaxHP, 3);
  EXPECT_EQ(info->Life, 2);
  EXPECT_EQ(info->m_spawnOrigin, TileSpawnOriginType::EXPAND);
}

TEST_F(UnitsOnBoardTest, BrickTypeNeedsABrick) {
  auto& brick = MakeUnit("Brick", L::PLAYGROUND, 1, F::BRICK_3);
  brick.m_type = 2;
  board->DisposeUnit(CPoint(0, 1), &brick);
  EXPECT_EQ(board->Item(0, 1)->_BrickType(), 2);
  // A cell without a brick answers -1 and logs the refusal, so callers must be ready for a value
  // that is no valid type.
  EXPECT_EQ(board->Item(0, 2)->_BrickType(), -1);
  EXPECT_EQ(log.Count("[Opal] --- CGrid._BrickType(Row[0],Col[2]): Reject, Not brick!"), 1);
}

TEST_F(UnitsOnBoardTest, NoTileNeedsAPresentCell) {
  // The closed cell is (0, 0), which leaves 9 - 1 = 8 cells to paint; the refused SetNoTile must
  // not lower that further.
  auto closed = ColumnBoard(3, 3, {{0, 0}});
  closed->InitAllGrids(0, 0, 3, 3, nullptr);
  closed->SetNoTile(CPoint(0, 0));
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.SetNoTile( Row[0],Col[0] ): Reject, Invalid point( closed )!"), 1);
  EXPECT_EQ(closed->AvailablePaintingGridTotal(), 8);
}

}  // namespace
