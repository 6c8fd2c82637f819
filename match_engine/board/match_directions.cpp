/*
 * Turns pairs of cells into directions, and directions into neighbouring cells, offsets and
 * rotations. The eight mileposts run counter-clockwise from UP, and that numbering is both the
 * index into the offset table and the basis for turning by modular arithmetic. END is no step, so
 * the milepost functions test the range before they use the number.
 */
#include "match_engine/board/match_directions.h"

#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "framework/foundation/opal_log.h"
#include "platform/text/format.h"

namespace {

std::uint32_t VerticalPart(std::int32_t from, std::int32_t to) {
  if (to < from) return ToBits(MatchDirection::UP);
  if (to > from) return ToBits(MatchDirection::DOWN);
  return 0;
}

std::uint32_t HorizontalPart(std::int32_t from, std::int32_t to) {
  if (to < from) return ToBits(MatchDirection::LEFT);
  if (to > from) return ToBits(MatchDirection::RIGHT);
  return 0;
}

}  // namespace

MatchDirection MatchPointHelper::ToDirection(const CPoint& origin, const CPoint& destination) {
  // The vertical bits (1, 2) and the horizontal bits (4, 8) never overlap, so the OR is itself a
  // named member: up and left is 1 | 4 = 5, UP_LEFT. Equal points give NONE.
  return static_cast<MatchDirection>(VerticalPart(origin.m_row, destination.m_row) |
                                     HorizontalPart(origin.m_col, destination.m_col));
}

MatchDirection MatchPointHelper::ToDirection(const CPoint& origin, const CPoint& destination, int& length) {
  length = 0;
  if (origin.m_col == destination.m_col) length = std::abs(destination.m_row - origin.m_row);
  if (origin.m_row == destination.m_row) length = std::abs(destination.m_col - origin.m_col);
  return ToDirection(origin, destination);
}

CellOffset MatchPointHelper::Offset(MatchMilepost milepost) {
  const auto index = static_cast<std::int32_t>(milepost);
  // END is -999 and would become a huge index after the unsigned cast.
  if (!IsMovementMilepost(index)) return {0, 0};
  return kMilepostOffsets[static_cast<std::size_t>(index)];
}

CPoint MatchPointHelper::Navigate(const CPoint& origin, MatchMilepost milepost) {
  // Tested here although Offset tests too: its {0, 0} for END would return the origin as if it
  // were a neighbour.
  if (!IsMovementMilepost(static_cast<std::int32_t>(milepost))) return CPoint::Invalid;
  const CellOffset offset = Offset(milepost);
  return {origin.m_row + offset.row, origin.m_col + offset.col};
}

CPoint MatchPointHelper::_Navigate(const CPoint& origin, MatchMilepost milepost) {
  if (!IsMovementMilepost(static_cast<std::int32_t>(milepost))) {
    OpalLog::Error(platform::Format("MatchPointHelper._Navigate({0},{1}): Reject, milepost is END!", origin, milepost));
    return CPoint::Invalid;
  }
  return Navigate(origin, milepost);
}

CPoint MatchPointHelper::Navigate(const CPoint& origin, CardinalDirection dir) {
  // The mask keeps the index within the four entries; 4 wraps to NORTH.
  const auto index = static_cast<std::size_t>(dir) & 3u;
  return {origin.m_row + kCardinalOffsets[index].row, origin.m_col + kCardinalOffsets[index].col};
}

// The table is built once, on the first call, and the returned reference stays valid afterwards.
// SOUTH looks along +z, hence the identity.
const glm::quat& CCardinalDirectionHelper::Rotation(CardinalDirection dir) {
  // Left-handed look-at: the rotation that turns +z onto the given vector.
  static const std::array<glm::quat, 4> table{
      glm::quatLookAtLH(glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f)),
      glm::quatLookAtLH(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)),
      glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
      glm::quatLookAtLH(glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)),
  };
  return table[static_cast<std::size_t>(dir) & 3u];
}

MatchMilepost MilepostHelper::CCW(MatchMilepost milepost) {
  const auto value = static_cast<std::int32_t>(milepost);
  if (!IsMovementMilepost(value)) {
    OpalLog::Error(platform::Format("MilepostHelper.CCW({0}): Invalid Call!", milepost));
    return MatchMilepost::END;
  }
  // UP_RIGHT wraps round to UP: (7 + 1) % 8 = 0.
  return static_cast<MatchMilepost>((value + 1) % 8);
}

MatchMilepost MilepostHelper::CW(MatchMilepost milepost) {
  const auto value = static_cast<std::int32_t>(milepost);
  if (!IsMovementMilepost(value)) {
    OpalLog::Error(platform::Format("MilepostHelper.CW({0}): Invalid Call!", milepost));
    return MatchMilepost::END;
  }
  // Adding 7 steps back by one without a negative remainder: UP gives (0 + 7) % 8 = 7, UP_RIGHT,
  // while (0 - 1) % 8 is -1 in C++.
  return static_cast<MatchMilepost>((value + 7) % 8);
}
