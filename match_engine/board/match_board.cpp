/*
 * Holds the board's cells in a row and column table and routes the checks and state changes on
 * them through two bounds: the whole table, and a window inside it that is switched on for play.
 * Setup removes closed cells, links the rest to the board, fills a flat copy of their flags and
 * opens the window; later calls move, clear or refill that window. Units are put on cells only
 * after the point, the cell and its layer have been checked, and refusals are logged. Goal cells
 * collect movers through ApplyingMoveBlock, SwitchingMoveBlock settles the contested ones, and
 * ConfirmMoveBlock then asks for the verdict.
 */
#include "match_engine/board/match_board.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "match_engine/board/barrier_helpers.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

const std::string& BoardType() { return platform::TypeName<CMatchBoard>(); }

std::string NameOf(const MatchGridUnit* unit) { return UnitName(unit); }

// The upper bound is raised to 0 because std::clamp needs low <= high. On a board without rows,
// last is -1 and the result is 0, so a window corner can name a cell that is not on the board.
int Clamp(int value, int last) { return std::clamp(value, 0, std::max(last, 0)); }

}  // namespace

// Cells made here have a point but no owner, and no window is open yet; InitAllGrids or
// InitAllGridsByMilepost must still run.
CMatchBoard::CMatchBoard(int rowNum, int colNum) {
  Resize(rowNum, colNum);
  for (int row = 0; row < m_rowNum; ++row) {
    for (int col = 0; col < m_colNum; ++col) {
      auto grid = std::make_unique<CGrid>();
      grid->m_point = CPoint(row, col);
      Place(row, col, std::move(grid));
    }
  }
}

CMatchBoard::~CMatchBoard() {
  // Runs while the cells still exist, since members are destroyed only after this body ends.
  leaveUnderGrids();
  // Units are engine objects and may outlive the board; none may keep a
  // pointer to a cell that is gone.
  for (const CRowInfo& row : m_rows) {
    for (const auto& grid : row.m_cols) {
      if (!grid) continue;
      for (int layer = 0; layer < kUnitLayerCount; ++layer) {
        MatchGridUnit* unit = grid->Item(layer);
        // The unit is told to forget only if it still names this very cell; a unit that has since
        // been linked elsewhere keeps its newer link.
        if (unit != nullptr && unit->Grid() == grid.get()) unit->_ForgetGrid();
      }
    }
  }
}

void CMatchBoard::leaveUnderGrids() {
  // The board holds this list weakly, so it may already be gone, and then there is nothing to
  // leave. If it lives on, the raw cell pointers that setup added have to be taken out before the
  // cells are freed.
  const auto under = m_underGrids.lock();
  if (!under) return;
  for (const CRowInfo& row : m_rows) {
    for (const auto& grid : row.m_cols) {
      if (grid && under->Has(grid.get())) under->Remove(grid.get());
    }
  }
}

// Destroys the cells held so far and leaves null places. Negative sizes become 0.
void CMatchBoard::Resize(int rowNum, int colNum) {
  m_rowNum = std::max(rowNum, 0);
  m_colNum = std::max(colNum, 0);
  // Clearing first matters: resize alone would keep the old rows and their cells.
  m_rows.clear();
  m_rows.resize(static_cast<std::size_t>(m_rowNum));
  for (CRowInfo& row : m_rows) row.m_cols.resize(static_cast<std::size_t>(m_colNum));
}

// The board takes ownership and frees the cell that was there before. An off-board position drops
// the passed cell without a log. The cell's own point is not set here, so the caller must have
// given it the same row and column.
void CMatchBoard::Place(int row, int col, std::unique_ptr<CGrid> grid) {
  if (!OnBoard(row, col)) return;
  m_rows[static_cast<std::size_t>(row)].m_cols[static_cast<std::size_t>(col)] = std::move(grid);
}

// ---- lookups ---------------------------------------------------------------------------

CRect CMatchBoard::AvailableArea() const {
  // Both corners are inclusive, hence the + 1, and width is counted in columns, height in rows.
  // With corners (2,1) and (9,7) the result is row 2, col 1, width 7, height 8.
  return {m_minTurnON.m_row, m_minTurnON.m_col, m_maxTurnON.m_col - m_minTurnON.m_col + 1,
          m_maxTurnON.m_row - m_minTurnON.m_row + 1};
}

