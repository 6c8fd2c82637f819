// Match detection: a block that comes to rest looks at its four direct
// neighbours, joins or makes a row and a column group (the grouping step of
// MATCH and SWAP_MATCH), and in the late step gives each of its groups its
// shape (the matching step). No board scan runs.
#include <memory>
#include <string>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_history.h"
#include "platform/text/format.h"

// ---- grouping ------------------------------------------------------------------------------

void MatchBlock::grouping() {
  const auto traceGroups = [this](const char* stage, const char* row, const char* col) {
    if constexpr (kMatchHistorySwitch) {
      writeHistory(std::string(stage) + " grouping " + row + "[" +
                   decisionToString(m_rowGroup ? m_rowGroup->Type() : MatchingType::NONE) + "], " + col + "[" +
                   decisionToString(m_colGroup ? m_colGroup->Type() : MatchingType::NONE) + "]");
    }
  };
  traceGroups("[PRE]", "oldRowDecision", "oldColDecision");
  // The two axes are handled independently. A block may already have a group on one axis and none
  // on the other, for example after a neighbour made a row group that includes it, so each axis
  // picks its own variant.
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
  if (board == nullptr || own == nullptr) return nullptr;
  // The lookup uses the flags of the caller's own cell, so without an owner cell there is nothing
  // to compare with and the answer is null.
  return board->AreaBlock<MatchBlock>(row, col, own->Flags());
}

// The names one axis writes into the trace.
struct AxisNames {
  const char* without;  // the grouping of a block without a group
  const char* within;   // the grouping of a block already in one
  const char* loBlock;  // the neighbour before: "leftBlock" / "upBlock"
  const char* hiBlock;  // the neighbour after: "rightBlock" / "downBlock"
  const char* loGroup;
  const char* hiGroup;
  const char* makeThree;
  const char* makeWithLo;
  const char* makeWithHi;
  const char* groupClass;
};

// Filled by position, and every field is a const char*, so two swapped names would still compile
// and only show up as wrong trace lines.
constexpr AxisNames kRowNames{"rowGrouping",  "rowGroupingInGroup", "leftBlock",         "rightBlock",
                              "leftGroup",    "rightGroup",         "MakeRowGroup",      "MakeGroupWithLeft",
                              "MakeGroupWithRight", "CMatchRowGroup."};
constexpr AxisNames kColNames{"colGrouping", "colGroupingInGroup", "upBlock",         "downBlock",
                              "upGroup",     "downGroup",          "MakeGroup",       "MakeGroupWithUp",
                              "MakeGroupWithDown", "CMatchColGroup."};

// Cased("rowGrouping", "JoinTo", 8) gives "rowGrouping::JoinTo 8 - ". The numbers run from 1 to 16
// for a block without a group and from 1 to 4 for one within a group, each standing for one
// action, so a trace line tells which branch ran.
std::string Cased(const char* fn, const char* op, int number) {
  return std::string(fn) + "::" + op + " " + std::to_string(number) + " - ";
}

// A join goes into the history of the group joined.
void TraceJoin(const CMatchGroup& group, const char* fn, int number, const MatchBlock* self) {
  // Leaving here keeps the strings from being built while the trace is switched off.
  if constexpr (!kMatchHistorySwitch) return;
  MatchHistory::AddGroupHistoryFormat(&group, Cased(fn, "JoinTo", number) + "block[{0}]", self);
}

void TraceJoinPending(const CMatchGroup& group, const char* fn, int number, const char* role,
                      const MatchBlock* neighbour) {
  if constexpr (!kMatchHistorySwitch) return;
  MatchHistory::AddGroupHistoryFormat(&group, Cased(fn, "JoinToCheckPending", number) + role + "[{0}]",
                                      neighbour);
}

// Makes and merges go into the history of the grouping block.
void TraceCall(const MatchBlock* self, const std::string& call, const IMatchHistory* first,
               const IMatchHistory* second) {
  if constexpr (!kMatchHistorySwitch) return;
  MatchHistory::AddHistoryFormat(self, self->Point().m_row, self->Point().m_col, "call " + call, first, second);
}

