// The unit database's shuffle: find a place where three bricks of one
// colour and one swap make a match, deal the movable bricks out again so
// that neighbours get the two ends of the deal, then bring the pattern's
// colour onto the pattern's cells. Nothing is random: one board, one result.
#include "match_engine/flow/matching/shuffle.h"

#include <algorithm>
#include <bit>

#include "framework/foundation/opal_log.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

using M = MatchMilepost;

// Asks only whether the barriers of the cell let something out in that direction; a cell that is
// not on the board lets nothing out.
bool MayLeave(const IMatchBoard& board, const CPoint& point, M milepost) {
  const CGrid* grid = board.Area(point);
  return grid != nullptr && CBarrierHelper::OUT(grid->BarrierFlags(), milepost);
}

MatchBrick* BrickOn(const IMatchBoard& board, const CPoint& point) { return CGridHelper::ToBrick(board.Area(point)); }

// Answers -1 for a cell without a brick, a value `MovableCount` turns into a count of 0.
int BrickTypeOn(const IMatchBoard& board, const CPoint& point) {
  const MatchBrick* brick = BrickOn(board, point);
  return brick != nullptr ? static_cast<int>(brick->BrickType()) : -1;
}

int MovableCount(const CSwapableBrickTable& lists, int colour) {
  return IsBrickType(colour) ? static_cast<int>(lists[static_cast<std::size_t>(colour)].size()) : 0;
}

// The order of the points matters: `plantShufflePoint` serves them in this order when it hands out
// bricks.
CShufflePointInfo Pattern(const CPoint& a, const CPoint& b, const CPoint& c, int colour) {
  CShufflePointInfo info;
  info.m_points = {a, b, c};
  info.m_brickType = colour;
  return info;
}

}  // namespace

// ---- CMaskMap -----------------------------------------------------------------------------

CMaskMap::CMaskMap() {
  // Reserving the largest size here means that `Init`, which refuses anything larger, need not
  // grow the vectors on later shuffles.
  for (Sets* sets : {&m_rowMasks, &m_swapRowMasks, &m_notSwapRowMasks, &m_blankRowMasks, &m_colMasks, &m_swapColMasks,
                     &m_notSwapColMasks, &m_blankColMasks}) {
    sets->reserve(kMaxSize);
  }
}

void CMaskMap::Init(int row, int col, int width, int height) {
  // A refused area returns before `Clear`, so the map stays as it was.
  if (width > kMaxSize || height > kMaxSize || width < 0 || height < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.Init({1}): Reject, Invalid area, max={2}!",
                                    platform::TypeName<CMaskMap>(), CRect(row, col, width, height), kMaxSize));
    return;
  }
  Clear();
  m_originRow = row;
  m_originCol = col;
  // Row masks have one set per column, holding row numbers; column masks have one set per row,
  // holding column numbers. Hence the first four are sized by the width and the others by the
  // height.
  for (Sets* perCol : {&m_rowMasks, &m_swapRowMasks, &m_notSwapRowMasks, &m_blankRowMasks}) {
    perCol->assign(static_cast<std::size_t>(width), {});
  }
  for (Sets* perRow : {&m_colMasks, &m_swapColMasks, &m_notSwapColMasks, &m_blankColMasks}) {
    perRow->assign(static_cast<std::size_t>(height), {});
  }
}

void CMaskMap::Clear() {
  m_originRow = -1;
  m_originCol = -1;
  for (Sets* sets : {&m_rowMasks, &m_swapRowMasks, &m_notSwapRowMasks, &m_blankRowMasks, &m_colMasks, &m_swapColMasks,
                     &m_notSwapColMasks, &m_blankColMasks}) {
    sets->clear();
  }
}

