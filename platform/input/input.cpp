/*
 * Holds the fed input in one state for the process. The back key and the wheel are stamped with
 * the frame they belong to, and readers compare that stamp with the current frame, so neither
 * needs clearing at a frame's end. Touches and the mouse position carry no stamp and stay until
 * replaced.
 */
#include "platform/input/input.h"

#include "platform/core/clock.h"

namespace platform {
namespace {

struct InputState {
  std::vector<Touch> touches;
  std::int64_t backDownFrame = -1;
  glm::vec2 mousePosition{0.0f};
  glm::vec2 scrollDelta{0.0f};
  std::int64_t scrollFrame = -1;
};

// The frame an input fed now belongs to.
std::int64_t FedFrame() {
  // With the frame count at 10, input fed in the input phase is stamped 10, and in a later phase
  // 11.
  const bool sampling = Time::Phase() == FramePhase::Input;
  return Time::FrameCount() + (sampling ? 0 : 1);
}

InputState& State() {
  static InputState state;
  return state;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
  return touches[static_cast<std::size_t>(index)];
}

// This is the live list, not a copy: the next `SetTouches` or `Reset` changes it under a held
// reference.
const std::vector<Touch>& Input::Touches() { return State().touches; }

void Input::SetTouches(std::vector<Touch> touches) { State().touches = std::move(touches); }

// `touches` must not point into the kept list, which assign overwrites.
void Input::SetTouches(const Touch* touches, std::size_t count) { State().touches.assign(touches, touches + count); }

bool Input::GetBackKeyDown() { return State().backDownFrame == Time::FrameCount(); }

// Outside the input phase the current frame's sample is already taken, so
// the press belongs to the next frame.
void Input::PressBackKey() { State().backDownFrame = FedFrame(); }

glm::vec2 Input::MousePosition() { return State().mousePosition; }

void Input::SetMousePosition(glm::vec2 position) { State().mousePosition = position; }

glm::vec2 Input::MouseScrollDelta() {
  const InputState& s = State();
  return s.scrollFrame == Time::FrameCount() ? s.scrollDelta : glm::vec2{0.0f};
}

void Input::AddMouseScroll(glm::vec2 delta) {
  InputState& s = State();
  const std::int64_t frame = FedFrame();
  // The first turn for a new frame drops the old sum; later ones add up, so two turns of 1 read as
  // 2.
  if (s.scrollFrame != frame) s.scrollDelta = glm::vec2{0.0f};
  s.scrollFrame = frame;
  s.scrollDelta += delta;
}

void Input::Reset() { State() = InputState{}; }

}  // namespace platform
