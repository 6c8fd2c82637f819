#pragma once
// SDL's events as platform/input sees them. The left mouse button is one
// finger and the right one a second (desktop stand-in for two-finger
// gestures); touch fingers take the lowest free ids. A finger that goes down
// and up between two frames is down in one frame and up in the next, so no
// tap is lost. Escape and the Android back button press the back key; text
// typed and composed by an input method goes to the focused input field,
// Backspace removes its last character and Return ends the edit.
#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/input/input.h"

namespace platform {

class SdlInput {
 public:
  static constexpr int kMaxFingers = 10;

  // `windowToScreen` turns window coordinates into screen pixels (they
  // differ on high-density displays); `screen` is the screen's size.
  void Handle(const SDL_Event& event, glm::vec2 windowToScreen, glm::vec2 screen);
  // The touch list of this frame, handed to platform/input.
  void Publish();

 private:
  enum : std::uint8_t { kMouseLeft = 1, kMouseRight = 2, kTouch = 3 };
  struct Finger {
    bool used = false;
    std::uint8_t source = 0;
    SDL_FingerID sdlId = 0;
    glm::vec2 position{0.0f};
    bool began = false;
    bool moved = false;
    bool ended = false;
    bool endNextFrame = false;
    bool canceled = false;
  };
  Finger* Find(std::uint8_t source, SDL_FingerID id);
  void Down(std::uint8_t source, SDL_FingerID id, glm::vec2 position);
  void Move(std::uint8_t source, SDL_FingerID id, glm::vec2 position);
  void Up(std::uint8_t source, SDL_FingerID id, glm::vec2 position, bool canceled);

  std::array<Finger, kMaxFingers> m_fingers{};
  std::vector<Touch> m_touches;
};

}  // namespace platform
