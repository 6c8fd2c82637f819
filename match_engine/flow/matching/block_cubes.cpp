// Square matches: four equal blocks in a 2x2 square. One of them, the
// detector, holds the square in its own list; its three partners carry a
// bit that ties them to it and keeps them in place. The four square types
// differ only in where the partners lie, so one family of operations takes
// the type and reads the partner table.
#include <array>
#include <string>

#include "framework/foundation/opal_log.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/match_history.h"
#include "platform/text/format.h"

namespace {

// Offsets count from the detector's own cell, with rows growing downwards: a LEFT_BOTTOM detector
// at row 4, column 4 has its partners at (5,4), (4,3) and (5,3).
struct Partner {
  int dRow;
  int dCol;
  // Set in the partner's m_cubeGroupBits and named by the direction from the detector to the
  // partner. The twelve table entries use twelve different bits, so a block can be a partner in
  // several squares and leave one without losing its tie to the others.
  CubeBits bit;
  const char* name;
};

struct CubeShape {
  const char* typeName;
  const char* safeLeaveName;  // the trace keeps the right-top spelling it always had
  Partner vertical;
  Partner horizontal;
  Partner diagonal;
};

// Entries are picked by the numeric value of CubeType, as are those of the mask and function
// tables of MatchBlock below, so all of them must keep this same order.
constexpr std::array<CubeShape, 4> kShapes = {{
    {"_LEFT_BOTTOM", "_LEFT_BOTTOM",
     {1, 0, CubeBits::DOWN_CCW, "downBlock"},
     {0, -1, CubeBits::LEFT_CW, "leftBlock"},
     {1, -1, CubeBits::DOWN_LEFT, "crossBlock"}},
    {"_RIGHT_BOTTOM", "_RIGHT_BOTTOM",
     {1, 0, CubeBits::DOWN_CW, "downBlock"},
     {0, 1, CubeBits::RIGHT_CCW, "rightBlock"},
     {1, 1, CubeBits::DOWN_RIGHT, "crossBlock"}},
    {"_RIGHT_TOP", "_RITHG_TOP",
     {-1, 0, CubeBits::UP_CCW, "upBlock"},
     {0, 1, CubeBits::RIGHT_CW, "rightBlock"},
     {-1, 1, CubeBits::UP_RIGHT, "crossBlock"}},
    {"_LEFT_TOP", "_LEFT_TOP",
     {-1, 0, CubeBits::UP_CW, "upBlock"},
     {0, -1, CubeBits::LEFT_CCW, "leftBlock"},
     {-1, -1, CubeBits::UP_LEFT, "crossBlock"}},
}};

const CubeShape& ShapeOf(CubeType type) { return kShapes[static_cast<std::size_t>(type)]; }

// "<type>_<step> - leaveCubeGroup( <bit> ) : [<detector>]" and the like.
// Only written while the match trace is compiled in.
[[maybe_unused]] std::string CubeLine(const char* typeName, const char* step, const char* call, CubeBits bit, int detectorID) {
  return platform::Format(std::string(typeName) + step + " - " + call + "( {0} ) : [{1}]", bit, detectorID);
}

}  // namespace

const std::array<CubeMask, 4> MatchBlock::m_cubeMaskTable = {CubeMask::LEFT_BOTTOM, CubeMask::RIGHT_BOTTOM,
                                                             CubeMask::RIGHT_TOP, CubeMask::LEFT_TOP};
const std::array<MatchBlock::_ReturnBoolFunc, 4> MatchBlock::m_checkCubeFuncTable = {
    &MatchBlock::__LB_checkfunc, &MatchBlock::__RB_checkfunc, &MatchBlock::__RT_checkfunc,
    &MatchBlock::__LT_checkfunc};
const std::array<MatchBlock::_VoidFunc, 4> MatchBlock::m_safeLeaveCubeFuncTable = {
    &MatchBlock::__LB_safeLeaveFunc, &MatchBlock::__RB_safeLeaveFunc, &MatchBlock::__RT_safeLeaveFunc,
    &MatchBlock::__LT_safeLeaveFunc};
