#pragma once
// Layout groups place the live children of their object that have a
// rectangle, in child order, inside the object's rectangle less its
// padding. A placed child is pinned to the upper-left corner (its anchors
// there, its pivot kept); the group keeps its size (the grid sets every
// child to its cell size). The block of children is aligned in the inner
// rectangle by the child alignment. Placing happens every late update and
// whenever `SetLayout` is called (after adding children, to read their
// places at once).
//
// Horizontal: side by side from the left, `spacing` apart. Vertical: one
// under the other from the top. Grid: cells of `cellSize`, `spacing` apart,
// filling a row left to right and wrapping to the next row when the inner
// width has no room for another cell (at least one cell per row).
#include <glm/vec2.hpp>

#include "platform/object/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_anchor.h"

namespace platform {

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  FIELDS(left, right, top, bottom)
};

class LayoutGroup : public Component {
 public:
  const RectOffset& Padding() const { return m_padding; }
  void SetPadding(RectOffset padding) { m_padding = padding; }
  TextAnchor ChildAlignment() const { return m_childAlignment; }
  void SetChildAlignment(TextAnchor alignment) { m_childAlignment = alignment; }

  void SetLayout();
  void LateUpdate() override { SetLayout(); }

 protected:
  struct Child {
    RectTransform* rect;
    glm::vec2 size;
  };
  // Where each child's upper-left corner goes, from the inner rectangle's
  // upper-left corner, x right and y down.
  virtual void Place(const Child* children, int count, glm::vec2 inner, glm::vec2* corners) = 0;
  // The grid's cell size; others keep each child's size.
  virtual bool SetsSize(glm::vec2* /*size*/) const { return false; }
  // Offset of a block of `used` in `room` along x (column) or y (row).
  float AlignX(float used, float room) const;
  float AlignY(float used, float room) const;

  RectOffset m_padding;
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return m_spacing; }
  void SetSpacing(float spacing) { m_spacing = spacing; }

 protected:
  void Place(const Child* children, int count, glm::vec2 inner, glm::vec2* corners) override;

 private:
  float m_spacing = 0.0f;

 public:
  FIELDS(m_padding, m_childAlignment, m_spacing)
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return m_spacing; }
  void SetSpacing(float spacing) { m_spacing = spacing; }

 protected:
  void Place(const Child* children, int count, glm::vec2 inner, glm::vec2* corners) override;

 private:
  float m_spacing = 0.0f;

 public:
  FIELDS(m_padding, m_childAlignment, m_spacing)
};

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 CellSize() const { return m_cellSize; }
  void SetCellSize(glm::vec2 size) { m_cellSize = size; }
  glm::vec2 Spacing() const { return m_spacing; }
  void SetSpacing(glm::vec2 spacing) { m_spacing = spacing; }
  // Cells a row holds in the group's rectangle as it stands.
  int ColumnCount() const;

 protected:
  void Place(const Child* children, int count, glm::vec2 inner, glm::vec2* corners) override;
  bool SetsSize(glm::vec2* size) const override {
    *size = m_cellSize;
    return true;
  }

 private:
  int ColumnsIn(float width) const;

  glm::vec2 m_cellSize{100.0f};
  glm::vec2 m_spacing{0.0f};

 public:
  FIELDS(m_padding, m_childAlignment, m_cellSize, m_spacing)
};

}  // namespace platform