void CMatchBoard::MarkResting(CGrid& cell, int slot) {
  // A negative slot means not resting, so the slot passed in must be 0 or more. Marking a resting
  // cell again changes its slot without counting it twice, which keeps the count equal to the
  // number of marked cells.
  if (cell.m_restingSlot < 0) ++m_restingCount;
  cell.m_restingSlot = slot;
}

void CMatchBoard::UnmarkResting(CGrid& cell) {
  // Makes a second call harmless to the count.
  if (cell.m_restingSlot < 0) return;
  cell.m_restingSlot = -1;
  --m_restingCount;
}

void CMatchBoard::rebuildFlagMirror() {
  // Sizes the mirror to the board before the writes; removed cells are skipped and keep what Reset
  // gives them.
  m_flagMirror.Reset(m_rowNum, m_colNum);
  for (int row = 0; row < m_rowNum; ++row) {
    for (int col = 0; col < m_colNum; ++col) {
      const CGrid* grid = Item(row, col);
      if (grid == nullptr) continue;
      m_flagMirror.Write(row, col, grid->Flags(), grid->BarrierFlags());
    }
  }
}

// The position comes from the cell's own point, so that point must match its place in the table.
void CMatchBoard::CellChanged(const CGrid& cell, bool walls) {
  const int row = cell.Point().m_row;
  const int col = cell.Point().m_col;
  // Written before the early return, because the mirror has to follow each change even when no
  // block rests.
  m_flagMirror.Write(row, col, cell.Flags(), cell.BarrierFlags());
  // The count spares the search of nine cells when nothing rests. The wake callback is one static
  // pointer shared by all boards and may be unset.
  if (m_restingCount == 0 || s_wakeResting == nullptr) return;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = col - 1; c <= col + 1; ++c) {
      // The search includes the changed cell itself, and Item answers null past the edges, so
      // border cells need no special case.
      const CGrid* around = Item(r, c);
      if (around == nullptr || around->m_restingSlot < 0) continue;
      // A resting block is hemmed in, and of the cells around its own its
      // passes read only those it could move into (the forward cell and the
      // two forward diagonals, all of them) and the walls of the two cells
      // beside it (their barriers, nothing else): the changed cell's offset
      // against the block's gravity says which it is. The three cells behind
      // are never read, so a change there leaves its passes as they were. A
      // cell without gravity keeps the whole ring.
      if ((r != row || c != col) && IsMovementMilepost(static_cast<std::int32_t>(around->Milepost()))) {
        const CellOffset ahead = MatchPointHelper::Offset(around->Milepost());
        // Projects the step from the resting block to the changed cell onto the block's gravity.
        // For a block at (3,4) with offset row 1, col 0: a change at (4,5) gives 1 and wakes it,
        // one at (3,5) gives 0 and wakes it only if walls changed, and one at (2,4) gives -1 and
        // is skipped.
        const int along = (row - r) * ahead.row + (col - c) * ahead.col;
        if (along < 0 || (along == 0 && !walls)) continue;
      }
      s_wakeResting(around->m_restingSlot);
    }
  }
}

// Null means either off the board or a removed cell. It logs nothing, so callers can probe
// neighbours freely.
CGrid* CMatchBoard::Item(int row, int col) const {
  if (!OnBoard(row, col)) return nullptr;
  return m_rows[static_cast<std::size_t>(row)].m_cols[static_cast<std::size_t>(col)].get();
}

// Like Item, but an off-board position is logged. A removed cell still gives null without a log,
// so callers must test the result either way.
CGrid* CMatchBoard::_At(int row, int col) const {
  if (!OnBoard(row, col)) {
    OpalLog::Error(platform::Format(
        "[Opal] --- CMatchBoard._At( row[{0}], col[{1}] ): invalid row of col, MaxRow[{2}],MaxCol[{3}]!", row, col,
        m_rowNum - 1, m_colNum - 1));
    return nullptr;
  }
  return Item(row, col);
}

CGrid* CMatchBoard::_At(const CPoint& point) const {
  if (!OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard._At( {0} ): invalid row of col, MaxRow[{1}],MaxCol[{2}]!",
                                    point, m_rowNum - 1, m_colNum - 1));
    return nullptr;
  }
  return Item(point);
}

// Bounded by the window instead of the board: an existing cell outside the window gives null here
// though Item would return it.
CGrid* CMatchBoard::Area(int row, int col) const {
  if (!InWindow(row, col)) return nullptr;
  return Item(row, col);
}