const std::array<MatchBlock::_VoidFunc, 4> MatchBlock::m_cubeDoneFuncTable = {
    &MatchBlock::__LB_cubeDoneFunc, &MatchBlock::__RB_cubeDoneFunc, &MatchBlock::__RT_cubeDoneFunc,
    &MatchBlock::__LT_cubeDoneFunc};

namespace {

// The check of a table entry: a broken square leaves at once.
bool CheckOrLeave(MatchBlock* block, CubeType type, bool (MatchBlock::*check)(CubeType),
                  void (MatchBlock::*leave)(CubeType)) {
  if ((block->*check)(type)) return true;
  (block->*leave)(type);
  // False tells testMatchingCube to drop the type from m_cubeInfo. The partners' bits are already
  // off by then, so the caller must not run a departure of its own.
  return false;
}

}  // namespace

// The tables hold plain functions that take only the block, so each wrapper supplies the type. It
// must be the type of the wrapper's slot, or a square would be tested against the partners of
// another.
bool MatchBlock::__LB_checkfunc(MatchBlock* b) {
  return CheckOrLeave(b, CubeType::LEFT_BOTTOM, &MatchBlock::checkCube, &MatchBlock::leaveCube);
}
bool MatchBlock::__RB_checkfunc(MatchBlock* b) {
  return CheckOrLeave(b, CubeType::RIGHT_BOTTOM, &MatchBlock::checkCube, &MatchBlock::leaveCube);
}
bool MatchBlock::__RT_checkfunc(MatchBlock* b) {
  return CheckOrLeave(b, CubeType::RIGHT_TOP, &MatchBlock::checkCube, &MatchBlock::leaveCube);
}
bool MatchBlock::__LT_checkfunc(MatchBlock* b) {
  return CheckOrLeave(b, CubeType::LEFT_TOP, &MatchBlock::checkCube, &MatchBlock::leaveCube);
}
void MatchBlock::__LB_safeLeaveFunc(MatchBlock* b) { b->safeLeaveCube(CubeType::LEFT_BOTTOM); }
void MatchBlock::__RB_safeLeaveFunc(MatchBlock* b) { b->safeLeaveCube(CubeType::RIGHT_BOTTOM); }
void MatchBlock::__RT_safeLeaveFunc(MatchBlock* b) { b->safeLeaveCube(CubeType::RIGHT_TOP); }
void MatchBlock::__LT_safeLeaveFunc(MatchBlock* b) { b->safeLeaveCube(CubeType::LEFT_TOP); }
void MatchBlock::__LB_cubeDoneFunc(MatchBlock* b) { b->cubeDone(CubeType::LEFT_BOTTOM); }
void MatchBlock::__RB_cubeDoneFunc(MatchBlock* b) { b->cubeDone(CubeType::RIGHT_BOTTOM); }
void MatchBlock::__RT_cubeDoneFunc(MatchBlock* b) { b->cubeDone(CubeType::RIGHT_TOP); }
void MatchBlock::__LT_cubeDoneFunc(MatchBlock* b) { b->cubeDone(CubeType::LEFT_TOP); }

// ---- the pattern ---------------------------------------------------------------------------

std::uint32_t MatchBlock::cubePattern() const {
  const IMatchBoard* current = board();
  if (current == nullptr || m_ownerGrid == nullptr) return 0;
  const MatchGridFlag flags = m_ownerGrid->Flags();
  // The 3x3 neighbourhood is read row by row from the top left, each cell shifted in from the
  // right: the top-left cell ends at bit 8, the block's own cell at bit 4, the bottom-right cell
  // at bit 0. Equal blocks at the own cell, left, below and below left give 000110110, which is
  // 54.
  std::uint32_t pattern = 0;
  for (int dRow = -1; dRow <= 1; ++dRow) {
    for (int dCol = -1; dCol <= 1; ++dCol) {
      pattern = (pattern << 1) | (current->IsEqualBlock(m_point.m_row + dRow, m_point.m_col + dCol, flags) ? 1u : 0u);
    }
  }
  return pattern;
}

