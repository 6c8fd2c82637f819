#pragma once
// The stage's authored layout helpers. A subarea is a named list of board
// points that stage conditions and decorators refer to (units staying on
// the points, units built on every point) with bulk operations over them.
// A squad is the holder object of a group of stage objects: it tags itself
// so the stage can find every squad when it ends, and it can reset the
// block makers placed under it.
#include <vector>

#include "framework/app/core/opal_component.h"
#include "match_engine/board/match_point.h"
#include "platform/object/object.h"

class MatchSubarea : public platform::Component {
 public:
  // Set in the editor, in authored order.
  std::vector<CPoint> m_points;

  std::vector<CPoint>& Points() { return m_points; }
  const std::vector<CPoint>& AsReadOnly() const { return m_points; }
  int Count() const { return static_cast<int>(m_points.size()); }

  // The points must lie inside the visible window: a point outside it is
  // logged and skipped.
  void VanishForBlockLayerUnit();
  // Layer by layer: sky, playground, underground.
  void VanishAllUnits();
  void SetSkipON();
};

class MatchSquad : public OpalComponent {
 public:
  static constexpr const char* kTag = "Squad";

  // Destroys the squad's object with everything under it.
  void Vanish();
  // Every block maker on the squad's object and below, the last found first.
  void ResetLimitOfBlockMakers();

 protected:
  void initialize() override;
};
