// The cell: flags and counted conditions, turn switch, tests, arbitration,
// walls and barriers with their pipelines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board_fixture.h"

namespace {

using F = MatchGridFlag;
using M = MatchMilepost;
using B = CardinalDirectionBit;

// Records every changed-flags event of a cell.
struct FlagEvents {
  // The listener captures this, so the recorder must stay at its address for as long as the cell
  // can raise events; a copy would not receive them.
  explicit FlagEvents(CGrid& grid) {
    grid.AddChangedFlagsListener([this](CGrid*, MatchGridFlag flag) { seen.push_back(flag); });
  }
  std::vector<MatchGridFlag> seen;
};

// Member function pointers let one loop run the same ON/OFF sequence over every counted condition.
// A new counted flag needs only a new row in the table.
struct CountedCase {
  void (CGrid::*on)();
  void (CGrid::*off)();
  MatchGridFlag flag;
};

// Each condition keeps a count, and its flag follows whether that count is above zero. Listeners
// hear only the steps from 0 to 1 and from 1 to 0, so several owners can hold a condition without
// repeated events.
TEST_F(BoardTest, CountedFlagsSwitchAtTheirEdges) {
  const CountedCase cases[] = {
      {&CGrid::StunON, &CGrid::StunOFF, F::STUN_REF},         {&CGrid::WallON, &CGrid::WallOFF, F::WALL_REF},
      {&CGrid::LockON, &CGrid::LockOFF, F::LOCK_ON_REF},      {&CGrid::SoloON, &CGrid::SoloOFF, F::SOLO_REF},
      {&CGrid::FreezeON, &CGrid::FreezeOFF, F::FREEZE_REF},   {&CGrid::NotSwapON, &CGrid::NotSwapOFF, F::NOT_SWAP_REF},
      {&CGrid::NoEntryON, &CGrid::NoEntryOFF, F::NO_ENTRY_REF},
  };
  for (const CountedCase& c : cases) {
    // A fresh cell per case keeps counts and events of one condition out of the next.
    CGrid grid;
    FlagEvents events(grid);
    (grid.*c.off)();
    EXPECT_TRUE(events.seen.empty()) << "OFF at count 0 changes nothing";
    (grid.*c.on)();
    (grid.*c.on)();
    (grid.*c.off)();
    // Two ONs and one OFF leave the count at 1, so the flag must still be set.
    EXPECT_TRUE(grid.IsFlagON(c.flag));
    EXPECT_EQ(events.seen, std::vector<MatchGridFlag>{c.flag}) << "only the first ON raised";
    (grid.*c.off)();
    EXPECT_TRUE(grid.IsFlagOFF(c.flag));
    // The event carries the same flag value for switching on and off; a listener has to ask the
    // cell which of the two happened.
    EXPECT_EQ(events.seen, (std::vector<MatchGridFlag>{c.flag, c.flag}));
  }
  CGrid grid;
  grid.StunON();
  grid.StunON();
  grid.StunOFF();
  EXPECT_EQ(grid.StunCount(), 1);
}

// A counted bit may change only through its ON/OFF pair. Set directly, it would disagree with the
// counter: a later OFF would find the count at 0 and leave the bit on. Both setters therefore
// refuse and log, and the count stays at 1.
TEST_F(BoardTest, CountedBitsCannotBeSetDirectly) {
  CGrid grid;
  grid.StunON();
  grid.SetFlagON(F::STUN_REF);
  grid.SetFlagOFF(F::STUN_REF | F::SKIP);
  EXPECT_EQ(grid.StunCount(), 1);
  EXPECT_TRUE(grid.IsFlagON(F::STUN_REF));
  EXPECT_TRUE(grid.IsFlagOFF(F::SKIP));
  EXPECT_EQ(log.Count("[Opal] --- CGrid.SetFlagON( STUN_REF ): Do not Ref flag!"), 1);
  EXPECT_EQ(log.Count("CGrid.SetFlagOFF("), 1);
}

TEST_F(BoardTest, LockEventComesBeforeTheFlagEvent) {
  CGrid grid;
  std::vector<std::string> order;
  grid.AddChangedLockONListener([&](bool on) { order.push_back(on ? "lock on" : "lock off"); });
  grid.AddChangedFlagsListener([&](CGrid*, MatchGridFlag) { order.push_back("flags"); });
  grid.LockON();
  grid.LockOFF();
  // A lock listener runs before any flag listener at both edges, so code reacting to the flag
  // event can rely on lock listeners having finished.
  EXPECT_EQ(order, (std::vector<std::string>{"lock on", "flags", "lock off", "flags"}));
}

TEST_F(BoardTest, NestedFlagEventsAreDroppedButTheChangeStays) {
  CGrid grid;
  int raised = 0;
  // The listener changes another flag from inside the event. The change itself takes effect, but
  // its own event is dropped and logged, which keeps listeners from calling each other without
  // end. Code that sets flags in a listener cannot count on others being told.
  grid.AddChangedFlagsListener([&](CGrid* self, MatchGridFlag flag) {
    ++raised;
    if (flag == F::PAINT_TILE) self->SetFlagON(F::NO_TILE);
  });
  grid.SetFlagON(F::PAINT_TILE);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(grid.IsFlagON(F::NO_TILE));
  EXPECT_EQ(log.Count("[Opal] ########## CGrid.devNotiChangedFlags(): Reject, Invoke Locked"), 1);
  // This change comes from outside a listener and carries NO_TILE, so the lambda does not nest
  // again and the count rises by exactly one.
  grid.SetFlagOFF(F::NO_TILE);
  EXPECT_EQ(raised, 2) << "the guard is released after the listeners";
}

TEST_F(BoardTest, TurnSwitchAndSkip) {
  CGrid grid;
  std::vector<bool> switches;
  grid.AddChangedTurnSwitchListener([&](bool on) { switches.push_back(on); });
  grid.SkipON();
  // SKIP belongs to turned-off cells, so an open cell refuses it. The text shows 99999 because
  // this cell was never placed on a board.
  EXPECT_EQ(log.Count("[Opal] --- CGrid.SkipON(): Reject, gris[Row[99999],Col[99999]] is TurnON"), 1);
  grid.TurnOFF(F::NONE);
  // Option flags are taken only by the call that really turns the cell off. Later on, SkipON() is
  // the way to add SKIP.
  grid.TurnOFF(F::SKIP);
  EXPECT_TRUE(grid.IsFlagOFF(F::SKIP)) << "an already turned-off cell takes no option flags";
  grid.SkipON();
  EXPECT_TRUE(grid.IsFlagON(F::SKIP));
  grid.TurnON();
  EXPECT_TRUE(grid.IsTurnON());
  EXPECT_TRUE(grid.IsFlagOFF(F::SKIP));
  // The second TurnOFF raised no event, so the listener saw just one change in each direction.
  // TurnON also cleared SKIP, which would otherwise stay behind on an open cell.
  EXPECT_EQ(switches, (std::vector<bool>{false, true}));
}

TEST_F(BoardTest, LayerTests) {
  CGrid grid;
  grid.StunON();
  // No unit lies on the cell; the stun alone makes its playground count as taken.
  EXPECT_TRUE(grid.IsMarked(F::LAYER_PLAYGROUND)) << "a stunned cell counts as taken";
  grid.TurnOFF(F::NONE);
  // The stun from above is still on, yet the skip test lets the cell pass once it is turned off.
  // No-entry is stronger and closes it for skipping blocks too.
  EXPECT_FALSE(grid.IsMarkedForSkip(F::LAYER_PLAYGROUND)) << "skipping blocks pass turned-off cells";
  grid.NoEntryON();
  EXPECT_TRUE(grid.IsMarkedForSkip(F::LAYER_PLAYGROUND));
  // A brick bit is not a layer. The call logs the wrong argument and still answers "marked" here,
  // so a caller must not read the result as a finding about a brick.
  EXPECT_TRUE(grid.IsMarked(F::BRICK_1));
  EXPECT_EQ(log.Count("[Opal] --- CGrid.IsMarked( layerBit[BRICK_1] ): Invalid layer bit!"), 1);
  EXPECT_TRUE(grid.IsDisposed(F::LAYER_SKY)) << "no entry also refuses placing";
}

// The checks build on one cell step by step, so their order matters: each ON is undone before the
// next condition is tried, and the SOUTH barrier stays on to the end.
TEST_F(BoardTest, BlockAndSwapTests) {
  CGrid grid;
  EXPECT_TRUE(grid.IsSwapable()) << "an open cell with an empty playground";
  grid.AttachToFlags(F::LAYER_PLAYGROUND);
  EXPECT_FALSE(grid.IsSwapable()) << "a playground unit that is no block";
  grid.AttachToFlags(F::BRICK_2);
  EXPECT_TRUE(grid.IsSwapable());
  EXPECT_TRUE(grid.IsEqualBlock(F::BRICK_2));
  EXPECT_FALSE(grid.IsEqualBlock(F::BRICK_3));
  // Movement state in the query itself rules out a match, even though the brick type is the same.
  EXPECT_FALSE(grid.IsEqualBlock(F::BRICK_2 | F::BLOCK_MOVING));
  grid.SoloON();
  EXPECT_FALSE(grid.IsEqualBlock(F::BRICK_2));
  grid.SoloOFF();
  // Not-swap and solo differ: a solo block matches nothing, while a block that may not be swapped
  // still matches but cannot be brought in by a swap.
  grid.NotSwapON();
  EXPECT_TRUE(grid.IsEqualBlock(F::BRICK_2));
  EXPECT_FALSE(grid.IsEqualBlockAndSwapTo(F::BRICK_2, M::DOWN));
  grid.NotSwapOFF();
  grid.BarrierON(B::SOUTH);
  // The swap test adds the way out of the cell to the match test. A SOUTH barrier stops the swap
  // DOWN and leaves UP open.
  EXPECT_FALSE(grid.IsEqualBlockAndSwapTo(F::BRICK_2, M::DOWN));
  EXPECT_TRUE(grid.IsEqualBlockAndSwapTo(F::BRICK_2, M::UP));
  EXPECT_FALSE(grid.IsBrickSwapTo(M::DOWN));

  struct Kind {
    F flags;
    bool brick;
    bool single;
  };
  // The first and last brick types mark the ends of the brick range. SKILL lies outside it and is
  // no single either, so both answers can be false for a cell that does hold a block type.
  for (const Kind& k : {Kind{F::BRICK_1, true, false}, Kind{F::BRICK_7, true, false},
                        Kind{F::SKILL, false, false}, Kind{F::SINGLE, false, true}, Kind{F::NONE, false, false}}) {
    CGrid cell;
    cell.AttachToFlags(k.flags);
    EXPECT_EQ(cell.HasBrick(), k.brick) << ToBits(k.flags);
    EXPECT_EQ(cell.HasSingle(), k.single) << ToBits(k.flags);
  }
  CGrid walled;
  walled.WallON();
  EXPECT_TRUE(walled.HasWall());
  walled.AttachToFlags(F::LAYER_SKY);
  EXPECT_FALSE(walled.HasWall()) << "a sky unit covers the wall mark";
}

// ---- arbitration ---------------------------------------------------------------------

// The hint search compares cells by key instead of by the flag test: the
// two must agree on every pair of cells, filtered ones included.
TEST_F(BoardTest, EqualBlockKeysAgreeWithTheEqualBlockTest) {
  // The fixed seed gives the generator the same sequence on each run, which makes a failing pair
  // repeatable.
  std::mt19937 random(20261227u);
  const std::uint32_t type = ToBits(F::BLOCK_TYPE_MASK);
  const std::uint32_t filter = ToBits(F::EQUAL_BLOCK_FILTER);
  std::vector<F> samples{F::NONE, F::BRICK_1, F::BRICK_2, F::BRICK_7, F::SKILL, F::SINGLE,
                         F::BRICK_2 | F::BLOCK_MOVING, F::BRICK_2 | F::LAYER_PLAYGROUND};
  for (int i = 0; i < 200; ++i) {
    // Mostly type bits with the other bits at random; now and then one filter bit.
    std::uint32_t bits = (random() & ~filter) | (random() & type);
    // The shift binds tighter than &, so one random bit is picked first and kept only if it
    // belongs to the filter. A quarter of the rounds try this, and some of them add nothing.
    if (i % 4 == 0) bits |= 1u << (random() % 32) & filter;
    samples.push_back(static_cast<F>(bits));
  }
  int equalPairs = 0;
  for (const F cell : samples) {
    for (const F query : samples) {
      // Filtered cells share the key kNoEqualKey. Without the first test, two of them would look
      // equal although neither can match. Testing the query is enough, because equality then keeps
      // the cell's key from being kNoEqualKey too.
      const bool byKey = CGrid::EqualBlockKey(query) != CGrid::kNoEqualKey &&
                         CGrid::EqualBlockKey(cell) == CGrid::EqualBlockKey(query);
      // The 8 fixed and 200 random samples give 208 * 208 = 43264 ordered pairs. ASSERT stops at
      // the first disagreement instead of flooding the output.
      ASSERT_EQ(CGrid::IsEqualBlockFlags(cell, query), byKey) << ToBits(cell) << " / " << ToBits(query);
      if (byKey) ++equalPairs;
    }
  }
  // Pairs of a sample with itself can supply at most 208 hits. A higher number proves that
  // different samples matched as well, so the agreement above is not trivial.
  EXPECT_GT(equalPairs, static_cast<int>(samples.size())) << "the samples must hold equal pairs besides themselves";
}

// Arbitration runs in a fixed order: each block applies with its direction, DecideMoveBlock
// settles a contest, and each block then asks ConfirmMoveBlock whether it may enter. In a contest
// the direction that filled the cell last steps back, which makes two steady streams alternate.
TEST_F(BoardTest, TheLastWinnerYieldsToAnotherDirection) {
  CGrid cell;
  cell.ApplyingMoveBlock(M::DOWN);
  // ASSERT is used because all that follows rests on DOWN being recorded as the last winner.
  ASSERT_TRUE(cell.ConfirmMoveBlock(M::DOWN));  // DOWN filled the cell last
  cell.ApplyingMoveBlock(M::DOWN);
  cell.ApplyingMoveBlock(M::LEFT_DOWN);
  cell.DecideMoveBlock();
  // The loser asks first on purpose: its refusal must not clear the candidates, or LEFT_DOWN could
  // not be confirmed on the next line.
  EXPECT_FALSE(cell.ConfirmMoveBlock(M::DOWN));
  EXPECT_TRUE(cell.ConfirmMoveBlock(M::LEFT_DOWN));
  cell.ApplyingMoveBlock(M::DOWN);
  cell.ApplyingMoveBlock(M::LEFT_DOWN);
  cell.DecideMoveBlock();
  EXPECT_FALSE(cell.ConfirmMoveBlock(M::LEFT_DOWN));
  EXPECT_TRUE(cell.ConfirmMoveBlock(M::DOWN)) << "the next contested frame goes the other way";
}

TEST_F(BoardTest, SingleCandidatesAndSecondConfirmers) {
  CGrid cell;
  cell.ApplyingMoveBlock(M::DOWN);
  ASSERT_TRUE(cell.ConfirmMoveBlock(M::DOWN));
  // DOWN won the last round, but yielding applies only when another direction wants the cell;
  // otherwise a single stream would stall every second time.
  cell.ApplyingMoveBlock(M::DOWN);
  EXPECT_TRUE(cell.ConfirmMoveBlock(M::DOWN)) << "a lone candidate keeps its chance";
  cell.ApplyingMoveBlock(M::RIGHT);
  cell.ApplyingMoveBlock(M::RIGHT);
  // The count goes by applications, not by directions: two blocks both moving RIGHT make 2
  // although they share one bit.
  EXPECT_EQ(cell.CandidateCount(), 2);
  EXPECT_TRUE(cell.ConfirmMoveBlock(M::RIGHT));
  EXPECT_FALSE(cell.ConfirmMoveBlock(M::RIGHT)) << "the first confirmation cleared the bits";
  cell.ApplyingMoveBlock(M::UP);
  // The stun arrives between applying and confirming, so confirmation has to look at the state of
  // the cell again.
  cell.StunON();
  EXPECT_FALSE(cell.ConfirmMoveBlock(M::UP));
  EXPECT_EQ(cell.CandidateCount(), 0) << "a taken cell still clears its candidates";
  // The refused UP is not recorded. The last winner stays RIGHT, and that is the direction that
  // would yield in the next contest.
  EXPECT_EQ(cell.LastMoveCandidate(), MatchMilepostBit::RIGHT);
}

// ---- walls -----------------------------------------------------------------------------

TEST_F(BoardTest, SlideWallTablesForAFallingCell) {
  // Gravity DOWN: the clockwise slide goes towards LEFT_DOWN; cross is the
  // left neighbour, next the cell below.
  struct Case {
    B selfFixed;
    B selfRuntime;
    B crossFixed;
    B crossRuntime;
    bool crossMissing;
    bool blocked;
  };
  // A missing neighbour counts as walled, so only this cell decides: it needs SOUTH, fixed or
  // run-time, and some run-time barrier. In the second row SOUTH is fixed on both cells and the
  // EAST barrier completes the block; in the fifth the missing SOUTH on this cell keeps the slide
  // open.
  const Case cases[] = {
      {B::SOUTH, B::NONE, B::SOUTH, B::NONE, false, false},   // two fixed walls alone
      {B::SOUTH, B::EAST, B::SOUTH, B::NONE, false, true},    // a run-time barrier on any side of this cell
      {B::SOUTH, B::NONE, B::NONE, B::SOUTH, false, true},    // the neighbour's run-time SOUTH
      {B::SOUTH, B::NONE, B::NONE, B::NORTH, false, false},   // the neighbour's barrier on another side
      {B::NONE, B::NORTH, B::SOUTH, B::NONE, false, false},   // no SOUTH wall on this cell
      {B::SOUTH, B::NONE, B::NONE, B::NONE, true, false},     // missing neighbour, no run-time barrier
      {B::NONE, B::SOUTH, B::NONE, B::NONE, true, true},      // missing neighbour, run-time SOUTH
      {B::SOUTH, B::WEST, B::NONE, B::NONE, true, true},      // missing neighbour, fixed SOUTH + barrier
  };
  for (const Case& c : cases) {
    CGrid self;
    CGrid cross;
    CGrid below;
    // Fixed walls are written straight to the field, while run-time barriers go through BarrierON,
    // because the slide test has to tell the two apart.
    self.m_persistentBarrierFlags = c.selfFixed;
    cross.m_persistentBarrierFlags = c.crossFixed;
    if (c.selfRuntime != B::NONE) self.BarrierON(c.selfRuntime);
    if (c.crossRuntime != B::NONE) cross.BarrierON(c.crossRuntime);
    EXPECT_EQ(self.IsBlockedBarrier_CW(c.crossMissing ? nullptr : &cross, &below), c.blocked)
        << ToBits(c.selfFixed) << " " << ToBits(c.selfRuntime) << " " << ToBits(c.crossFixed) << " "
        << ToBits(c.crossRuntime) << " " << c.crossMissing;
  }
  // The side test: a WEST wall line down this cell and the one below.
  CGrid self;
  CGrid below;
  self.m_persistentBarrierFlags = B::WEST;
  below.m_persistentBarrierFlags = B::WEST;
  EXPECT_FALSE(self.IsBlockedBarrier_CW(nullptr, &below));
  // The barrier goes on a side that already has a fixed wall. The set of closed sides stays the
  // same, but the line now contains a run-time barrier and blocks the slide.
  below.BarrierON(B::WEST);
  EXPECT_TRUE(self.IsBlockedBarrier_CW(nullptr, &below));
  EXPECT_FALSE(self.IsBlockedBarrier_CCW(nullptr, &below)) << "the counter-clockwise side is EAST";
}

TEST_F(BoardTest, DiagonalGravitySlidesAreBlockedByOwnBarriersOnly) {
  CGrid self;
  self.m_milepost = M::RIGHT_DOWN;
  CGrid other;
  // The neighbours are barred on all sides to show that they play no part under diagonal gravity.
  other.BarrierON(B::ALL);
  EXPECT_FALSE(self.IsBlockedBarrier_CW(&other, &other));
  self.BarrierON(B::SOUTH);
  // One step clockwise from RIGHT_DOWN is DOWN, which leaves through SOUTH. The counter-clockwise
  // step is RIGHT, which leaves through EAST and stays open.
  EXPECT_TRUE(self.IsBlockedBarrier_CW(&other, &other));
  EXPECT_FALSE(self.IsBlockedBarrier_CCW(&other, &other));
}

// ---- barriers and pipelines ------------------------------------------------------------

class BarrierBoardTest : public BoardTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the board is built with what the base fixture
    // provides.
    BoardTest::SetUp();
    board = ColumnBoard(9, 3);
    board->InitAllGrids(0, 0, 9, 3, nullptr);
  }
  // Each column is one pipeline, and its groups are the stretches that a block can fall through
  // without a cut.
  std::size_t GroupCount(int column) const { return board->Pipelines().Item(column)->Groups().size(); }

  std::unique_ptr<CMatchBoard> board;
};

