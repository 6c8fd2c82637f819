// Group shapes, membership and the merges. The row and column versions are
// one algorithm along two axes (`RowAxis`, `ColAxis`).
#include "match_engine/flow/matching/match_group.h"

#include <algorithm>
#include <bitset>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/text/format.h"

namespace {


// The block at a cell of the whole board, or none.
MatchBlock* BoardBlockAt(int row, int col) {
  // Answers null when there is no board, no cell at that place or no block in the cell, so the
  // walks over a run only have to test the block they get back.
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* cell = board != nullptr ? board->Item(row, col) : nullptr;
  return cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
}

// Here a line is a row and an index is a column; `ColAxis` turns the two round. The templates
// below reach the board and the block handles only through these functions, so whatever they need
// must exist in both structs under the same name.
struct RowAxis {
  using Group = CMatchRowGroup;
  static constexpr const char* kName = "CMatchRowGroup";
  static int Line(const Group& g) { return g.m_row; }
  static void SetLine(Group& g, int line) { g.m_row = line; }
  static int LineOf(const MatchBlock* b) { return b->Point().m_row; }
  static int IndexOf(const MatchBlock* b) { return b->Point().m_col; }
  static MatchBlock* At(int line, int index) { return BoardBlockAt(line, index); }
  static const Group::Ptr& GroupOf(const MatchBlock* b) { return b->RowGroup(); }
  static void SetGroup(MatchBlock* b, Group::Ptr g) { b->SetRowGroup(std::move(g)); }
  static Group::Ptr Assign() {
    // Without a database the group stands alone: it is made on the heap and given its history ID
    // here, and `Release` then only clears it.
    if (MatchDB::IsExist()) return MatchDB::Ext()->AssignRowGroup();
    auto group = std::make_shared<Group>();
    group->AssignHistoryID();
    return group;
  }
  static void Release(const Group::Ptr& g) {
    if (MatchDB::IsExist()) {
      MatchDB::Ext()->ReleaseRowGroup(g);
    } else {
      g->Clear();
    }
  }
};

struct ColAxis {
  using Group = CMatchColGroup;
  static constexpr const char* kName = "CMatchColGroup";
  static int Line(const Group& g) { return g.m_col; }
  static void SetLine(Group& g, int line) { g.m_col = line; }
  static int LineOf(const MatchBlock* b) { return b->Point().m_col; }
  static int IndexOf(const MatchBlock* b) { return b->Point().m_row; }
  static MatchBlock* At(int line, int index) { return BoardBlockAt(index, line); }
  static const Group::Ptr& GroupOf(const MatchBlock* b) { return b->ColGroup(); }
  static void SetGroup(MatchBlock* b, Group::Ptr g) { b->SetColGroup(std::move(g)); }
  static Group::Ptr Assign() {
    if (MatchDB::IsExist()) return MatchDB::Ext()->AssignColGroup();
    auto group = std::make_shared<Group>();
    group->AssignHistoryID();
    return group;
  }
  static void Release(const Group::Ptr& g) {
    if (MatchDB::IsExist()) {
      MatchDB::Ext()->ReleaseColGroup(g);
    } else {
      g->Clear();
    }
  }
};

std::string Prefix(const char* group, const char* operation) {
  return std::string("[Opal] - ") + group + "." + operation + "(): Fail, ";
}

// Every block in the group's run.
template <class A>
void WakeMembersOf(const typename A::Group& group) {
  // A group without members or without a start has no run to walk. Otherwise the walk covers the
  // cells from the start to start + count - 1, so both fields must describe the run before
  // anything calls this.
  if (group.m_count <= 0 || group.m_startIndex == CMatchGroup::kClearedIndex) return;
  for (int i = 0; i < group.m_count; ++i) {
    if (MatchBlock* block = A::At(A::Line(group), group.m_startIndex + i)) block->WakeUp();
  }
}

// Adds a block; `pending` counts it as still to be matched this frame.
template <class A>
void AddMember(typename A::Group& group, MatchBlock* block, bool pending) {
  // `join` comes first because it sets count and start and wakes the run by position, which
  // already includes the new block although its handle is set afterwards.
  group.join(A::IndexOf(block));
  if (pending) ++group.m_pendingCount;
  A::SetGroup(block, group.shared_from_this());
}

// With `checkPending` false the block always counts as pending; with true it counts only while it
// has no decision yet. A wrong row is logged and the block still joins.
template <class A>
void JoinChecked(typename A::Group& group, MatchBlock* block, bool checkPending, const char* operation) {
  if (block == nullptr) return;
  if (std::is_same_v<A, RowAxis> && A::LineOf(block) != A::Line(group)) {
    OpalLog::Error(Prefix(A::kName, operation) + "Invalid row!");
  }
  AddMember<A>(group, block, !checkPending || !block->HasDecision());
}

// A new group over blocks in axis order; the order is checked and logged.
template <class A>
typename A::Group::Ptr MakeWith(std::initializer_list<MatchBlock*> blocks, const char* operation) {
  auto group = A::Assign();
  const MatchBlock* first = *blocks.begin();
  // In order means one line and indexes that rise by exactly one: columns 3, 4, 5 of one row pass,
  // 3 and 5 do not. A missing block also counts as out of order. The result is only logged; the
  // group is made either way.
  bool ordered = true;
  const MatchBlock* prev = nullptr;
  for (MatchBlock* b : blocks) {
    if (b == nullptr) {
      ordered = false;
      continue;
    }
    if (prev != nullptr && (A::LineOf(b) != A::LineOf(prev) || A::IndexOf(b) != A::IndexOf(prev) + 1)) ordered = false;
    prev = b;
  }
  if (!ordered) OpalLog::Error(Prefix(A::kName, operation) + "Invalid Order!");
  if (first != nullptr) {
    A::SetLine(*group, A::LineOf(first));
    group->m_startIndex = A::IndexOf(first);
  }
  for (MatchBlock* b : blocks) {
    // Pending is not counted here, because the `MakeGroup` functions set the whole count
    // themselves once the group is back.
    if (b != nullptr) AddMember<A>(*group, b, false);
  }
  return group;
}

// Merges and departures copy the group handles they are given: a handle
// may be a member's own group field, which the move overwrites.

// Moves one block from `from` to `to` (pending and square counts follow).
template <class A>
void MoveMember(typename A::Group& from, typename A::Group& to, MatchBlock* block) {
  // `m_count` and `m_startIndex` stay as they are in both groups; the caller adjusts them after
  // its loop, which still needs the old start to find the blocks.
  if (block == nullptr) return;
  if (!block->HasDecision()) {
    ++to.m_pendingCount;
    --from.m_pendingCount;
  }
  // A block that takes part in a square carries its share of the square count along, so `from`
  // loses CUBE when its last such block goes.
  if (block->HasCubeDecision()) {
    to.MatchingCube();
    from.UnmatchingCube();
  }
  A::SetGroup(block, to.shared_from_this());
}

// The group is left with fewer than two: its last block loses it, it goes.
template <class A>
void ReleaseRemnant(typename A::Group::Ptr group) {
  for (int i = 0; i < group->m_count; ++i) {
    MatchBlock* block = A::At(A::Line(*group), group->m_startIndex + i);
    // The comparison spares blocks that already hold another group, such as those a merge has just
    // moved.
    if (block != nullptr && A::GroupOf(block) == group) A::SetGroup(block, nullptr);
  }
  A::Release(group);
}

// The left group takes blocks from the near end of the right one until it holds five. For example,
// 3 blocks at 0 to 2 and 4 at 3 to 6: room is 2, so 3 and 4 move, the left group has five, and the
// right one keeps 5 and 6 as a pair. With only 3 on the right, a single block would remain, and
// its group is released.
template <class A>
void MergeInto(typename A::Group::Ptr lhs, typename A::Group::Ptr rhs, const char* failText) {
  if (!lhs || !rhs) return;
  if (A::Line(*lhs) != A::Line(*rhs) || lhs->m_startIndex >= rhs->m_startIndex) {
    OpalLog::Error(Prefix(A::kName, "Merge") + failText);
  }
  const int room = lhs->RemainingCount();
  const int line = A::Line(*rhs);
  const int moved = std::min(room, rhs->m_count);
  for (int i = 0; i < moved; ++i) MoveMember<A>(*rhs, *lhs, A::At(line, rhs->m_startIndex + i));
  lhs->m_count += moved;
  // The longer run has no shape yet: it is only marked dirty, and `m_matchingType` keeps its old
  // value until the next `recompute`.
  lhs->m_dirty = true;
  WakeMembersOf<A>(*lhs);
  // The moves left `rhs->m_count` alone, so this still compares the full old length with the room.
  // When everything fitted, no member is left and the group goes straight back.
  if (rhs->m_count > room) {
    rhs->m_count -= room;
    rhs->m_startIndex += room;
    if (rhs->m_count >= 2) {
      rhs->Rematching();
      return;
    }
    ReleaseRemnant<A>(rhs);
    return;
  }
  A::Release(rhs);
}

// The mirror of `MergeInto`: the right group survives and grows backwards. With 4 blocks at 0 to 3
// and 3 at 4 to 6, room is 2, so 3 and then 2 move; the right group now runs from 2 to 6, and the
// left one keeps 0 and 1.
template <class A>
void ReverseMergeInto(typename A::Group::Ptr lhs, typename A::Group::Ptr rhs) {
  if (!lhs || !rhs) return;
  if (A::Line(*lhs) != A::Line(*rhs) || lhs->m_startIndex >= rhs->m_startIndex) {
    OpalLog::Error(Prefix(A::kName, "ReverseMerge") + "Invalid Order!");
  }
  const int room = rhs->RemainingCount();
  const int line = A::Line(*lhs);
  const int moved = std::min(room, lhs->m_count);
  const int lastIndex = lhs->m_startIndex + lhs->m_count - 1;
  for (int i = 0; i < moved; ++i) MoveMember<A>(*lhs, *rhs, A::At(line, lastIndex - i));
  rhs->m_count += moved;
  rhs->m_startIndex -= moved;
  rhs->m_dirty = true;
  WakeMembersOf<A>(*rhs);
  if (lhs->m_count > room) {
    // Blocks were taken from the far end of the left run, so its start stays and only the count
    // shrinks.
    lhs->m_count -= room;
    if (lhs->m_count >= 2) {
      lhs->Rematching();
      return;
    }
    ReleaseRemnant<A>(lhs);
    return;
  }
  A::Release(lhs);
}

// A member leaves the group without the group being rematched.
template <class A>
void Drop(typename A::Group& group, MatchBlock* block) {
  // Only the handle, the pending count and the square count change here. The caller must take the
  // block out of the run by changing `m_count` and, at the front, `m_startIndex`.
  if (block == nullptr) return;
  A::SetGroup(block, nullptr);
  if (!block->HasDecision()) --group.m_pendingCount;
  if (block->HasCubeDecision()) group.UnmatchingCube();
}

// Takes the handle by value so that the group outlives the loop, in which the members give up
// theirs.
template <class A>
void BreakGroup(typename A::Group::Ptr group) {
  const int line = A::Line(*group);
  for (int i = 0; i < group->m_count; ++i) {
    MatchBlock* block = A::At(line, group->m_startIndex + i);
    if (block != nullptr && A::GroupOf(block) == group) A::SetGroup(block, nullptr);
  }
  A::Release(group);
}

// Decides by the run's length n and the block's place p in it what is left of the group. Every
// branch leaves runs of two or more, or none.
template <class A>
void DepartGroup(typename A::Group::Ptr group, MatchBlock* block) {
  if (block == nullptr) return;
  // The run of a dismissed group is no longer kept in shape: each leaver lowers the count by one,
  // and the last one sends the group back.
  if (group->m_dismiss) {
    A::SetGroup(block, nullptr);
    if (group->Leave() == 0) A::Release(group);
    return;
  }
  const int n = group->m_count;
  const int p = A::IndexOf(block) - group->m_startIndex;
  // A block that stands outside the run, for instance because it has moved since, is not among the
  // counted cells, so only its handle goes.
  if (p < 0 || p >= n) {
    A::SetGroup(block, nullptr);
    return;
  }
  // A pair loses its partner and a three without its middle leaves two single blocks, so nothing
  // of length two could remain.
  if (n <= 2 || (n == 3 && p == 1)) {
    BreakGroup<A>(group);
    return;
  }
  const int line = A::Line(*group);
  const int start = group->m_startIndex;
  // An end block goes without a gap. Start and count change before `Drop`, so its wake-up no
  // longer covers the leaver's cell.
  if (p == 0 || p == n - 1) {
    if (p == 0) ++group->m_startIndex;
    --group->m_count;
    Drop<A>(*group, block);
    group->Rematching();
    return;
  }
  // The middle of five leaves two pairs. With start 2 the block at 4 goes, this group keeps 2 and
  // 3, and a new group gets 5 and 6 together with their pending and square counts.
  if (n == 5 && p == 2) {
    group->m_count = 2;
    Drop<A>(*group, block);
    auto right = A::Assign();
    A::SetLine(*right, line);
    right->m_startIndex = start + 3;
    right->m_count = 2;
    right->m_dirty = true;
    for (int i = 3; i < 5; ++i) MoveMember<A>(*group, *right, A::At(line, start + i));
    group->Rematching();
    right->Rematching();
    return;
  }
  // The leaver and its neighbour towards the nearer end go; the rest stays.
  const bool nearStart = p == 1;
  // Left are places 1 and 2 of four, and 1 and 3 of five. Four with p = 1 drops 0 and 1 and keeps
  // 2 and 3; five with p = 3 drops 3 and 4 and keeps 0 to 2.
  const int firstDropped = nearStart ? 0 : p;
  Drop<A>(*group, A::At(line, start + firstDropped));
  Drop<A>(*group, A::At(line, start + firstDropped + 1));
  group->m_count -= 2;
  if (nearStart) group->m_startIndex += 2;
  group->Rematching();
}

// Lists the history IDs in run order with a comma after each; a cell without a block leaves just
// its comma, as in "[12,,14,]".
template <class A>
std::string DebugIDs(const typename A::Group& group) {
  std::string ids = "[";
  for (int i = 0; i < group.m_count; ++i) {
    const MatchBlock* block = A::At(A::Line(group), group.m_startIndex + i);
    ids += (block != nullptr ? std::to_string(block->HistoryID()) : std::string()) + ",";
  }
  return ids + "]";
}

// Binary digits without leading zeros: THREE_CUBE, 12, gives "1100", and NONE gives "0".
std::string TypeBits(MatchingType type) {
  std::string bits = std::bitset<32>(ToBits(type)).to_string();
  const std::size_t first = bits.find('1');
  return first == std::string::npos ? "0" : bits.substr(first);
}

}  // namespace