// A cell beyond the window's far edges would index past the sets, so it is
// refused like one before the origin.
void CMaskMap::mark(int row, int col, const char* operation, Sets& rowSets, Sets& colSets) {
  // Sets hold places relative to the window. With the origin at (2, 1), cell (5, 3) gives i = 3
  // and k = 2: 3 goes into the row sets of column 2, and 2 into the column sets of row 3.
  const int i = row - m_originRow;
  const int k = col - m_originCol;
  if (i < 0 || k < 0 || k >= static_cast<int>(m_rowMasks.size()) || i >= static_cast<int>(m_colMasks.size())) {
    OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Reject, Invalid point, originRow={3}, originCol={4}",
                                    platform::TypeName<CMaskMap>(), operation, CPoint(row, col), m_originRow,
                                    m_originCol));
    return;
  }
  const auto column = static_cast<std::size_t>(k);
  const auto line = static_cast<std::size_t>(i);
  // Each cell goes into the general sets as well as those of its kind, so `Search4` finds runs
  // that mix movable bricks, fixed bricks and blanks. `Has` makes marking a cell twice harmless.
  for (CSimpleIndexContainer* set : {&m_rowMasks[column], &rowSets[column]}) {
    if (!set->Has(i)) set->Add(i);
  }
  for (CSimpleIndexContainer* set : {&m_colMasks[line], &colSets[line]}) {
    if (!set->Has(k)) set->Add(k);
  }
}

void CMaskMap::MarkSwapableBrick(int row, int col) {
  mark(row, col, "MarkSwapableBrick", m_swapRowMasks, m_swapColMasks);
}

void CMaskMap::MarkNotSwapableBrick(int row, int col) {
  mark(row, col, "MarkNotSwapableBrick", m_notSwapRowMasks, m_notSwapColMasks);
}

void CMaskMap::MarkSwapableBlank(int row, int col) {
  mark(row, col, "MarkSwapableBlank", m_blankRowMasks, m_blankColMasks);
}

int CMaskMap::detectMask4(std::uint32_t flags, int start) {
  if (start < 0 || start >= kMaxSize) return -1;
  // A bit survives the three shifts only if it and the next three are set, so it marks the start
  // of four cells in a row. Bits 1 to 5 set give the starts 1 and 2: asked from 0 the answer is 1,
  // from 2 it is 2, from 3 it is -1.
  std::uint32_t starts = flags & (flags >> 1) & (flags >> 2) & (flags >> 3);
  starts &= ~0u << static_cast<unsigned>(start);
  return starts != 0 ? std::countr_zero(starts) : -1;
}

CPoint CMaskMap::pointOf(const Window& window, int offset) const {
  // Within a row window the line is the row and p the first column; in a column window it is the
  // other way round. The origin turns both back into board coordinates.
  return window.row ? CPoint(m_originRow + window.line, m_originCol + window.p + offset)
                    : CPoint(m_originRow + window.p + offset, m_originCol + window.line);
}

std::uint32_t CMaskMap::bitsOf(const Window& window, const Sets& perRow, const Sets& perCol) const {
  // Shifting by p puts the window's first cell at bit 0, so the tests can compare with fixed
  // four-bit patterns wherever the window lies.
  const Sets& sets = window.row ? perRow : perCol;
  return (sets[static_cast<std::size_t>(window.line)].IndexMask() >> static_cast<unsigned>(window.p)) & m_mask4;
}

// Rows top to bottom, each left to right, then columns left to right, each
// top to bottom; every window of a longer run is tried in turn.
template <class Test>
std::optional<CShufflePointInfo> CMaskMap::scan(const Sets& perRow, const Sets& perCol, Test test) const {
  for (const bool row : {true, false}) {
    const Sets& lines = row ? perRow : perCol;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      const std::uint32_t bits = lines[line].IndexMask();
      // Going on from p + 1 rather than p + 4 gives overlapping windows: a run of five cells is
      // tried at 0 and at 1.
      for (int p = detectMask4(bits, 0); p >= 0; p = detectMask4(bits, p + 1)) {
        if (auto found = test(Window{row, static_cast<int>(line), p})) return found;
      }
    }
  }
  return std::nullopt;
}

