// The hint search of the unit database. It starts from the live pair
// groups (every two equal blocks already side by side), so a settled board
// is read around a few cells per pair; lone bricks are visited only when no
// pair gives a move, only for colours that have three bricks at all, and
// only once the board's flag mirror shows a lone move somewhere.
// Candidates are plain values and the log line is built only when the log
// is on, so a search allocates nothing; `GetHint` reuses its last answer's
// object once nobody holds it.
#include "match_engine/flow/matching/hint_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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
  constexpr D IntoLineFromBeforeDir() const { return row ? D::SOUTH : D::EAST; }
  constexpr D IntoLineFromAfterDir() const { return row ? D::NORTH : D::WEST; }
  // Along the line: forward is to the right of a row, down a column.
  constexpr D ForwardDir() const { return row ? D::EAST : D::SOUTH; }
  constexpr D BackwardDir() const { return row ? D::WEST : D::NORTH; }
  bool HasLineGroup(const MatchBlock& block) const {
    return row ? block.RowGroup() != nullptr : block.ColGroup() != nullptr;
  }
  bool HasCrossGroup(const MatchBlock& block) const {
    return row ? block.ColGroup() != nullptr : block.RowGroup() != nullptr;
  }
};

}  // namespace

// ---- pairs --------------------------------------------------------------------------------

