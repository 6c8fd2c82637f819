/*
 * Turns the recogniser's callbacks into tap, hold and pinch events. A touch arms a hold, postRun
 * fires it once its time has come, and a drag, a tap or a second finger ends it through endHold.
 */
#include "town/world/town_touch.h"

#include <glm/geometric.hpp>

#include "platform/core/clock.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

void TownTouchInput::initialize() {
  // Begin-touch and begin-drag are added to the handlers already there, while the tap and
  // two-finger handlers below replace theirs; listeners for those use this component's own
  // delegates.
  m_input->SetOnBeginTouch(m_input->OnBeginTouch() + VoidDelegate<TouchPos>([this](TouchPos p) { onBeginTouch(p); }));
  m_input->SetOnBeginDrag(m_input->OnBeginDrag() + VoidDelegate<TouchPos>([this](TouchPos) { endHold(); }));
  m_input->SetOnTapped([this](TouchPos p) { onTapped(p); });
  m_input->SetOnBeginTwoFingers([this](TouchPos a, TouchPos b) { onBeginTwoFingers(a, b); });
  m_input->SetOnTwoFingersMoved([this](TouchPos a, TouchPos b) { onTwoFingersMoved(a, b); });
}

void TownTouchInput::onBeginTouch(TouchPos pos) {
  m_pressedPos = pos;
  m_pressed = true;
  m_holdPressed = false;
  // The stamp is when the hold falls due, not when the finger came down: a touch at 10.0 s gives
  // 10.4.
  m_pressedStamp = platform::Time::RealtimeSinceStartup() + _START_HOLD_PRESSED_DURATION;
}

// Real time, so a hold is the same length whatever the game's time scale.
void TownTouchInput::run() {
  if (m_ownerUI && platform::Input::TouchCount() > 0) {
    const platform::Touch first = platform::Input::GetTouch(0);
    if (first.phase == platform::TouchPhase::Began) {
      const platform::Graphic* hit = platform::UiEvents::Raycast(first.position);
      // A touch that hits no graphic passes null, which clears the selection.
      platform::UiEvents::SetSelectedObject(hit != nullptr ? &hit->GetGameObject() : nullptr);
    }
  }
  OpalTouch2FingerInputCore::run();
}

void TownTouchInput::postRun() {
  // m_holdPressed keeps the begin event to one per press.
  if (m_holdPressed || !m_pressed || m_pressedStamp > platform::Time::RealtimeSinceStartup()) return;
  m_holdPressed = true;
  if (OnBeginHoldPressed) OnBeginHoldPressed(m_pressedPos);
}

// The press is disarmed even if no hold has begun, so a short touch cannot turn into one later.
// The end event is sent only after a begin, with the position of the original press.
void TownTouchInput::endHold() {
  m_pressed = false;
  if (!m_holdPressed) return;
  m_holdPressed = false;
  if (OnEndHoldPressed) OnEndHoldPressed(m_pressedPos);
}

void TownTouchInput::onTapped(TouchPos pos) {
  endHold();
  if (OnTapped) OnTapped(pos);
}

void TownTouchInput::onBeginTwoFingers(TouchPos f1, TouchPos f2) {
  endHold();
  m_startDistanceOfFiingers = glm::length(f2 - f1);
  if (OnBeginZoom) OnBeginZoom(f1 + (f2 - f1) / 2.0f);
}

void TownTouchInput::onTwoFingersMoved(TouchPos f1, TouchPos f2) {
  // The zoom amount is measured from the start of the pinch, not from the last move: fingers 100
  // apart at first and 160 now give 60, and -20 at 80.
  if (OnZoom) OnZoom(f1 + (f2 - f1) / 2.0f, glm::length(f2 - f1) - m_startDistanceOfFiingers);
}