TEST_F(BarrierBoardTest, ABarrierOnTheOutflowSplitsTheColumn) {
  CGrid* cell = board->Item(4, 1);
  std::vector<B> changes;
  cell->AddChangedBarrierListener([&](CGrid*, B sides) { changes.push_back(sides); });
  cell->BarrierON(B::SOUTH);
  // Column 1 has rows 0 to 8. Barring the way out of row 4 leaves groups 0..4 and 5..8, with both
  // indices inclusive. ASSERT guards the access to groups[1] below.
  ASSERT_EQ(GroupCount(1), 2u);
  const auto groups = board->Pipelines().Item(1)->Groups();
  EXPECT_EQ(groups[0]->EndIndex(), 4);
  EXPECT_EQ(groups[1]->StartIndex(), 5);
  EXPECT_TRUE(groups[1]->isSplitON(PGSplitFlag::OUT));
  cell->BarrierON(B::SOUTH);
  EXPECT_EQ(log.Count("_CGrid.BarrierON(||SOUTH||): Reject, Already Barrier ON,||SOUTH||, Row[4],Col[1]!"), 1);
  // Only EAST is new in this call. A call is rejected when it adds nothing, as the one before did,
  // but not when it merely overlaps the present sides.
  cell->BarrierON(B::SOUTH | B::EAST);
  EXPECT_EQ(GroupCount(1), 2u) << "no second split";
  EXPECT_EQ(cell->BarrierFlags(), B::SOUTH | B::EAST);
  cell->BarrierOFF(B::SOUTH);
  EXPECT_EQ(GroupCount(1), 1u) << "the outflow is free again";
  // The rejected call raised no event. An event on removal names the sides taken off and not those
  // left: the last one says SOUTH while EAST is still on.
  EXPECT_EQ(changes, (std::vector<B>{B::SOUTH, B::SOUTH | B::EAST, B::SOUTH}));
  EXPECT_EQ(GroupCount(0), 1u);
}