namespace {

// Every bit of the mask must be set, while further equal cells do not matter: pattern 63 contains
// mask 54, since 63 & 54 is 54.
bool Contains(std::uint32_t pattern, CubeMask mask) { return (pattern & ToBits(mask)) == ToBits(mask); }

// Takes the block that stands at the offset without comparing it with the detector, so a caller
// that needs a true member must test its groups or bits. A missing board or cell gives null.
MatchBlock* PartnerAt(const IMatchBoard* board, const CPoint& origin, const Partner& partner) {
  if (board == nullptr) return nullptr;
  CGrid* cell = board->Area(origin.m_row + partner.dRow, origin.m_col + partner.dCol);
  return cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
}

}  // namespace

// ---- search --------------------------------------------------------------------------------

void MatchBlock::matchingCube() {
  // Both groups must exist, since they are dereferenced at the end; matching() tests them before
  // it calls. One block can become the detector of more than one square in a single pass.
  const std::uint32_t pattern = cubePattern();
  const auto tryType = [this, pattern](CubeType type) {
    if (!Contains(pattern, m_cubeMaskTable[static_cast<std::size_t>(type)])) return;
    if (detectCube(type)) joinCubeOf(type);
  };
  const std::uint32_t above = pattern & ToBits(CubeMask::TOP_MASK) & ~ToBits(CubeMask::BOTTOM_MASK);
  // The 7 keeps bits 0 to 2, the row beneath the block. Pattern 54 leaves 6 here, so the two lower
  // types are tried; they are also tried when nothing equal lies above.
  const std::uint32_t below = pattern & 7u;
  if (above != 0) {
    tryType(CubeType::RIGHT_TOP);
    tryType(CubeType::LEFT_TOP);
  }
  if (below != 0 || above == 0) {
    tryType(CubeType::RIGHT_BOTTOM);
    tryType(CubeType::LEFT_BOTTOM);
  }
  if (m_cubeInfo.IsEmpty()) return;
  // Each group is told of the square before its info is stored, so m_cubeInfo is filled from a
  // group that already knows about it.
  m_rowGroup->MatchingCube();
  m_cubeInfo.m_rowGroupInfo.SetGroupInfo(*m_rowGroup);
  m_colGroup->MatchingCube();
  m_cubeInfo.m_colGroupInfo.SetGroupInfo(*m_colGroup);
}

// Equal blocks alone do not make a square. The vertical partner must share the detector's column
// group, the horizontal one its row group, and the diagonal must share the row group of the first
// and the column group of the second.
bool MatchBlock::detectCube(CubeType type) {
  const CubeShape& shape = ShapeOf(type);
  const IMatchBoard* current = board();
  MatchBlock* v = PartnerAt(current, m_point, shape.vertical);
  MatchBlock* h = PartnerAt(current, m_point, shape.horizontal);
  MatchBlock* d = PartnerAt(current, m_point, shape.diagonal);
  for (const auto& [block, partner] : {std::pair{v, &shape.vertical}, std::pair{h, &shape.horizontal},
                                       std::pair{d, &shape.diagonal}}) {
    if (block == nullptr) {
      _ERR(std::string(".") + shape.typeName + "_detectCube( ): " + partner->name + " is Null!");
      return false;
    }
  }
  // The vertical's row group and the horizontal's column group are tested for existence because
  // two null pointers compare equal, which would let an ungrouped diagonal pass.
  return v->ColGroup() == m_colGroup && h->RowGroup() == m_rowGroup && v->RowGroup() && h->ColGroup() &&
         d->RowGroup() == v->RowGroup() && d->ColGroup() == h->ColGroup();
}

