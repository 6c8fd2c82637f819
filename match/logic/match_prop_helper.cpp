/*
 * Maps a prop kind to its footprint and walks the footprint's cells from the anchor point; both
 * walks go through SizeOf, so one table decides them all.
 */
#include "match/logic/match_prop_helper.h"

const std::array<CPoint, MatchPropLayout::COUNT> CMatchPropHelper::PROP_SIZE_TBL = {
    CPoint(1, 1),  // STEAK
    CPoint(1, 1),  // DELIVERY_BOX
    CPoint(1, 1),  // STONE
    CPoint(1, 1),  // GIFT_BOX
    CPoint(2, 1),  // MIDDLE_STONE_V
    CPoint(1, 2),  // MIDDLE_STONE_H
    CPoint(2, 2),  // BIG_THREAD
    CPoint(2, 2),  // BIG_THREAD_BASKET
    CPoint(1, 1),  // BRICK_GLASS_BOX
    CPoint(1, 1),  // GOLD_NOTE
    CPoint(1, 1),  // SKILL_GLASS_BOX
    CPoint(2, 2),  // BIG_STONE
};

CPoint CMatchPropHelper::SizeOf(int propType) {
  if (propType < 0 || propType >= MatchPropLayout::COUNT) return CPoint(1, 1);
  return PROP_SIZE_TBL[static_cast<std::size_t>(propType)];
}

bool CMatchPropHelper::ForEachSize(int propType, const CPoint& point, const T_Delegate<bool, int, int>& functor) {
  return ForEachSize(propType, point.m_row, point.m_col, functor);
}

bool CMatchPropHelper::ForEachSize(int propType, int row, int column, const T_Delegate<bool, int, int>& functor) {
  const CPoint size = SizeOf(propType);
  // The row loop starts above the anchor and ends on it, while columns start on it. Kind 4 (2 x 1)
  // at row 5, column 3 visits (4, 3), then (5, 3).
  for (int r = row - size.m_row + 1; r <= row; ++r) {
    for (int c = column; c < column + size.m_col; ++c) {
      if (!functor(r, c)) return false;
    }
  }
  return true;
}