TEST_F(BarrierBoardTest, BarriersRecomputeTheMembersWallBits) {
  CGrid* cell = board->Item(3, 2);
  cell->m_persistentBarrierFlags = B::WEST;
  cell->BarrierON(B::EAST);
  // The fixed WEST wall gives CW and the new EAST barrier CCW for this falling cell. The field was
  // written directly, so it is BarrierON that brings the pipeline's wall bits up to date.
  EXPECT_EQ(board->Pipelines().Item(2)->Flow(3), FlowFlag::BOTH);
  cell->BarrierOFF(B::WEST);
  EXPECT_EQ(log.Count("_CGrid.BarrierOFF(||WEST||): Reject"), 1) << "a fixed wall never comes off";
  cell->BarrierON(B::WEST);  // a run-time barrier on a fixed side
  // Putting a run-time barrier on a fixed side does not make that side removable; the second
  // refusal brings the log count to 2.
  cell->BarrierOFF(B::WEST);
  EXPECT_EQ(log.Count("_CGrid.BarrierOFF(||WEST||): Reject"), 2);
  EXPECT_EQ(cell->BarrierFlags(), B::WEST | B::EAST);
  cell->BarrierOFF(B::EAST);
  EXPECT_EQ(board->Pipelines().Item(2)->Flow(3), FlowFlag::CW);
}

