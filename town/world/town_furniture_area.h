#pragma once
// A furniture slot of the shop interior as the touch routing meets it: its
// item kind, where the player stands to use it, and the touch and select
// notices it takes.
#include <cstdint>

#include <glm/vec3.hpp>

#include "town/world/town_touch.h"

class TownIndoorFurnitureArea final : public TownBaseObject, public ITownTouchObject {
 public:
  std::int32_t m_itemKind = 50;
  glm::vec3 m_interactionOrigin{0.0f};
  glm::vec3 m_balloonPos{0.0f};
  FIELDS(m_itemKind, m_interactionOrigin, m_balloonPos)

  TownTouchObjectType Type() const override { return TownTouchObjectType::FURNITURE_AREA; }
  // Slots walked on like floor.
  bool IsWalkable() const { return m_itemKind == 64 || m_itemKind == 65 || m_itemKind == 77; }

  void OnTouch() { ++m_touches; }
  void OnSelect(bool selected) { m_selected = selected; }
  bool IsSelected() const { return m_selected; }
  int Touches() const { return m_touches; }

 private:
  bool m_selected = false;
  int m_touches = 0;
};