// ---- shape text ---------------------------------------------------------------------------

std::string DecisionToString(MatchingType type) {
  using M = MatchingType;
  const bool cube = HasAny(type, M::CUBE);
  const bool cross = HasAny(type, M::CROSS);
  std::string text;
  // Exactly one length bit is expected. Without one, or with several, the text stays empty and
  // only the axis ending is returned, so NONE reads "_V".
  switch (type & (M::ONE | M::TWO | M::THREE | M::FOUR | M::FIVE)) {
    case M::ONE:
      text = "ONE";
      break;
    case M::TWO:
      text = cube ? "CUBE_TWO" : "TWO";
      break;
    case M::THREE:
      text = std::string(cross ? "CROSS_" : "") + (cube ? "CUBE_THREE" : "THREE");
      break;
    case M::FOUR:
      text = std::string(cross ? "CROSS_" : "") + "FOUR" + (cube ? "_CUBE" : "");
      break;
    case M::FIVE:
      text = std::string("FIVE") + (cross ? "_CROSS" : "") + (cube ? "_CUBE" : "");
      break;
    default:
      break;
  }
  return text + (HasAny(type, M::ROW_GROUP) ? "_H" : "_V");
}

// ---- the base group -----------------------------------------------------------------------

void CMatchGroup::MatchingCube() {
  // The count tracks how many members take part in squares, and the CUBE bit must be set exactly
  // while it is above zero; `UnmatchingCube` clears the bit only with the last of them.
  m_matchingType |= MatchingType::CUBE;
  ++m_cubeCount;
  wakeMembers();
}

