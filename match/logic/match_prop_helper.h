#pragma once
// The prop kinds' footprints. A prop stands on its point, the bottom-left
// cell of its footprint: the footprint spans the rows above the point and
// the columns to its right.
#include <array>
#include <cstdint>

#include "framework/foundation/delegates.h"
#include "match_engine/board/match_point.h"

enum class MatchPropBit : std::uint32_t {
  NONE = 0, STEAK = 1, DELIVERY_BOX = 2, STONE = 4, GIFT_BOX = 8, MIDDLE_STONE_V = 16, MIDDLE_STONE_H = 32,
  BIG_THREAD = 64, BIG_THREAD_BASKET = 128, BRICK_GLASS_BOX = 256, GOLD_NOTE = 512, SKILL_GLASS_BOX = 1024,
  BIG_STONE = 2048
};

struct MatchPropLayout {
  static constexpr int LAST = 11;
  static constexpr int COUNT = 12;
  static constexpr int DIGIT_BIT = 4;
  static constexpr std::uint32_t MASK = 4095;
  static constexpr std::uint32_t MIDDLE_STONE_MASK = 48;
  static constexpr std::uint32_t AIRPLANE_TAKE_DMG_MASK = 4047;
};

class CMatchPropHelper {
 public:
  // (rows, columns) of each kind's footprint, by `MatchPropType`.
  static const std::array<CPoint, MatchPropLayout::COUNT> PROP_SIZE_TBL;

  // Every footprint cell, top row first and left to right within a row;
  // false at the first cell the functor refuses (the rest are not
  // visited). An unknown kind covers its point only.
  static bool ForEachSize(int propType, const CPoint& point, const T_Delegate<bool, int, int>& functor);
  static bool ForEachSize(int propType, int row, int column, const T_Delegate<bool, int, int>& functor);
  static CPoint SizeOf(int propType);
};