// Logs only when the position is outside the window; a removed cell inside it gives a silent null.
CGrid* CMatchBoard::_Area(int row, int col) const {
  if (!InWindow(row, col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard._Area( row={0}, col={1} ): Over area={2}!", row, col,
                                    AvailableArea()));
    return nullptr;
  }
  return Item(row, col);
}

CGrid* CMatchBoard::_Area(const CPoint& point) const {
  if (!InWindow(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard._Area( {0} ): Over area={1}!", point, AvailableArea()));
    return nullptr;
  }
  return Item(point);
}

// As in the other window checks that follow, a missing cell or one outside the window answers
// false.
bool CMatchBoard::IsSwapable(int row, int col) const {
  const CGrid* grid = Area(row, col);
  return grid != nullptr && grid->IsSwapable();
}

bool CMatchBoard::IsBrickSwapTo(int row, int col, MatchMilepost milepost) const {
  const CGrid* grid = Area(row, col);
  return grid != nullptr && grid->IsBrickSwapTo(milepost);
}

bool CMatchBoard::IsEqualBlockAndSwapTo(int row, int col, MatchGridFlag flags, MatchMilepost milepost) const {
  const CGrid* grid = Area(row, col);
  return grid != nullptr && grid->IsEqualBlockAndSwapTo(flags, milepost);
}

bool CMatchBoard::IsEqualBlock(int row, int col, MatchGridFlag flags) const {
  const CGrid* grid = Area(row, col);
  return grid != nullptr && grid->IsEqualBlock(flags);
}

bool CMatchBoard::IsMovable(const CPoint& point, MatchMilepost milepost) const {
  const CGrid* grid = Area(point);
  return grid != nullptr && grid->IsMovable(milepost);
}

// Reads the whole board, not just the window, and treats a missing cell as marked, the reverse of
// the false that the checks above give.
bool CMatchBoard::IsMarkedForSkip(const CPoint& point, MatchGridFlag layerBit) const {
  const CGrid* grid = Item(point);
  return grid == nullptr || grid->IsMarkedForSkip(layerBit);
}

// ---- start and window ---------------------------------------------------------------

void CMatchBoard::setWindow(int minRow, int minCol, int maxRow, int maxCol) {
  // Corners are pulled onto the board, not rejected. On 10 rows, a request for rows 3 to 14
  // becomes 3 to 9.
  m_minTurnON = CPoint(Clamp(minRow, m_rowNum - 1), Clamp(minCol, m_colNum - 1));
  m_maxTurnON = CPoint(Clamp(maxRow, m_rowNum - 1), Clamp(maxCol, m_colNum - 1));
}

void CMatchBoard::InitAllGrids(int rowIndexOfTurnON, int colIndexOfTrunON, int rowSize, int colSize,
                               const std::shared_ptr<CBlankUnderGrids>& underGrids) {
  initAllGrids(InitKind::NATIVE, 0, rowIndexOfTurnON, colIndexOfTrunON, rowSize, colSize, underGrids);
}

void CMatchBoard::InitAllGridsByMilepost(int milepostStartRow, int rowIndexOfTurnON, int colIndexOfTrunON,
                                         int rowSize, int colSize,
                                         const std::shared_ptr<CBlankUnderGrids>& underGrids) {
  initAllGrids(InitKind::MILEPOST, milepostStartRow, rowIndexOfTurnON, colIndexOfTrunON, rowSize, colSize,
               underGrids);
}

void CMatchBoard::initAllGrids(InitKind kind, int milepostStartRow, int rowIndex, int colIndex, int rowSize,
                               int colSize, const std::shared_ptr<CBlankUnderGrids>& underGrids) {
  // Drops pointers to contested cells from an earlier run before the pass below can free any of
  // them.
  m_applyingGrids.clear();
  m_applyingGrids.reserve(16);
  // The far corner is inclusive: start row 2 with 8 rows ends at row 9.
  setWindow(rowIndex, colIndex, rowIndex + rowSize - 1, colIndex + colSize - 1);
  // Must precede the second half of the setup, where window cells turn their pipelines on.
  m_pipelineCtrl.Init();
  m_gridTotal = 0;
  m_availablePaintingGridTotal = 0;
  m_underGrids = underGrids;

  // Closed cells go first, so that no open cell resolves an entry to a cell
  // that is removed later in the same pass.
  for (int row = 0; row < m_rowNum; ++row) {
    for (int col = 0; col < m_colNum; ++col) {
      auto& slot = m_rows[static_cast<std::size_t>(row)].m_cols[static_cast<std::size_t>(col)];
      if (!slot) continue;
      const F stored = slot->Flags();
      // Stored cells are expected to carry no flag but CLOSED. Others are logged and setup goes on
      // with the cell as it is.
      if (HasAny(stored, ~F::CLOSED)) {
        const std::string head = kind == InitKind::NATIVE
                                     ? platform::Format("[Opal] --- CMatchBoard.InitAllGridsTurnOFF( row[{0}], col[{1}] )", row, col)
                                     : platform::Format("[Opal] --- CMatchBoard.InitAllGridsByMilepost({0},{1})", rowSize, colSize);
        OpalLog::Error(head + platform::Format(": Invalid Static flags[{0}]!", stored & ~F::CLOSED));
      }
      if (HasAny(stored, F::LAYER_MASK)) {
        OpalLog::Error(kind == InitKind::NATIVE
                           ? platform::Format("[Opal] --- CMatchBoard.InitAllGridsTurnOFF( row[{0}], col[{1}] ): Already has unit !", row, col)
                           : platform::Format("[Opal] --- CMatchBoard.InitAllGridsByMilepost({0},{1}): Already has unit !", rowSize, colSize));
      }
      if (HasAny(stored, F::CLOSED)) slot.reset();
    }
  }
  for (int row = 0; row < m_rowNum; ++row) {
    for (int col = 0; col < m_colNum; ++col) {
      // All owners are set before any cell is worked on below, so that a cell reporting a change
      // reaches this board, whichever cell comes first.
      if (CGrid* grid = Item(row, col)) grid->__SetOwner(this);
    }
  }
  // Has to come before the flag changes below: each change writes one mirror entry, which needs
  // the mirror to have its size already.
  rebuildFlagMirror();
  for (int row = 0; row < m_rowNum; ++row) {
    for (int col = 0; col < m_colNum; ++col) {
      CGrid* grid = Item(row, col);
      if (grid == nullptr) continue;
      // A native board counts all its open cells. A milepost board counts only those above
      // milepostStartRow: with 9, rows 0 to 8 count and row 9 onward does not.
      if (kind == InitKind::NATIVE || row < milepostStartRow) ++m_gridTotal;
      grid->MakeEntryGrids();
      if (!InWindow(row, col)) {
        grid->SetFlagON(F::TURNOFF);
        // Only native boards close the pipeline of cells outside the window; milepost boards leave
        // it as stored.
        if (kind == InitKind::NATIVE) grid->ClosePipeline();
        continue;
      }
      grid->SetFlagOFF(F::TURNOFF);
      grid->PipelineTurnON();
      if (underGrids) underGrids->Add(grid);
      ++m_availablePaintingGridTotal;
    }
  }
}

// Visits the existing window cells row by row, and none if no window is set. The corners are read
// again at each step, so a visitor must not change the window during the walk.
template <class Visit>
void CMatchBoard::forEachWindowCell(Visit visit) const {
  if (!hasWindow()) return;
  for (int row = m_minTurnON.m_row; row <= m_maxTurnON.m_row; ++row) {
    for (int col = m_minTurnON.m_col; col <= m_maxTurnON.m_col; ++col) {
      if (CGrid* grid = Item(row, col)) visit(*grid);
    }
  }
}

void CMatchBoard::SetAvailableArea(const CRect& rect) {
  // Only the start corner and a size of at least 1 are required. A rectangle that runs past the
  // far edge is accepted and cut later. A rejected one leaves the current window untouched.
  if (rect.m_row < 0 || rect.m_col < 0 || rect.m_row >= m_rowNum || rect.m_col >= m_colNum || rect.m_width < 1 ||
      rect.m_height < 1) {
    OpalLog::Error(platform::Format("[Opal] {0}.SetAvailableArea( {1} ): Reject!", BoardType(), rect));
    return;
  }
  if (hasWindow()) {
    // The old window is turned off before setWindow overwrites its corners; afterwards its cells
    // could no longer be found and those outside the new window would stay on.
    forEachWindowCell([](CGrid& grid) { grid.TurnOFF(F::NONE); });
    m_pipelineCtrl.AllTurnOFF();
  }
  // Summed in 64 bits because row plus height may exceed int. The min brings the value back into
  // int range and setWindow does the final cut: on 9 rows, row 6 with height 5 gives 10, then 9,
  // and 8 is stored.
  const std::int64_t maxRow = std::int64_t{rect.m_row} + rect.m_height - 1;
  const std::int64_t maxCol = std::int64_t{rect.m_col} + rect.m_width - 1;
  setWindow(rect.m_row, rect.m_col, static_cast<int>(std::min<std::int64_t>(maxRow, m_rowNum)),
            static_cast<int>(std::min<std::int64_t>(maxCol, m_colNum)));
  // Counted afresh for the new window, leaving out cells flagged NO_TILE.
  m_availablePaintingGridTotal = 0;
  forEachWindowCell([this](CGrid& grid) {
    grid.TurnON();
    grid.PipelineTurnON();
    if (!grid.IsFlagON(F::NO_TILE)) ++m_availablePaintingGridTotal;
  });
}

// Forwards an empty callback, which the other overload skips.
void CMatchBoard::ClearAvailableArea(MatchGridFlag optionFlags) { ClearAvailableArea(GridFunctor(), optionFlags); }

void CMatchBoard::ClearAvailableArea(const GridFunctor& callback, MatchGridFlag optionFlags) {
  if (!hasWindow()) return;
  forEachWindowCell([&](CGrid& grid) {
    grid.TurnOFF(optionFlags);
    // The callback sees the cell after it was turned off, while the window corners are still set.
    if (callback) callback(&grid);
  });
  // Reset only after the walk, which needs the corners. From here hasWindow is false, so another
  // call returns at once.
  m_minTurnON = CPoint::Invalid;
  m_maxTurnON = CPoint::Invalid;
  m_availablePaintingGridTotal = 0;
  m_pipelineCtrl.AllTurnOFF();
}

void CMatchBoard::ChangeMilepostBoard(int startRow, int boardIndex) {
  // Happens even when there is no window to refill.
  m_pipelineCtrl.AllTurnOFF();
  if (!hasWindow()) return;
  // Window height plus one, so consecutive source boards lie one row apart. For window rows 0 to 8
  // the stride is 10; with startRow 10 and boardIndex 2, window row 3 takes its pipeline from row
  // 10 + 20 + 3 = 33.
  const std::int64_t stride = std::int64_t{m_maxTurnON.m_row} - m_minTurnON.m_row + 2;
  for (int row = m_minTurnON.m_row; row <= m_maxTurnON.m_row; ++row) {
    const std::int64_t source = std::int64_t{startRow} + stride * boardIndex + (row - m_minTurnON.m_row);
    for (int col = m_minTurnON.m_col; col <= m_maxTurnON.m_col; ++col) {
      // The range is tested in 64 bits before the cast to int; a source row off the board counts
      // as a missing cell.
      const bool sourceOnBoard = source >= 0 && source < m_rowNum;
      const CGrid* src = sourceOnBoard ? Item(static_cast<int>(source), col) : nullptr;
      CGrid* dst = Item(row, col);
      // A cell must exist on both sides or on neither. A mismatch is logged and only that cell is
      // skipped; the rest are still grafted.
      if ((src == nullptr) != (dst == nullptr)) {
        OpalLog::Error(platform::Format("[Opal] {0}.ChangeMilepostBoard( {1},{2} ): Invalid board!", BoardType(),
                                        startRow, boardIndex));
        continue;
      }
      // The test above leaves both present or both missing, so a source implies a destination.
      if (src != nullptr) dst->_PipelineGraft(*src);
    }
  }
}

// ---- placing and moving units ------------------------------------------------------

bool CMatchBoard::isPlaced(const MatchGridUnit* unit) const {
  // Placed means both sides agree: the unit points at the cell found at its point, and that cell
  // holds this unit in the unit's layer. A link from one side alone does not count.
  if (unit == nullptr || !unit->HasGrid()) return false;
  const CGrid* grid = Item(unit->Point());
  return grid != nullptr && grid == unit->Grid() && grid->Item(unit->UnitLayer()) == unit;
}

void CMatchBoard::DisposeUnit(const CPoint& point, MatchGridUnit* unit) {
  // A unit already on the board is refused here; _MoveTo, _WarpTo and Swap are the ways to
  // relocate one.
  if (unit == nullptr || isPlaced(unit)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.DisposeUnit( {0}, {1} ): Failed, Invalid unit!", point,
                                    NameOf(unit)));
    return;
  }
  // Only the board bounds apply, so units can be put on cells outside the window, which Marking
  // refuses.
  if (!OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.DisposeUnit( {0}, {1}): Failed, Invalid Point!", point,
                                    NameOf(unit)));
    return;
  }
  CGrid* grid = Item(point);
  if (grid == nullptr) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.DisposeUnit( {0}, {1} ): Failed, Invalid Point( closed ) !",
                                    point, NameOf(unit)));
    return;
  }
  // Occupancy is judged per layer, so units of different layers can share a cell.
  if (grid->HasUnit(unit->GridLayerBit())) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.DisposeUnit( {0}, {1}): Failed, Already Disposed[{2}]!",
                                    point, NameOf(unit), grid->ToString()));
    return;
  }
  unit->Marking(point, *grid);
}

