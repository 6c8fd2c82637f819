#pragma once
// Barrier leave/enter tests and cached circle patterns.
#include <map>
#include <vector>

#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/match_point.h"

class CBarrierHelper {
 public:
  // A straight move is refused by the one side it crosses; a diagonal move
  // only when both sides of the corner it passes are closed.
  static bool OUT(CardinalDirectionBit barrierFlags, MatchMilepost milepost);
  // Entering in a direction is leaving in the opposite one.
  static bool IN(CardinalDirectionBit barrierFlags, MatchMilepost milepost);
};

class CCastHelper {
 public:
  static void Init();
  // Empties the cache; patterns handed out before must not be used after.
  static void Clear();
  // Every offset other than (0, 0) within the radius, in the builder's
  // fixed order. Built once per exact radius and shared.
  static const std::vector<CPoint>& GetCirclePattern(float radius);

 private:
  static void _makeCirclePattern(float radius, std::vector<CPoint>& pattern);

  static inline std::map<float, std::vector<CPoint>> m_circlePatterns;
  static inline float m_magnitudeOfUnit = 0.0f;
};
