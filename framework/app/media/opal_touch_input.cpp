/*
 * Turns the frame's touch list into tap, drag and two-finger callbacks. Run picks one of four
 * states from the touch count, runs the exit and enter actions when the state changes, then the
 * state's per-frame action. The handlers share flags that these actions set and clear, so what a
 * finger may do depends on the states passed through before. The component feeds the recogniser
 * from its update, except while it is locked or its owner element is not selected.
 */
#include "framework/app/media/opal_touch_input.h"

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/object/world.h"
#include "platform/ui/event_system.h"

namespace {

float SqrDistance(TouchPos a, TouchPos b) {
  const TouchPos d = b - a;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

// --- CTouch2FingersInput -------------------------------------------------------

CTouch2FingersInput::CTouch2FingersInput() {
  m_stateTable[0] = CState{State::ZERO,
                           [this] {
                             m_tapFinger.ID = -1;
                             // Only a moment with no touches arms single-finger handling again;
                             // after two fingers, lifting one does not turn the other into a tap.
                             m_readyTap = true;
                           },
                           nullptr, nullptr};
  m_stateTable[1] = CState{State::ONE,
                           [this] {
                             m_tapFinger.ID = -1;
                             m_dragging = false;
                           },
                           [this] {
                             if (m_readyTap) runOneFinger();
                           },
                           [this] {
                             // Leaving ONE drops the touch without a callback and keeps
                             // single-finger handling off until the count returns to zero.
                             m_tapFinger.ID = -1;
                             m_readyTap = false;
                             m_dragging = false;
                           }};
  m_stateTable[2] = CState{State::TWO, [this] { m_twoFingersMoving = false; }, [this] { runTwoFingers(); },
                           [this] {
                             if (!m_twoFingersMoving) return;
                             // Cleared before the callback, so a Reset made from inside it finds
                             // no gesture left to end.
                             m_twoFingersMoving = false;
                             if (m_onEndTwoFingers) m_onEndTwoFingers();
                           }};
  m_stateTable[3] = CState{State::OVER, nullptr, nullptr, nullptr};
  m_currentState = &m_stateTable[0];
  m_currentState->m_enter();
}

// States are left and entered directly; the actions of the states in
// between never run.
void CTouch2FingersInput::changeState(State target) {
  if (m_currentState->m_exit) m_currentState->m_exit();
  m_currentState = &m_stateTable[static_cast<std::size_t>(target)];
  if (m_currentState->m_enter) m_currentState->m_enter();
}

void CTouch2FingersInput::Reset() {
  if (m_currentState->m_state != State::ZERO) changeState(State::ZERO);
}

void CTouch2FingersInput::Run() {
  const int count = platform::Input::TouchCount();
  const State target = count > 2 ? State::OVER : static_cast<State>(count);
  if (target != m_currentState->m_state) changeState(target);
  if (m_currentState->m_run) m_currentState->m_run();
}

void CTouch2FingersInput::cancel() {
  m_readyTap = false;
  m_dragging = false;
  if (m_onCancelTouch) m_onCancelTouch();
}

void CTouch2FingersInput::runOneFinger() {
  const platform::Touch touch = platform::Input::GetTouch(0);
  switch (touch.phase) {
    case platform::TouchPhase::Began:
      if (m_tapFinger.ID != -1) {
        m_readyTap = false;
        return;
      }
      m_tapFinger.ID = touch.fingerId;
      m_tapFinger.StartPos = touch.position;
      m_dragging = false;
      if (m_onBeginTouch) m_onBeginTouch(touch.position);
      return;
    case platform::TouchPhase::Moved:
      // A mismatch means this touch was not followed from its start. Two fingers landing together
      // go from ZERO straight to TWO; if one lifts, the other's next move arrives here with the
      // tracked ID still -1 and is cancelled.
      if (touch.fingerId != m_tapFinger.ID) return cancel();
      m_tapFinger.EndPos = touch.position;
      if (m_onTouchMoved) m_onTouchMoved(touch.position);
      if (m_dragging) {
        if (m_onDragged) m_onDragged(touch.position);
      } else if (SqrDistance(m_tapFinger.StartPos, m_tapFinger.EndPos) >= m_sqrDragPixels) {
        // The distance is a straight line from the start, squared. With a limit of 10 pixels,
        // stored as 100, a move of (6, 8) gives 36 + 64 = 100 and begins the drag; OnDragged
        // follows from the next move on.
        m_dragging = true;
        if (m_onBeginDrag) m_onBeginDrag(touch.position);
      }
      return;
    case platform::TouchPhase::Stationary: return;
    case platform::TouchPhase::Ended:
      if (touch.fingerId != m_tapFinger.ID) return cancel();
      m_tapFinger.EndPos = touch.position;
      if (m_dragging) {
        m_dragging = false;
        if (m_onEndDrag) m_onEndDrag(touch.position);
      } else if (m_onTapped) {
        m_onTapped(touch.position);
      }
      if (m_onEndTouch) m_onEndTouch(m_tapFinger.EndPos);
      // Freed while single-finger handling stays on, so a new finger can begin in ONE without a
      // frame of zero touches between.
      m_tapFinger.ID = -1;
      return;
    case platform::TouchPhase::Canceled:
      m_dragging = false;
      if (m_onCancelTouch) m_onCancelTouch();
      return;
  }
}

void CTouch2FingersInput::runTwoFingers() {
  // Holding ends a running gesture once; when the hold is lifted with both fingers still down, the
  // next run begins a new one.
  if (m_heldTwoFingers) {
    if (!m_twoFingersMoving) return;
    m_twoFingersMoving = false;
    if (m_onEndTwoFingers) m_onEndTwoFingers();
    return;
  }
  const platform::Touch a = platform::Input::GetTouch(0);
  const platform::Touch b = platform::Input::GetTouch(1);
  if (!m_twoFingersMoving) {
    m_twoFingersMoving = true;
    if (m_onBeginTwoFingers) m_onBeginTwoFingers(a.position, b.position);
    return;
  }
  const bool still = a.phase == platform::TouchPhase::Stationary && b.phase == platform::TouchPhase::Stationary;
  if (!still && m_onTwoFingersMoved) m_onTwoFingersMoved(a.position, b.position);
}

// --- OpalTouch2FingerInputCore -------------------------------------------------

void OpalTouch2FingerInputCore::Awake() {
  constexpr float kFallbackDpi = 270.0f;
  constexpr float kMillimetresPerInch = 25.4f;
  const float reported = platform::Screen::Dpi();
  const float dpi = reported > 0.0f ? reported : kFallbackDpi;
  // Converts millimetres to pixels: 254 dpi at a sensitivity of 1 gives 254 / 25.4 = 10 pixels. A
  // reported density of zero or less uses the fallback, about 10.6 pixels.
  m_input->SetDragPixels(dpi * m_dragSensitivity / kMillimetresPerInch);
  initialize();
}

void OpalTouch2FingerInputCore::Lock() {
  if (!m_lockRef.ON()) return;
  if (platform::RectTransform* owner = m_ownerUI.Get()) {
    platform::World::Current()->SetActive(owner->GetGameObject(), false);
  }
  // Comes after the lock is on and the element hidden, so the end callback of a running two-finger
  // gesture sees both.
  m_input->Reset();
}

void OpalTouch2FingerInputCore::Unlock() {
  if (!m_lockRef.OFF()) return;
  if (platform::RectTransform* owner = m_ownerUI.Get()) {
    platform::World::Current()->SetActive(owner->GetGameObject(), true);
  }
}

void OpalTouch2FingerInputCore::run() {
  if (m_lockRef.IsON()) return;
  if (const platform::RectTransform* owner = m_ownerUI.Get()) {
    // With an owner set, touches count only while its object is the selected one; otherwise the
    // recogniser is not run and keeps its state.
    if (platform::UiEvents::SelectedObject() != &owner->GetGameObject()) return;
  }
  m_input->Run();
  postRun();
}