void TraceMake(const MatchBlock* self, const AxisNames& names, const char* make, int number, const char* firstRole,
               const IMatchHistory* first, const char* secondRole, const IMatchHistory* second) {
  if constexpr (!kMatchHistorySwitch) return;
  TraceCall(self, Cased(names.without, make, number) + firstRole + "[{0}], " + secondRole + "[{1}]", first, second);
}

// The lines of a block without a group name the group class (`classPrefix`).
void TraceMerge(const MatchBlock* self, const AxisNames& names, const char* fn, const char* classPrefix,
                const char* op, int number, const CMatchGroup& lo, const CMatchGroup& hi) {
  if constexpr (!kMatchHistorySwitch) return;
  // Written after the merge, so the absorbed group must still exist; the shared pointers held by
  // the grouping function see to that.
  TraceCall(self,
            Cased(fn, (std::string(classPrefix) + op).c_str(), number) + names.loGroup + "[{0}], " + names.hiGroup +
                "[{1}]",
            &lo, &hi);
}

// Two groups meet at the block: the larger takes it and absorbs the other.
template <class Group>
void JoinBetween(MatchBlock* self, const AxisNames& names, const std::shared_ptr<Group>& gl,
                 const std::shared_ptr<Group>& gh) {
  // Sizes are compared before the block joins. With 2 before and 3 after, the group after takes
  // the block and absorbs the other; with 2 and 2 the group before wins, since only a strictly
  // smaller one gives way.
  if (gl->m_count < gh->m_count) {
    gh->JoinTo(self);
    TraceJoin(*gh, names.without, 10, self);
    // Taking the block may have changed whether the group is joinable, so this is asked again
    // before the merge. If it no longer is, the two groups stay apart.
    if (!gh->IsJoinable()) return;
    Group::ReverseMerge(gl, gh);
    TraceMerge(self, names, names.without, names.groupClass, "ReverseMerge", 11, *gl, *gh);
    return;
  }
  gl->JoinTo(self);
  TraceJoin(*gl, names.without, 8, self);
  if (!gl->IsJoinable()) return;
  Group::Merge(gl, gh);
  TraceMerge(self, names, names.without, names.groupClass, "Merge", 9, *gl, *gh);
}

// The block joins the one neighbour's group and brings the other neighbour
// in with it; `otherRole` names that other neighbour in the trace.
template <class Group>
void JoinOneSide(MatchBlock* self, const AxisNames& names, const std::shared_ptr<Group>& group, MatchBlock* other,
                 const char* otherRole, int joinCase) {
  // Called only when the other neighbour has no group, so that neighbour is brought in as a single
  // block and no merge is needed. It stays out if the group is no longer joinable once it has
  // taken this block.
  group->JoinTo(self);
  TraceJoin(*group, names.without, joinCase, self);
  if (!group->IsJoinable()) return;
  group->JoinToCheckPending(other);
  TraceJoinPending(*group, names.without, joinCase + 1, otherRole, other);
}

