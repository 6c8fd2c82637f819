#include "platform/input/input.h"

#include "platform/core/clock.h"

namespace platform {
namespace {

struct InputState {
  std::vector<Touch> touches;
  std::int64_t backDownFrame = -1;
};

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

const std::vector<Touch>& Input::Touches() { return State().touches; }

void Input::SetTouches(std::vector<Touch> touches) { State().touches = std::move(touches); }

void Input::SetTouches(const Touch* touches, std::size_t count) { State().touches.assign(touches, touches + count); }

bool Input::GetBackKeyDown() { return State().backDownFrame == Time::FrameCount(); }

// Outside the input phase the current frame's sample is already taken, so
// the press belongs to the next frame.
void Input::PressBackKey() {
  const bool sampling = Time::Phase() == FramePhase::Input;
  State().backDownFrame = Time::FrameCount() + (sampling ? 0 : 1);
}

void Input::Reset() { State() = InputState{}; }

}  // namespace platform
