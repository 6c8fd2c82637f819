/*
 * Chooses the backend and falls back to the headless one when no display or SDL backend is to be
 * had, so callers never get null.
 */
#include "platform/render/render_backend.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/sdl_backend.h"

namespace platform {

void RenderBackend::RequestScreenshot(const std::filesystem::path& file) {
  m_screenshotFile = file;
  // Stays the answer for headless runs, as the base `DrawFrame` never clears it.
  m_screenshotError = "the headless backend draws nothing";
}

bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty string counts as unset.
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<RenderBackend> CreateRenderBackend(const BackendOptions& options) {
  if (options.mode == BackendKind::Headless) return std::make_unique<HeadlessBackend>();
  // Offscreen skips this test, as it needs no display.
  if (options.mode == BackendKind::Window && !DisplayPresent()) {
    Log::Info("[Render] no display ($DISPLAY and $WAYLAND_DISPLAY unset): running headless");
    return std::make_unique<HeadlessBackend>();
  }
  std::string error;
  if (auto sdl = SdlBackend::Create(options, &error)) return sdl;
  Log::Error("[Render] " + error + ": running headless");
  return std::make_unique<HeadlessBackend>();
}

}  // namespace platform