void CMatchGroup::UnmatchingCube() {
  --m_cubeCount;
  if (m_cubeCount < 1) m_matchingType &= ~MatchingType::CUBE;
  wakeMembers();
}

void CMatchGroup::PassedMatching() {
  // Called once for each pending member. A count below zero means more passes than members were
  // counted in; it is logged and not corrected.
  --m_pendingCount;
  wakeMembers();
  if (m_pendingCount < 0) {
    OpalLog::Error(
        platform::Format("[Opal] - CMatchGroup.PassedMatching(): Fail, pending count is {0}!", m_pendingCount));
  }
}

void CMatchGroup::Matching() {
  if (m_count < 2) {
    OpalLog::Error(platform::Format("[Opal] - CMatchGroup.Matching(): Fail, 2 > m_count[{0}]!", m_count));
    return;
  }
  // Settles the shape at once, even with members pending; `Rematching` instead waits for them and
  // leaves the group dirty.
  recompute();
}

void CMatchGroup::Rematching() {
  if (m_count < 2) {
    OpalLog::Error(platform::Format("[Opal] - CMatchGroup.Rematching(): Fail, 2 > m_count[{0}]!", m_count));
    return;
  }
  if (m_pendingCount <= 0) {
    recompute();
    return;
  }
  m_dirty = true;
  wakeMembers();
}