namespace {

// Ranks of a pair's candidates: 0 none, then THREE, FOUR, CROSS, FIVE.
constexpr unsigned kRankFive = 4;

constexpr HintOrder RankOrder(int rank) {
  return rank == kRankFive ? HintOrder::FIVE : rank == 3 ? HintOrder::CROSS : rank == 2 ? HintOrder::FOUR
                                                                                         : HintOrder::THREE;
}

// A pair's six candidates in the order they are tried: at the end before
// the pair, the brick before the line, the brick after it, then the far
// brick beyond the target; then the same at the end after the pair. A
// candidate's score is its rank above its place in that order, so the
// first of the highest rank has the largest score, and a pair's best is
// one maximum.
constexpr int kCandidateBits = 3;
constexpr int ScoreRank(int score) { return score >> kCandidateBits; }
constexpr int ScoreCandidate(int score) { return 7 - (score & 7); }

// The flag mirror's entries of a cell (what each neighbour would bring to
// a swap into it), tested for the pair's block type four bytes at once:
// bit 7 of a neighbour's byte is set when it is of the pair's type
// (`EqualEntries`). No branch depends on the random colours.
constexpr std::uint32_t kLow7 = 0x7F7F7F7F;
constexpr std::uint32_t ZeroBytes(std::uint32_t y) { return ~(y + kLow7) & 0x80808080u; }  // y's bytes <= 0x7F
// The bits of an entry's byte that say its type, four bytes at once.
constexpr std::uint32_t kTypeBytes =
    (CBoardFlagMirror::kEntryType | CBoardFlagMirror::kEntryEqualsNothing) * 0x01010101u;
constexpr std::uint32_t EqualEntries(std::uint32_t entries, std::uint32_t key) {
  return ZeroBytes((entries ^ (key * 0x01010101u)) & kTypeBytes);
}
// Bit 7 of the byte for the neighbour in `dir`.
constexpr std::uint32_t EntryBit(D dir) { return 0x80u << (8 * static_cast<int>(dir)); }

// A block type as the only flags of a cell: what the equal-block test of a
// cell against a pair reads of the pair's own flags, which carry no
// filter bit.
constexpr MatchGridFlag TypeFlags(std::uint32_t key) { return static_cast<MatchGridFlag>(key << kBlockTypeShift); }

// The hint of a pair's candidate scored `score` (not 0), the pair along a
// row (`row`) or a column from (line, start).
CHintInfo PairCandidateHint(bool row, int line, int start, int count, int score) {
  const PairAxis axis{row};
  const int candidate = ScoreCandidate(score);
  const bool first = candidate < 3;
  const int target = first ? start - 1 : start + count;
  const HintOrder order = RankOrder(ScoreRank(score));
  switch (candidate % 3) {
    case 0:
      return {axis.At(line, target, -1), axis.IntoLineFromBeforeDir(), order};
    case 1:
      return {axis.At(line, target, 1), axis.IntoLineFromAfterDir(), order};
    default:
      return {axis.At(line, first ? start - 2 : start + count + 1, 0), first ? axis.ForwardDir() : axis.BackwardDir(),
              order};
  }
}

// One end of a pair: the target cell beyond it holds in its entries what
// its three other neighbours bring. Of them a search reads six bits, in
// this order: which of the side brick before the line (A), the far brick
// beyond the target (F) and the side brick after the line (B) can move in,
// then which of the same three are of the pair's type.
constexpr unsigned kMoveA = 1;
constexpr unsigned kMoveFar = 2;
constexpr unsigned kMoveB = 4;
constexpr unsigned kEqualA = 8;
constexpr unsigned kEqualFar = 16;
constexpr unsigned kEqualB = 32;

// A side brick makes a FIVE when the far brick is in a group along the
// line, a CROSS when the other side brick is in a group across it, a FOUR
// with the far brick alone, else a THREE; the far brick makes a CROSS
// between two side bricks, else a THREE. A candidate's score is its rank
// above its place in the order A, B, far, counted from `first` (0 at the
// end before the pair, 3 at the end after it); one that cannot move
// scores 0. `farInLine`, `bAcross` and `aAcross` are the groups' answers,
// asked only where they decide.
constexpr int EndScore(unsigned bits, int first, bool farInLine, bool bAcross, bool aAcross) {
  const bool moveA = (bits & kMoveA) != 0;
  const bool moveB = (bits & kMoveB) != 0;
  const bool moveFar = (bits & kMoveFar) != 0;
  const unsigned lineRank = (bits & kEqualFar) != 0 ? 2 : 1;
  const unsigned rankA = farInLine ? kRankFive : bAcross ? 3 : lineRank;
  const unsigned rankB = farInLine ? kRankFive : aAcross ? 3 : lineRank;
  const unsigned rankFar = (bits & (kEqualA | kEqualB)) == (kEqualA | kEqualB) ? 3 : 1;
  const auto score = [first](unsigned rank, int candidate, bool moves) {
    return moves ? static_cast<int>(rank << kCandidateBits | static_cast<unsigned>(7 - first - candidate)) : 0;
  };
  return std::max(score(rankA, 0, moveA), std::max(score(rankB, 1, moveB), score(rankFar, 2, moveFar)));
}
// Whether a block's groups decide the end's score: a brick that moves in
// beside an equal far brick, or beside an equal brick across the line.
constexpr bool EndAsksGroups(unsigned bits) {
  const bool moveA = (bits & kMoveA) != 0;
  const bool moveB = (bits & kMoveB) != 0;
  return ((moveA || moveB) && (bits & kEqualFar) != 0) || (moveA && (bits & kEqualB) != 0) ||
         (moveB && (bits & kEqualA) != 0);
}

// Each end's score at the end before the pair with no group found, and
// `kAskGroups` where groups decide, by the index `EndIndex` makes of an
// end's bits (the moves in bits 0 to 2, the types in bits 4 to 6): one
// read of two lines of bytes instead of a dozen steps an end.
constexpr std::uint8_t kAskGroups = 0x80;
constexpr std::size_t kEndIndices = 0x80;
constexpr unsigned EndCase(std::size_t index) { return static_cast<unsigned>((index & 7u) | ((index >> 1) & 0x38u)); }
alignas(64) constexpr std::array<std::uint8_t, kEndIndices> kEndScores = [] {
  std::array<std::uint8_t, kEndIndices> scores{};
  for (std::size_t index = 0; index < kEndIndices; ++index) {
    const unsigned bits = EndCase(index);
    const int score = EndScore(bits, 0, false, false, false);
    scores[index] = static_cast<std::uint8_t>(score | (EndAsksGroups(bits) ? kAskGroups : 0));
  }
  return scores;
}();
static_assert(EndScore(kMoveA | kMoveB | kMoveFar | kEqualFar, 0, false, false, false) < kAskGroups);

// The bits of an end from the cell bytes around its target `place`, with
// no branch: the type and move tests of the four neighbours four bytes at
// once (a neighbour moves in when it is of the pair's type, its block may
// swap out, no barrier stands between and the target is open), their
// answers each gathered into a nibble (the neighbour in direction d at
// bit d) by one multiplication, then put in the order of `EndCase`. The
// answers come rotated so that the side bricks are in bytes 0 and 2 (a
// row's as they are, a column's by a byte), the far brick in byte 1 or 3
// (`farShift` 0 or 2); the byte left is the pair's own cell, never a
// candidate.
inline std::size_t EndIndex(const CBoardFlagMirror::View& mirror, std::size_t place, std::uint32_t keys, int rotation,
                            unsigned farShift) {
  const std::uint8_t* cell = &mirror.cells[place];
  const auto stride = static_cast<std::ptrdiff_t>(mirror.stride);
  const std::uint32_t around = std::uint32_t{cell[-stride]} | std::uint32_t{cell[-1]} << 8 |
                               std::uint32_t{cell[stride]} << 16 | std::uint32_t{cell[1]} << 24;
  const std::uint32_t equals = ZeroBytes((around ^ keys) & kTypeBytes);
  // Free bit d to bit 7 of byte d (the four shifted copies never overlap);
  // bit 7 of a neighbour's byte is set when its block may swap out.
  const std::uint32_t free = ((mirror.freeIn[place] * 0x00204081u) & 0x01010101u) << 7;
  const std::uint32_t open = 0u - static_cast<std::uint32_t>(mirror.Open(place));
  static_assert(CBoardFlagMirror::kCellSwapsOut == 0x80);
  const std::uint32_t moves = equals & around & free & open;
  // Bits 7, 15, 23, 31 to 28 to 31, and 3, 11, 19, 27 to 24 to 27: the
  // products never overlap, so nothing carries.
  const std::uint32_t nibbles = (std::rotr(equals | moves >> 4, rotation) * 0x00204081u) >> 24;
  return (nibbles & 0x55u) | ((nibbles >> farShift) & 0x22u);
}

// The block at (along, side) of the line is of the pair's type and has a
// group along the line or across it.
bool HasGroupAt(const IMatchBoard& board, const PairAxis& axis, int line, int along, int side, bool alongLine,
                std::uint32_t key) {
  const CPoint p = axis.At(line, along, side);
  const CGrid* cell = board.Area(p.m_row, p.m_col);
  const MatchBlock* block = cell != nullptr ? cell->ToBlock<MatchBlock>(TypeFlags(key)) : nullptr;
  if (block == nullptr) return false;
  return alongLine ? axis.HasLineGroup(*block) : axis.HasCrossGroup(*block);
}

// An end whose score its blocks' groups decide, as at the end before the
// pair; out of line: few ends ask.
[[gnu::noinline]] int GroupEndScore(const IMatchBoard& board, const PairAxis& axis, int line, int target, int far,
                                    unsigned bits, std::uint32_t key) {
  const bool moveA = (bits & kMoveA) != 0;
  const bool moveB = (bits & kMoveB) != 0;
  const bool farInLine =
      (moveA || moveB) && (bits & kEqualFar) != 0 && HasGroupAt(board, axis, line, far, 0, true, key);
  const bool bAcross = moveA && (bits & kEqualB) != 0 && HasGroupAt(board, axis, line, target, 1, false, key);
  const bool aAcross = moveB && (bits & kEqualA) != 0 && HasGroupAt(board, axis, line, target, -1, false, key);
  return EndScore(bits, 0, farInLine, bAcross, aAcross);
}

// The pairs' best candidates, kept as keys whose largest is the one the
// walk keeps, so choosing costs no branch: above a THREE the higher rank,
// then the earlier pair; among THREEs the earlier pair. A key holds the
// pair's place in the walk (`ordinal`: its index in the row groups' list,
// or past them in the column groups') and its score.
class PairChoice {
 public:
  void Offer(int score, int ordinal) {
    const int rank = ScoreRank(score);
    const std::uint64_t order = kLastOrdinal - static_cast<std::uint64_t>(ordinal);
    const std::uint64_t key = order << kScoreBits | static_cast<std::uint64_t>(score);
    const std::uint64_t ranked = static_cast<std::uint64_t>(rank) << kRankShift | key;
    m_best = std::max(m_best, ranked & (0u - static_cast<std::uint64_t>(rank > 1)));
    m_three = std::max(m_three, key & (0u - static_cast<std::uint64_t>(rank == 1)));
  }
  // The kept best above a THREE and the first THREE: their scores (0 for
  // none) and ordinals.
  int BestScore() const { return Score(m_best); }
  int BestOrdinal() const { return Ordinal(m_best); }
  int ThreeScore() const { return Score(m_three); }
  int ThreeOrdinal() const { return Ordinal(m_three); }

