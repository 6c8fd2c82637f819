// The hint search of the unit database. It starts from the live pair
// groups (every two equal blocks already side by side), so a settled board
// is read around a few cells per pair; lone bricks are visited only when no
// pair gives a move, only for colours that have three bricks at all, and
// only once the board's flag mirror shows a lone move somewhere.
// Candidates are plain values and the log line is built only when the log
// is on, so a search allocates nothing; `GetHint` reuses its last answer's
// object once nobody holds it.
#include "match_engine/flow/matching/hint_search.h"

#include <array>
#include <string>
#include <vector>

#include "match_engine/board/barrier_helpers.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/core/log.h"
#include "platform/text/enum_traits.h"

namespace {

using M = MatchMilepost;
using D = CardinalDirection;

using Hint = std::optional<CHintInfo>;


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

// The best hint of a pair so far, as plain scalars so it stays in
// registers: the first hint of the highest order wins, which is the first
// of each order taken in the order CROSS, FOUR, THREE.
struct BestHint {
  int rank = 0;  // 0 none, 1 THREE, 2 FOUR, 3 CROSS
  int row = 0;
  int col = 0;
  D dir = D::NORTH;

  static constexpr int Rank(HintOrder order) {
    return order == HintOrder::CROSS ? 3 : order == HintOrder::FOUR ? 2 : order == HintOrder::THREE ? 1 : 0;
  }
  void Keep(const CPoint& point, D d, HintOrder order) {
    const int r = Rank(order);
    if (r <= rank) return;
    rank = r;
    row = point.m_row;
    col = point.m_col;
    dir = d;
  }
  HintOrder Order() const {
    return rank == 3 ? HintOrder::CROSS : rank == 2 ? HintOrder::FOUR : HintOrder::THREE;
  }
  Hint ToHint() const {
    if (rank == 0) return std::nullopt;
    return CHintInfo(row, col, dir, Order());
  }
};

}  // namespace

// ---- pairs --------------------------------------------------------------------------------

namespace {

// The pair's line read straight from the flag mirror: places along the
// line and beside it are fixed offsets from one base place, so the tests
// below touch contiguous flags and build a point only for a cell whose
// block must be looked up.
struct PairLine {
  const IMatchBoard& board;
  const PairAxis& axis;
  int line;
  const MatchGridFlag* base;  // the place of (line, along 0)
  int alongStep;
  int sideStep;
  MatchGridFlag flags;

  MatchGridFlag At(int along, int side) const { return base[along * alongStep + side * sideStep]; }
  // The cell of an equal block inside the window. A swap is the cell's
  // own test; the block itself is looked up only for its groups.
  const CGrid* EqualCell(int along, int side) const {
    if (!CGrid::IsEqualBlockFlags(At(along, side), flags)) return nullptr;
    const CPoint p = axis.At(line, along, side);
    return board.Area(p.m_row, p.m_col);
  }
  bool HasLineGroup(const CGrid& cell) const {
    const MatchBlock* block = cell.ToBlock<MatchBlock>(flags);
    return block != nullptr && axis.HasLineGroup(*block);
  }
  bool HasCrossGroup(const CGrid& cell) const {
    const MatchBlock* block = cell.ToBlock<MatchBlock>(flags);
    return block != nullptr && axis.HasCrossGroup(*block);
  }
};

// The three tests at one end of a pair; answers a FIVE at once, else keeps
// the first hint of each order. The flag mirror answers for cells that are
// not open or not equal; only equal cells are looked up.
Hint TestPairEnd(const PairLine& pair, const PairEnd& end, BestHint& hints) {
  if (!CGrid::IsSwapableFlags(pair.At(end.target, 0))) return std::nullopt;
  const PairAxis& axis = pair.axis;
  const CGrid* a = pair.EqualCell(end.target, -1);
  const CGrid* b = pair.EqualCell(end.target, 1);
  const CGrid* far = pair.EqualCell(end.far, 0);
  if (a != nullptr && a->IsSwapTo(axis.IntoLineFromBefore())) {
    const D dir = axis.IntoLineFromBeforeDir();
    const CPoint aCell = axis.At(pair.line, end.target, -1);
    if (far != nullptr) {
      if (pair.HasLineGroup(*far)) return CHintInfo(aCell, dir, HintOrder::FIVE);
      hints.Keep(aCell, dir, HintOrder::FOUR);
    }
    hints.Keep(aCell, dir, b != nullptr && pair.HasCrossGroup(*b) ? HintOrder::CROSS : HintOrder::THREE);
  }
  if (b != nullptr && b->IsSwapTo(axis.IntoLineFromAfter())) {
    const D dir = axis.IntoLineFromAfterDir();
    const CPoint bCell = axis.At(pair.line, end.target, 1);
    if (far != nullptr) {
      if (pair.HasLineGroup(*far)) return CHintInfo(bCell, dir, HintOrder::FIVE);
      hints.Keep(bCell, dir, HintOrder::FOUR);
    }
    hints.Keep(bCell, dir, a != nullptr && pair.HasCrossGroup(*a) ? HintOrder::CROSS : HintOrder::THREE);
  }
  if (far != nullptr && far->IsSwapTo(end.farMove)) {
    hints.Keep(axis.At(pair.line, end.far, 0), end.farDir,
         a != nullptr && b != nullptr ? HintOrder::CROSS : HintOrder::THREE);
  }
  return std::nullopt;
}

// Every place read is at most two cells beyond the pair's ends and one
// beside its line, inside the mirror's margin.
Hint DetectPairHint(const IMatchBoard& board, const PairAxis& axis, int line, int start, int count) {
  const CPoint origin = axis.At(line, start, 0);
  const CGrid* first = board.Area(origin.m_row, origin.m_col);
  if (first == nullptr) return std::nullopt;
  const CBoardFlagMirror& mirror = board.FlagMirror();
  if (mirror.IsEmpty()) return std::nullopt;
  const int stride = mirror.Stride();
  const int alongStep = axis.row ? 1 : stride;
  const PairLine pair{board,     axis, line, mirror.Place(origin.m_row, origin.m_col) - start * alongStep,
                      alongStep, axis.row ? stride : 1, first->Flags()};
  const std::array<PairEnd, 2> ends{PairEnd{start - 1, start - 2, axis.Forward(), axis.ForwardDir()},
                                    PairEnd{start + count, start + count + 1, axis.Backward(), axis.BackwardDir()}};
  BestHint hints;
  for (const PairEnd& end : ends) {
    if (Hint five = TestPairEnd(pair, end, hints)) return five;
  }
  return hints.ToHint();
}

}  // namespace