// The grouping of a block without a group on one axis. `Lo` and `Hi` are
// the neighbours before and after it (left/right, up/down).
template <class Group>
void GroupWithout(MatchBlock* self, MatchBlock* lo, MatchBlock* hi, const AxisNames& names,
                  const std::shared_ptr<Group>& (MatchBlock::*groupOf)() const,
                  std::shared_ptr<Group> (*makeWithLo)(MatchBlock*, MatchBlock*),
                  std::shared_ptr<Group> (*makeWithHi)(MatchBlock*, MatchBlock*)) {
  // Without an equal neighbour on this axis the block gets no group at all; a group starts with at
  // least two blocks.
  if (lo == nullptr && hi == nullptr) return;
  const auto makeLo = [&](int number) {
    makeWithLo(lo, self);
    TraceMake(self, names, names.makeWithLo, number, names.loBlock, lo, "this", self);
  };
  const auto makeHi = [&](int number) {
    makeWithHi(self, hi);
    TraceMake(self, names, names.makeWithHi, number, "this", self, names.hiBlock, hi);
  };
  // Copies rather than references: the accessors return a reference to the neighbour's own
  // pointer, which a join or merge may change. The copies keep both groups alive until the trace
  // lines are written.
  const std::shared_ptr<Group> gl = lo != nullptr ? (lo->*groupOf)() : nullptr;
  const std::shared_ptr<Group> gh = hi != nullptr ? (hi->*groupOf)() : nullptr;
  if (lo != nullptr && hi != nullptr) {
    // Three equal blocks without groups become one group directly, instead of a pair that is
    // extended afterwards.
    if (!gl && !gh) {
      Group::MakeGroup(lo, self, hi);
      TraceMake(self, names, names.makeThree, 1, names.loBlock, lo, names.hiBlock, hi);
      return;
    }
    if (gl && gh) {
      const bool jl = gl->IsJoinable();
      const bool jh = gh->IsJoinable();
      // Two closed groups leave the block without a group on this axis. If just one is open, the
      // block joins that one and the closed group is left untouched, with no merge.
      if (!jl && !jh) return;
      if (jl != jh) {
        const std::shared_ptr<Group>& joined = jl ? gl : gh;
        joined->JoinTo(self);
        TraceJoin(*joined, names.without, 12, self);
        return;
      }
      JoinBetween(self, names, gl, gh);
      return;
    }
    if (gl) {
      // The group before takes no more blocks, but the neighbour after is still free, so the block
      // starts a new group with it. The mirrored case below pairs with the neighbour before.
      if (!gl->IsJoinable()) {
        makeHi(7);
        return;
      }
      JoinOneSide(self, names, gl, hi, names.hiBlock, 5);
      return;
    }
    if (!gh->IsJoinable()) {
      makeLo(4);
      return;
    }
    JoinOneSide(self, names, gh, lo, names.loBlock, 2);
    return;
  }
  if (lo != nullptr) {
    // With a single neighbour, the block either pairs up with it or joins its group. If that group
    // is closed nothing happens and the block stays ungrouped.
    if (!gl) {
      makeLo(13);
    } else if (gl->IsJoinable()) {
      gl->JoinTo(self);
      TraceJoin(*gl, names.without, 14, self);
    }
    return;
  }
  if (!gh) {
    makeHi(15);
  } else if (gh->IsJoinable()) {
    gh->JoinTo(self);
    TraceJoin(*gh, names.without, 16, self);
  }
}

// The grouping of a block a neighbour already took in this frame. Answers
// the error to log (empty when none).
template <class Group>
std::string GroupWithin(MatchBlock* self, const std::shared_ptr<Group>& own, MatchBlock* lo, MatchBlock* hi,
                        const AxisNames& names, const std::shared_ptr<Group>& (MatchBlock::*groupOf)() const,
                        const char* loMissing, const char* hiMissing) {
  // A block already in a group is only looked at as a bridge between its two sides, so with one
  // side missing there is nothing to connect.
  if (lo == nullptr || hi == nullptr) return {};
  // Held by value for the same reason as in GroupWithout: the merge may change the neighbours' own
  // pointers.
  const std::shared_ptr<Group> gl = (lo->*groupOf)();
  const std::shared_ptr<Group> gh = (hi->*groupOf)();
  if (gl && gh) {
    // If both sides are already in the same group, the bridge is complete, and merging would join
    // a group with itself. Both groups have to be open, unlike a plain join, which asks only the
    // group that takes the block.
    if (!gl->IsJoinable() || !gh->IsJoinable() || gl == gh) return {};
    // The same size rule as in JoinBetween: on equal counts the group before absorbs the one
    // after.
    if (gl->m_count < gh->m_count) {
      Group::ReverseMerge(gl, gh);
      TraceMerge(self, names, names.within, "", "ReverseMerge", 4, *gl, *gh);
    } else {
      Group::Merge(gl, gh);
      TraceMerge(self, names, names.within, "", "Merge", 3, *gl, *gh);
    }
    return {};
  }
  std::string error;
  if (gl) {
    if (!gl->IsJoinable()) return {};
    // The grouped neighbour is expected to share this block's group. A difference is only reported
    // to the caller; the free neighbour is still added to the neighbour's group.
    if (gl != own) error = loMissing;
    gl->JoinToCheckPending(hi);
    TraceJoinPending(*gl, names.within, 2, names.hiBlock, hi);
    return error;
  }
  if (gh) {
    if (!gh->IsJoinable()) return {};
    if (gh != own) error = hiMissing;
    gh->JoinToCheckPending(lo);
    TraceJoinPending(*gh, names.within, 1, names.loBlock, lo);
  }
  // Also reached when neither neighbour has a group: nothing is changed and the error stays empty.
  return error;
}

}  // namespace