// All four cells hold movable bricks. Take a row window from (4, 1) to (4, 4): with the colour on
// columns 1, 3 and 4, moving the first brick right fills 2, 3 and 4. If it cannot leave that way,
// the mirrored choice puts the colour on 1, 2 and 4 and moves the last one left.
std::optional<CShufflePointInfo> CMaskMap::testSwapable(const Window& window, int colour) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  const CPoint p0 = pointOf(window, 0);
  const CPoint p3 = pointOf(window, 3);
  if (MayLeave(*board, p0, forward(window))) return Pattern(p0, pointOf(window, 2), p3, colour);
  if (MayLeave(*board, p3, backward(window))) return Pattern(p0, pointOf(window, 1), p3, colour);
  return std::nullopt;
}

std::optional<CShufflePointInfo> CMaskMap::Search4Swapable(int colour) const {
  // A negative colour means no colour has three movable bricks, which this search needs. `Search4`
  // does not stop there, since a fixed brick can impose its own colour.
  if (colour < 0) return std::nullopt;
  // The column masks go in as the per-row sets because each of them describes one row; the row
  // masks likewise describe one column each.
  return scan(m_swapColMasks, m_swapRowMasks, [&](const Window& window) { return testSwapable(window, colour); });
}

// Bit j of the window's masks is the cell p + j.
std::optional<CShufflePointInfo> CMaskMap::testOccupied(const Window& window, const CSwapableBrickTable& lists,
                                                        int colour) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  const std::uint32_t blanks = bitsOf(window, m_blankColMasks, m_blankRowMasks);
  const std::uint32_t fixed = bitsOf(window, m_notSwapColMasks, m_notSwapRowMasks);
  // The colour a fixed brick at `offset` imposes, with two movable bricks
  // of it for the other two cells; without fixed bricks the given colour.
  const auto colourFor = [&](int offset) {
    if (offset < 0) return colour;
    const int type = BrickTypeOn(*board, pointOf(window, offset));
    // The fixed brick is the third of the match, so two movable ones are enough, one of them the
    // brick that makes the move.
    return MovableCount(lists, type) >= 2 ? type : -1;
  };
  // The blank is the second cell: the first brick moves forward into it and joins the third and
  // fourth. At most one of those two may be fixed, and the first must be movable.
  if (blanks == 0b0010u) {
    // An offset of -1 stands for no fixed brick and -2 for a layout this move cannot use. A mask
    // of 0b0100 gives 2: that brick's colour is the one to bring to the other two cells.
    const int offset = fixed == 0b1000u ? 3 : fixed == 0b0100u ? 2 : fixed == 0 ? -1 : -2;
    if (offset == -2) return std::nullopt;
    const int c = colourFor(offset);
    if (c < 0 || !MayLeave(*board, pointOf(window, 0), forward(window))) return std::nullopt;
    return Pattern(pointOf(window, 0), pointOf(window, 2), pointOf(window, 3), c);
  }
  // What remains is the move from the other end: the last brick goes back into the third cell,
  // which may be blank or hold a movable brick. The other three cells need bricks, and only one of
  // the first two may be fixed.
  if ((blanks & 0b1011u) != 0) return std::nullopt;
  const int offset = fixed == 0b0010u ? 1 : fixed == 0b0001u ? 0 : fixed == 0 ? -1 : -2;
  if (offset == -2) return std::nullopt;
  const int c = colourFor(offset);
  if (c < 0 || !MayLeave(*board, pointOf(window, 3), backward(window))) return std::nullopt;
  return Pattern(pointOf(window, 0), pointOf(window, 1), pointOf(window, 3), c);
}

std::optional<CShufflePointInfo> CMaskMap::Search4(const CSwapableBrickTable& lists, int colour) const {
  return scan(m_colMasks, m_rowMasks, [&](const Window& window) { return testOccupied(window, lists, colour); });
}

// ---- CBrickPicker ---------------------------------------------------------------------------

