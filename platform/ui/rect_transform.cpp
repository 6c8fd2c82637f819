/*
 * Resolves rectangles on demand from the stored anchors, pivot, position and size. CanvasRect
 * climbs through the parents that have a RectTransform until it meets a root canvas or runs out
 * and uses the screen, then RectIn is applied level by level on the way back. World values are the
 * canvas values times the root canvas's scale factor.
 */
#include "platform/ui/rect_transform.h"

#include "platform/input/screen.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }

bool IsCanvasRoot(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas != nullptr && canvas->IsRootCanvas();
}

UiRect ScreenCanvasRect() {
  return UiRect{{0.0f, 0.0f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
}

}  // namespace

glm::vec2 RectTransform::AnchoredPosition() const {
  if (IsCanvasRoot(GetGameObject())) return SizeDelta() * m_pivot;
  return m_anchoredPosition;
}

glm::vec2 RectTransform::SizeDelta() const {
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
    return canvas->Size();
  }
  return m_sizeDelta;
}

glm::vec2 RectTransform::OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }

glm::vec2 RectTransform::OffsetMax() const { return m_anchoredPosition + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and size 100, changing the offset from -50 to -30 gives size 80 and position 10, so OffsetMax is
// still 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 offset = v - OffsetMin();
  m_sizeDelta -= offset;
  m_anchoredPosition += offset * (glm::vec2(1.0f) - m_pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 offset = v - OffsetMax();
  m_sizeDelta += offset;
  m_anchoredPosition += offset * m_pivot;
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  const glm::vec2 anchorLo = parent.min + parent.size * m_anchorMin;
  const glm::vec2 anchorHi = parent.min + parent.size * m_anchorMax;
  const glm::vec2 size = (anchorHi - anchorLo) + m_sizeDelta;
  // The reference point lies between the anchors at the pivot's fraction. In a parent 200 wide
  // with anchors 0.25 and 0.75, size delta 20, pivot 0.5 and position 0, the size is 100 + 20 =
  // 120, the pivot sits at 100 and the left edge at 40.
  const glm::vec2 pivotAt = parent.min + parent.size * Lerp(m_anchorMin, m_anchorMax, m_pivot) + m_anchoredPosition;
  return UiRect{pivotAt - size * m_pivot, size};
}

UiRect RectTransform::ParentCanvasRect() const {
  const GameObject* parent = GetGameObject().Parent();
  if (parent != nullptr) {
    if (const RectTransform* above = FindRectTransform(*parent)) return above->CanvasRect();
  }
  return ScreenCanvasRect();
}

UiRect RectTransform::CanvasRect() const {
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
    return UiRect{{0.0f, 0.0f}, canvas->Size()};
  }
  return RectIn(ParentCanvasRect());
}

UiRect RectTransform::WorldRect() const {
  const UiRect local = CanvasRect();
  const float scale = ScaleFactor();
  return UiRect{local.min * scale, local.size * scale};
}

glm::vec2 RectTransform::WorldPosition() const {
  const UiRect rect = WorldRect();
  return rect.min + rect.size * m_pivot;
}

void RectTransform::SetWorldPosition(glm::vec2 position) {
  // A root canvas derives its position from its size, so a stored one would have no effect.
  if (IsCanvasRoot(GetGameObject())) return;
  const float scale = ScaleFactor();
  const UiRect parent = ParentCanvasRect();
  const glm::vec2 anchorRef = parent.min + parent.size * Lerp(m_anchorMin, m_anchorMax, m_pivot);
  // Solves RectIn's pivot equation for the anchored position, after bringing screen pixels back to
  // canvas units.
  m_anchoredPosition = position / scale - anchorRef;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* root = nullptr;
  for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
    // The climb goes on after a match so that the outermost canvas wins over nested ones.
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

float RectTransform::ScaleFactor() const {
  const Canvas* canvas = RootCanvas();
  return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

RectTransform* FindRectTransform(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (RectTransform* rt = o->GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

}  // namespace platform
