// The hint search of the unit database. It starts from the live pair
// groups (every two equal blocks already side by side), so a settled board
// is read around a few cells per pair; lone bricks are visited only when no
// pair gives a move, and only for colours that have three bricks at all.
#include "match_engine/flow/matching/hint_search.h"

#include <array>
#include <string>
#include <vector>

#include "match_engine/board/barrier_helpers.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/text/enum_traits.h"

namespace {

using M = MatchMilepost;
using D = CardinalDirection;

constexpr std::size_t OrderIndex(HintOrder order) { return static_cast<std::size_t>(order); }

std::string HintText(const CHintInfo& hint) {
  return hint.m_point.ToString() + ", " + platform::EnumToString(hint.m_direction) + ", order[" +
         platform::EnumToString(hint.m_order) + "]";
}

// The two line kinds of a pair, so one walk serves rows and columns: a
// pair lies along its line; the cells beside it are on its sides.
struct PairAxis {
  bool row;

  CPoint At(int line, int along, int side) const {
    return row ? CPoint(line + side, along) : CPoint(along, line + side);
  }
  // A side brick before the line (above a row, left of a column) moves
  // into it; one after it moves back.
  M IntoLineFromBefore() const { return row ? M::DOWN : M::RIGHT; }
  D IntoLineFromBeforeDir() const { return row ? D::SOUTH : D::EAST; }
  M IntoLineFromAfter() const { return row ? M::UP : M::LEFT; }
  D IntoLineFromAfterDir() const { return row ? D::NORTH : D::WEST; }
  // Along the line: forward is to the right of a row, down a column.
  M Forward() const { return row ? M::RIGHT : M::DOWN; }
  D ForwardDir() const { return row ? D::EAST : D::SOUTH; }
  M Backward() const { return row ? M::LEFT : M::UP; }
  D BackwardDir() const { return row ? D::WEST : D::NORTH; }
  bool HasLineGroup(const MatchBlock& block) const {
    return row ? block.RowGroup() != nullptr : block.ColGroup() != nullptr;
  }
  bool HasCrossGroup(const MatchBlock& block) const {
    return row ? block.ColGroup() != nullptr : block.RowGroup() != nullptr;
  }
};

// One end of a pair: the target cell beyond it, the far cell beyond the
// target, and the way the far brick moves into the target.
struct PairEnd {
  int target;
  int far;
  M farMove;
  D farDir;
};

// The per-pair results of one order: the first found wins.
using PairHints = std::array<CHintInfoPtr, OrderIndex(HintOrder::COUNT)>;

void Keep(PairHints& hints, const CPoint& point, D dir, HintOrder order) {
  CHintInfoPtr& slot = hints[OrderIndex(order)];
  if (!slot) slot = std::make_shared<CHintInfo>(point, dir, order);
}

}  // namespace

// ---- pairs --------------------------------------------------------------------------------

