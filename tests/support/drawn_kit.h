#pragma once

// What the drawn tests do to the window as a player would: a mouse press, move or
// release queued as SDL events, which the backend's input phase reads on the next
// frame, and where a widget lies in the window (y down, as a mouse reports it).

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"

namespace drawn_kit {

struct WindowPoint {
  int x = 0;
  int y = 0;
};

// An element's centre in window pixels. The UI lays out with y up from the bottom,
// the window counts y down from the top.
inline WindowPoint Centre(const platform::GameObject& element, int windowHeight) {
  const platform::RectTransform* rect = platform::FindRectTransform(element);
  if (rect == nullptr) {
    ADD_FAILURE() << element.Name() << " has no rect to click";
    return {};
  }
  const platform::UiRect r = rect->WorldRect();
  EXPECT_GT(r.size.x, 0.0f) << element.Name() << " has no size to click";
  return {static_cast<int>(r.min.x + r.size.x / 2), windowHeight - static_cast<int>(r.min.y + r.size.y / 2)};
}

inline WindowPoint Centre(const platform::Component& widget, int windowHeight) {
  return Centre(widget.GetGameObject(), windowHeight);
}

// SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP (left button) or SDL_MOUSEMOTION (left held) at a window point.
inline void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

inline void PushLeftClick(WindowPoint at) {
  PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
  PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
}

// A left click whose press and release come on frames of their own, as a finger's
// do: `frame` runs one frame after each.
template <class Frame>
void LeftClickOverFrames(WindowPoint at, Frame&& frame) {
  PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
  frame();
  PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
  frame();
}

}  // namespace drawn_kit
