// The block's development trace: the done board of a firing and its lines
// (the trace itself is `MatchHistory`).
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_history.h"

// Draws the firing on the done board, where cells are addressed by their offset from this block,
// itself at (0, 0).
void MatchBlock::dev_writeHistory_prepareAction() {
  if constexpr (!kMatchHistorySwitch) return;
  CDoneBoard& done = MatchHistory::DoneBoard;
  done.Clear();
  // How far the block stands from the start of its group: in row 5 of a column group that starts
  // at row 3 this is 2, and the group's first cell is written at row offset -2.
  done.RowIdx = m_colGroup ? m_point.m_row - m_colGroup->StartIndex() : 0;
  done.ColIdx = m_rowGroup ? m_point.m_col - m_rowGroup->StartIndex() : 0;
  const IMatchBoard* current = board();
  // A cell without a block is written as 0; an offset without an entry on the done board is
  // skipped.
  const auto idAt = [&](int row, int col) {
    CGrid* cell = current != nullptr ? current->Area(row, col) : nullptr;
    const MatchBlock* block = cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
    CDoneGridInfo* info = done.At(row - m_point.m_row, col - m_point.m_col);
    if (info != nullptr) info->SetBlockID(block != nullptr ? block->HistoryID() : 0);
  };
  if (m_rowGroup) {
    for (int i = 0; i < m_rowGroup->Count(); ++i) idAt(m_point.m_row, m_rowGroup->StartIndex() + i);
  }
  if (m_colGroup) {
    for (int i = 0; i < m_colGroup->Count(); ++i) idAt(m_colGroup->StartIndex() + i, m_point.m_col);
  }
  for (const auto& ref : m_crossCubeBlocks) {
    // A partner may be gone by now; its mark is then left out.
    const MatchBlock* partner = ref.Get();
    if (partner == nullptr) continue;
    if (CDoneGridInfo* info = done.At(partner->m_point.m_row - m_point.m_row, partner->m_point.m_col - m_point.m_col)) {
      info->MarkDone("_O");
    }
  }
  if (CDoneGridInfo* self = done.At(0, 0)) self->MarkDone("_*");
  MatchHistory::AddDoneHistory(this, this,
                               "prepareAction - decision[" + decisionToString(m_decision) + "], rowDecision[" +
                                   decisionToString(m_rowGroup ? m_rowGroup->Type() : MatchingType::NONE) +
                                   "], colDecision[" +
                                   decisionToString(m_colGroup ? m_colGroup->Type() : MatchingType::NONE) + "]");
}

// Adds to the board that dev_writeHistory_prepareAction() set up. Offsets count from this block,
// so both calls must be made on the same one.
void MatchBlock::dev_writeHistory_MarkDone(const MatchBlock* member) {
  if constexpr (!kMatchHistorySwitch) return;
  if (member == nullptr) return;
  CDoneGridInfo* info =
      MatchHistory::DoneBoard.At(member->m_point.m_row - m_point.m_row, member->m_point.m_col - m_point.m_col);
  if (info != nullptr) info->MarkDone("_O");
}
