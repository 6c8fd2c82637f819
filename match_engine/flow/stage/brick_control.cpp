/*
 * Keeps one record per board cell and turns the registered records into opening colours. Init
 * sizes the table once and rolls the main-type flags, Set writes a fixed colour or a set of
 * allowed ones, and Shuffle then gives each open record a colour by comparing its four neighbours.
 * Colours are compared as bits, so that step is plain mask arithmetic. Item reads back the result;
 * an open cell answers -1 until it is coloured.
 */
#include "match_engine/flow/stage/brick_control.h"

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/random.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

namespace {

const std::string& TypeText() { return platform::TypeName<CBrickControl>(); }

// Type 3 gives 0x08. A value outside 0 to 6, such as the -1 of an uncoloured cell, gives no bit:
// Set takes that as an invalid type, `colour` as a neighbour that restricts nothing.
std::uint32_t ColourBit(int type) { return type >= 0 && type < 7 ? 1u << static_cast<std::uint32_t>(type) : 0u; }

}  // namespace

void CBrickControl::Init(int rowNum, int colNum, const std::optional<std::vector<int>>& probabilities) {
  if (m_rowNum > 0 || m_colNum > 0) {
    OpalLog::Error(platform::Format("[Opal] - {0}.Init( {1}, {2}): Reject, Already Init!", TypeText(), rowNum, colNum));
    return;
  }
  if (rowNum <= 0 || colNum <= 0) {
    OpalLog::Error(platform::Format("[Opal] - {0}.Init( {1}, {2}): Reject, Invalid size!", TypeText(), rowNum, colNum));
    return;
  }
  m_rowNum = rowNum;
  m_colNum = colNum;
  m_infoTable.assign(static_cast<std::size_t>(rowNum) * static_cast<std::size_t>(colNum), CBrickInfo{});
  m_useMainTypeTable.fill(false);
  if (!probabilities) return;
  for (std::size_t type = 0; type < m_useMainTypeTable.size() && type < probabilities->size(); ++type) {
    const int chance = (*probabilities)[type];
    m_useMainTypeTable[type] = chance > 0 && platform::Random::Range(0, chance) == 0;
  }
}

std::optional<std::size_t> CBrickControl::indexOf(int row, int col) const {
  if (row < 0 || row >= m_rowNum || col < 0 || col >= m_colNum || !IsValid()) return std::nullopt;
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_colNum) + static_cast<std::size_t>(col);
}

CBrickInfo* CBrickControl::getInfo(int row, int col) {
  const auto index = indexOf(row, col);
  return index ? &m_infoTable[*index] : nullptr;
}

const CBrickInfo* CBrickControl::getInfo(int row, int col) const {
  const auto index = indexOf(row, col);
  return index ? &m_infoTable[*index] : nullptr;
}

int CBrickControl::Item(const CPoint& point) const {
  const CBrickInfo* info = getInfo(point.m_row, point.m_col);
  return info != nullptr ? info->m_selectedType : -1;
}

bool CBrickControl::Item(int brickType) const {
  return brickType >= 0 && brickType < 7 && m_useMainTypeTable[static_cast<std::size_t>(brickType)];
}

// The checks all come before the first write, so a refused call leaves the record as it was.
void CBrickControl::Set(const CPoint& point, std::uint32_t brickFlags, bool rnd, int selectedType) {
  CBrickInfo* info = getInfo(point.m_row, point.m_col);
  const auto refuse = [&](const char* verdict) {
    OpalLog::Error(platform::Format("[Opal] - {0}.Set({1}, {2}, {3}, {4}): Reject, ", TypeText(), point, brickFlags,
                                    rnd, selectedType) +
                   verdict);
  };
  if (info == nullptr) return refuse("Invalid Point!");
  // Colours come from stage data: an empty or foreign colour set, or a type
  // that is no colour, is refused here rather than failing when the board
  // is coloured.
  if ((brickFlags & ~kAllBricks) != 0) return refuse("Invalid brick flags!");
  if (rnd && brickFlags == 0) return refuse("Empty brick flags!");
  if (!rnd && ColourBit(selectedType) == 0) return refuse("Invalid brick type!");
  info->m_brickFlags = brickFlags;
  info->m_rnd = rnd;
  info->m_selectedType = rnd ? -1 : selectedType;
}

// Row by row, left to right, each choice counts for the cells after it. On the first run an open
// neighbour below or to the right is still uncoloured, so from those sides only fixed colours
// weigh in.
void CBrickControl::Shuffle() {
  for (int row = 0; row < m_rowNum; ++row) {
    for (int col = 0; col < m_colNum; ++col) {
      CBrickInfo* info = getInfo(row, col);
      if (info != nullptr && info->m_rnd) colour(row, col, *info);
    }
  }
}

void CBrickControl::colour(int row, int col, CBrickInfo& info) {
  const CBrickInfo* above = getInfo(row - 1, col);
  const CBrickInfo* left = getInfo(row, col - 1);
  const CBrickInfo* below = getInfo(row + 1, col);
  const CBrickInfo* right = getInfo(row, col + 1);
  const auto colourOf = [](const CBrickInfo* n) { return n != nullptr ? ColourBit(n->m_selectedType) : 0u; };
  const auto inPair = [](const CBrickInfo* n) { return n != nullptr && n->m_among; };
  const std::uint32_t a = colourOf(above);
  const std::uint32_t l = colourOf(left);
  const std::uint32_t b = colourOf(below);
  const std::uint32_t r = colourOf(right);
  const std::uint32_t neighbours = a | l | b | r;
  // Colours this cell must not repeat on purpose: that of a neighbour already marked as repeating
  // another, and one found on two opposite sides, where this cell would join them into three.
  std::uint32_t barred = 0;
  if (inPair(above) || (a != 0 && a == b)) barred |= a;
  if (inPair(left) || (l != 0 && l == r)) barred |= l;
  if (inPair(below)) barred |= b;
  if (inPair(right)) barred |= r;
  const std::uint32_t allowed = info.m_brickFlags & kAllBricks;
  if (allowed == 0) {
    // Refused when registered; a record that reaches here anyway is left
    // uncoloured instead of drawing from nothing.
    OpalLog::Error(
        platform::Format("[Opal] - {0}.Shuffle(): empty brick flags, row={1}, col={2}!", TypeText(), row, col));
    return;
  }
  // With allowed 0x0F, colour 1 above and colour 2 to the left, neighbours is 0x06 and the free
  // set 0x09. If the cell above is marked as a pair, barred is 0x02 and only 0x04 is left for
  // pairing.
  const std::uint32_t freeColours = allowed & ~neighbours;
  // Each allowed colour already touches this cell, so one of them is repeated, barred or not.
  if (freeColours == 0) {
    info.m_selectedType = Bitwise::RandIndex(allowed);
    OpalLog::Warning(
        platform::Format("[Opal] - {0}.Shuffle(): select origin type, row={1}, col={2}!", TypeText(), row, col));
    return;
  }
  const std::uint32_t pairColours = allowed & neighbours & ~barred;
  // The roll is made only when there is a colour to repeat; m_among then bars that colour for
  // neighbours coloured later.
  if (pairColours != 0 && platform::Random::Range(0, kPairChance) == 0) {
    info.m_selectedType = Bitwise::RandIndex(pairColours);
    info.m_among = true;
    return;
  }
  info.m_selectedType = Bitwise::RandIndex(freeColours);
}
