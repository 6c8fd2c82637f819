// Match detection: a block that comes to rest looks at its four direct
// neighbours, joins or makes a row and a column group (the grouping step of
// MATCH and SWAP_MATCH), and in the late step gives each of its groups its
// shape (the matching step). No board scan runs.
#include "framework/foundation/opal_log.h"
#include "match_engine/flow/engine_state.h"
#include "match_engine/flow/match_block.h"
#include "platform/text/format.h"

// ---- grouping ------------------------------------------------------------------------------

void MatchBlock::grouping() {
  // The body sits under if constexpr, so with the history switch off no text is built and both
  // traces do nothing.
  const auto traceGroups = [this](const char* stage, const char* row, const char* col) {
    if constexpr (kMatchHistorySwitch) {
      writeHistory(std::string(stage) + " grouping " + row + "[" +
                   decisionToString(m_rowGroup ? m_rowGroup->Type() : MatchingType::NONE) + "], " + col + "[" +
                   decisionToString(m_colGroup ? m_colGroup->Type() : MatchingType::NONE) + "]");
    }
  };
  traceGroups("[PRE]", "oldRowDecision", "oldColDecision");
  // The axes are handled separately: a block may already hold a row group given by a neighbour and
  // still need a column group. The InGroup form only links the neighbours' groups and never makes
  // one for this block, so the choice rests on whether the block has a group on that axis.
  if (m_rowGroup) {
    rowGroupingInGroup();
  } else {
    rowGrouping();
  }
  if (m_colGroup) {
    colGroupingInGroup();
  } else {
    colGrouping();
  }
  traceGroups("[POST]", "RowDecision", "ColDecision");
}

namespace {

// The neighbour at that cell when it holds a block equal to the caller's.
MatchBlock* EqualNeighbour(const IMatchBoard* board, const CGrid* own, int row, int col) {
  // Without a board or a cell both sides come back null, and both templates below then return
  // before touching any group.
  if (board == nullptr || own == nullptr) return nullptr;
  return board->AreaBlock<MatchBlock>(row, col, own->Flags());
}

// The grouping of a block without a group on one axis. `Lo` and `Hi` are
// the neighbours before and after it (left/right, up/down).
template <class Group>
void GroupWithout(MatchBlock* self, MatchBlock* lo, MatchBlock* hi,
                  const std::shared_ptr<Group>& (MatchBlock::*groupOf)() const,
                  std::shared_ptr<Group> (*makeWithLo)(MatchBlock*, MatchBlock*),
                  std::shared_ptr<Group> (*makeWithHi)(MatchBlock*, MatchBlock*)) {
  if (lo == nullptr && hi == nullptr) return;
  const std::shared_ptr<Group> gl = lo != nullptr ? (lo->*groupOf)() : nullptr;
  const std::shared_ptr<Group> gh = hi != nullptr ? (hi->*groupOf)() : nullptr;
  if (lo != nullptr && hi != nullptr) {
    // Three equal blocks in a line with no group yet become one group in a single call instead of
    // two overlapping pairs.
    if (!gl && !gh) {
      Group::MakeGroup(lo, self, hi);
      return;
    }
    if (gl && gh) {
      const bool jl = gl->IsJoinable();
      const bool jh = gh->IsJoinable();
      // When neither neighbour's group can be joined, the block stays without a group on this
      // axis.
      if (!jl && !jh) return;
      if (jl != jh) {
        (jl ? gl : gh)->JoinTo(self);
        return;
      }
      // The larger group takes this block first; on equal counts the one before the block does.
      // With counts 2 and 3 the later group joins it and ReverseMerge follows; with 3 and 3 the
      // earlier group joins it and Merge follows. Joinability is asked again after JoinTo, so a
      // group that closes by taking this block is not merged as well.
      if (gl->m_count < gh->m_count) {
        gh->JoinTo(self);
        if (gh->IsJoinable()) Group::ReverseMerge(gl, gh);
      } else {
        gl->JoinTo(self);
        if (gl->IsJoinable()) Group::Merge(gl, gh);
      }
      return;
    }
    if (gl) {
      // A closed group on one side does not stop the block from pairing with the ungrouped
      // neighbour on the other side.
      if (!gl->IsJoinable()) {
        makeWithHi(self, hi);
        return;
      }
      gl->JoinTo(self);
      // This block is the link between the group and the ungrouped neighbour, so that neighbour is
      // brought in too, provided the group is still open after taking this block.
      if (gl->IsJoinable()) gl->JoinToCheckPending(hi);
      return;
    }
    if (!gh->IsJoinable()) {
      makeWithLo(lo, self);
      return;
    }
    gh->JoinTo(self);
    if (gh->IsJoinable()) gh->JoinToCheckPending(lo);
    return;
  }
  if (lo != nullptr) {
    // With one equal neighbour the block forms a pair with it, enters its group, or stays
    // ungrouped when that group is closed.
    if (!gl) {
      makeWithLo(lo, self);
    } else if (gl->IsJoinable()) {
      gl->JoinTo(self);
    }
    return;
  }
  if (!gh) {
    makeWithHi(self, hi);
  } else if (gh->IsJoinable()) {
    gh->JoinTo(self);
  }
}

// The grouping of a block a neighbour already took in this frame. Answers
// the error to log (empty when none).
template <class Group>
std::string GroupWithin(const std::shared_ptr<Group>& own, MatchBlock* lo, MatchBlock* hi,
                        const std::shared_ptr<Group>& (MatchBlock::*groupOf)() const, const char* loMissing,
                        const char* hiMissing) {
  // The block already has its group, so the only work left is to bridge two equal neighbours. With
  // fewer than two, nothing changes.
  if (lo == nullptr || hi == nullptr) return {};
  const std::shared_ptr<Group> gl = (lo->*groupOf)();
  const std::shared_ptr<Group> gh = (hi->*groupOf)();
  if (gl && gh) {
    // The same group on both sides means the line is already joined; without this test the group
    // would be merged with itself.
    if (!gl->IsJoinable() || !gh->IsJoinable() || gl == gh) return {};
    if (gl->m_count < gh->m_count) {
      Group::ReverseMerge(gl, gh);
    } else {
      Group::Merge(gl, gh);
    }
    return {};
  }
  std::string error;
  if (gl) {
    if (!gl->IsJoinable()) return {};
    // The neighbour's group is expected to be the one this block is in. A mismatch is only
    // reported: the other neighbour still joins the group found here, not the caller's own.
    if (gl != own) error = loMissing;
    gl->JoinToCheckPending(hi);
    return error;
  }
  if (gh) {
    if (!gh->IsJoinable()) return {};
    if (gh != own) error = hiMissing;
    gh->JoinToCheckPending(lo);
  }
  return error;
}

}  // namespace