void CMatchGroup::recompute() {
  // The table turns the length into the bit of its shape: 3 gives 1 << 2, THREE; 4 gives 1 << 4,
  // FOUR; 5 gives 1 << 6, FIVE. The gaps are the bits of CUBE and CROSS.
  const int shift = __shiftTable[std::clamp(m_count, 0, m_maxCount)];
  // The assignment drops every earlier bit, CROSS included; only CUBE is put back, from the square
  // count.
  m_matchingType = static_cast<MatchingType>(1u << shift);
  if (m_cubeCount > 0) m_matchingType |= MatchingType::CUBE;
  m_dirty = false;
  wakeMembers();
}

void CMatchGroup::AssignHistoryID() {
  // An ID is given once. `clear` does not reset it, so a group that is used again keeps its
  // number.
  if (m_historyID <= 0) m_historyID = MatchHistory::NextGroupID();
}

int CMatchGroup::Leave() {
  if (m_count > 0) --m_count;
  wakeMembers();
  return m_count;
}

void CMatchGroup::join(int index) {
  m_dirty = true;
  ++m_count;
  // The cleared start is larger than any board index, so the first block sets it, and later ones
  // lower it only when they join at the front.
  m_startIndex = std::min(m_startIndex, index);
  wakeMembers();
}

void CMatchGroup::clear() {
  // Resets the group alone: members keep their handles and are not woken, so they must be detached
  // before this runs.
  m_dirty = true;
  m_cubeCount = 0;
  m_startIndex = kClearedIndex;
  m_dismiss = false;
  m_done = false;
  m_count = 0;
  m_matchingType = MatchingType::NONE;
  m_pendingCount = 0;
}

