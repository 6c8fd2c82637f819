// The board: start and window, lookups, stacked layouts, walks, arbitration.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board_fixture.h"

namespace {

using F = MatchGridFlag;
using M = MatchMilepost;

class LoadedBoardTest : public BoardTest {
 protected:
  void Load(const std::string& file) {
    stage = CStageBoardFile::Load(ContentPath(file));
    ASSERT_NE(stage, nullptr) << CStageBoardFile::LastError();
    // Borrowed from `stage`, which owns the board, so it is good only until the next `Load` or the
    // end of the test.
    board = stage->m_board.get();
  }

  std::unique_ptr<CStageBoard> stage;
  CMatchBoard* board = nullptr;
};

TEST_F(LoadedBoardTest, AStoredBoardStartsWithItsWindow) {
  Load("boards/closed_slides_9x9.json");
  EXPECT_EQ(board->Pipelines().Count(), 9) << "one pipeline per column";
  auto under = std::make_shared<CBlankUnderGrids>();
  // The requested window overlaps the board's edges and is cut to it: rows from -3 become 0 to 8,
  // and columns from 2 end at 8, which gives width 7 and height 9.
  board->InitAllGrids(-3, 2, 20, 20, under);
  EXPECT_EQ(board->MinTurnON().m_row, 0);
  EXPECT_EQ(board->MinTurnON().m_col, 2);
  EXPECT_EQ(board->MaxTurnON().m_row, 8);
  EXPECT_EQ(board->MaxTurnON().m_col, 8);
  EXPECT_EQ(board->AvailableArea().ToString(), "Row=0,Col=2,Width=7,Height=9 ");
  EXPECT_EQ(board->Item(0, 0), nullptr) << "a closed cell is gone";
  EXPECT_EQ(board->_At(0, 8), nullptr);
  // 81 cells less the two closed corners of row 0. Cells outside the window still count here.
  EXPECT_EQ(board->GridTotal(), 79);
  // Painting looks at the window alone: 63 cells less the one closed corner at column 8, since the
  // other lies at column 0, outside it.
  EXPECT_EQ(board->AvailablePaintingGridTotal(), 7 * 9 - 1);
  EXPECT_EQ(under->Count(), 7 * 9 - 1);
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 9; ++col) {
      const CGrid* grid = board->Item(row, col);
      if (grid == nullptr) continue;
      // The window spans all the rows, so the column alone decides whether a cell is inside.
      const bool inside = col >= 2;
      EXPECT_EQ(grid->IsTurnON(), inside) << row << "," << col;
      EXPECT_EQ(grid->IsClosedPipeline(), !inside) << row << "," << col;
    }
  }
  // Goes through the cell's first membership, so the cell asked for must exist.
  const auto pipelineOf = [&](int row, int col) {
    return board->Pipelines().Item(board->Item(row, col)->m_pipelineInfos.front().m_pipelineIndex);
  };
  EXPECT_FALSE(pipelineOf(4, 1)->TurnON()) << "a column outside the window";
  EXPECT_TRUE(pipelineOf(4, 2)->TurnON());
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LoadedBoardTest, LookupsOnAndOffTheBoard) {
  Load("boards/plain_9x9.json");
  board->InitAllGrids(0, 0, 5, 5, nullptr);
  // `Item` answers null without a word for a point off the board, while `_At` below gives the same
  // null and logs it.
  EXPECT_EQ(board->Item(-1, 0), nullptr);
  EXPECT_EQ(board->Item(9, 0), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(board->_At(9, 0), nullptr);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard._At( row[9], col[0] ): invalid row of col, MaxRow[8],MaxCol[8]!"), 1);
  EXPECT_EQ(board->_At(CPoint(-1, 2)), nullptr);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard._At( Row[-1],Col[2] ): invalid row of col, MaxRow[8],MaxCol[8]!"), 1);
  // The cell exists on the board but lies outside the 5 x 5 window, whose last index is 4, so
  // `Item` finds it and `Area` does not.
  EXPECT_NE(board->Item(6, 6), nullptr);
  EXPECT_EQ(board->Area(6, 6), nullptr);
  EXPECT_FALSE(board->IsSwapable(6, 6)) << "outside the window";
  EXPECT_TRUE(board->IsSwapable(4, 4));
  EXPECT_EQ(board->_Area(CPoint(6, 6)), nullptr);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard._Area( Row[6],Col[6] ): Over area=Row=0,Col=0,Width=5,Height=5 !"), 1);
  EXPECT_TRUE(board->IsMarkedForSkip(CPoint(9, 9), F::LAYER_PLAYGROUND)) << "off the board counts as taken";
}

TEST_F(LoadedBoardTest, MovingTheWindow) {
  Load("boards/plain_9x9.json");
  board->InitAllGrids(0, 0, 9, 9, nullptr);
  // Two rectangles without extent, one with a negative origin and one that starts at 9, just past
  // the last index 8. Each is refused whole and the old window stays.
  for (const CRect& bad : {CRect(0, 0, 0, 3), CRect(0, 0, 3, 0), CRect(-1, 0, 3, 3), CRect(0, 9, 3, 3)}) {
    board->SetAvailableArea(bad);
    EXPECT_EQ(log.Count("[Opal] CMatchBoard.SetAvailableArea( " + bad.ToString() + " ): Reject!"), 1);
    EXPECT_EQ(board->AvailableArea().ToString(), "Row=0,Col=0,Width=9,Height=9 ");
  }
  board->SetNoTile(CPoint(7, 7));
  // From 6, a size of 5 would reach index 10; the board ends at 8, so 3 cells remain each way.
  // Here the origin is valid, so the window is trimmed and not refused.
  board->SetAvailableArea(CRect(6, 6, 5, 5));
  EXPECT_EQ(board->AvailableArea().ToString(), "Row=6,Col=6,Width=3,Height=3 ") << "the far corner is clamped";
  EXPECT_FALSE(board->Item(0, 0)->IsTurnON());
  EXPECT_TRUE(board->Item(8, 8)->IsTurnON());
  // 3 x 3 gives 9 cells, less the one at row 7, column 7 that was marked before the window moved.
  EXPECT_EQ(board->AvailablePaintingGridTotal(), 8) << "the no-tile cell is not paintable";

  std::vector<std::string> cleared;
  // Clearing hands each of the 9 window cells to the callback, sets the given flag on them and
  // leaves the board without a window.
  board->ClearAvailableArea([&](CGrid* grid) { cleared.push_back(grid->Point().ToString()); }, F::SKIP);
  EXPECT_EQ(cleared.size(), 9u);
  EXPECT_TRUE(board->Item(6, 6)->IsFlagON(F::SKIP));
  EXPECT_FALSE(board->MinTurnON().IsValid());
  EXPECT_EQ(board->AvailablePaintingGridTotal(), 0);
  board->ClearAvailableArea(F::NONE);
  EXPECT_EQ(cleared.size(), 9u) << "a second clear finds no window";
  for (const auto& pipeline : board->Pipelines().AsReadOnly()) EXPECT_FALSE(pipeline->TurnON());
}

TEST_F(BoardTest, StackedLayoutsAreGraftedUnderTheWindow) {
  // Rows 0..10 play; layouts of 9 rows from row 11, one spare row between.
  auto board = ColumnBoard(31, 3);
  for (int row = 11; row < 31; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Rows 11 to 20 give layout 0 and rows 21 to 30 layout 1; the tenth row of each is the spare
      // one. The two differ in move type and milepost, so a graft can be told by its values.
      const int layout = (row - 11) / 10;
      board->Item(row, col)->m_moveType = static_cast<MatchMoveType>(layout + 1);
      board->Item(row, col)->m_milepost = layout == 1 ? M::RIGHT : M::DOWN;
    }
  }
  board->InitAllGridsByMilepost(11, 0, 0, 9, 3, nullptr);
  EXPECT_EQ(board->GridTotal(), 11 * 3) << "only the play rows count";
  EXPECT_FALSE(board->Item(12, 0)->IsClosedPipeline()) << "stacked cells keep their gates open";
  // Layout 1 starts at row 11 + 1 * 10 = 21, so window row 0 takes row 21 and window row 8 takes
  // row 29.
  board->ChangeMilepostBoard(11, 1);
  for (int row = 0; row <= 8; ++row) {
    const CGrid* grid = board->Item(row, 1);
    EXPECT_EQ(grid->m_moveType, static_cast<MatchMoveType>(2)) << row;
    EXPECT_EQ(grid->m_milepost, M::RIGHT) << row;
    EXPECT_EQ(grid->m_pipelineInfos.front().m_memberIndex, board->Item(row + 21, 1)->m_pipelineInfos.front().m_memberIndex)
        << "row " << row << " takes row " << row + 21;
  }
  EXPECT_EQ(board->Item(9, 1)->m_milepost, M::DOWN) << "rows below the window keep their layout";
  EXPECT_TRUE(board->Pipelines().Item(1)->TurnON());
  EXPECT_EQ(log.ErrorCount(), 0);

  // Layout 2 would start at row 31 while the last row is 30, so each of the 9 x 3 window cells
  // finds no source and logs once.
  board->ChangeMilepostBoard(11, 2);
  EXPECT_EQ(log.Count("[Opal] CMatchBoard.ChangeMilepostBoard( 11,2 ): Invalid board!"), 9 * 3)
      << "a layout past the board's last row";
}