void MatchBlock::rowGrouping() {
  const IMatchBoard* current = board();
  // A block at row 4, column 2 looks at columns 1 and 3 of row 4. A null result means no equal
  // block on that side.
  MatchBlock* left = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col - 1);
  MatchBlock* right = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col + 1);
  GroupWithout<CMatchRowGroup>(this, left, right, &MatchBlock::RowGroup, &CMatchRowGroup::MakeGroupWithLeft,
                               &CMatchRowGroup::MakeGroupWithRight);
}

void MatchBlock::colGrouping() {
  const IMatchBoard* current = board();
  // Rows grow downwards, so a block at row 4 has row 3 above it and row 5 below.
  MatchBlock* up = EqualNeighbour(current, m_ownerGrid, m_point.m_row - 1, m_point.m_col);
  MatchBlock* down = EqualNeighbour(current, m_ownerGrid, m_point.m_row + 1, m_point.m_col);
  GroupWithout<CMatchColGroup>(this, up, down, &MatchBlock::ColGroup, &CMatchColGroup::MakeGroupWithUp,
                               &CMatchColGroup::MakeGroupWithDown);
}

void MatchBlock::rowGroupingInGroup() {
  const IMatchBoard* current = board();
  MatchBlock* left = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col - 1);
  MatchBlock* right = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col + 1);
  const std::string error =
      GroupWithin<CMatchRowGroup>(m_rowGroup, left, right, &MatchBlock::RowGroup,
                                  ".rowGroupingInGroup(): not include leftBlock!",
                                  ".rowGroupingInGroup(): not include rightBlock!");
  if (!error.empty()) _ERR(error);
}

void MatchBlock::colGroupingInGroup() {
  const IMatchBoard* current = board();
  MatchBlock* up = EqualNeighbour(current, m_ownerGrid, m_point.m_row - 1, m_point.m_col);
  MatchBlock* down = EqualNeighbour(current, m_ownerGrid, m_point.m_row + 1, m_point.m_col);
  const std::string error = GroupWithin<CMatchColGroup>(m_colGroup, up, down, &MatchBlock::ColGroup,
                                                        ".colGroupingInGroup(): not include upBlock!",
                                                        ".colGroupingInGroup(): not include downBlock!");
  if (!error.empty()) _ERR(error);
}

// ---- matching ------------------------------------------------------------------------------