// Same steps as DisposeUnit, but the cell is asked IsDisposed instead of HasUnit.
void CMatchBoard::Disposing(const CPoint& point, MatchGridUnit* unit) {
  if (unit == nullptr || isPlaced(unit)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Disposing( {0}, {1} ): Failed, Invalid unit!", point,
                                    NameOf(unit)));
    return;
  }
  if (!OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Disposing( {0}, {1}): Failed, Invalid Point!", point,
                                    NameOf(unit)));
    return;
  }
  CGrid* grid = Item(point);
  if (grid == nullptr) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Disposing( {0}, {1} ): Failed, Invalid Point!", point,
                                    NameOf(unit)));
    return;
  }
  if (grid->IsDisposed(unit->GridLayerBit())) {
    const MatchGridUnit* there = grid->Item(unit->UnitLayer());
    OpalLog::Error(platform::Format(
        "[Opal] --- CMatchBoard.Disposing( {0}, {1}): Failed, Already Disposed[{2}], grid={3}]!", point, NameOf(unit),
        there != nullptr ? NameOf(there) : std::string(), grid->ToString()));
    return;
  }
  unit->Marking(point, *grid);
}

void CMatchBoard::Marking(const CPoint& point, MatchGridUnit* unit) {
  if (unit == nullptr) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Marking( {0}, {1}): Failed, Invalid unit!", point,
                                    NameOf(unit)));
    return;
  }
  // Both tests are needed: on an empty board the window corners are clamped to (0,0), which lies
  // in the window but not on the board.
  if (!InWindow(point.m_row, point.m_col) || !OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Marking( {0}, {1}): Failed, Invalid Point!", point,
                                    NameOf(unit)));
    return;
  }
  CGrid* grid = Item(point);
  if (grid == nullptr) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Marking( {0}, {1}): Failed, Invalid Point(closed)!", point,
                                    NameOf(unit)));
    return;
  }
  if (grid->IsMarked(unit->GridLayerBit())) {
    const MatchGridUnit* there = grid->Item(unit->UnitLayer());
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Marking( {0}, {1}): Failed, Already Marked[{2}]!", point,
                                    NameOf(unit), there != nullptr ? NameOf(there) : std::string()));
    return;
  }
  unit->Marking(point, *grid);
}

