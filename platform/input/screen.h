#pragma once
// The screen: size and density in pixels, the safe area (the part free of
// notches and rounded corners) and the orientation. Headless defaults: a
// 1920 x 1080 landscape screen of unknown density (0) whose safe area is
// the whole screen.
#include <cstdint>

namespace platform {

enum class ScreenOrientation : std::int32_t {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const ScreenRect&) const = default;
};

class Screen {
 public:
  static int Width();
  static int Height();
  // Dots per inch; 0 when the device does not say.
  static float Dpi();
  // In pixels, origin at the lower left. The whole screen until a safe
  // area is set.
  static ScreenRect SafeArea();
  static ScreenOrientation Orientation();

  // Feeding (backend and tests). A new size keeps an explicit safe area.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(ScreenRect area);
  static void ClearSafeArea();
  static void SetOrientation(ScreenOrientation orientation);

  static void Reset();
};

}  // namespace platform