// ---- row groups ---------------------------------------------------------------------------

void CMatchRowGroup::Clear() {
  clear();
  m_row = kClearedIndex;
}

void CMatchRowGroup::wakeMembers() { WakeMembersOf<RowAxis>(*this); }

void CMatchRowGroup::JoinTo(MatchBlock* block) { JoinChecked<RowAxis>(*this, block, false, "JoinTo"); }

void CMatchRowGroup::JoinToCheckPending(MatchBlock* block) {
  JoinChecked<RowAxis>(*this, block, true, "JoinToCheckPending");
}

// The shared handle keeps the group alive while its members drop their references to it.
void CMatchRowGroup::Depart(MatchBlock* block) { DepartGroup<RowAxis>(shared_from_this(), block); }

void CMatchRowGroup::Break() { BreakGroup<RowAxis>(shared_from_this()); }

CMatchRowGroup::Ptr CMatchRowGroup::MakeGroupWithLeft(MatchBlock* lhs, MatchBlock* my) {
  auto group = MakeWith<RowAxis>({lhs, my}, "MakeGroupWithLeft");
  // `my` always counts as pending, the neighbour only while it has no decision: the result is 2
  // with an undecided neighbour and 1 with a decided one.
  group->m_pendingCount = (lhs != nullptr && !lhs->HasDecision() ? 1 : 0) + 1;
  return group;
}

CMatchRowGroup::Ptr CMatchRowGroup::MakeGroupWithRight(MatchBlock* my, MatchBlock* rhs) {
  auto group = MakeWith<RowAxis>({my, rhs}, "MakeGroupWithRight");
  group->m_pendingCount = 1 + (rhs != nullptr && !rhs->HasDecision() ? 1 : 0);
  return group;
}

