#pragma once
// A scroll bar: a value in [0, 1] along its track and a handle whose length
// is the `size` fraction of the track. The handle is a child rectangle the
// bar places through its anchors, so any Image on it is drawn as usual.
// Vertical bars run bottom to top: value 0 puts the handle at the bottom.
// The player drags the handle, or presses the track to bring the handle's
// middle under the pointer; both only while the bar is interactable.
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/object/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Scrollbar : public Selectable,
                  public IPointerDownHandler,
                  public IDragHandler {
 public:
  enum class Direction : std::int32_t { BottomToTop = 0 };

  float Value() const { return m_value; }
  // Limited to [0, 1]; raises value-changed only when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float Size() const { return m_size; }
  // Limited to [0, 1].
  void SetSize(float size);
  Direction GetDirection() const { return m_direction; }
  RectTransform* HandleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);
  UiEvent<float>& OnValueChanged() { return m_onValueChanged; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEnable() override { updateHandle(); }

 private:
  void updateHandle();
  // The value that puts the handle's lower end `grab` pixels below `y`.
  float valueAt(float y, float grab) const;

  float m_value = 0.0f;
  float m_size = 0.2f;
  Direction m_direction = Direction::BottomToTop;
  Ref<RectTransform> m_handleRect;
  UiEvent<float> m_onValueChanged;
  // Where on the handle the pointer holds it, in screen pixels from its lower end.
  float m_grab = 0.0f;
  bool m_held = false;

 public:
  FIELDS(m_interactable, m_value, m_size, m_direction, m_handleRect)
};

}  // namespace platform
