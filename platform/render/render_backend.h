#pragma once
// The drawing and input backend, chosen once at start-up. The headless one
// (every test, and any run without a display) draws nothing and never
// touches SDL video; the SDL one opens a window, or draws offscreen on SDL's
// software renderer for screenshots and render tests.
//
// The application calls `PollEvents` in the frame's input phase and
// `DrawFrame` in its draw phase.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

enum class BackendKind { Headless, Window, Offscreen };

struct BackendOptions {
  BackendKind mode = BackendKind::Headless;
  // The window's size before it is fitted to the display, or the offscreen
  // picture's size.
  int width = 720;
  int height = 1280;
  // Windows present at the display's refresh rate.
  bool vsync = true;
  // On the software renderer, images drawn at one size over frames are
  // drawn from copies scaled to it (`scaled_image_cache.h`).
  bool prescale = true;
  // On the software renderer, each frame redraws only what differs from
  // the last one (`Painter::SetRetained`).
  bool retain = true;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual BackendKind Kind() const = 0;
  // Platform events become touches, the back key, typed text and the
  // screen's size.
  virtual void PollEvents() {}
  // The scene, drawn and presented; a screenshot asked for is written
  // first.
  virtual void DrawFrame() {}
  // The player closed the window.
  virtual bool CloseRequested() const { return false; }
  // The next drawn frame is written to `file` as PNG; `ScreenshotError`
  // answers afterwards (empty when it was written).
  virtual void RequestScreenshot(const std::filesystem::path& file);
  const std::string& ScreenshotError() const { return m_screenshotError; }
  // The display's refresh rate in frames per second (0: unknown).
  virtual int RefreshRate() const { return 0; }

 protected:
  std::filesystem::path m_screenshotFile;
  std::string m_screenshotError;
};

class HeadlessBackend final : public RenderBackend {
 public:
  BackendKind Kind() const override { return BackendKind::Headless; }
};

// Whether a window can be shown: $DISPLAY or $WAYLAND_DISPLAY is set.
bool DisplayPresent();

// The backend for the options. A window or offscreen backend that cannot
// start (no display, SDL video or its renderer failing) is logged and the
// headless one answered instead, so the game always runs.
std::unique_ptr<RenderBackend> CreateRenderBackend(const BackendOptions& options);

}  // namespace platform