void CMatchBoard::ClearMarking(MatchGridUnit* unit) {
  // A null unit fails this test too, so it ends in the log and goes no further.
  if (!isPlaced(unit)) {
    OpalLog::Error("[Opal] --- CMatchBoard.ClearMark( " + NameOf(unit) + " ): Failed, Invalid unit!");
    return;
  }
  unit->ClearMarking();
}

bool CMatchBoard::moveTo(const CPoint& point, MatchGridUnit* unit, const char* operation) {
  if (unit == nullptr || !OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.{0}( {1}, {2}): Failed, Invalid Point!", operation, point,
                                    NameOf(unit)));
    return true;
  }
  CGrid* grid = Item(point);
  // The goal is checked before the unit is lifted, so a refused move leaves the unit where it was.
  if (grid == nullptr || grid->IsMarked(unit->GridLayerBit())) return false;
  // The old mark is cleared first, so the unit is never marked in two cells.
  unit->ClearMarking();
  unit->Marking(point, *grid);
  return true;
}

void CMatchBoard::_MoveTo(const CPoint& point, MatchGridUnit* unit) {
  if (moveTo(point, unit, "_MoveTo")) return;
  // Reached only when moveTo answered false, which it does not do for a null unit, so the unit can
  // be read here.
  OpalLog::Error(platform::Format("[Opal] --- CMatchBoard._MoveTo( {0}, {1}): Failed, Already marked, {2}!", point,
                                  NameOf(unit), unit->Point()));
}