// Puts the tie on both sides: a bit on each partner and the type in the detector's own list.
// checkCube later looks for exactly these bits.
void MatchBlock::joinCubeOf(CubeType type) {
  const CubeShape& shape = ShapeOf(type);
  const IMatchBoard* current = board();
  for (const Partner* partner : {&shape.vertical, &shape.horizontal, &shape.diagonal}) {
    MatchBlock* block = PartnerAt(current, m_point, *partner);
    if (block == nullptr) continue;
    block->joinCube(partner->bit);
    if constexpr (kMatchHistorySwitch) {
      block->writeHistory(CubeLine(shape.typeName, "_joinCube", "joinCube", partner->bit, m_historyID));
    }
  }
  m_cubeInfo.Push(type);
}

void MatchBlock::joinCube(CubeBits bit) {
  WakeUp();
  // A bit stands for one detector cell and one type, so finding it set means this tie was already
  // made. That is logged, and the OR below then changes nothing.
  if (HasAny(m_cubeGroupBits, bit)) {
    _ERR(platform::Format(".joinCube({0}): row[{1}], col[{2}] Fail already has bit!", bit, m_point.m_row,
                          m_point.m_col));
  }
  m_cubeGroupBits |= bit;
}

void MatchBlock::leaveCubeGroup(CubeBits bit) {
  WakeUp();
  m_cubeGroupBits &= ~bit;
}

// ---- checks and departures -----------------------------------------------------------------

bool MatchBlock::checkCube(CubeType type) {
  const CubeShape& shape = ShapeOf(type);
  const IMatchBoard* current = board();
  for (const Partner* partner : {&shape.vertical, &shape.horizontal, &shape.diagonal}) {
    const MatchBlock* block = PartnerAt(current, m_point, *partner);
    // One missing partner or bit breaks the whole square. Equality of the blocks is not looked at
    // here; testMatchingCube tests that through the pattern first.
    if (block == nullptr || !HasAny(block->m_cubeGroupBits, partner->bit)) return false;
  }
  return true;
}

// The partners are found from the detector's present point, here and in safeLeaveCube, so a
// departure has to run before the detector changes cells. Otherwise the bits would stay on the old
// partners.
void MatchBlock::leaveCube(CubeType type) {
  const CubeShape& shape = ShapeOf(type);
  const IMatchBoard* current = board();
  for (const Partner* partner : {&shape.vertical, &shape.horizontal, &shape.diagonal}) {
    MatchBlock* block = PartnerAt(current, m_point, *partner);
    if (block == nullptr) continue;
    block->leaveCubeGroup(partner->bit);
    if constexpr (kMatchHistorySwitch) {
      block->writeHistory(CubeLine(shape.typeName, "_leaveCube", "leaveCubeGroup", partner->bit, m_historyID));
    }
  }
}

// Unlike leaveCube, this looks the partners up with the flags of the owner cell and does nothing
// without a board or an owner cell. It serves the cases where the square may already have changed:
// a failed pattern and releaseCubeGroup.
void MatchBlock::safeLeaveCube(CubeType type) {
  const CubeShape& shape = ShapeOf(type);
  const IMatchBoard* current = board();
  if (current == nullptr || m_ownerGrid == nullptr) return;
  const MatchGridFlag flags = m_ownerGrid->Flags();
  for (const Partner* partner : {&shape.vertical, &shape.horizontal, &shape.diagonal}) {
    MatchBlock* block =
        current->AtBlockByT<MatchBlock>(m_point.m_row + partner->dRow, m_point.m_col + partner->dCol, flags);
    if (block == nullptr) continue;
    block->leaveCubeGroup(partner->bit);
    if constexpr (kMatchHistorySwitch) {
      block->writeHistory(
          CubeLine(shape.safeLeaveName, "_safeLeaveCube", "leaveCubeGroup", partner->bit, m_historyID));
    }
  }
}