void CBrickPicker::resetPositions() {
  // Of these, only `m_curHeadIndexTable` goes back to -1 when `Head` or `Tail` hands out the last
  // brick.
  m_headIndexTable = m_headIndex = m_tailIndexTable = m_tailIndex = -1;
  m_curHeadIndexTable = m_curHeadIndex = m_curTailIndexTable = m_curTailIndex = -1;
  m_threeType = -1;
}

void CBrickPicker::Init(const CSwapableBrickTable& lists) {
  resetPositions();
  // The picker keeps a pointer to the lists and the counts taken now, so the lists must stay alive
  // and unchanged until `Clear`.
  m_table = &lists;
  m_tableInfos.clear();
  for (int type = 0; type < kBrickTypeCount; ++type) {
    const int count = static_cast<int>(lists[static_cast<std::size_t>(type)].size());
    // Colours without movable bricks get no entry, so every entry has a first and a last brick for
    // the cursors to step onto.
    if (count > 0) m_tableInfos.push_back({type, count});
  }
  if (m_tableInfos.empty()) {
    OpalLog::Error("[Opal] CBrickPicker.Init(): Reject, Empty!");
    return;
  }
  // Largest count first; equal counts by colour, so the deal never depends
  // on how a sort treats ties.
  std::sort(m_tableInfos.begin(), m_tableInfos.end(), [](const TableInfo_s& lhs, const TableInfo_s& rhs) {
    return lhs.m_count != rhs.m_count ? lhs.m_count > rhs.m_count : lhs.m_type < rhs.m_type;
  });
  const int last = static_cast<int>(m_tableInfos.size()) - 1;
  // The front starts at the first brick of the most frequent colour and the back at the last brick
  // of the rarest, so the two ends differ in colour for as long as possible.
  m_headIndexTable = 0;
  m_headIndex = 0;
  m_tailIndexTable = last;
  m_tailIndex = countOf(last) - 1;
  m_curHeadIndexTable = m_headIndexTable;
  m_curHeadIndex = m_headIndex;
  m_curTailIndexTable = m_tailIndexTable;
  m_curTailIndex = m_tailIndex;
  // Walking from the smallest count up finds the rarest colour that still has three bricks: counts
  // of 7, 4, 3 and 2 give the colour with 3. If none has three, `m_threeType` stays -1.
  for (int entry = last; entry >= 0; --entry) {
    if (countOf(entry) < 3) continue;
    m_threeType = m_tableInfos[static_cast<std::size_t>(entry)].m_type;
    break;
  }
}

void CBrickPicker::Clear() {
  resetPositions();
  m_table = nullptr;
  m_tableInfos.clear();
}

MatchBrick* CBrickPicker::at(int entry, int position) const {
  const int type = m_tableInfos[static_cast<std::size_t>(entry)].m_type;
  return (*m_table)[static_cast<std::size_t>(type)][static_cast<std::size_t>(position)].Get();
}

MatchBrick* CBrickPicker::Head() {
  if (IsEmpty() || m_table == nullptr) {
    OpalLog::Error("[Opal] CBrickPicker.Head(): Reject, Empty!");
    return nullptr;
  }
  MatchBrick* brick = at(m_curHeadIndexTable, m_curHeadIndex);
  // When the two ends meet, this brick is the last one, and the deal is marked as spent instead of
  // stepping on.
  if (frontMeetsBack()) {
    m_curHeadIndexTable = -1;
    return brick;
  }
  // With counts of 5 and 3, the front gives the five bricks of the first colour and then goes on
  // to the second at position 0.
  if (++m_curHeadIndex >= countOf(m_curHeadIndexTable)) {
    ++m_curHeadIndexTable;
    m_curHeadIndex = 0;
  }
  return brick;
}

MatchBrick* CBrickPicker::Tail() {
  if (IsEmpty() || m_table == nullptr) {
    OpalLog::Error("[Opal] CBrickPicker.Tail(): Reject, Empty!");
    return nullptr;
  }
  MatchBrick* brick = at(m_curTailIndexTable, m_curTailIndex);
  if (frontMeetsBack()) {
    m_curHeadIndexTable = -1;
    return brick;
  }
  // The back runs through an entry from its end and then goes to the last brick of the entry
  // before. The check above returns first when no brick is left, so this never steps in front of
  // the first entry.
  if (--m_curTailIndex < 0) {
    --m_curTailIndexTable;
    m_curTailIndex = countOf(m_curTailIndexTable) - 1;
  }
  return brick;
}

