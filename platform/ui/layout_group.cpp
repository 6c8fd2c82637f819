/*
 * Turns a group's rectangle and children into positions. SetLayout collects the active children
 * with their sizes, lets the subclass's Place compute corners measured from the upper left with y
 * down, then converts those corners to anchored positions with y up. Place relies on SetLayout for
 * a count of at least one and for room in the corner array.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Enough for any list a screen shows; more children are left where they are.
constexpr int kMaxChildren = 512;

}  // namespace

// The remainder picks the column, so the alignment values must run row by row in threes. With 300
// of room and 200 used, the columns give offsets 0, 50 and 100. A block larger than the room gets
// a negative offset and spills over the left or both sides.
float LayoutGroup::AlignX(float used, float room) const {
  const int column = static_cast<int>(m_childAlignment) % 3;
  return (room - used) * 0.5f * static_cast<float>(column);
}

float LayoutGroup::AlignY(float used, float room) const {
  const int row = static_cast<int>(m_childAlignment) / 3;
  return (room - used) * 0.5f * static_cast<float>(row);
}

void LayoutGroup::SetLayout() {
  if (IsDestroyed()) return;
  const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  if (own == nullptr) return;
  const UiRect rect = own->CanvasRect();
  Child children[kMaxChildren];
  glm::vec2 corners[kMaxChildren];
  int count = 0;
  glm::vec2 cell(0.0f);
  const bool sized = SetsSize(&cell);
  for (GameObject* child : GetGameObject().Children()) {
    if (count == kMaxChildren) break;
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    // The resolved size is taken, not the stored one, so a child that stretched with its parent
    // keeps the size it had once its anchors are pinned below.
    children[count++] = Child{rt, sized ? cell : rt->RectIn(UiRect{{0.0f, 0.0f}, rect.size}).size};
  }
  if (count == 0) return;
  const glm::vec2 inner(rect.size.x - m_padding.left - m_padding.right, rect.size.y - m_padding.top - m_padding.bottom);
  Place(children, count, inner, corners);
  for (int i = 0; i < count; ++i) {
    RectTransform& rt = *children[i].rect;
    const glm::vec2 size = children[i].size;
    const glm::vec2 corner(m_padding.left + corners[i].x, m_padding.top + corners[i].y);
    rt.SetAnchorMin({0.0f, 1.0f});
    rt.SetAnchorMax({0.0f, 1.0f});
    rt.SetSizeDelta(size);
    // Anchored positions point at the pivot and count upward from the top edge, hence the minus
    // sign. With a corner 10 down, a height of 40 and a pivot of 0.5, y becomes -(10 + 20) = -30.
    rt.SetAnchoredPosition({corner.x + rt.Pivot().x * size.x, -(corner.y + (1.0f - rt.Pivot().y) * size.y)});
  }
}

void HorizontalLayoutGroup::Place(const Child* children, int count, glm::vec2 inner, glm::vec2* corners) {
  float used = m_spacing * static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) used += children[i].size.x;
  float x = AlignX(used, inner.x);
  for (int i = 0; i < count; ++i) {
    corners[i] = glm::vec2(x, AlignY(children[i].size.y, inner.y));
    x += children[i].size.x + m_spacing;
  }
}

void VerticalLayoutGroup::Place(const Child* children, int count, glm::vec2 inner, glm::vec2* corners) {
  float used = m_spacing * static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) used += children[i].size.y;
  float y = AlignY(used, inner.y);
  for (int i = 0; i < count; ++i) {
    corners[i] = glm::vec2(AlignX(children[i].size.x, inner.x), y);
    y += children[i].size.y + m_spacing;
  }
}

int GridLayoutGroup::ColumnsIn(float width) const {
  const float step = m_cellSize.x + m_spacing.x;
  if (step <= 0.0f) return 1;
  // A row of n cells has only n - 1 gaps, so one gap is added to the width before dividing: 320
  // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps rounding from
  // losing a cell that fits exactly.
  return std::max(1, static_cast<int>(std::floor((width + m_spacing.x) / step + 1e-4f)));
}

int GridLayoutGroup::ColumnCount() const {
  if (IsDestroyed()) return 1;
  const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  const float width = own != nullptr ? own->CanvasRect().size.x : 0.0f;
  return ColumnsIn(width - m_padding.left - m_padding.right);
}

void GridLayoutGroup::Place(const Child* /*children*/, int count, glm::vec2 inner, glm::vec2* corners) {
  // Capping at the count makes a single short row align by the cells it really has.
  const int columns = std::min(count, ColumnsIn(inner.x));
  // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  const glm::vec2 used(static_cast<float>(columns) * m_cellSize.x + static_cast<float>(columns - 1) * m_spacing.x,
                       static_cast<float>(rows) * m_cellSize.y + static_cast<float>(rows - 1) * m_spacing.y);
  const glm::vec2 origin(AlignX(used.x, inner.x), AlignY(used.y, inner.y));
  for (int i = 0; i < count; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    corners[i] = origin + glm::vec2(static_cast<float>(column) * (m_cellSize.x + m_spacing.x),
                                    static_cast<float>(row) * (m_cellSize.y + m_spacing.y));
  }
}

}  // namespace platform
