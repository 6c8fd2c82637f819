/*
 * Tests whether a step may cross a cell's barriers and builds the lists of offsets inside a
 * circle. Both barrier tests look up the sides a direction needs in one table, `IN` after turning
 * the direction round. Circle lists are built on first request and kept in a static map, so `Init`
 * has to run before the first `GetCirclePattern`.
 */
#include "match_engine/board/barrier_helpers.h"

#include <array>

#include "framework/foundation/opal_log.h"

namespace {

using B = CardinalDirectionBit;

// Indexed by milepost, counterclockwise from north (0) to north-east (7). Opposite directions must
// stay four entries apart, because `IN` relies on it.
constexpr std::array<std::uint32_t, 8> kOutRefused{
    ToBits(B::NORTH),
    ToBits(B::NORTH) | ToBits(B::WEST),
    ToBits(B::WEST),
    ToBits(B::WEST) | ToBits(B::SOUTH),
    ToBits(B::SOUTH),
    ToBits(B::SOUTH) | ToBits(B::EAST),
    ToBits(B::EAST),
    ToBits(B::NORTH) | ToBits(B::EAST),
};

bool Passes(CardinalDirectionBit flags, int milepost) {
  if (!IsMovementMilepost(milepost)) return true;
  const std::uint32_t refused = kOutRefused[static_cast<std::size_t>(milepost)];
  // Blocks only when every listed side is closed: with NORTH alone closed, milepost 0 is refused
  // but milepost 1 (NORTH and WEST) passes.
  return (ToBits(flags) & refused) != refused;
}

}  // namespace

bool CBarrierHelper::OUT(CardinalDirectionBit barrierFlags, MatchMilepost milepost) {
  if (barrierFlags == CardinalDirectionBit::NONE) return true;
  return Passes(barrierFlags, static_cast<int>(milepost));
}

bool CBarrierHelper::IN(CardinalDirectionBit barrierFlags, MatchMilepost milepost) {
  if (barrierFlags == CardinalDirectionBit::NONE) return true;
  const int value = static_cast<int>(milepost);
  // Must come before the remainder below, which would turn a value that is no direction into a
  // valid index.
  if (!IsMovementMilepost(value)) return true;
  // Milepost 1 becomes 5, so entering towards the north-west tests SOUTH and EAST.
  return Passes(barrierFlags, (value + 4) % 8);
}

void CCastHelper::Init() { m_magnitudeOfUnit = 0.70710677f; }

void CCastHelper::Clear() { m_circlePatterns.clear(); }

const std::vector<CPoint>& CCastHelper::GetCirclePattern(float radius) {
  const auto found = m_circlePatterns.find(radius);
  if (found != m_circlePatterns.end()) return found->second;
  // Cached before it is filled: a pattern asked for before `Init` stays
  // empty until the next `Clear`.
  std::vector<CPoint>& pattern = m_circlePatterns[radius];
  _makeCirclePattern(radius, pattern);
  return pattern;
}

void CCastHelper::_makeCirclePattern(float radius, std::vector<CPoint>& pattern) {
  if (m_magnitudeOfUnit == 0.0f) {
    OpalLog::Error("[Opal] --- CCastHelper._makeCirclePattern(): Must be Initialized!");
    return;
  }
  const int r = static_cast<int>(radius);
  const int d = static_cast<int>(m_magnitudeOfUnit * radius);
  const float limit = radius * radius;
  if (d >= 1) {
    // No distance test is needed here: with col < row <= d, the squared distance stays below 2 * d
    // * d, which is within the radius.
    for (int row = 2; row <= d; ++row) {
      for (int col = 1; col < row; ++col) pattern.emplace_back(row, col);
    }
    int bound = d;
    for (int row = d + 1; row <= r; ++row) {
      // The widest column can only shrink as the row grows, so the search resumes from the
      // previous row's bound.
      int n = bound;
      while (n >= 1 && static_cast<float>(row * row + n * n) > limit) --n;
      if (n < 1) continue;
      for (int col = n; col >= 1; --col) pattern.emplace_back(row, col);
      bound = n;
    }
    const std::size_t lower = pattern.size();
    for (std::size_t i = 0; i < lower; ++i) pattern.emplace_back(pattern[i].m_col, pattern[i].m_row);
    // Diagonal cells are added after the row/column swap and axis cells after the sign flips,
    // since either step would duplicate them. Radius 3 gives d = 2: (2,1), its swap, (1,1) and
    // (2,2) become 16 offsets, and the axes add 12, making 28.
    for (int k = 1; k <= d; ++k) pattern.emplace_back(k, k);
    const std::size_t upper = pattern.size();
    for (std::size_t i = 0; i < upper; ++i) pattern.emplace_back(-pattern[i].m_row, pattern[i].m_col);
    const std::size_t half = pattern.size();
    for (std::size_t i = 0; i < half; ++i) pattern.emplace_back(pattern[i].m_row, -pattern[i].m_col);
  }
  for (int k = 1; k <= r; ++k) {
    pattern.emplace_back(k, 0);
    pattern.emplace_back(-k, 0);
    pattern.emplace_back(0, k);
    pattern.emplace_back(0, -k);
  }
}