 private:
  static constexpr int kScoreBits = 8;
  static constexpr int kRankShift = 48;
  static constexpr std::uint64_t kLastOrdinal = (std::uint64_t{1} << (kRankShift - kScoreBits)) - 1;
  static int Score(std::uint64_t key) { return static_cast<int>(key & ((1u << kScoreBits) - 1)); }
  static int Ordinal(std::uint64_t key) {
    return static_cast<int>(kLastOrdinal - ((key & ((std::uint64_t{1} << kRankShift) - 1)) >> kScoreBits));
  }

  std::uint64_t m_best = 0;
  std::uint64_t m_three = 0;
};

// A pair's best candidate, for the hint of the one that wins.
struct PairFound {
  int score = 0;
  bool row = false;
  int line = 0;
  int start = 0;
  int count = 0;

  Hint ToHint() const {
    if (score == 0) return std::nullopt;
    return PairCandidateHint(row, line, start, count, score);
  }
};

// A pair group's line, whichever its axis.
int LineOf(const CMatchRowGroup& group) { return group.m_row; }
int LineOf(const CMatchColGroup& group) { return group.m_col; }

// Where a pair lies, read from its group before the pairs are scored.
struct PairAt {
  int line;
  int start;
  int count;
};

// Scores one axis's pairs (`row`) read from the flag mirror's cell bytes,
// offering each to `choice` as its place in the walk from `ordinal`;
// answers the index of the first pair that makes a FIVE, or -1. One body
// serves both axes (their directions are a rotation of the entries and a
// shift apart), so a new board's first search fetches one copy of it.
// Cells outside the window are switched off, so they equal nothing and
// swap nowhere: no window look-up is needed. A block is looked up only
// where its groups decide. The colours decide no branch but that one: a
// new board's colours are new to the branch predictor, and a branch on
// them would be guessed wrong about every other pair. Not cloned for
// either axis (`noipa`), so both axes run the same code.
[[gnu::noipa]] int ScorePairs(const IMatchBoard& board, const CBoardFlagMirror::View& mirror, bool row,
                              const PairAt* pairs, std::size_t count, int ordinal, PairChoice& choice, int& fiveScore) {
  const PairAxis axis{row};
  const std::size_t alongStep = row ? 1 : static_cast<std::size_t>(mirror.stride);
  // A column's neighbours turned a byte (west, east to bytes 0 and 2); the
  // far brick before the pair is west of a row's, north of a column's.
  const int rotation = row ? 0 : 8;
  const unsigned farShiftBefore = row ? 0 : 2;
  const unsigned farShiftAfter = row ? 2 : 0;
  const auto rowNum = static_cast<unsigned>(mirror.rowNum);
  const auto colNum = static_cast<unsigned>(mirror.colNum);
  PairChoice kept = choice;
  for (std::size_t i = 0; i < count; ++i) {
    const PairAt& pair = pairs[i];
    const int originRow = row ? pair.line : pair.start;
    const int originCol = row ? pair.start : pair.line;
    // One test, its parts without branches: the pairs' places are as
    // random as the colours.
    const bool scored = static_cast<int>(pair.count <= 2) &
                        static_cast<int>(static_cast<unsigned>(originRow) < rowNum) &
                        static_cast<int>(static_cast<unsigned>(originCol) < colNum);
    if (!scored) continue;
    const std::size_t place = mirror.Index(originRow, originCol);
    const std::uint32_t key = mirror.Entry(place);
    if ((key & CBoardFlagMirror::kEntryEqualsNothing) != 0) continue;
    const std::uint32_t keys = key * 0x01010101u;
    const std::size_t afterPlace = place + static_cast<std::size_t>(pair.count) * alongStep;
    const std::size_t beforeIndex = EndIndex(mirror, place - alongStep, keys, rotation, farShiftBefore);
    const std::size_t afterIndex = EndIndex(mirror, afterPlace, keys, rotation, farShiftAfter);
    int before = kEndScores[beforeIndex];
    int after = kEndScores[afterIndex];
    if (((before | after) & kAskGroups) != 0) [[unlikely]] {
      if ((before & kAskGroups) != 0) {
        before = GroupEndScore(board, axis, pair.line, pair.start - 1, pair.start - 2, EndCase(beforeIndex), key);
      }
      if ((after & kAskGroups) != 0) {
        const int target = pair.start + pair.count;
        after = GroupEndScore(board, axis, pair.line, target, target + 1, EndCase(afterIndex), key);
      }
    }
    // The end after the pair comes three candidates later.
    after -= after != 0 ? 3 : 0;
    const int score = std::max(before, after);
    if (ScoreRank(score) == kRankFive) [[unlikely]] {
      choice = kept;
      fiveScore = score;
      return static_cast<int>(i);
    }
    kept.Offer(score, ordinal + static_cast<int>(i));
  }
  choice = kept;
  return -1;
}

// Walks one axis's groups (`kRow`) from `ordinal` in the walk, scoring
// them with `ScorePairs`; answers the index of the first group whose pair
// makes a FIVE, or -1. The groups are read a run at a time, before the
// run is scored, so the reads of their objects overlap instead of waiting
// one by one behind the scoring.
template <bool kRow, class Group>
int WalkPairs(const IMatchBoard& board, const CBoardFlagMirror::View& mirror,
              const std::vector<std::shared_ptr<Group>>& groups, int ordinal, PairChoice& choice, int& fiveScore) {
  constexpr std::size_t kRun = 32;
  std::array<PairAt, kRun> run;
  for (std::size_t first = 0; first < groups.size(); first += kRun) {
    const std::size_t count = std::min(kRun, groups.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      const Group& group = *groups[first + i];
      run[i] = {LineOf(group), group.StartIndex(), group.Count()};
    }
    const int five = ScorePairs(board, mirror, kRow, run.data(), count, ordinal + static_cast<int>(first), choice,
                                fiveScore);
    if (five >= 0) [[unlikely]] {
      return static_cast<int>(first) + five;
    }
  }
  return -1;
}

}  // namespace