TEST_F(LoadedBoardTest, WalksAlongRowsAndColumns) {
  Load("boards/closed_slides_9x9.json");
  board->InitAllGrids(0, 0, 9, 9, nullptr);
  std::vector<std::pair<std::string, int>> seen;
  const auto record = [&](const char* side, bool goOn) {
    // The side and the answer are copied into the functor, since it outlives the call that made
    // it; the list is shared by reference.
    return IMatchBoard::LineFunctor([&seen, side, goOn](CGrid* grid, int index) {
      seen.emplace_back(side + grid->Point().ToString(), index);
      return goOn;
    });
  };
  // The starting cell itself is not visited, and the index counts from 0 at its neighbour. To the
  // right lies only the closed corner at column 8, so all six entries come from the left.
  board->ForEachByHorizontal(CPoint(0, 8 - 1), record("inc", true), record("dec", true));
  EXPECT_EQ(seen.size(), 6u) << "cells 1..6 to the left; the closed corners are skipped";
  EXPECT_EQ(seen.front(), std::make_pair(std::string("decRow[0],Col[6]"), 0));
  EXPECT_EQ(seen.back(), std::make_pair(std::string("decRow[0],Col[1]"), 5));
  seen.clear();
  // The right walk stops after column 5, which is 1 cell, and the left one covers columns 3 to 0,
  // which is 4.
  board->ForEachByHorizontal(CPoint(4, 4), record("inc", false), record("dec", true));
  EXPECT_EQ(seen.size(), 5u) << "a false answer to the right still lets the left walk run";
  seen.clear();
  board->ForEachByVertical(CPoint(1, 0), record("inc", true), record("dec", true));
  EXPECT_EQ(seen.size(), 7u) << "down to row 8; up finds only the closed corner";
  // An empty functor on either side is refused, and the refusal is logged.
  board->ForEachByHorizontal(CPoint(4, 4), IMatchBoard::LineFunctor(), record("dec", true));
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.ForEachByHorizontal(Row[4],Col[4]): Failed, Invalid incFunctor or decFunctor!"),
            1);
}

