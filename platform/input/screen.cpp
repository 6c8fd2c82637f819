/*
 * One state for the process answers every query, and the setters overwrite it with no checks or
 * notice to readers, who must ask again to see a change.
 */
#include "platform/input/screen.h"

#include <optional>

namespace platform {
namespace {

struct ScreenState {
  int width = 1920;
  int height = 1080;
  float dpi = 0.0f;
  // Empty means no area was set, which differs from a set area of zero size.
  std::optional<ScreenRect> safeArea;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

ScreenRect Screen::SafeArea() {
  const ScreenState& s = State();
  if (s.safeArea) return *s.safeArea;
  // Built from the current size on each call, so after SetSize(1280, 720) it is 1280 x 720 without
  // another setter.
  return ScreenRect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

ScreenOrientation Screen::Orientation() { return State().orientation; }

void Screen::SetSize(int width, int height) {
  State().width = width;
  State().height = height;
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetSafeArea(ScreenRect area) { State().safeArea = area; }
void Screen::ClearSafeArea() { State().safeArea.reset(); }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace platform
