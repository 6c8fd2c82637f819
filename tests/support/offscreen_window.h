#pragma once
// The offscreen window a drawn test draws into.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"

namespace test_support {

// A fresh offscreen window of `width` x `height` pixels, with the screen's
// state reset; none (and a failure saying why) when SDL cannot make one.
inline std::unique_ptr<platform::SdlBackend> OffscreenWindow(int width, int height) {
  platform::Screen::Reset();
  std::string error;
  std::unique_ptr<platform::SdlBackend> backend =
      platform::SdlBackend::Create({platform::BackendKind::Offscreen, width, height, false}, &error);
  if (backend == nullptr) ADD_FAILURE() << "no offscreen window: " << error;
  return backend;
}

}  // namespace test_support