// ---- the database's shuffle ------------------------------------------------------------------

namespace {

// The two line kinds of a pair: a pair lies along its line, the cells beside
// it are on its sides.
struct PairAxis {
  bool row;

  CPoint At(int line, int along, int side) const {
    return row ? CPoint(line + side, along) : CPoint(along, line + side);
  }
  M IntoLineFromBefore() const { return row ? M::DOWN : M::RIGHT; }
  M IntoLineFromAfter() const { return row ? M::UP : M::LEFT; }
  M Forward() const { return row ? M::RIGHT : M::DOWN; }
  M Backward() const { return row ? M::LEFT : M::UP; }
};

// A brick that can swap into the target cell `along` of the pair's line:
// from before the line, from after it, or from `far` along it.
std::optional<CPoint> MoverInto(const IMatchBoard& board, const PairAxis& axis, int line, int along, int far,
                                M farMove) {
  const CPoint target = axis.At(line, along, 0);
  // The brick that moves in trades places with whatever is in the target, so the target cell has
  // to be swapable too.
  if (!board.IsSwapable(target.m_row, target.m_col)) return std::nullopt;
  const CPoint before = axis.At(line, along, -1);
  if (board.IsBrickSwapTo(before.m_row, before.m_col, axis.IntoLineFromBefore())) return before;
  const CPoint after = axis.At(line, along, 1);
  if (board.IsBrickSwapTo(after.m_row, after.m_col, axis.IntoLineFromAfter())) return after;
  const CPoint beyond = axis.At(line, far, 0);
  if (board.IsBrickSwapTo(beyond.m_row, beyond.m_col, farMove)) return beyond;
  return std::nullopt;
}

}  // namespace

std::optional<CShufflePointInfo> MatchDB::detectGroupPoints(bool row, int line, int start) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  const PairAxis axis{row};
  const CPoint first = axis.At(line, start, 0);
  const CPoint second = axis.At(line, start + 1, 0);
  // The first brick can stand for the pair's colour, since both members of a group are equal.
  const MatchBrick* lead = CGridHelper::_ToBrick(board->Area(first));
  const bool s0 = lead != nullptr && lead->IsSwapable();
  const bool s1 = board->IsSwapable(second.m_row, second.m_col);
  int colour = -1;
  // Two movable bricks may be replaced by any colour that has three, so the pair's present colour
  // does not matter.
  if (s0 && s1) {
    colour = m_swapableBrickpicker.ThreeType();
  } else if (lead != nullptr) {
    const int type = static_cast<int>(lead->BrickType());
    // A fixed brick keeps its colour, which the rest must follow. With one of the pair movable,
    // two movable bricks are needed, one for it and one for the mover; with both fixed, the mover
    // alone is enough.
    colour = MovableCount(m_swapableBrickTable, type) >= (s0 || s1 ? 2 : 1) ? type : -1;
  }
  if (colour < 0) return std::nullopt;
  // The match can grow at either end. For a pair at 4 and 5 the first target is 3, reached from
  // its sides or from 2, then 6, reached from its sides or from 7.
  std::optional<CPoint> mover = MoverInto(*board, axis, line, start - 1, start - 2, axis.Forward());
  if (!mover) mover = MoverInto(*board, axis, line, start + 2, start + 3, axis.Backward());
  if (!mover) return std::nullopt;
  return Pattern(*mover, first, second, colour);
}

std::optional<CShufflePointInfo> MatchDB::detectRowGroupPoints(const CMatchRowGroup& group) const {
  return detectGroupPoints(true, group.m_row, group.StartIndex());
}

std::optional<CShufflePointInfo> MatchDB::detectColGroupPoints(const CMatchColGroup& group) const {
  return detectGroupPoints(false, group.m_col, group.StartIndex());
}

