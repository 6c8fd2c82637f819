#pragma once
// The rectangle of a user-interface element, relative to its parent's
// rectangle: anchors (fractions of the parent), a pivot (fraction of its
// own rectangle), the pivot's position from the anchors' reference point,
// and the size beyond the anchors' extent. Units are those of the canvas
// (screen pixels divided by the canvas's scale factor); "world" values are
// screen pixels, origin at the lower left.
#include <glm/vec2.hpp>

#include "platform/object/object.h"

namespace platform {

class Canvas;

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin() const { return m_anchorMin; }
  glm::vec2 AnchorMax() const { return m_anchorMax; }
  glm::vec2 Pivot() const { return m_pivot; }
  // A root canvas's rectangle is the screen's: it answers the canvas size
  // and the matching position whatever was stored.
  glm::vec2 AnchoredPosition() const;
  glm::vec2 SizeDelta() const;
  void SetAnchorMin(glm::vec2 v) { m_anchorMin = v; }
  void SetAnchorMax(glm::vec2 v) { m_anchorMax = v; }
  void SetPivot(glm::vec2 v) { m_pivot = v; }
  void SetAnchoredPosition(glm::vec2 v) { m_anchoredPosition = v; }
  void SetSizeDelta(glm::vec2 v) { m_sizeDelta = v; }

  // Lower-left and upper-right corners relative to the anchors' corners.
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // This rectangle inside a parent rectangle, both in canvas units.
  UiRect RectIn(const UiRect& parent) const;
  // The rectangle in canvas units and in screen pixels.
  UiRect CanvasRect() const;
  UiRect WorldRect() const;
  // The pivot in screen pixels; setting it moves the anchored position.
  glm::vec2 WorldPosition() const;
  void SetWorldPosition(glm::vec2 position);

  // The root canvas this element is drawn on, or none.
  Canvas* RootCanvas() const;
  // The canvas's scale factor (1 without a canvas).
  float ScaleFactor() const;

 private:
  UiRect ParentCanvasRect() const;

  glm::vec2 m_anchorMin{0.5f};
  glm::vec2 m_anchorMax{0.5f};
  glm::vec2 m_anchoredPosition{0.0f};
  glm::vec2 m_sizeDelta{100.0f};
  glm::vec2 m_pivot{0.5f};

 public:
  FIELDS(m_anchorMin, m_anchorMax, m_anchoredPosition, m_sizeDelta, m_pivot)
};

// The element's rectangle transform: on its own object, or the nearest one
// above it; none outside any.
RectTransform* FindRectTransform(const GameObject& object);

}  // namespace platform
