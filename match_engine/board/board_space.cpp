/*
 * Converts between cells and world positions and holds the space that is current for the whole
 * program. Cell-to-world conversions flip the row, and the centre forms add half a block to the
 * corner. With the default measures, cell (0, 0) has its corner at x 0, z 9 and its centre at x
 * 0.5, z 9.5.
 */
#include "match_engine/board/board_space.h"

#include <cmath>

glm::vec3 CBoardSpace::PointToWorld(const CPoint& point, float y) const {
  return PointToWorld(point.m_row, point.m_col, y);
}

glm::vec3 CBoardSpace::PointToWorld(int row, int col, float y) const {
  return {BlockWidth * static_cast<float>(col), y, BlockHeight * static_cast<float>(RowNum - 1 - row)};
}

glm::vec3 CBoardSpace::PointToWorldOfCenter(const CPoint& point, float y) const {
  return PointToWorldOfCenter(point.m_row, point.m_col, y);
}

glm::vec3 CBoardSpace::PointToWorldOfCenter(int row, int col, float y) const {
  return {ColToWorldXOfCenter(col), y, RowToWorldZOfCenter(row)};
}

// The half sizes are fields of their own, not derived from the block sizes, so whoever changes one
// must set the other.
float CBoardSpace::ColToWorldXOfCenter(int col) const { return HalfBlockWidth + BlockWidth * static_cast<float>(col); }

float CBoardSpace::RowToWorldZOfCenter(int row) const {
  return HalfBlockHeight + BlockHeight * static_cast<float>(RowNum - 1 - row);
}

CPoint CBoardSpace::WorldToPoint(const glm::vec3& position) const {
  // `floor` rather than a cast, so negative values round down too. Nothing is clamped: a position
  // off the board can give a row or column outside it.
  const int fromBottom = static_cast<int>(std::floor((position.z + RoundingFactorH) / BlockHeight));
  const int col = static_cast<int>(std::floor((position.x + RoundingFactorW) / BlockWidth));
  return {RowNum - 1 - fromBottom, col};
}

glm::vec3 CBoardSpace::SnapToWorld(const glm::vec3& position) const {
  const float z0 = BlockHeight * std::floor((position.z + RoundingFactorH) / BlockHeight);
  const float x0 = BlockWidth * std::floor((position.x + RoundingFactorW) / BlockWidth);
  const float z = position.z >= z0 + HalfBlockHeight ? z0 + BlockHeight : z0;
  const float x = position.x >= x0 + HalfBlockWidth ? x0 + BlockWidth : x0;
  return {x, 0.0f, z};
}

// Built with the default measures on first use; `SetCurrent` assigns into this same object, so
// references from `Current` see the new values.
CBoardSpace& CBoardSpace::current() {
  static CBoardSpace space;
  return space;
}

const CBoardSpace& CBoardSpace::Current() { return current(); }

void CBoardSpace::SetCurrent(const CBoardSpace& space) { current() = space; }

void CBoardSpace::ResetCurrent() { current() = CBoardSpace{}; }