std::optional<CShufflePointInfo> MatchDB::findGroupPoints() const {
  for (const auto& group : m_rowGroups) {
    // Only pairs are of use: one more brick completes them.
    if (group->Count() != 2) continue;
    if (auto found = detectRowGroupPoints(*group)) return found;
  }
  for (const auto& group : m_colGroups) {
    if (group->Count() != 2) continue;
    if (auto found = detectColGroupPoints(*group)) return found;
  }
  return std::nullopt;
}

int MatchDB::getIslandBrickType(const MatchBrick& a, const MatchBrick& b) const {
  const bool aMovable = a.IsSwapable();
  const bool bMovable = b.IsSwapable();
  const int aType = static_cast<int>(a.BrickType());
  const int bType = static_cast<int>(b.BrickType());
  // The two bricks are the future partners of a moving one. If both can be replaced, any colour
  // with three movable bricks will do.
  if (aMovable && bMovable) return m_swapableBrickpicker.ThreeType();
  // One fixed partner sets the colour, and two movable bricks of it must serve the other partner's
  // cell and the mover.
  if (aMovable) return MovableCount(m_swapableBrickTable, bType) >= 2 ? bType : -1;
  if (bMovable) return MovableCount(m_swapableBrickTable, aType) >= 2 ? aType : -1;
  // Two fixed partners must already be equal; then one movable brick of their colour is enough,
  // for the mover.
  return a.IsEqual(&b) && MovableCount(m_swapableBrickTable, aType) >= 1 ? aType : -1;
}

namespace {

using Offset = std::array<int, 2>;

// The two partners whose colours are asked, and the pattern's partner
// cells, as given per direction.
struct IslandCandidate {
  // Offsets are {row, column}, counted from the brick that moves.
  Offset a;
  Offset b;
  Offset first;
  Offset second;
};

struct IslandDirection {
  // The cell the brick moves into. Going up from (5, 5) it reaches (4, 5), and the three
  // candidates are the partners on both sides, (4, 4) and (4, 6), the two to the right, (4, 6) and
  // (4, 7), and the two to the left, (4, 3) and (4, 4).
  Offset target;
  M milepost;
  std::array<IslandCandidate, 3> candidates;
};

// Per direction: the target, the way out, then each candidate as the two
// bricks whose colours are asked (a, b) and the pattern's partner cells.
constexpr std::array<IslandDirection, 4> kIslandDirections{{
    {{-1, 0},
     M::UP,
     {{{{-1, -1}, {-1, 1}, {-1, -1}, {-1, 1}},
       {{-1, 2}, {-1, 1}, {-1, 1}, {-1, 2}},
       {{-1, -2}, {-1, -1}, {-1, -1}, {-1, -2}}}}},
    {{1, 0},
     M::DOWN,
     {{{{1, 1}, {1, -1}, {1, -1}, {1, 1}},
       {{1, -2}, {1, -1}, {1, -1}, {1, -2}},
       {{1, 2}, {1, 1}, {1, 1}, {1, 2}}}}},
    {{0, -1},
     M::LEFT,
     {{{{1, -1}, {-1, -1}, {-1, -1}, {1, -1}},
       {{-2, -1}, {-1, -1}, {-1, -1}, {-2, -1}},
       {{2, -1}, {1, -1}, {1, -1}, {2, -1}}}}},
    {{0, 1},
     M::RIGHT,
     {{{{-1, 1}, {1, 1}, {1, 1}, {-1, 1}},
       {{2, 1}, {1, 1}, {1, 1}, {2, 1}},
       {{-2, 1}, {-1, 1}, {-1, 1}, {-2, 1}}}}},
}};

CPoint Offsetted(const CPoint& origin, const Offset& offset) {
  return {origin.m_row + offset[0], origin.m_col + offset[1]};
}

}  // namespace