void CMatchBoard::_WarpTo(const CPoint& point, MatchGridUnit* unit) {
  if (moveTo(point, unit, "_WarpTo")) return;
  OpalLog::Error(platform::Format("[Opal] --- CMatchBoard._WarpTo( {0}, {1}): Failed, Invalid Exit, UnitLayer[{2}]!",
                                  point, NameOf(unit), unit->UnitLayer()));
}

void CMatchBoard::Swap(MatchGridUnit* lhs, MatchGridUnit* rhs) {
  if (!isPlaced(lhs) || !isPlaced(rhs)) {
    OpalLog::Error("[Opal] --- CMatchBoard.Swap(): Failed, Invalid block!");
    return;
  }
  // Each unit takes the other's place in its cell, which works only within one layer.
  if (lhs->UnitLayer() != rhs->UnitLayer()) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.Swap(): Failed, Invalid UnitLayer, lhs[{0}], rhs[{1}]!",
                                    lhs->UnitLayer(), rhs->UnitLayer()));
    return;
  }
  // Points and cells are read before any mark is cleared, since clearing ends the link they are
  // read from.
  const CPoint lhsPoint = lhs->Point();
  const CPoint rhsPoint = rhs->Point();
  CGrid* lhsGrid = lhs->Grid();
  CGrid* rhsGrid = rhs->Grid();
  // Both cells are emptied before either is filled, so neither unit is marked into a layer the
  // other still holds.
  lhs->ClearMarking();
  rhs->ClearMarking();
  lhs->Marking(rhsPoint, *rhsGrid);
  rhs->Marking(lhsPoint, *lhsGrid);
}