void MatchBlock::testMatchingCube() {
  if (!m_rowGroup || !m_colGroup) {
    releaseCubeGroup();
  } else {
    const std::uint32_t pattern = cubePattern();
    // Runs backwards because RemoveAt shifts the later entries, which have been visited by then.
    for (int i = m_cubeInfo.Count() - 1; i >= 0; --i) {
      const CubeType type = m_cubeInfo[i];
      const auto index = static_cast<std::size_t>(type);
      if (!Contains(pattern, m_cubeMaskTable[index])) {
        m_safeLeaveCubeFuncTable[index](this);
        m_cubeInfo.RemoveAt(i);
        continue;
      }
      // The table's check has already taken the bits off when it answers false, so only the list
      // entry is left to remove.
      if (!m_checkCubeFuncTable[index](this)) m_cubeInfo.RemoveAt(i);
    }
    // One surviving square is enough to keep the CUBE decision and the groups' cube state.
    if (!m_cubeInfo.IsEmpty()) return;
  }
  // Reached when no square is left, also after a release because a group was missing, so either
  // pointer can be null here.
  if (m_rowGroup) m_rowGroup->UnmatchingCube();
  if (m_colGroup) m_colGroup->UnmatchingCube();
  m_decision &= ~MatchingType::CUBE;
}

void MatchBlock::releaseCubeGroup() {
  // Only the partners' bits and the list are cleared. CUBE in m_decision and the state of the
  // groups stay as they are; testMatchingCube undoes those itself.
  for (int i = m_cubeInfo.Count() - 1; i >= 0; --i) {
    m_safeLeaveCubeFuncTable[static_cast<std::size_t>(m_cubeInfo[i])](this);
  }
  m_cubeInfo.Clear();
}

// ---- firing --------------------------------------------------------------------------------

void MatchBlock::procCubeDone() {
  for (int i = m_cubeInfo.Count() - 1; i >= 0; --i) {
    m_cubeDoneFuncTable[static_cast<std::size_t>(m_cubeInfo[i])](this);
  }
  // Emptied only after the loop, since the loop still reads the types by index.
  m_cubeInfo.Clear();
}

void MatchBlock::cubeDone(CubeType type) {
  // The ties come off before the diagonal is finished, so the partners no longer count as held by
  // a square that has fired.
  leaveCube(type);
  const CubeShape& shape = ShapeOf(type);
  const IMatchBoard* current = board();
  if (MatchBlock* diagonal = PartnerAt(current, m_point, shape.diagonal)) {
    if constexpr (kMatchHistorySwitch) {
      writeHistory(platform::Format(std::string(shape.typeName) + "_cubeDone - setCubeDone( [{0}] )",
                                    diagonal->HistoryID()));
      MatchHistory::AddDoneHistory(this, diagonal, std::string("called setCubeDone - ") + shape.typeName + "_cubeDone");
    }
    // detectCube places the diagonal in neither of the detector's groups, only in those of the
    // other two partners, so it is finished explicitly here. It then receives the detector's
    // matching info and is remembered in m_crossCubeBlocks.
    diagonal->setCubeDone();
    diagonal->m_isCrossCube = true;
    diagonal->updateMatchingInfo(m_matchingInfo);
    m_crossCubeBlocks.emplace_back(diagonal);
  }
  // These two share a group with the detector, so they are only marked as part of a square and not
  // finished here.
  if (MatchBlock* horizontal = PartnerAt(current, m_point, shape.horizontal)) horizontal->m_isCube = true;
  if (MatchBlock* vertical = PartnerAt(current, m_point, shape.vertical)) vertical->m_isCube = true;
}

void MatchBlock::setCubeDone() {
  if (m_rowGroup) {
    // The trace line has to come first, because the ungrouping resets m_rowGroup.
    MatchHistory::AddGroupHistoryFormat(m_rowGroup.get(), "call setCubeDone::_ungroupingForRow : block.TestID[{0}]",
                                        m_historyID);
    _ungroupingForRow();
  }
  if (m_colGroup) {
    MatchHistory::AddGroupHistoryFormat(m_colGroup.get(), "call setCubeDone::_ungroupingForCol : block.TestID[{0}]",
                                        m_historyID);
    _ungroupingForCol();
  }
  // The finished block may itself be the detector of another square, whose partners would
  // otherwise keep bits pointing at it.
  if (!m_cubeInfo.IsEmpty()) releaseCubeGroup();
  switchToDone();
}