std::optional<CShufflePointInfo> MatchDB::detectIslandPoints(const MatchBrick& brick) const {
  const IMatchBoard* board = __LOGIC_::Board();
  const CGrid* cell = brick.Grid();
  if (board == nullptr || cell == nullptr) return std::nullopt;
  const CPoint origin = brick.Point();
  for (const IslandDirection& direction : kIslandDirections) {
    const CPoint target = Offsetted(origin, direction.target);
    // The brick in the target cell has to give way, and the brick's own cell has to let it out in
    // that direction; otherwise none of the candidates there can be reached.
    if (!board->IsSwapable(target.m_row, target.m_col)) continue;
    if (!CBarrierHelper::OUT(cell->BarrierFlags(), direction.milepost)) continue;
    for (const IslandCandidate& candidate : direction.candidates) {
      const MatchBrick* a = BrickOn(*board, Offsetted(origin, candidate.a));
      const MatchBrick* b = BrickOn(*board, Offsetted(origin, candidate.b));
      // Both partner cells must hold a brick, since the shuffle trades bricks between cells and
      // does not fill blanks.
      if (a == nullptr || b == nullptr) continue;
      const int colour = getIslandBrickType(*a, *b);
      if (colour < 0) continue;
      return Pattern(origin, Offsetted(origin, candidate.first), Offsetted(origin, candidate.second), colour);
    }
  }
  return std::nullopt;
}

std::optional<CShufflePointInfo> MatchDB::findIslandPoints() const {
  for (const auto& list : m_swapableBrickTable) {
    for (const BrickRef& ref : list) {
      // The table lists only movable bricks, so the origin of an island pattern can always be
      // given another colour.
      const MatchBrick* brick = ref.Get();
      if (brick == nullptr) continue;
      if (auto found = detectIslandPoints(*brick)) return found;
    }
  }
  return std::nullopt;
}

std::optional<CShufflePointInfo> MatchDB::findShufflePoint() const {
  // The first pattern found wins, in the order pairs, four movable bricks, four mixed cells, lone
  // bricks. The picker must be set up before this, because its `ThreeType` is used in every one of
  // these searches.
  if (auto found = findGroupPoints()) return found;
  const int threeType = m_swapableBrickpicker.ThreeType();
  if (auto found = m_brickMasks.Search4Swapable(threeType)) return found;
  if (auto found = m_brickMasks.Search4(m_swapableBrickTable, threeType)) return found;
  return findIslandPoints();
}

void MatchDB::gatherSuffleData() {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  // The masks cover the available area only, and their places count from its upper left cell.
  const CRect area = board->AvailableArea();
  m_brickMasks.Init(area.m_row, area.m_col, area.m_width, area.m_height);
  // A refused window leaves the line searches without masks; the pair and
  // lone-brick searches still run.
  const bool marks = m_brickMasks.IsReady();
  const auto take = [&](const BrickTable& table) {
    const auto& bricks = table.ToReadOnly();
    for (std::size_t i = bricks.size(); i-- > 0;) {
      MatchBrick* brick = bricks[i].Get();
      if (brick == nullptr) continue;
      const CPoint point = brick->Point();
      if (brick->IsSwapable()) {
        // Bricks are appended without emptying the lists first; `Shuffle` clears them on every way
        // out once they have been gathered.
        m_swapableBrickTable[static_cast<std::size_t>(brick->BrickType())].emplace_back(brick);
        if (marks) m_brickMasks.MarkSwapableBrick(point.m_row, point.m_col);
      } else if (marks) {
        m_brickMasks.MarkNotSwapableBrick(point.m_row, point.m_col);
      }
    }
  };
  // Every brick in the order `GetAllBricks` gives them (colour by colour,
  // the bricks with extensions first, each table from its end), without
  // the iterator it would build.
  for (std::size_t type = 0; type < kBrickTypeCount; ++type) {
    take(m_extBrickTable[type]);
    take(m_pureBrickTable[type]);
  }
  for (int row = area.m_row; marks && row < area.m_row + area.m_height; ++row) {
    for (int col = area.m_col; col < area.m_col + area.m_width; ++col) {
      const CGrid* grid = board->Area(row, col);
      // A blank counts only if the cell can take part in a swap, because a brick is to be moved
      // into it.
      if (grid != nullptr && grid->IsSwapable() && !grid->HasBrick()) m_brickMasks.MarkSwapableBlank(row, col);
    }
  }
  // Must come last: the picker counts the lists here and would miss bricks added later.
  m_swapableBrickpicker.Init(m_swapableBrickTable);
}