void CMatchBoard::SetSkipON(const CPoint& point) {
  if (!OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.SetSkipON( {1} ): Failed, Invalid Point!", BoardType(), point));
    return;
  }
  // Only cells outside the window may be set to skip; a removed cell is passed over without a log.
  if (InWindow(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.SetSkipON( {1} ): Reject, Available Area min={2}, max={3}",
                                    BoardType(), point, m_minTurnON, m_maxTurnON));
    return;
  }
  if (CGrid* grid = Item(point)) grid->SkipON();
}

void CMatchBoard::SetNoTile(const CPoint& point) {
  if (!OnBoard(point.m_row, point.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.SetNoTile( {1} ): Reject, Invalid point, MaxRow[{2}],MaxCol[{3}]!",
                                    BoardType(), point, m_rowNum - 1, m_colNum - 1));
    return;
  }
  CGrid* grid = Item(point);
  if (grid == nullptr) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.SetNoTile( {1} ): Reject, Invalid point( closed )!", BoardType(),
                                    point));
    return;
  }
  // Without this return a second call for the same cell would lower the paintable count twice.
  if (grid->IsFlagON(F::NO_TILE)) return;
  grid->SetFlagON(F::NO_TILE);
  // Only window cells are counted as paintable.
  if (InWindow(point.m_row, point.m_col)) --m_availablePaintingGridTotal;
}

// ---- walks ------------------------------------------------------------------------------

void CMatchBoard::ForEachByHorizontal(const CPoint& origin, const LineFunctor& incFunctor,
                                      const LineFunctor& decFunctor) const {
  // Both functors are required, even if the origin leaves no cells on one side.
  if (!incFunctor || !decFunctor) {
    OpalLog::Error(platform::Format(
        "[Opal] --- CMatchBoard.ForEachByHorizontal({0}): Failed, Invalid incFunctor or decFunctor!", origin));
    return;
  }
  if (!InWindow(origin.m_row, origin.m_col)) return;
  int index = 0;
  // The origin itself is not visited. The index is the distance minus one and also advances over
  // missing cells: from column 3, column 4 has index 0, and column 6 has index 2 even if column 5
  // is removed. A false answer ends this direction only.
  for (int col = origin.m_col + 1; col <= m_maxTurnON.m_col; ++col, ++index) {
    CGrid* grid = Item(origin.m_row, col);
    if (grid != nullptr && !incFunctor(grid, index)) break;
  }
  index = 0;
  for (int col = origin.m_col - 1; col >= m_minTurnON.m_col; --col, ++index) {
    CGrid* grid = Item(origin.m_row, col);
    if (grid != nullptr && !decFunctor(grid, index)) break;
  }
}