// The left neighbour is passed as the one before and the right as the one after. The pair makers
// rely on that order: MakeGroupWithLeft gets (left, this) and MakeGroupWithRight gets (this,
// right).
void MatchBlock::rowGrouping() {
  const IMatchBoard* current = board();
  MatchBlock* left = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col - 1);
  MatchBlock* right = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col + 1);
  GroupWithout<CMatchRowGroup>(this, left, right, kRowNames, &MatchBlock::RowGroup,
                               &CMatchRowGroup::MakeGroupWithLeft, &CMatchRowGroup::MakeGroupWithRight);
}

// Rows grow downwards, so the block at row - 1 is the one before and the block at row + 1 the one
// after.
void MatchBlock::colGrouping() {
  const IMatchBoard* current = board();
  MatchBlock* up = EqualNeighbour(current, m_ownerGrid, m_point.m_row - 1, m_point.m_col);
  MatchBlock* down = EqualNeighbour(current, m_ownerGrid, m_point.m_row + 1, m_point.m_col);
  GroupWithout<CMatchColGroup>(this, up, down, kColNames, &MatchBlock::ColGroup, &CMatchColGroup::MakeGroupWithUp,
                               &CMatchColGroup::MakeGroupWithDown);
}

void MatchBlock::rowGroupingInGroup() {
  const IMatchBoard* current = board();
  MatchBlock* left = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col - 1);
  MatchBlock* right = EqualNeighbour(current, m_ownerGrid, m_point.m_row, m_point.m_col + 1);
  const std::string error =
      GroupWithin<CMatchRowGroup>(this, m_rowGroup, left, right, kRowNames, &MatchBlock::RowGroup,
                                  ".rowGroupingInGroup(): not include leftBlock!",
                                  ".rowGroupingInGroup(): not include rightBlock!");
  if (!error.empty()) _ERR(error);
}

void MatchBlock::colGroupingInGroup() {
  const IMatchBoard* current = board();
  MatchBlock* up = EqualNeighbour(current, m_ownerGrid, m_point.m_row - 1, m_point.m_col);
  MatchBlock* down = EqualNeighbour(current, m_ownerGrid, m_point.m_row + 1, m_point.m_col);
  const std::string error = GroupWithin<CMatchColGroup>(this, m_colGroup, up, down, kColNames, &MatchBlock::ColGroup,
                                                        ".colGroupingInGroup(): not include upBlock!",
                                                        ".colGroupingInGroup(): not include downBlock!");
  if (!error.empty()) _ERR(error);
}

// ---- matching ------------------------------------------------------------------------------

void MatchBlock::matching() {
  // The order matters: the cross test reads the types that the two group steps set, and the square
  // search needs both groups. A block with a group on only one axis stops after the group steps.
  if (m_rowGroup) groupMatching(*m_rowGroup);
  if (m_colGroup) groupMatching(*m_colGroup);
  if (!m_rowGroup || !m_colGroup) return;
  // The row group alone is asked, since crossMatching marks both groups together. Once it carries
  // CROSS, the marking is skipped.
  if (!m_rowGroup->IsCrossMatching()) crossMatching();
  matchingCube();
}

void MatchBlock::groupMatching(CMatchGroup& group) {
  // Runs on every call, even for a clean group. Several members reach the same group through their
  // own matching(), and the dirty test below keeps them from repeating the shape step when nothing
  // is pending.
  group.PassedMatching();
  if (!group.IsDirty()) return;
  group.Matching();
  // A group that is too large is only logged, not cut down. The 5 in the text is literal, so a new
  // m_maxCount needs a new text.
  if (group.m_count > CMatchGroup::m_maxCount) {
    _ERR(platform::Format(".groupMatching() : group count is over 5[{0}]!", group.m_count));
  }
}