namespace {

// The three tests at one end of a pair; answers a FIVE at once, else keeps
// the first hint of each order.
CHintInfoPtr TestPairEnd(const IMatchBoard& board, const PairAxis& axis, int line, const PairEnd& end,
                         MatchGridFlag flags, PairHints& hints) {
  const CPoint target = axis.At(line, end.target, 0);
  if (!board.IsSwapable(target.m_row, target.m_col)) return nullptr;
  const CPoint aCell = axis.At(line, end.target, -1);
  const CPoint bCell = axis.At(line, end.target, 1);
  const CPoint farCell = axis.At(line, end.far, 0);
  MatchBlock* a = board.AreaBlock<MatchBlock>(aCell.m_row, aCell.m_col, flags);
  MatchBlock* b = board.AreaBlock<MatchBlock>(bCell.m_row, bCell.m_col, flags);
  MatchBlock* far = board.AreaBlock<MatchBlock>(farCell.m_row, farCell.m_col, flags);
  if (a != nullptr && a->IsSwapTo(axis.IntoLineFromBefore())) {
    const D dir = axis.IntoLineFromBeforeDir();
    if (far != nullptr) {
      if (axis.HasLineGroup(*far)) return std::make_shared<CHintInfo>(aCell, dir, HintOrder::FIVE);
      Keep(hints, aCell, dir, HintOrder::FOUR);
    }
    Keep(hints, aCell, dir, b != nullptr && axis.HasCrossGroup(*b) ? HintOrder::CROSS : HintOrder::THREE);
  }
  if (b != nullptr && b->IsSwapTo(axis.IntoLineFromAfter())) {
    const D dir = axis.IntoLineFromAfterDir();
    if (far != nullptr) {
      if (axis.HasLineGroup(*far)) return std::make_shared<CHintInfo>(bCell, dir, HintOrder::FIVE);
      Keep(hints, bCell, dir, HintOrder::FOUR);
    }
    Keep(hints, bCell, dir, a != nullptr && axis.HasCrossGroup(*a) ? HintOrder::CROSS : HintOrder::THREE);
  }
  if (far != nullptr && far->IsSwapTo(end.farMove)) {
    Keep(hints, farCell, end.farDir, a != nullptr && b != nullptr ? HintOrder::CROSS : HintOrder::THREE);
  }
  return nullptr;
}

CHintInfoPtr DetectPairHint(const IMatchBoard& board, const PairAxis& axis, int line, int start, int count) {
  const CPoint origin = axis.At(line, start, 0);
  const CGrid* first = board.Area(origin.m_row, origin.m_col);
  if (first == nullptr) return nullptr;
  const MatchGridFlag flags = first->Flags();
  const std::array<PairEnd, 2> ends{PairEnd{start - 1, start - 2, axis.Forward(), axis.ForwardDir()},
                                    PairEnd{start + count, start + count + 1, axis.Backward(), axis.BackwardDir()}};
  PairHints hints;
  for (const PairEnd& end : ends) {
    if (CHintInfoPtr five = TestPairEnd(board, axis, line, end, flags, hints)) return five;
  }
  for (const HintOrder order : {HintOrder::CROSS, HintOrder::FOUR, HintOrder::THREE}) {
    if (hints[OrderIndex(order)]) return hints[OrderIndex(order)];
  }
  return nullptr;
}

}  // namespace

CHintInfoPtr MatchDB::detectRowGroupHint(const CMatchRowGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return nullptr;
  return DetectPairHint(*board, PairAxis{true}, group.m_row, group.StartIndex(), group.Count());
}

CHintInfoPtr MatchDB::detectColGroupHint(const CMatchColGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return nullptr;
  return DetectPairHint(*board, PairAxis{false}, group.m_col, group.StartIndex(), group.Count());
}

// ---- squares ----------------------------------------------------------------------------------

namespace {

struct CubeCandidate {
  CPoint cell;
  M milepost;
  D dir;
};

// The missing corner of a three-quarter square must be open for a swap;
// the first candidate equal by the flags that can swap into it moves.
CHintInfoPtr TestCubeCorner(const IMatchBoard& board, const CPoint& corner, MatchGridFlag flags,
                            const std::array<CubeCandidate, 2>& candidates) {
  if (!board.IsSwapable(corner.m_row, corner.m_col)) return nullptr;
  for (const CubeCandidate& c : candidates) {
    if (board.IsEqualBlockAndSwapTo(c.cell.m_row, c.cell.m_col, flags, c.milepost)) {
      return std::make_shared<CHintInfo>(c.cell, c.dir, HintOrder::CUBE);
    }
  }
  return nullptr;
}

MatchBlock* BlockAt(const IMatchBoard& board, int row, int col) {
  const CGrid* grid = board.Area(row, col);
  return grid != nullptr ? grid->Block<MatchBlock>() : nullptr;
}

}  // namespace

