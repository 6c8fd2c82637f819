/*
 * Turns presses and drags on the track into a value in [0, 1] and places the handle to match. A
 * press records where the handle is held, and drags reuse that grab. Pointer changes go through
 * SetValue, which moves the handle before it raises the event.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>

namespace platform {

void Scrollbar::SetValue(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == m_value) return;
  m_value = value;
  updateHandle();
  m_onValueChanged.Invoke(m_value);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  m_value = std::clamp(value, 0.0f, 1.0f);
  updateHandle();
}

void Scrollbar::SetSize(float size) {
  m_size = std::clamp(size, 0.0f, 1.0f);
  updateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  m_handleRect = rect;
  updateHandle();
}

void Scrollbar::updateHandle() {
  RectTransform* handle = m_handleRect.Get();
  if (handle == nullptr) return;
  // The handle travels only over the part of the track it leaves free: value 0.5 with size 0.2
  // gives low 0.4, so it spans 0.4 to 0.6.
  const float low = m_value * (1.0f - m_size);
  handle->SetAnchorMin({0.0f, low});
  handle->SetAnchorMax({1.0f, low + m_size});
  handle->SetAnchoredPosition({0.0f, 0.0f});
  handle->SetSizeDelta({0.0f, 0.0f});
}

float Scrollbar::valueAt(float y, float grab) const {
  const RectTransform* track = FindRectTransform(GetGameObject());
  if (track == nullptr) return m_value;
  const UiRect r = track->WorldRect();
  const float free = r.size.y * (1.0f - m_size);
  // A handle as long as the track has no travel; keeping the value also avoids dividing by zero.
  if (free <= 0.0f) return m_value;
  return std::clamp((y - grab - r.min.y) / free, 0.0f, 1.0f);
}

void Scrollbar::OnPointerDown(const PointerEventData& data) {
  // Cleared first, so that after a refused press OnDrag does nothing.
  m_held = false;
  if (!IsInteractable()) return;
  const RectTransform* handle = m_handleRect.Get();
  const RectTransform* track = FindRectTransform(GetGameObject());
  if (track == nullptr) return;
  const float length = track->WorldRect().size.y * m_size;
  if (handle != nullptr && handle->WorldRect().Contains(data.position)) {
    m_grab = data.position.y - handle->WorldRect().min.y;
  } else {
    // A press on the track brings the handle's middle under the pointer.
    m_grab = length * 0.5f;
    SetValue(valueAt(data.position.y, m_grab));
  }
  m_held = true;
}

void Scrollbar::OnDrag(const PointerEventData& data) {
  if (!m_held || !IsInteractable()) return;
  SetValue(valueAt(data.position.y, m_grab));
}

}  // namespace platform