TEST_F(LoadedBoardTest, CircleWalks) {
  Load("boards/plain_9x9.json");
  board->InitAllGrids(0, 0, 9, 9, nullptr);
  int visited = 0;
  const IMatchBoard::GridFunctor count = [&](CGrid*) { ++visited; };
  // Offsets count when their squared length is at most 2.3 squared, or 5.29: 4 straight at
  // distance 1, 4 diagonal, 4 straight at distance 2 and 8 knight moves make 20. The centre is
  // left out.
  board->ForEachByCircle(CPoint(4, 4), 2.3f, count);
  EXPECT_EQ(visited, 20);
  visited = 0;
  // From the corner only offsets with no negative part remain: 2 at distance 1, 1 diagonal, 2 at
  // distance 2 and 2 knight moves.
  board->ForEachByCircle(CPoint(0, 0), 2.3f, count);
  EXPECT_EQ(visited, 7) << "only offsets inside the window";
  board->ForEachByCircle(CPoint(4, 4), 0.5f, count);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.ForEachByCircle(Row[4],Col[4], 0.5): Failed, Invalid radius!"), 1);
  // The window now ends at index 2, so the centre at 4, 4 is outside it and the walk is refused
  // before it visits a cell.
  board->SetAvailableArea(CRect(0, 0, 3, 3));
  board->ForEachByCircle(CPoint(4, 4), 2.0f, count);
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.ForEachByCircle(Row[4],Col[4]): Failed, in TurnOFF area!"), 1);
  visited = 0;
  board->ForEachByAll(count);
  EXPECT_EQ(visited, 9);
}