// A cell is blocked when nothing can reach it from above. The steps change one cell in turn and
// watch the cell below it, so each expectation depends on the state left by the earlier ones.
TEST_F(BarrierBoardTest, PipelineBlockedTopsAndEntries) {
  CGrid* top = board->Item(0, 0);
  CGrid* second = board->Item(1, 0);
  EXPECT_TRUE(top->IsPipelineBlocked()) << "no entries, no origin";
  top->PipelineOriginON();
  EXPECT_FALSE(top->IsPipelineBlocked());
  top->PipelineOriginON();
  EXPECT_EQ(log.Count("[Opal] --- CGrid.PipelineOriginON(): Reject, Already Has Origin!, Row[0],Col[0]"), 1);
  EXPECT_FALSE(second->IsPipelineBlocked()) << "below an origin of its own group";
  top->PipelineOriginOFF();
  EXPECT_TRUE(top->IsPipelineBlocked());
  // Only the direct feeder matters: the top is blocked itself, yet the cell below it is not.
  EXPECT_FALSE(second->IsPipelineBlocked()) << "fed by an open cell above";
  top->FreezeON();
  EXPECT_TRUE(top->IsClosedPipeline());
  // The frozen top now holds a block that cannot fall, and so the cell below is cut off.
  top->AttachToFlags(F::LAYER_PLAYGROUND | F::BRICK_1);
  EXPECT_TRUE(second->IsPipelineBlocked()) << "the block above is frozen";
  top->FreezeOFF();
  EXPECT_FALSE(top->IsClosedPipeline());
  EXPECT_FALSE(second->IsPipelineBlocked());
  // The block in the top is free again, but its way out is closed, which cuts off the lower cell
  // just as the frost did.
  top->BarrierON(B::SOUTH);
  EXPECT_TRUE(second->IsPipelineBlocked()) << "the way out of the feeder is barred";

  // Being a top depends on how a cell is fed and not on its row: this one lies in row 1 and has a
  // cell above it.
  second->m_entryBits = second->m_entryBits | MatchEntryBit::BHOLE;
  EXPECT_TRUE(second->IsTop()) << "a cell fed through a wormhole is a top";
  // Building twice must not add the entries again, so the second call is refused and the list
  // keeps its single cell.
  second->MakeEntryGrids();
  EXPECT_EQ(log.Count("[Opal] --- CGrid.MakeEntryGrids(): Already builded, Row[1],Col[0] !"), 1);
  EXPECT_EQ(second->EntryGrids().size(), 1u);
}

}  // namespace
