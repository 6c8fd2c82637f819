/*
 * Gathers SDL events into a table of finger slots and hands it over as touches once a frame.
 * `Handle` converts coordinates and routes presses to `Down`, `Move` and `Up`, which change only
 * the slots. `Publish` turns each slot's flags into one phase, then clears the per-frame flags and
 * frees the fingers that ended. A frame's events therefore have to be handled before its
 * `Publish`. Pointer position, wheel and back key go to `Input` at once, and text goes to the
 * focused field.
 */
#include "platform/render/sdl_input.h"

#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace platform {
namespace {

// The field the player last pressed (its label may be what was hit), when
// it has the focus.
InputField* FocusedField() {
  for (GameObject* o = UiEvents::SelectedObject(); o != nullptr; o = o->Parent()) {
    // The nearest field up the parent chain decides: if it is not focused, the search stops with
    // none.
    if (InputField* field = o->GetComponent<InputField>()) return field->IsFocused() ? field : nullptr;
  }
  return nullptr;
}

}  // namespace

SdlInput::Finger* SdlInput::Find(std::uint8_t source, SDL_FingerID id) {
  for (Finger& f : m_fingers) {
    // A finger whose release is already recorded no longer matches, so a second press before
    // `Publish` takes a slot of its own.
    if (f.used && f.source == source && f.sdlId == id && !f.ended && !f.endNextFrame) return &f;
  }
  return nullptr;
}

void SdlInput::Down(std::uint8_t source, SDL_FingerID id, glm::vec2 position) {
  // A press of a finger already held counts as a move, so one finger never fills two slots.
  if (Find(source, id) != nullptr) return Move(source, id, position);
  for (Finger& f : m_fingers) {
    if (f.used) continue;
    // Assigning the whole slot also clears the end flags of its last user. With no slot free the
    // press is dropped, and its later moves find nothing.
    f = Finger{true, source, id, position, true};
    return;
  }
}

void SdlInput::Move(std::uint8_t source, SDL_FingerID id, glm::vec2 position) {
  if (Finger* f = Find(source, id)) {
    // Kept once set, so a finger that moves away and back within a frame still reports a move.
    f->moved = f->moved || f->position != position;
    f->position = position;
  }
}

void SdlInput::Up(std::uint8_t source, SDL_FingerID id, glm::vec2 position, bool canceled) {
  Finger* f = Find(source, id);
  if (f == nullptr) return;
  f->position = position;
  f->canceled = canceled;
  // Down in this frame already: up in the next one.
  if (f->began) {
    f->endNextFrame = true;
  } else {
    f->ended = true;
  }
}

void SdlInput::Handle(const SDL_Event& e, glm::vec2 windowToScreen, glm::vec2 screen) {
  auto mouseAt = [&](int x, int y) {
    // Window y grows downwards and screen y upwards: at scale 2 on a screen 1200 high, window y
    // 100 becomes 1200 - 200 = 1000.
    return glm::vec2(static_cast<float>(x) * windowToScreen.x, screen.y - static_cast<float>(y) * windowToScreen.y);
  };
  // SDL gives finger positions as fractions of the window, so they need no `windowToScreen`.
  auto fingerAt = [&](float x, float y) { return glm::vec2(x * screen.x, (1.0f - y) * screen.y); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events too.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const std::uint8_t source = e.button.button == SDL_BUTTON_LEFT    ? kMouseLeft
                                  : e.button.button == SDL_BUTTON_RIGHT ? kMouseRight
                                                                        : 0;
      Input::SetMousePosition(mouseAt(e.button.x, e.button.y));
      if (source == 0) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        Down(source, 0, mouseAt(e.button.x, e.button.y));
      } else {
        Up(source, 0, mouseAt(e.button.x, e.button.y), false);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The wheel scrolls what is under the pointer, pressed or not.
      Input::SetMousePosition(mouseAt(e.motion.x, e.motion.y));
      // One motion event carries the state of both buttons, so with both held both fingers move.
      if ((e.motion.state & SDL_BUTTON_LMASK) != 0) Move(kMouseLeft, 0, mouseAt(e.motion.x, e.motion.y));
      if ((e.motion.state & SDL_BUTTON_RMASK) != 0) Move(kMouseRight, 0, mouseAt(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Positive y is a turn away from the player, whatever the system's
      // natural-scrolling setting flipped.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::AddMouseScroll(glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
      break;
    }
    case SDL_FINGERDOWN: Down(kTouch, e.tfinger.fingerId, fingerAt(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERMOTION: Move(kTouch, e.tfinger.fingerId, fingerAt(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERUP: Up(kTouch, e.tfinger.fingerId, fingerAt(e.tfinger.x, e.tfinger.y), false); break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      // Key repeats are ignored here but not for Backspace below, so holding that goes on
      // deleting.
      if (e.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) Input::PressBackKey();
      if (InputField* field = FocusedField()) {
        // While a composition is open, Backspace leaves the field's typed text alone.
        if (key == SDLK_BACKSPACE && field->CompositionText().empty()) field->Backspace();
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) field->DeactivateInputField();
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (InputField* field = FocusedField()) field->Type(e.text.text);
      break;
    case SDL_TEXTEDITING:
      if (InputField* field = FocusedField()) field->SetCompositionText(e.edit.text);
      break;
    default: break;
  }
}

void SdlInput::Publish() {
  m_touches.clear();
  for (std::size_t i = 0; i < m_fingers.size(); ++i) {
    Finger& f = m_fingers[i];
    if (!f.used) continue;
    Touch t;
    // The slot's index is the id, so it stays the same while the finger is down.
    t.fingerId = static_cast<std::int32_t>(i);
    t.position = f.position;
    // Tested before the end flags: a quick tap reports Began now, loses `began` below, and reports
    // its end in the next call.
    if (f.began) {
      t.phase = TouchPhase::Began;
    } else if (f.ended || f.endNextFrame) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      f.used = false;
    } else {
      t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.began = false;
    f.moved = false;
    m_touches.push_back(t);
  }
  // A quiet frame after a quiet frame leaves the list as it is.
  if (!m_touches.empty() || Input::TouchCount() != 0) Input::SetTouches(m_touches.data(), m_touches.size());
}

}  // namespace platform
