#pragma once
// A hinted move: moving the block at `m_point` one cell in `m_direction`
// makes a match of the kind `m_order` (a skill hint names the special piece
// to fire and points NORTH). The unit database's `GetHint` makes them from
// its live pair groups, then lone bricks, then special pieces.
#include <cstdint>
#include <memory>

#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_point.h"

// COUNT sizes the per-order lists of the search; NONE shares its value.
enum class HintOrder : std::int32_t {
  THREE = 0,
  FOUR = 1,
  CROSS = 2,
  FIVE = 3,
  COUNT = 4,
  NONE = 4,
  CUBE = 5,
  SKILL = 6
};

class CHintInfo {
 public:
  CHintInfo(int row, int col, CardinalDirection direction, HintOrder order)
      : m_point(row, col), m_direction(direction), m_order(order) {}
  CHintInfo(const CPoint& point, CardinalDirection direction, HintOrder order)
      : m_point(point), m_direction(direction), m_order(order) {}

  CPoint m_point;
  CardinalDirection m_direction = CardinalDirection::NORTH;
  HintOrder m_order = HintOrder::COUNT;
};
// No hint is an empty pointer.
using CHintInfoPtr = std::shared_ptr<CHintInfo>;
