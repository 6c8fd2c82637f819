#pragma once

// What the drawn tests do to the window as a player would: a mouse press, move or
// release queued as SDL events, which the backend's input phase reads on the next
// frame, and where a widget lies in the window (y down, as a mouse reports it).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"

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

// Draws the frame, reads it back into `pixels` (rows from the top) and keeps
// it as render_actual/`name`.png, for a look at what the test saw.
inline void DrawAndKeep(platform::SdlBackend& backend, const char* name, std::vector<std::uint8_t>& pixels, int& width,
                        int& height) {
  backend.DrawScene();
  ASSERT_TRUE(backend.ReadPixels(&pixels, &width, &height));
  const auto dir = std::filesystem::current_path() / "render_actual";
  std::filesystem::create_directories(dir);
  std::string error;
  backend.SavePng((dir / (std::string(name) + ".png")).string(), &error);
}

// A screen fixture drawn in a window of its own on SDL's offscreen driver:
// `TFixture` gives the runtime (`m_runtime`) and its world (`world()`). The
// runtime reads the window's events each frame; each drawn frame is read
// back into `pixels` and kept as a picture under render_actual/.
template <class TFixture>
class TDrawnScreen : public TFixture {
 protected:
  // The window, with the screen at its size (call under ASSERT_NO_FATAL_FAILURE).
  void OpenWindow(int width, int height) {
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, width, height, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    this->m_runtime.OnInput().Add([this] {
      if (backend) backend->PollEvents();
    });
    platform::Screen::SetSize(width, height);
  }
  // The orthographic main camera the screens are drawn through.
  platform::Camera& AddMainCamera() {
    platform::GameObject& eye = this->world().CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    auto& cam = this->world().template AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(true);
    return cam;
  }
  // The event system that takes the mouse to the widgets.
  void AddEventSystem() {
    this->world().template AddComponent<platform::EventSystem>(this->world().CreateObject("EventSystem"));
  }
  void Draw(const char* name) { DrawAndKeep(*backend, name, pixels, width, height); }
  // The colour `across` of the way over a widget, half way up, in the
  // frame last drawn.
  glm::vec3 ColourAcross(const platform::Component& c, float across) const {
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x * across);
    const int y = height - 1 - static_cast<int>(r.min.y + r.size.y / 2);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

}  // namespace drawn_kit
