#pragma once
// Cells and world positions. Cell (row, col) has its world corner at
// x = BlockWidth x col, y = 0, z = BlockHeight x (RowNum - 1 - row): row 0
// is the top row and lies farthest along z. The stage's logic component
// installs its board's measures as the current space when it starts, so
// that units below the turn flow can place their objects; until then (and
// after it goes) the current space is the logic component's defaults.
#include <glm/vec3.hpp>

#include "match_engine/board/match_point.h"

class CBoardSpace {
 public:
  int RowNum = 10;
  int ColNum = 10;
  float BlockWidth = 1.0f;
  float BlockHeight = 1.0f;
  float RoundingFactorW = 1.0f;
  float RoundingFactorH = 1.0f;
  float HalfBlockWidth = 0.5f;
  float HalfBlockHeight = 0.5f;

  glm::vec3 PointToWorld(const CPoint& point, float y = 0.0f) const;
  glm::vec3 PointToWorld(int row, int col, float y = 0.0f) const;
  glm::vec3 PointToWorldOfCenter(const CPoint& point, float y = 0.0f) const;
  glm::vec3 PointToWorldOfCenter(int row, int col, float y = 0.0f) const;
  float ColToWorldXOfCenter(int col) const;
  float RowToWorldZOfCenter(int row) const;
  CPoint WorldToPoint(const glm::vec3& position) const;
  // The nearest cell corner, at height 0.
  glm::vec3 SnapToWorld(const glm::vec3& position) const;

  static const CBoardSpace& Current();
  static void SetCurrent(const CBoardSpace& space);
  static void ResetCurrent();

 private:
  static CBoardSpace& current();
};