// ---- squares ----------------------------------------------------------------------------------

namespace {

struct CubeCandidate {
  CPoint cell;
  M milepost;
  D dir;
};

// The missing corner of a three-quarter square must be open for a swap;
// the first candidate equal by the flags that can swap into it moves. The
// equal-block swap test passes a stunned brick or one on a cell closed to
// entries, which the board refuses to swap, so the candidate's cell must
// pass the swap test as well, as a pair's or a lone brick's does.
Hint TestCubeCorner(const IMatchBoard& board, const CPoint& corner, MatchGridFlag flags,
                            const std::array<CubeCandidate, 2>& candidates) {
  if (!board.IsSwapable(corner.m_row, corner.m_col)) return std::nullopt;
  for (const CubeCandidate& c : candidates) {
    if (board.IsEqualBlockAndSwapTo(c.cell.m_row, c.cell.m_col, flags, c.milepost) &&
        board.IsSwapable(c.cell.m_row, c.cell.m_col)) {
      return CHintInfo(c.cell, c.dir, HintOrder::CUBE);
    }
  }
  return std::nullopt;
}

// Whether the pair along a row (`kRow`) or a column from (line, start)
// may complete a three-quarter square, read from the flag mirror: one of
// the four cells beside the pair's blocks that a square would fill is open
// and a brick of the pair's type lies next to it, not in the pair's line.
// Every square the blocks' groups can make needs that, so a pair without
// it is passed over without reading its blocks or groups. Whether that
// brick may swap (its own flags and barriers) is left to the square test.
template <bool kRow>
bool MayCompleteCube(const CBoardFlagMirror::View& mirror, int line, int start) {
  const CPoint origin = PairAxis{kRow}.At(line, start, 0);
  if (!mirror.OnBoard(origin.m_row, origin.m_col)) return true;
  const std::size_t place = mirror.Index(origin.m_row, origin.m_col);
  const std::uint32_t key = mirror.Entry(place);
  // A block equal to nothing is no square's corner brick.
  if ((key & CBoardFlagMirror::kEntryEqualsNothing) != 0) return false;
  const auto stride = static_cast<std::size_t>(mirror.stride);
  const std::size_t along = kRow ? 1 : stride;
  const std::size_t across = kRow ? stride : 1;
  // Beside the pair's first and second cells, before and after its line:
  // the square's brick comes from along the line beyond the corner or
  // from beyond it across the line.
  constexpr D kBackward = kRow ? D::WEST : D::NORTH;
  constexpr D kForward = kRow ? D::EAST : D::SOUTH;
  constexpr D kBefore = kRow ? D::NORTH : D::WEST;
  constexpr D kAfter = kRow ? D::SOUTH : D::EAST;
  const auto corner = [&](std::size_t at, std::uint32_t from) {
    return mirror.Open(at) && (EqualEntries(mirror.Entries(at), key) & from) != 0;
  };
  return corner(place - across, EntryBit(kBackward) | EntryBit(kBefore)) ||
         corner(place - across + along, EntryBit(kForward) | EntryBit(kBefore)) ||
         corner(place + across, EntryBit(kBackward) | EntryBit(kAfter)) ||
         corner(place + across + along, EntryBit(kForward) | EntryBit(kAfter));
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
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) return std::nullopt;
  const CBoardFlagMirror& flagMirror = board->FlagMirror();
  const bool mirrored = !flagMirror.IsEmpty();
  const CBoardFlagMirror::View mirror = flagMirror.Read();
  if (m_rowGroups.Count() < m_colGroups.Count()) {
    for (const auto& group : m_rowGroups) {
      if (group->Count() > 2) continue;
      if (mirrored && !MayCompleteCube<true>(mirror, group->m_row, group->StartIndex())) continue;
      if (Hint hint = detectRowGroupCubeHint(*group)) return hint;
    }
    return std::nullopt;
  }
  for (const auto& group : m_colGroups) {
    if (group->Count() > 2) continue;
    if (mirrored && !MayCompleteCube<false>(mirror, group->m_col, group->StartIndex())) continue;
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
  const IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr) {
    _ERR(".GetHint(): Reject, board is null!");
    return std::nullopt;
  }
  // A board whose cells hold no shape a swap could complete has no pair,
  // square or lone brick to move, so their code and the groups, blocks and
  // lone-move catch-up they read stay untouched. The proof reads only the
  // words of bits the mirror keeps; the search behind it is a function of
  // its own, so a board without a move runs little code.
  const CBoardFlagMirror& flagMirror = board->FlagMirror();
  if (!flagMirror.IsEmpty() && !flagMirror.MayHoldMove()) return skillHintOrNone();
  return findMoveHint(*board);
}