std::optional<CHintInfo> MatchDB::detectRowGroupHint(const CMatchRowGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  return DetectPairHint(*board, PairAxis{true}, group.m_row, group.StartIndex(), group.Count());
}

std::optional<CHintInfo> MatchDB::detectColGroupHint(const CMatchColGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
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
Hint TestCubeCorner(const IMatchBoard& board, const CPoint& corner, MatchGridFlag flags,
                            const std::array<CubeCandidate, 2>& candidates) {
  if (!board.IsSwapable(corner.m_row, corner.m_col)) return std::nullopt;
  for (const CubeCandidate& c : candidates) {
    if (board.IsEqualBlockAndSwapTo(c.cell.m_row, c.cell.m_col, flags, c.milepost)) {
      return CHintInfo(c.cell, c.dir, HintOrder::CUBE);
    }
  }
  return std::nullopt;
}

MatchBlock* BlockAt(const IMatchBoard& board, int row, int col) {
  const CGrid* grid = board.Area(row, col);
  return grid != nullptr ? grid->Block<MatchBlock>() : nullptr;
}

}  // namespace

std::optional<CHintInfo> MatchDB::detectRowGroupCubeHint(const CMatchRowGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  const int r = group.m_row;
  const int c = group.StartIndex();
  const MatchBlock* left = BlockAt(*board, r, c);
  const MatchBlock* right = BlockAt(*board, r, c + 1);
  if (left == nullptr || right == nullptr) return std::nullopt;
  const MatchGridFlag flags = left->Grid()->Flags();
  if (const auto& pair = left->ColGroup(); pair && pair->Count() == 2) {
    const bool down = pair->StartIndex() == r;
    const int s = down ? 1 : -1;
    const Hint hint =
        TestCubeCorner(*board, {r + s, c + 1}, flags,
                       {CubeCandidate{{r + s, c + 2}, M::LEFT, D::WEST},
                        CubeCandidate{{r + 2 * s, c + 1}, down ? M::UP : M::DOWN, down ? D::NORTH : D::SOUTH}});
    if (hint) return hint;
  }
  const auto& pair = right->ColGroup();
  if (!pair || pair->Count() != 2) return std::nullopt;
  const bool down = pair->StartIndex() == r;
  const int s = down ? 1 : -1;
  return TestCubeCorner(*board, {r + s, c}, flags,
                        {CubeCandidate{{r + s, c - 1}, M::RIGHT, D::EAST},
                         CubeCandidate{{r + 2 * s, c}, down ? M::UP : M::DOWN, down ? D::NORTH : D::SOUTH}});
}

