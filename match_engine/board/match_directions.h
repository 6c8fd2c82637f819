#pragma once
// Directions on the board and the geometric lookups over them. Row 0 is the
// top row, column 0 the left column; north is row - 1 (world +z), east is
// column + 1 (world +x). Neighbours are computed without bounds checks: the
// board answers no cell for a point off it.
#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "match_engine/board/flag_ops.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"

enum class CardinalDirection : std::int32_t { NORTH = 0, WEST = 1, SOUTH = 2, EAST = 3 };

enum class CardinalDirectionBit : std::uint32_t { NONE = 0, NORTH = 1, WEST = 2, SOUTH = 4, EAST = 8, ALL = 15 };
template <>
struct MatchFlagEnum<CardinalDirectionBit> : std::true_type {};

constexpr CardinalDirectionBit ToCardinalBit(CardinalDirection dir) {
  return static_cast<CardinalDirectionBit>(1u << static_cast<std::uint32_t>(dir));
}

enum class MatchDirection : std::uint32_t {
  NONE = 0,
  UP = 1,
  DOWN = 2,
  LEFT = 4,
  RIGHT = 8,
  UP_LEFT = 5,
  DOWN_LEFT = 6,
  UP_RIGHT = 9,
  DOWN_RIGHT = 10,
};
template <>
struct MatchFlagEnum<MatchDirection> : std::true_type {};

struct CellOffset {
  std::int32_t row;
  std::int32_t col;
};

class MatchPointHelper {
 public:
  static MatchDirection ToDirection(const CPoint& origin, const CPoint& destination);
  // Length: the cells between them along one row or column; 0 otherwise.
  static MatchDirection ToDirection(const CPoint& origin, const CPoint& destination, int& length);

  // END: the invalid point, silently.
  static CPoint Navigate(const CPoint& origin, MatchMilepost milepost);
  // END: the invalid point, with a log line.
  static CPoint _Navigate(const CPoint& origin, MatchMilepost milepost);
  static CPoint Navigate(const CPoint& origin, CardinalDirection dir);

  static CellOffset Offset(MatchMilepost milepost);

 private:
  static constexpr std::array<CellOffset, 8> kMilepostOffsets{
      {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
  static constexpr std::array<CellOffset, 4> kCardinalOffsets{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
};

class CCardinalDirectionHelper {
 public:
  // Looks from the given side of a cell towards the opposite side, world up.
  static const glm::quat& Rotation(CardinalDirection dir);
};

class MilepostHelper {
 public:
  // (m + 1) mod 8; END logs and answers END.
  static MatchMilepost CCW(MatchMilepost milepost);
  // (m + 7) mod 8; END logs and answers END.
  static MatchMilepost CW(MatchMilepost milepost);
};