CHintInfoPtr MatchDB::detectRowGroupCubeHint(const CMatchRowGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return nullptr;
  const int r = group.m_row;
  const int c = group.StartIndex();
  const MatchBlock* left = BlockAt(*board, r, c);
  const MatchBlock* right = BlockAt(*board, r, c + 1);
  if (left == nullptr || right == nullptr) return nullptr;
  const MatchGridFlag flags = left->Grid()->Flags();
  if (const auto& pair = left->ColGroup(); pair && pair->Count() == 2) {
    const bool down = pair->StartIndex() == r;
    const int s = down ? 1 : -1;
    const CHintInfoPtr hint =
        TestCubeCorner(*board, {r + s, c + 1}, flags,
                       {CubeCandidate{{r + s, c + 2}, M::LEFT, D::WEST},
                        CubeCandidate{{r + 2 * s, c + 1}, down ? M::UP : M::DOWN, down ? D::NORTH : D::SOUTH}});
    if (hint) return hint;
  }
  const auto& pair = right->ColGroup();
  if (!pair || pair->Count() != 2) return nullptr;
  const bool down = pair->StartIndex() == r;
  const int s = down ? 1 : -1;
  return TestCubeCorner(*board, {r + s, c}, flags,
                        {CubeCandidate{{r + s, c - 1}, M::RIGHT, D::EAST},
                         CubeCandidate{{r + 2 * s, c}, down ? M::UP : M::DOWN, down ? D::NORTH : D::SOUTH}});
}

CHintInfoPtr MatchDB::detectColGroupCubeHint(const CMatchColGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return nullptr;
  const int r = group.StartIndex();
  const int c = group.m_col;
  const MatchBlock* top = BlockAt(*board, r, c);
  const MatchBlock* bottom = BlockAt(*board, r + 1, c);
  if (top == nullptr || bottom == nullptr) return nullptr;
  const MatchGridFlag flags = top->Grid()->Flags();
  if (const auto& pair = top->RowGroup(); pair && pair->Count() == 2) {
    const bool right = pair->StartIndex() == c;
    const int s = right ? 1 : -1;
    const CHintInfoPtr hint =
        TestCubeCorner(*board, {r + 1, c + s}, flags,
                       {CubeCandidate{{r + 1, c + 2 * s}, right ? M::LEFT : M::RIGHT, right ? D::WEST : D::EAST},
                        CubeCandidate{{r + 2, c + s}, M::UP, D::NORTH}});
    if (hint) return hint;
  }
  const auto& pair = bottom->RowGroup();
  if (!pair || pair->Count() != 2) return nullptr;
  const bool right = pair->StartIndex() == c;
  const int s = right ? 1 : -1;
  return TestCubeCorner(*board, {r, c + s}, flags,
                        {CubeCandidate{{r, c + 2 * s}, right ? M::LEFT : M::RIGHT, right ? D::WEST : D::EAST},
                         CubeCandidate{{r - 1, c + s}, M::DOWN, D::SOUTH}});
}

// Every three-quarter square holds a row pair and a column pair, so one
// list is enough: the shorter one.
CHintInfoPtr MatchDB::findCubeHint() const {
  if (m_rowGroups.Count() < m_colGroups.Count()) {
    for (const auto& group : m_rowGroups) {
      if (group->Count() > 2) continue;
      if (CHintInfoPtr hint = detectRowGroupCubeHint(*group)) return hint;
    }
    return nullptr;
  }
  for (const auto& group : m_colGroups) {
    if (group->Count() > 2) continue;
    if (CHintInfoPtr hint = detectColGroupCubeHint(*group)) return hint;
  }
  return nullptr;
}

// ---- lone bricks ------------------------------------------------------------------------------

namespace {

// Two equal bricks flanking the target of a move, the target, the way out.
struct IslandTest {
  std::array<std::array<int, 2>, 2> partners;
  std::array<int, 2> target;
  M milepost;
  D dir;
};

constexpr std::array<IslandTest, 4> kIslandTests{{
    {{{{-1, 1}, {-1, -1}}}, {-1, 0}, M::UP, D::NORTH},
    {{{{-1, 1}, {1, 1}}}, {0, 1}, M::RIGHT, D::EAST},
    {{{{1, 1}, {1, -1}}}, {1, 0}, M::DOWN, D::SOUTH},
    {{{{-1, -1}, {1, -1}}}, {0, -1}, M::LEFT, D::WEST},
}};

}  // namespace