std::optional<CHintInfo> MatchDB::detectColGroupCubeHint(const CMatchColGroup& group) const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  const int r = group.StartIndex();
  const int c = group.m_col;
  const MatchBlock* top = BlockAt(*board, r, c);
  const MatchBlock* bottom = BlockAt(*board, r + 1, c);
  if (top == nullptr || bottom == nullptr) return std::nullopt;
  const MatchGridFlag flags = top->Grid()->Flags();
  if (const auto& pair = top->RowGroup(); pair && pair->Count() == 2) {
    const bool right = pair->StartIndex() == c;
    const int s = right ? 1 : -1;
    const Hint hint =
        TestCubeCorner(*board, {r + 1, c + s}, flags,
                       {CubeCandidate{{r + 1, c + 2 * s}, right ? M::LEFT : M::RIGHT, right ? D::WEST : D::EAST},
                        CubeCandidate{{r + 2, c + s}, M::UP, D::NORTH}});
    if (hint) return hint;
  }
  const auto& pair = bottom->RowGroup();
  if (!pair || pair->Count() != 2) return std::nullopt;
  const bool right = pair->StartIndex() == c;
  const int s = right ? 1 : -1;
  return TestCubeCorner(*board, {r, c + s}, flags,
                        {CubeCandidate{{r, c + 2 * s}, right ? M::LEFT : M::RIGHT, right ? D::WEST : D::EAST},
                         CubeCandidate{{r - 1, c + s}, M::DOWN, D::SOUTH}});
}

// Every three-quarter square holds a row pair and a column pair, so one
// list is enough: the shorter one.
std::optional<CHintInfo> MatchDB::findCubeHint() const {
  if (m_rowGroups.Count() < m_colGroups.Count()) {
    for (const auto& group : m_rowGroups) {
      if (group->Count() > 2) continue;
      if (Hint hint = detectRowGroupCubeHint(*group)) return hint;
    }
    return std::nullopt;
  }
  for (const auto& group : m_colGroups) {
    if (group->Count() > 2) continue;
    if (Hint hint = detectColGroupCubeHint(*group)) return hint;
  }
  return std::nullopt;
}

// ---- lone bricks ------------------------------------------------------------------------------

namespace {

// A lone brick's moves in the order they are tried (the order of the flag
// mirror's lone-move bits): the way out of its cell.
struct IslandTest {
  M milepost;
  D dir;
};

constexpr std::array<IslandTest, 4> kIslandTests{{
    {M::UP, D::NORTH},
    {M::RIGHT, D::EAST},
    {M::DOWN, D::SOUTH},
    {M::LEFT, D::WEST},
}};

// The first of the lone moves the mirror keeps for a cell that its
// barriers let out.
const IslandTest* IslandMove(std::uint8_t moves, CardinalDirectionBit barrier) {
  for (std::size_t i = 0; moves != 0 && i < kIslandTests.size(); ++i) {
    if ((moves & (1u << i)) == 0) continue;
    if (CBarrierHelper::OUT(barrier, kIslandTests[i].milepost)) return &kIslandTests[i];
  }
  return nullptr;
}

}  // namespace

// A board with no lone move anywhere is answered from the mirror's count,
// before any brick or place is looked at. Cells outside the window are
// switched off, so no brick there has a lone move either.
bool MatchDB::anyIslandMove(const IMatchBoard& board) const {
  const CBoardFlagMirror& mirror = board.FlagMirror();
  const CPoint low = board.MinTurnON();
  const CPoint high = board.MaxTurnON();
  if (mirror.IsEmpty() || high.m_row < low.m_row || high.m_col < low.m_col) return false;
  if (mirror.LoneMoveCount() == 0) return false;
  for (int row = low.m_row; row <= high.m_row; ++row) {
    for (int col = low.m_col; col <= high.m_col; ++col) {
      const std::uint8_t moves = mirror.LoneMoves(row, col);
      if (moves == 0) continue;
      const CGrid* grid = board.Item(row, col);
      if (grid != nullptr && IslandMove(moves, grid->BarrierFlags()) != nullptr) return true;
    }
  }
  return false;
}

std::optional<CHintInfo> MatchDB::detectIslandHint(const IMatchBoard& board, const MatchBrick& brick) const {
  const CGrid* cell = brick.Grid();
  if (cell == nullptr) return std::nullopt;
  const int r = brick.Point().m_row;
  const int c = brick.Point().m_col;
  // A brick beyond the window's first ring has no neighbour inside it.
  const CPoint low = board.MinTurnON();
  const CPoint high = board.MaxTurnON();
  if (r < low.m_row - 1 || r > high.m_row + 1 || c < low.m_col - 1 || c > high.m_col + 1) return std::nullopt;
  const CBoardFlagMirror& mirror = board.FlagMirror();
  if (mirror.IsEmpty() || board.Item(r, c) == nullptr) return std::nullopt;
  const IslandTest* move = IslandMove(mirror.LoneMoves(r, c), cell->BarrierFlags());
  if (move == nullptr) return std::nullopt;
  return CHintInfo(r, c, move->dir, HintOrder::THREE);
}