// Odd cells (row + column) get the front of the deal, even cells the back,
// so orthogonal neighbours get one of each.
void MatchDB::shuffleCheckPattern() {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return;
  std::vector<CPoint>& odd = m_dealCells[0];
  std::vector<CPoint>& even = m_dealCells[1];
  odd.clear();
  even.clear();
  // All cells are noted before the first exchange, because exchanging changes the bricks' points
  // and a cell could then be listed twice or not at all.
  for (const auto& list : m_swapableBrickTable) {
    for (const BrickRef& ref : list) {
      if (const MatchBrick* brick = ref.Get()) {
        const CPoint point = brick->Point();
        ((point.m_row + point.m_col) % 2 != 0 ? odd : even).push_back(point);
      }
    }
  }
  const auto deal = [&](const std::vector<CPoint>& cells, bool fromFront) {
    for (const CPoint& cell : cells) {
      MatchBrick* taken = fromFront ? m_swapableBrickpicker.Head() : m_swapableBrickpicker.Tail();
      // The brick is read from the board at this moment, since earlier exchanges may have put
      // another one there.
      MatchBrick* current = CGridHelper::ToBrick(board->Area(cell));
      // With four bricks of one colour and two of another on three odd and three even cells, the
      // odd cells get three of the first, and the even ones both of the second and the last of the
      // first.
      if (taken != nullptr && current != nullptr && current != taken) taken->ExchangeTo(current);
    }
  };
  deal(odd, true);
  deal(even, false);
}

// Points 1..k hold list entries 0..k-1 once k points are served, so entry
// k always stands elsewhere and planting never undoes itself.
void MatchDB::plantShufflePoint(const CShufflePointInfo& pattern) {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || !IsBrickType(pattern.m_brickType)) return;
  const auto& list = m_swapableBrickTable[static_cast<std::size_t>(pattern.m_brickType)];
  // Counts only the points that receive a brick. A pattern with one fixed brick uses two list
  // entries, which is why the searches ask for just two movable ones in that case.
  std::size_t k = 0;
  for (const CPoint& point : pattern.m_points) {
    MatchBrick* brick = CGridHelper::_ToBrick(board->Area(point));
    // A fixed brick stays where it is; the searches chose the pattern's colour to match it.
    if (brick == nullptr || !brick->IsSwapable()) continue;
    if (k >= list.size()) {
      _ERR(platform::Format(".Shuffle(): Reject, too few bricks of type {0} for {1}!", pattern.m_brickType, point));
      return;
    }
    MatchBrick* entry = list[k++].Get();
    if (entry != nullptr && entry != brick) entry->ExchangeTo(brick);
  }
}

void MatchDB::clearSwapableData() {
  // Lists, masks and picker are emptied together, since the picker points into the lists.
  for (auto& list : m_swapableBrickTable) list.clear();
  m_brickMasks.Clear();
  m_swapableBrickpicker.Clear();
}

bool MatchDB::Shuffle() {
  if (__LOGIC_::Board() == nullptr) {
    _ERR(".Shuffle(): Reject, board is null!");
    return false;
  }
  gatherSuffleData();
  // The search runs before any brick moves, so a false answer leaves the board as it was. The
  // pattern stays valid through the deal, which trades only movable bricks among their own cells.
  const std::optional<CShufflePointInfo> pattern = findShufflePoint();
  if (!pattern) {
    clearSwapableData();
    return false;
  }
  shuffleCheckPattern();
  // Planting has to follow the deal, which would otherwise scatter the three bricks again.
  plantShufflePoint(*pattern);
  clearSwapableData();
  return true;
}