TEST_F(LoadedBoardTest, ThreeBlocksAimingAtOneCell) {
  Load("boards/plain_9x9.json");
  board->InitAllGrids(0, 0, 9, 9, nullptr);
  const CPoint goal(5, 4);
  const NextMoveInfo fromAbove(M::DOWN, goal);
  const NextMoveInfo fromLeft(M::RIGHT_DOWN, goal);
  const NextMoveInfo fromRight(M::LEFT_DOWN, goal);
  for (const NextMoveInfo& move : {fromAbove, fromLeft, fromRight}) board->ApplyingMoveBlock(move);
  ASSERT_EQ(board->ApplyingGrids().size(), 1u) << "listed once";
  // Switching closes the round of applications: the list empties and the three gathered moves can
  // then be confirmed.
  board->SwitchingMoveBlock();
  EXPECT_TRUE(board->ApplyingGrids().empty());
  EXPECT_TRUE(board->ConfirmMoveBlock(fromAbove)) << "no last winner yet: the first confirmer wins";
  EXPECT_FALSE(board->ConfirmMoveBlock(fromLeft));
  EXPECT_FALSE(board->ConfirmMoveBlock(fromRight));

  // The same three apply again and are asked in the same order. The block from above won last
  // time, so it is turned down and the next one asked gets the cell.
  for (const NextMoveInfo& move : {fromAbove, fromLeft, fromRight}) board->ApplyingMoveBlock(move);
  board->SwitchingMoveBlock();
  EXPECT_FALSE(board->ConfirmMoveBlock(fromAbove)) << "the last winner yields";
  EXPECT_TRUE(board->ConfirmMoveBlock(fromLeft));
  EXPECT_EQ(board->Item(goal)->LastMoveCandidate(), MatchMilepostBit::RIGHT_DOWN);

  board->ApplyingMoveBlock(NextMoveInfo(M::DOWN, CPoint(9, 4)));
  EXPECT_FALSE(board->ConfirmMoveBlock(NextMoveInfo(M::DOWN, CPoint(9, 4))));
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.ApplyingMoveBlock( Milepost=DOWN, Row[9],Col[4] ): Reject, Invalid point, MaxRow[8],MaxCol[8]!"),
            1);
  board->ApplyingMoveBlock(NextMoveInfo(M::END, goal));
  EXPECT_EQ(board->Item(goal)->CandidateCount(), 0) << "a move without a direction is refused";
}

TEST_F(LoadedBoardTest, NoTileCellsAreCountedOnce) {
  Load("boards/plain_9x9.json");
  board->InitAllGrids(0, 0, 9, 9, nullptr);
  // Marking the same cell twice takes away one paintable cell: 81 - 1 = 80.
  board->SetNoTile(CPoint(2, 2));
  board->SetNoTile(CPoint(2, 2));
  EXPECT_EQ(board->AvailablePaintingGridTotal(), 80);
  board->SetNoTile(CPoint(9, 0));
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.SetNoTile( Row[9],Col[0] ): Reject, Invalid point, MaxRow[8],MaxCol[8]!"), 1);
  // The cell lies inside the window, which is reason enough for `SetSkipON` to refuse it.
  board->SetSkipON(CPoint(2, 2));
  EXPECT_EQ(log.Count("[Opal] --- CMatchBoard.SetSkipON( Row[2],Col[2] ): Reject, Available Area min=Row[0],Col[0], max=Row[8],Col[8]"),
            1);
}

TEST_F(LoadedBoardTest, ABarrierSplitsTheColumnsPipeline) {
  Load("boards/plain_9x9.json");
  board->InitAllGrids(0, 0, 9, 9, nullptr);
  CGrid* cell = board->Item(3, 6);
  const CPipelineInfo& membership = cell->m_pipelineInfos.front();
  CPipeline* pipeline = board->Pipelines().Item(membership.m_pipelineIndex);
  // The column flows down, so a barrier on the cell's south side cuts the chain right after it:
  // the first group ends with this cell and the second begins below.
  cell->BarrierON(CardinalDirectionBit::SOUTH);
  ASSERT_EQ(pipeline->Groups().size(), 2u);
  EXPECT_EQ(pipeline->Groups()[0]->EndIndex(), membership.m_memberIndex);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(membership.m_flow, CardinalDirectionBit::SOUTH), FlowFlag::NONE)
      << "a barrier across the flow leaves the side bits";
  // The second barrier is added to the first. SOUTH alone gave no flow flag, while WEST and SOUTH
  // together give CW, and the pipeline stores that same result for this member.
  cell->BarrierON(CardinalDirectionBit::WEST);
  EXPECT_EQ(pipeline->Flow(membership.m_memberIndex), FlowFlag::CW);
  EXPECT_EQ(CMatchPipelineHelper::DetectFlow(membership.m_flow, CardinalDirectionBit::WEST | CardinalDirectionBit::SOUTH),
            FlowFlag::CW);
}

}  // namespace