std::optional<CHintInfo> MatchDB::findMoveHint(const IMatchBoard& board) const {
  const CBoardFlagMirror& flagMirror = board.FlagMirror();
  // The first hint of each rank among the pairs; a FIVE answers at once.
  // CROSS and FOUR outrank a square, which outranks a THREE, so the pairs'
  // best is kept apart from their first THREE.
  PairChoice choice;
  if (!flagMirror.IsEmpty()) {
    const CBoardFlagMirror::View mirror = flagMirror.Read();
    const auto& rows = m_rowGroups.ToReadOnly();
    int fiveScore = 0;
    if (const int five = WalkPairs<true>(board, mirror, rows, 0, choice, fiveScore); five >= 0) [[unlikely]] {
      const Hint hint = pairHint(fiveScore, five);
      LogHint(DebugPrefix(), "Row Hint: ", hint);
      return hint;
    }
    const int colOrdinal = static_cast<int>(rows.size());
    if (const int five = WalkPairs<false>(board, mirror, m_colGroups.ToReadOnly(), colOrdinal, choice, fiveScore);
        five >= 0) [[unlikely]] {
      const Hint hint = pairHint(fiveScore, colOrdinal + five);
      LogHint(DebugPrefix(), "Col Hint: ", hint);
      return hint;
    }
  }
  if (Hint hint = pairHint(choice.BestScore(), choice.BestOrdinal())) {
    LogHint(DebugPrefix(), "Hint: ", hint);
    return hint;
  }
  if (Hint hint = findCubeHint()) {
    LogHint(DebugPrefix(), "Hint: ", hint);
    return hint;
  }
  if (Hint hint = pairHint(choice.ThreeScore(), choice.ThreeOrdinal())) {
    LogHint(DebugPrefix(), "Hint: ", hint);
    return hint;
  }
  if (Hint hint = findIslandHint()) {
    LogHint(DebugPrefix(), "Island hint: ", hint);
    return hint;
  }
  return skillHintOrNone();
}

