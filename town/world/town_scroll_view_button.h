#pragma once
// Two small pieces of the town's screens: arrow buttons that move a
// horizontal list of equal items by whole items, and the panel that turns
// a shown character model while the player drags over it.
#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

class TownScrollViewButton_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::ScrollRect> TargetScrollRect;
  platform::Ref<platform::RectTransform> ViewportRect;
  // Its first child gives the item width. Its position is its anchored x:
  // scrolled to the right, the content stands at a negative x.
  platform::Ref<platform::RectTransform> ContentRect;
  float OffsetWidth = 0.0f;
  platform::Ref<platform::Button> DecrementButton;
  platform::Ref<platform::Button> IncrementButton;
  FIELDS(TargetScrollRect, ViewportRect, ContentRect, OffsetWidth, DecrementButton, IncrementButton)

  // A position up to this short of an item boundary counts as the boundary.
  float m_selfOffset = 0.05f;

  void OnClickedIncrement();
  void OnClickedDecrement();

 protected:
  void initialize() override;

 private:
  // Item width plus spacing; 0 when the content has no item.
  float step() const;
  void moveTo(float x);
};

class CharViewRotate_UICtrl final : public OpalComponent, public platform::IDragHandler {
 public:
  // Degrees per pixel of horizontal drag.
  float m_smooth = 0.5f;
  platform::Ref<platform::GameObject> CharObject;
  FIELDS(m_smooth, CharObject)

  void SetChar(platform::GameObject* character) { CharObject = platform::Ref<platform::GameObject>(character); }
  // A drag to the right turns the model to the left.
  void OnDrag(const platform::PointerEventData& data) override;
};
