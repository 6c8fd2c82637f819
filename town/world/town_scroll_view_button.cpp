/*
 * Moves a horizontal list by whole items when its arrow buttons are clicked, and turns a character
 * model under a drag. A click measures the item width afresh, works out the neighbouring item
 * boundary from the content's anchored x, and hands the new x to moveTo.
 */
#include "town/world/town_scroll_view_button.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/object/world.h"

void TownScrollViewButton_UICtrl::initialize() {
  // The listeners hold a Ref and resolve it at each click, so a click after this component has
  // gone does nothing.
  const platform::Ref<TownScrollViewButton_UICtrl> self(this);
  if (platform::Button* inc = IncrementButton.Get()) {
    inc->OnClick().AddListener([self] {
      if (TownScrollViewButton_UICtrl* b = self.Get()) b->OnClickedIncrement();
    });
  }
  if (platform::Button* dec = DecrementButton.Get()) {
    dec->OnClick().AddListener([self] {
      if (TownScrollViewButton_UICtrl* b = self.Get()) b->OnClickedDecrement();
    });
  }
}

float TownScrollViewButton_UICtrl::step() const {
  const platform::RectTransform* content = ContentRect.Get();
  const platform::GameObject* first = content != nullptr ? content->GetGameObject().Child(0) : nullptr;
  const platform::RectTransform* item = first != nullptr ? first->GetComponent<platform::RectTransform>() : nullptr;
  return item != nullptr ? item->CanvasRect().size.x + OffsetWidth : 0.0f;
}

// ContentRect must be set, which both callers check first. Scrolling is stopped before the move so
// that leftover motion does not carry the list off the boundary; y is kept.
void TownScrollViewButton_UICtrl::moveTo(float x) {
  platform::RectTransform* content = ContentRect.Get();
  if (platform::ScrollRect* scroll = TargetScrollRect.Get()) scroll->StopMovement();
  const glm::vec2 at = content->AnchoredPosition();
  content->SetAnchoredPosition(glm::vec2(x, at.y));
}

void TownScrollViewButton_UICtrl::OnClickedIncrement() {
  platform::RectTransform* content = ContentRect.Get();
  const float width = step();
  if (content == nullptr || width <= 0.0f) return;
  // With width 100 and x at -199.97, the offset lifts 1.9997 to 2.0002, so index is 2 and the
  // target 300. Without it the click would move the list by only 0.03.
  const float index = std::floor((std::abs(content->AnchoredPosition().x) + m_selfOffset) / width);
  const float target = width * (index + 1.0f);
  const platform::RectTransform* viewport = ViewportRect.Get();
  // The last step is cut short at the content's end: content 1000 wide in a viewport of 350 stops
  // at -650, not at -700.
  const float limit = content->CanvasRect().size.x - (viewport != nullptr ? viewport->CanvasRect().size.x : 0.0f);
  moveTo(-std::min(target, limit));
}

void TownScrollViewButton_UICtrl::OnClickedDecrement() {
  platform::RectTransform* content = ContentRect.Get();
  const float width = step();
  if (content == nullptr || width <= 0.0f) return;
  // Rounding up makes a half-scrolled item snap to its own start: at x -250 and width 100 the
  // index is 3 and the target 200. The offset is subtracted here, so -200.03 counts as 200 and
  // goes to 100.
  const float index = std::ceil((std::abs(content->AnchoredPosition().x) - m_selfOffset) / width);
  const float target = width * (index - 1.0f);
  moveTo(target > 0.0f ? -target : 0.0f);
}

void CharViewRotate_UICtrl::OnDrag(const platform::PointerEventData& data) {
  platform::GameObject* character = CharObject.Get();
  if (character == nullptr) return;
  const float degrees = -(data.delta.x * m_smooth);
  glm::quat& rotation = character->GetTransform().localRotation;
  // Multiplying on the right turns the model about its own vertical axis, whatever its present
  // rotation.
  rotation = rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}