CHintInfoPtr MatchDB::detectIslandHint(const MatchBrick& brick) const {
  const IMatchBoard* board = __LOGIC_::Board();
  const CGrid* cell = brick.Grid();
  if (board == nullptr || cell == nullptr) return nullptr;
  const MatchGridFlag flags = cell->Flags();
  const int r = brick.Point().m_row;
  const int c = brick.Point().m_col;
  for (const IslandTest& test : kIslandTests) {
    const bool equal = board->IsEqualBlock(r + test.partners[0][0], c + test.partners[0][1], flags) &&
                       board->IsEqualBlock(r + test.partners[1][0], c + test.partners[1][1], flags);
    if (!equal || !board->IsSwapable(r + test.target[0], c + test.target[1])) continue;
    if (!CBarrierHelper::OUT(cell->BarrierFlags(), test.milepost)) continue;
    return std::make_shared<CHintInfo>(r, c, test.dir, HintOrder::THREE);
  }
  return nullptr;
}

CHintInfoPtr MatchDB::findIslandHint() {
  for (int type = 0; type < kBrickTypeCount; ++type) {
    const auto t = static_cast<std::size_t>(type);
    if (m_pureBrickTable[t].Count() + m_extBrickTable[t].Count() < 3) continue;
    for (const auto itr = GetBricks(type); !itr->IsEnd(); itr->Next()) {
      const MatchBrick* brick = itr->Data().Get();
      if (brick == nullptr || !brick->IsSwapable()) continue;
      if (CHintInfoPtr hint = detectIslandHint(*brick)) return hint;
    }
  }
  return nullptr;
}

// ---- the search -------------------------------------------------------------------------------

CHintInfoPtr MatchDB::GetHint() {
  if (__LOGIC_::Board() == nullptr) {
    _ERR(".GetHint(): Reject, board is null!");
    return nullptr;
  }
  std::array<std::vector<CHintInfoPtr>, OrderIndex(HintOrder::COUNT)> found;
  for (const auto& group : m_rowGroups) {
    if (group->Count() > 2) continue;
    CHintInfoPtr hint = detectRowGroupHint(*group);
    if (!hint) continue;
    if (hint->m_order == HintOrder::FIVE) {
      _LOG(".GetHint(): ------ Row Hint: " + HintText(*hint));
      return hint;
    }
    found[OrderIndex(hint->m_order)].push_back(std::move(hint));
  }
  for (const auto& group : m_colGroups) {
    if (group->Count() > 2) continue;
    CHintInfoPtr hint = detectColGroupHint(*group);
    if (!hint) continue;
    if (hint->m_order == HintOrder::FIVE) {
      _LOG(".GetHint(): ------ Col Hint: " + HintText(*hint));
      return hint;
    }
    found[OrderIndex(hint->m_order)].push_back(std::move(hint));
  }
  for (const HintOrder order : {HintOrder::CROSS, HintOrder::FOUR}) {
    if (found[OrderIndex(order)].empty()) continue;
    const CHintInfoPtr& hint = found[OrderIndex(order)].front();
    _LOG(".GetHint(): ------ Hint: " + HintText(*hint));
    return hint;
  }
  if (CHintInfoPtr hint = findCubeHint()) {
    _LOG(".GetHint(): ------ Hint: " + HintText(*hint));
    return hint;
  }
  if (!found[OrderIndex(HintOrder::THREE)].empty()) {
    const CHintInfoPtr& hint = found[OrderIndex(HintOrder::THREE)].front();
    _LOG(".GetHint(): ------ Hint: " + HintText(*hint));
    return hint;
  }
  if (CHintInfoPtr hint = findIslandHint()) {
    _LOG(".GetHint(): ------ Island hint: " + hint->m_point.ToString() + ", " +
         platform::EnumToString(hint->m_direction) + ", count[" + platform::EnumToString(hint->m_order) + "]");
    return hint;
  }
  if (CHintInfoPtr hint = findSkillHint()) {
    _LOG(".GetHint(): ------ Skill hint: " + hint->m_point.ToString());
    return hint;
  }
  _LOG(".GetHint(): ------  hint is empty!");
  return nullptr;
}

CHintInfoPtr MatchDB::findSkillHint() {
  for (const auto itr = GetAllSkills(); !itr->IsEnd(); itr->Next()) {
    const MatchSkill* skill = itr->Data().Get();
    if (skill != nullptr && !skill->IsLockedAction()) {
      return std::make_shared<CHintInfo>(skill->Point(), D::NORTH, HintOrder::SKILL);
    }
  }
  return nullptr;
}