void MatchBlock::matching() {
  // Both groups go through their own step first, so the cross test below reads their types after
  // it. Cross and cube need a group on each axis, hence the return in between.
  if (m_rowGroup) groupMatching(*m_rowGroup);
  if (m_colGroup) groupMatching(*m_colGroup);
  if (!m_rowGroup || !m_colGroup) return;
  if (!m_rowGroup->IsCrossMatching()) crossMatching();
  matchingCube();
}

void MatchBlock::groupMatching(CMatchGroup& group) {
  // This is called for each block that gets here, even when the group is not dirty; the shape
  // itself is worked out only for a dirty group.
  group.PassedMatching();
  if (!group.IsDirty()) return;
  group.Matching();
  // An oversized group is only logged and keeps the shape that Matching gave it.
  if (group.m_count > CMatchGroup::m_maxCount) {
    _ERR(platform::Format(".groupMatching() : group count is over 5[{0}]!", group.m_count));
  }
}

void MatchBlock::crossMatching() {
  // Both lines must qualify before either is marked. The flag is added with an OR, so each group
  // keeps its line type beside CROSS.
  if (!HasAny(m_rowGroup->Type(), MatchingType::AVAILABLE_CROSS)) return;
  if (!HasAny(m_colGroup->Type(), MatchingType::AVAILABLE_CROSS)) return;
  m_rowGroup->m_matchingType |= MatchingType::CROSS;
  m_colGroup->m_matchingType |= MatchingType::CROSS;
}

// ---- shapes --------------------------------------------------------------------------------

namespace {

// Of both groups the row group leads only when the column group's type is
// lower; ties go to the column group.
const CMatchGroup* Dominant(const CMatchGroup* row, const CMatchGroup* col) {
  if (row == nullptr) return col;
  if (col == nullptr) return row;
  // The comparison is strict: a column type with bits equal to the row's fails it, and the column
  // group is returned.
  return ToBits(col->Type()) < ToBits(row->Type()) ? row : col;
}

}  // namespace

int MatchBlock::getGroupPriority() const {
  const CMatchGroup* dominant = Dominant(m_rowGroup.get(), m_colGroup.get());
  // A block without any group ranks as a single one and not as an error.
  return dominant != nullptr ? dominant->Priority() : MatchingPriority(MatchingType::ONE, false);
}

MatchingType MatchBlock::getCurrentGroupMatching() const {
  const CMatchGroup* dominant = Dominant(m_rowGroup.get(), m_colGroup.get());
  return dominant != nullptr ? dominant->Type() : MatchingType::ONE;
}

// This ranks the block's stored decision together with its cube, not its current groups, so it can
// differ from getGroupPriority.
int MatchBlock::getPriority() const { return MatchingPriority(m_decision, !m_cubeInfo.IsEmpty()); }

// ---- leaving groups -----------------------------------------------------------------------

void MatchBlock::_ungroupingForRow() {
  if (!m_rowGroup) return;
  // The group's row is compared with the block's present point, so a block must leave its group
  // before its point moves to another row. A mismatch is logged and the block leaves anyway.
  if (m_rowGroup->m_row != m_point.m_row) _ERR("._ungroupingForRow() : invalid group!");
  // The local pointer keeps the group alive until Depart returns, even if this block's own
  // reference is dropped during the call.
  const std::shared_ptr<CMatchRowGroup> group = m_rowGroup;
  group->Depart(this);
  m_rowGroup.reset();
}

void MatchBlock::_ungroupingForCol() {
  if (!m_colGroup) return;
  if (m_colGroup->m_col != m_point.m_col) _ERR("._ungroupingForCol() : invalid group!");
  const std::shared_ptr<CMatchColGroup> group = m_colGroup;
  group->Depart(this);
  m_colGroup.reset();
}

void MatchBlock::breakRowGroup() {
  if (!m_rowGroup) return;
  const std::shared_ptr<CMatchRowGroup> group = m_rowGroup;
  // Break is given no block because it concerns the whole group, while Depart above takes out just
  // the one passed to it.
  group->Break();
  m_rowGroup.reset();
}

void MatchBlock::breakColGroup() {
  if (!m_colGroup) return;
  const std::shared_ptr<CMatchColGroup> group = m_colGroup;
  group->Break();
  m_colGroup.reset();
}

// Afterwards the block holds neither a row nor a column group; the cube is released only when
// there is one.
void MatchBlock::procUngrouping() {
  _ungroupingForRow();
  _ungroupingForCol();
  if (!m_cubeInfo.IsEmpty()) releaseCubeGroup();
}