// Each colour's bricks in the order of `GetBricks` (the bricks with
// extensions first, each table from its end), walked in place.
std::optional<CHintInfo> MatchDB::findIslandHint() const {
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  bool scanned = false;
  for (int type = 0; type < kBrickTypeCount; ++type) {
    const auto t = static_cast<std::size_t>(type);
    if (m_pureBrickTable[t].Count() + m_extBrickTable[t].Count() < 3) continue;
    if (!scanned) {
      scanned = true;
      if (!anyIslandMove(*board)) return std::nullopt;
    }
    for (const BrickTable* table : {&m_extBrickTable[t], &m_pureBrickTable[t]}) {
      const auto& bricks = table->ToReadOnly();
      for (auto it = bricks.rbegin(); it != bricks.rend(); ++it) {
        const MatchBrick* brick = it->Get();
        if (brick == nullptr || !brick->IsSwapable()) continue;
        if (Hint hint = detectIslandHint(*board, *brick)) return hint;
      }
    }
  }
  return std::nullopt;
}

// ---- the search -------------------------------------------------------------------------------

namespace {

// The search's one log line, built only when the log takes it.
void LogHint(const std::string& prefix, const char* kind, const Hint& hint) {
  if (!platform::Log::IsOn(platform::LogLevel::Info)) return;
  std::string line = prefix + ".GetHint(): ------ ";
  line += kind;
  if (hint) {
    line += hint->m_point.ToString();
    if (hint->m_order != HintOrder::SKILL) {
      line += ", " + platform::EnumToString(hint->m_direction);
      line += std::string(kind[0] == 'I' ? ", count[" : ", order[") + platform::EnumToString(hint->m_order) + "]";
    }
  }
  OpalLog::Log(line);
}

}  // namespace

std::optional<CHintInfo> MatchDB::FindHint() {
  if (__LOGIC_::Board() == nullptr) {
    _ERR(".GetHint(): Reject, board is null!");
    return std::nullopt;
  }
  // The first hint of each order among the pairs; a FIVE answers at once.
  // CROSS and FOUR outrank a square, which outranks a THREE, so the pairs'
  // best is kept apart from their first THREE.
  BestHint best;
  BestHint firstThree;
  const auto keep = [&](const Hint& hint) {
    BestHint& slot = hint->m_order == HintOrder::THREE ? firstThree : best;
    slot.Keep(hint->m_point, hint->m_direction, hint->m_order);
  };
  for (const auto& group : m_rowGroups) {
    if (group->Count() > 2) continue;
    Hint hint = detectRowGroupHint(*group);
    if (!hint) continue;
    if (hint->m_order == HintOrder::FIVE) {
      LogHint(DebugPrefix(), "Row Hint: ", hint);
      return hint;
    }
    keep(hint);
  }
  for (const auto& group : m_colGroups) {
    if (group->Count() > 2) continue;
    Hint hint = detectColGroupHint(*group);
    if (!hint) continue;
    if (hint->m_order == HintOrder::FIVE) {
      LogHint(DebugPrefix(), "Col Hint: ", hint);
      return hint;
    }
    keep(hint);
  }
  if (Hint hint = best.ToHint()) {
    LogHint(DebugPrefix(), "Hint: ", hint);
    return hint;
  }
  if (Hint hint = findCubeHint()) {
    LogHint(DebugPrefix(), "Hint: ", hint);
    return hint;
  }
  if (Hint hint = firstThree.ToHint()) {
    LogHint(DebugPrefix(), "Hint: ", hint);
    return hint;
  }
  if (Hint hint = findIslandHint()) {
    LogHint(DebugPrefix(), "Island hint: ", hint);
    return hint;
  }
  if (Hint hint = findSkillHint()) {
    LogHint(DebugPrefix(), "Skill hint: ", hint);
    return hint;
  }
  LogHint(DebugPrefix(), " hint is empty!", std::nullopt);
  return std::nullopt;
}

CHintInfoPtr MatchDB::GetHint() {
  const Hint hint = FindHint();
  if (!hint) return nullptr;
  if (m_lastHint && m_lastHint.use_count() == 1) {
    *m_lastHint = *hint;
  } else {
    m_lastHint = std::make_shared<CHintInfo>(*hint);
  }
  return m_lastHint;
}

// Every skill table in order, each from its end (the order of `GetAllSkills`).
std::optional<CHintInfo> MatchDB::findSkillHint() const {
  for (const SkillTable_t& table : m_skillTable) {
    const auto& skills = table.ToReadOnly();
    for (auto it = skills.rbegin(); it != skills.rend(); ++it) {
      const MatchSkill* skill = it->Get();
      if (skill != nullptr && !skill->IsLockedAction()) return CHintInfo(skill->Point(), D::NORTH, HintOrder::SKILL);
    }
  }
  return std::nullopt;
}