CMatchRowGroup::Ptr CMatchRowGroup::MakeGroup(MatchBlock* lhs, MatchBlock* my, MatchBlock* rhs) {
  auto group = MakeWith<RowAxis>({lhs, my, rhs}, "MakeGroup");
  group->m_pendingCount =
      (lhs != nullptr && !lhs->HasDecision() ? 1 : 0) + 1 + (rhs != nullptr && !rhs->HasDecision() ? 1 : 0);
  return group;
}

void CMatchRowGroup::Merge(const Ptr& lhs, const Ptr& rhs) { MergeInto<RowAxis>(lhs, rhs, "Invalid!"); }

void CMatchRowGroup::ReverseMerge(const Ptr& lhs, const Ptr& rhs) { ReverseMergeInto<RowAxis>(lhs, rhs); }

std::string CMatchRowGroup::ToString() const {
  // The second number is one past the last column: start 2 with count 3 prints "Col[2~5]".
  return platform::Format("RowGroup[{0}], Col[{1}~{2}], count={3}", m_row, m_startIndex, m_startIndex + m_count,
                          m_count);
}

std::string CMatchRowGroup::ToDebugString() const {
  return platform::Format("MatchRowGroup - m_row[{0}], start[{1}], count[{2}], IDs[{3}]\n", m_row, m_startIndex,
                          m_count, DebugIDs<RowAxis>(*this)) +
         "\tm_matchingType[" + TypeBits(m_matchingType) + "]\n";
}

// ---- column groups ------------------------------------------------------------------------

void CMatchColGroup::Clear() {
  clear();
  m_col = kClearedIndex;
}

void CMatchColGroup::wakeMembers() { WakeMembersOf<ColAxis>(*this); }

void CMatchColGroup::JoinTo(MatchBlock* block) { JoinChecked<ColAxis>(*this, block, false, "JoinTo"); }

void CMatchColGroup::JoinToCheckPending(MatchBlock* block) {
  JoinChecked<ColAxis>(*this, block, true, "JoinToCheckPending");
}

void CMatchColGroup::Depart(MatchBlock* block) { DepartGroup<ColAxis>(shared_from_this(), block); }

void CMatchColGroup::Break() { BreakGroup<ColAxis>(shared_from_this()); }

CMatchColGroup::Ptr CMatchColGroup::MakeGroupWithUp(MatchBlock* ups, MatchBlock* my) {
  // Rows grow downwards, so the upper block comes first in axis order.
  auto group = MakeWith<ColAxis>({ups, my}, "MakeGroupWithUp");
  group->m_pendingCount = (ups != nullptr && !ups->HasDecision() ? 1 : 0) + 1;
  return group;
}

CMatchColGroup::Ptr CMatchColGroup::MakeGroupWithDown(MatchBlock* my, MatchBlock* dns) {
  auto group = MakeWith<ColAxis>({my, dns}, "MakeGroupWithDown");
  group->m_pendingCount = 1 + (dns != nullptr && !dns->HasDecision() ? 1 : 0);
  return group;
}

CMatchColGroup::Ptr CMatchColGroup::MakeGroup(MatchBlock* ups, MatchBlock* my, MatchBlock* dns) {
  auto group = MakeWith<ColAxis>({ups, my, dns}, "MakeGroup");
  group->m_pendingCount =
      (ups != nullptr && !ups->HasDecision() ? 1 : 0) + 1 + (dns != nullptr && !dns->HasDecision() ? 1 : 0);
  return group;
}

void CMatchColGroup::Merge(const Ptr& lhs, const Ptr& rhs) { MergeInto<ColAxis>(lhs, rhs, "Invalid Order!"); }

void CMatchColGroup::ReverseMerge(const Ptr& lhs, const Ptr& rhs) { ReverseMergeInto<ColAxis>(lhs, rhs); }

std::string CMatchColGroup::ToString() const {
  return platform::Format("ColGroup[{0}], Row[{1}~{2}], count={3}", m_col, m_startIndex, m_startIndex + m_count,
                          m_count);
}

std::string CMatchColGroup::ToDebugString() const {
  return platform::Format("CMatchColGroup - m_col[{0}], start[{1}], count[{2}], IDs[{3}]\n", m_col, m_startIndex,
                          m_count, DebugIDs<ColAxis>(*this)) +
         "\tm_matchingType[" + TypeBits(m_matchingType) + "]\n";
}