void MatchBlock::crossMatching() {
  // Both groups must have a type that allows a cross; if either lacks it, neither is marked. CROSS
  // is then added with an OR, so each group keeps the shape it already had.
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
  // If both are null, the null column group is returned, so the callers have to test the result.
  if (row == nullptr) return col;
  if (col == nullptr) return row;
  return ToBits(col->Type()) < ToBits(row->Type()) ? row : col;
}

}  // namespace

int MatchBlock::getGroupPriority() const {
  const CMatchGroup* dominant = Dominant(m_rowGroup.get(), m_colGroup.get());
  // A block without groups counts as a single one and without a square. Squares are not considered
  // here; getPriority() takes them into account.
  return dominant != nullptr ? dominant->Priority() : MatchingPriority(MatchingType::ONE, false);
}

// Uses the same choice as getGroupPriority(), so type and priority describe the same group.
MatchingType MatchBlock::getCurrentGroupMatching() const {
  const CMatchGroup* dominant = Dominant(m_rowGroup.get(), m_colGroup.get());
  return dominant != nullptr ? dominant->Type() : MatchingType::ONE;
}

// Works from the decision stored on the block, not from its present groups, and from whether it is
// now the detector of a square.
int MatchBlock::getPriority() const { return MatchingPriority(m_decision, !m_cubeInfo.IsEmpty()); }

// ---- leaving groups -----------------------------------------------------------------------

void MatchBlock::_ungroupingForRow() {
  if (!m_rowGroup) return;
  // The mismatch is only logged; the block still leaves the group it points to.
  if (m_rowGroup->m_row != m_point.m_row) _ERR("._ungroupingForRow() : invalid group!");
  MatchHistory::AddGroupHistoryFormat(m_rowGroup.get(), "_ungroupingForRow : block.TestID[{0}]", m_historyID);
  // The local copy keeps the group alive until Depart has returned, even if the block's own
  // pointer was the last one and is released on the way.
  const std::shared_ptr<CMatchRowGroup> group = m_rowGroup;
  group->Depart(this);
  // Resetting the pointer makes a second call do nothing, so setCubeDone and procUngrouping can
  // both ask for it.
  m_rowGroup.reset();
}

void MatchBlock::_ungroupingForCol() {
  if (!m_colGroup) return;
  if (m_colGroup->m_col != m_point.m_col) _ERR("._ungroupingForCol() : invalid group!");
  MatchHistory::AddGroupHistoryFormat(m_colGroup.get(), "_ungroupingForCol : block.TestID[{0}]", m_historyID);
  const std::shared_ptr<CMatchColGroup> group = m_colGroup;
  group->Depart(this);
  m_colGroup.reset();
}

void MatchBlock::breakRowGroup() {
  if (!m_rowGroup) return;
  MatchHistory::AddGroupHistoryFormat(m_rowGroup.get(), "breakRowGroup : block.TestID[{0}]", m_historyID);
  const std::shared_ptr<CMatchRowGroup> group = m_rowGroup;
  // Break acts on the group as a whole, where Depart takes out this one block. The local copy
  // again holds the group until the call is over.
  group->Break();
  m_rowGroup.reset();
}

void MatchBlock::breakColGroup() {
  if (!m_colGroup) return;
  MatchHistory::AddGroupHistoryFormat(m_colGroup.get(), "breakColGroup : block.TestID[{0}]", m_historyID);
  const std::shared_ptr<CMatchColGroup> group = m_colGroup;
  group->Break();
  m_colGroup.reset();
}

// Both calls test for a missing group themselves, so a block with one group or none can pass
// through. The squares it detects are released as well, since their partners would otherwise stay
// tied to a block that has left its groups.
void MatchBlock::procUngrouping() {
  _ungroupingForRow();
  _ungroupingForCol();
  if (!m_cubeInfo.IsEmpty()) releaseCubeGroup();
}
