#pragma once
// The touch list and the back key of the current frame.
//
// Feeding: `SetTouches` replaces the list, which holds until it is replaced
// again (a backend replaces it every frame). `PressBackKey` makes the key go
// down in one frame: the frame being sampled when it is called during the
// input phase, else the next frame. Reading: `GetBackKeyDown` is true only
// in that frame. The mouse wheel works like the back key: turns fed with
// `AddMouseScroll` add up into one frame's `MouseScrollDelta`, read at the
// mouse position, which holds until it is set again.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  std::int32_t fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
};

class Input {
 public:
  static int TouchCount();
  // The i-th touch; a default touch outside the list.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static void SetTouches(std::vector<Touch> touches);
  // The same, copied into the list kept, so a backend that feeds it every
  // frame allocates nothing once the list has grown.
  static void SetTouches(const Touch* touches, std::size_t count);

  static bool GetBackKeyDown();
  static void PressBackKey();

  // Pixels, origin lower left, like touches.
  static glm::vec2 MousePosition();
  static void SetMousePosition(glm::vec2 position);
  // Wheel notches of this frame: x to the right, y away from the user
  // (scrolling up); zero in every other frame.
  static glm::vec2 MouseScrollDelta();
  static void AddMouseScroll(glm::vec2 delta);

  static void Reset();
};

}  // namespace platform