void CMatchBoard::ForEachByVertical(const CPoint& origin, const LineFunctor& incFunctor,
                                    const LineFunctor& decFunctor) const {
  if (!incFunctor || !decFunctor) {
    OpalLog::Error(platform::Format(
        "[Opal] --- CMatchBoard.ForEachByVertical({0}): Failed, Invalid incFunctor or decFunctor!", origin));
    return;
  }
  if (!InWindow(origin.m_row, origin.m_col)) return;
  int index = 0;
  // Toward higher rows first, then lower ones, with the same index and stop rules as the
  // horizontal walk.
  for (int row = origin.m_row + 1; row <= m_maxTurnON.m_row; ++row, ++index) {
    CGrid* grid = Item(row, origin.m_col);
    if (grid != nullptr && !incFunctor(grid, index)) break;
  }
  index = 0;
  for (int row = origin.m_row - 1; row >= m_minTurnON.m_row; --row, ++index) {
    CGrid* grid = Item(row, origin.m_col);
    if (grid != nullptr && !decFunctor(grid, index)) break;
  }
}

void CMatchBoard::ForEachByCircle(const CPoint& center, float radius, const GridFunctor& functor) const {
  if (!functor) {
    OpalLog::Error(
        platform::Format("[Opal] --- CMatchBoard.ForEachByCircle({0}, {1}): Failed, functor is null!", center, radius));
    return;
  }
  if (!InWindow(center.m_row, center.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- CMatchBoard.ForEachByCircle({0}): Failed, in TurnOFF area!", center));
    return;
  }
  // Written as a negation so that NaN, for which each comparison is false, is rejected too.
  if (!(radius >= 1.0f)) {
    OpalLog::Error(
        platform::Format("[Opal] --- CMatchBoard.ForEachByCircle({0}, {1}): Failed, Invalid radius!", center, radius));
    return;
  }
  for (const CPoint& offset : CCastHelper::GetCirclePattern(radius)) {
    // Added in 64 bits and compared with the window before the cast, so a large offset cannot wrap
    // round to a valid cell.
    const std::int64_t row = std::int64_t{center.m_row} + offset.m_row;
    const std::int64_t col = std::int64_t{center.m_col} + offset.m_col;
    if (row < m_minTurnON.m_row || row > m_maxTurnON.m_row || col < m_minTurnON.m_col || col > m_maxTurnON.m_col) {
      continue;
    }
    if (CGrid* grid = Item(static_cast<int>(row), static_cast<int>(col))) functor(grid);
  }
}

void CMatchBoard::ForEachByAll(const GridFunctor& functor) const {
  if (!functor) {
    OpalLog::Error("[Opal] --- CMatchBoard.ForEachByAll(): Failed, Invalid functor!");
    return;
  }
  // Covers the window, not the whole board.
  forEachWindowCell([&](CGrid& grid) { functor(&grid); });
}

// ---- move arbitration ---------------------------------------------------------------

void CMatchBoard::ApplyingMoveBlock(const NextMoveInfo& info) {
  if (!OnBoard(info.m_goal.m_row, info.m_goal.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.ApplyingMoveBlock( {1} ): Reject, Invalid point, MaxRow[{2}],MaxCol[{3}]!",
                                    BoardType(), info, m_rowNum - 1, m_colNum - 1));
    return;
  }
  CGrid* grid = Item(info.m_goal);
  if (grid == nullptr) return;
  // The cell is listed only on the step from one candidate to two. A single mover needs no
  // decision, and a third finds the count already at 2, so a contested cell is not listed again.
  const int before = grid->CandidateCount();
  if (grid->ApplyingMoveBlock(info.m_milepost) == 2 && before == 1) m_applyingGrids.push_back(grid);
}

void CMatchBoard::SwitchingMoveBlock() {
  // The cell that became contested last is decided first. Clearing the list afterwards lets the
  // next round start empty.
  for (auto it = m_applyingGrids.rbegin(); it != m_applyingGrids.rend(); ++it) (*it)->DecideMoveBlock();
  m_applyingGrids.clear();
}

// The verdict comes from the goal cell, so contested goals should have been through
// SwitchingMoveBlock first. An off-board or removed goal answers false, and only the off-board one
// is logged.
bool CMatchBoard::ConfirmMoveBlock(const NextMoveInfo& info) {
  if (!OnBoard(info.m_goal.m_row, info.m_goal.m_col)) {
    OpalLog::Error(platform::Format("[Opal] --- {0}.ConfirmMoveBlock( {1} ): Reject, Invalid point, MaxRow[{2}],MaxCol[{3}]!",
                                    BoardType(), info, m_rowNum - 1, m_colNum - 1));
    return false;
  }
  CGrid* grid = Item(info.m_goal);
  return grid != nullptr && grid->ConfirmMoveBlock(info.m_milepost);
}