// The hint of the pair at `ordinal` in the walk (the row groups' list,
// then the column groups') with its best candidate's score.
std::optional<CHintInfo> MatchDB::pairHint(int score, int ordinal) const {
  if (score == 0) return std::nullopt;
  const auto at = static_cast<std::size_t>(ordinal);
  const auto& rows = m_rowGroups.ToReadOnly();
  if (at < rows.size()) {
    const CMatchRowGroup& group = *rows[at];
    return PairFound{score, true, group.m_row, group.StartIndex(), group.Count()}.ToHint();
  }
  const CMatchColGroup& group = *m_colGroups.ToReadOnly()[at - rows.size()];
  return PairFound{score, false, group.m_col, group.StartIndex(), group.Count()}.ToHint();
}

std::optional<CHintInfo> MatchDB::skillHintOrNone() const {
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

// Every skill table in order, each from its end (the order of `GetAllSkills`),
// passing over the tables the database keeps as holding no piece unread.
// A skill whose cell refuses a swap (a cover over it, a chain on it) can be
// neither swapped nor fired by the player: hinting it would offer the same
// refused move every turn.
std::optional<CHintInfo> MatchDB::findSkillHint() const {
  const auto hintOf = [](const SkillTable_t& table) -> Hint {
    const auto& skills = table.ToReadOnly();
    for (auto it = skills.rbegin(); it != skills.rend(); ++it) {
      const MatchSkill* skill = it->Get();
      if (skill != nullptr && !skill->IsLockedAction() && skill->IsSwapable()) {
        return CHintInfo(skill->Point(), D::NORTH, HintOrder::SKILL);
      }
    }
    return std::nullopt;
  };
  for (std::uint64_t held = m_heldSkillTables; held != 0; held &= held - 1) {
    if (Hint hint = hintOf(m_skillTable[static_cast<std::size_t>(std::countr_zero(held))])) return hint;
  }
  for (std::size_t type = kSummedSkillTables; type < m_skillTable.size(); ++type) {
    if (Hint hint = hintOf(m_skillTable[type])) return hint;
  }
  return std::nullopt;
}
