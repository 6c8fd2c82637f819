#pragma once
// A runtime drawn by the SDL backend on the offscreen driver and software
// renderer, with helpers that build canvases, elements and sprites, and a
// picture check against a committed reference PNG.
//
// A picture that differs from its reference beyond the tolerance is written
// beside the test binary ("render_actual/<case>.png") and named in the
// failure. POMELO_UPDATE_REFERENCES=1 writes the references instead (look at
// them before committing).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "platform/content/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "tests/support/reference_picture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/support/log_recorder.h"

struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The fixture atlas: four 8 x 8 cells.
inline constexpr Rgba kRed{220, 40, 40};
inline constexpr Rgba kGreen{40, 180, 60};
inline constexpr Rgba kBlue{40, 80, 220};
inline constexpr Rgba kYellow{240, 200, 40};
inline constexpr Rgba kBlack{0, 0, 0};

class RenderTest : public ::testing::Test {
 protected:
  explicit RenderTest(int width = 64, int height = 64) {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, width, height, false}, &error);
    if (backend == nullptr) ADD_FAILURE() << error;
  }
  ~RenderTest() override {
    backend.reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }

  platform::Canvas& MakeCanvas(const char* name, int sortingOrder, bool raycaster = true) {
    platform::GameObject& o = world.CreateObject(name);
    world.AddComponent<platform::RectTransform>(o);
    auto& canvas = world.AddComponent<platform::Canvas>(o);
    canvas.SetSortingOrder(sortingOrder);
    if (raycaster) world.AddComponent<platform::GraphicRaycaster>(o);
    return canvas;
  }

  // An element whose lower-left corner is at `at` with `size`, in canvas
  // units from the parent's lower-left corner.
  platform::RectTransform& MakeElement(const char* name, platform::GameObject& parent, glm::vec2 at, glm::vec2 size) {
    platform::GameObject& o = world.CreateObject(name, &parent);
    auto& rt = world.AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return rt;
  }

  platform::Image& MakeImage(const char* name, platform::GameObject& parent, glm::vec2 at, glm::vec2 size,
                             glm::vec4 color) {
    auto& image = world.AddComponent<platform::Image>(MakeElement(name, parent, at, size).GetGameObject());
    image.SetColor(color);
    return image;
  }

  // The fixture atlas as a texture, and its four cells as sprites.
  platform::Sprite& Brick(int index) {
    if (!m_texture) {
      std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/platform/render/fixtures/bricks.png", std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      auto& texture = world.CreateAsset<platform::Texture2D>();
      texture.SetName("bricks");
      texture.Set(16, 16, bytes.str());
      m_texture = &texture;
      for (int i = 0; i < 4; ++i) {
        auto& sprite = world.CreateAsset<platform::Sprite>();
        sprite.Set(m_texture, platform::Rect{static_cast<float>(i % 2) * 8.0f, static_cast<float>(i / 2) * 8.0f, 8, 8});
        m_sprites.push_back(&sprite);
      }
    }
    return *m_sprites[static_cast<std::size_t>(index)].Get();
  }

  // Draws one frame (a whole runtime frame, then the scene) and reads it.
  void Frame() {
    runtime.Step();
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  }
  // The pixel at (x, y), y down from the top.
  Rgba At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  static bool Near(const Rgba& a, const Rgba& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  static std::filesystem::path ActualDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : exe.parent_path()) / "render_actual";
  }

  // The frame against tests/platform/render/reference/<name>.png: every
  // channel of every pixel within `tolerance`.
  void ExpectMatchesReference(const std::string& name, int tolerance = 12) {
    const std::filesystem::path reference =
        std::filesystem::path(POMELO_SOURCE_DIR) / "tests/platform/render/reference" / (name + ".png");
    std::string error;
    if (reference_picture::UpdateRequested()) {
      ASSERT_TRUE(backend->SavePng(reference.string(), &error)) << error;
      return;
    }
    const reference_picture::Diff diff = reference_picture::Compare(reference, pixels.data(), width, height, tolerance);
    ASSERT_TRUE(diff.loaded) << reference << ": " << diff.error;
    if (!diff.Same()) {
      std::filesystem::create_directories(ActualDir());
      const std::filesystem::path actual = ActualDir() / (name + ".png");
      backend->SavePng(actual.string(), &error);
      ADD_FAILURE() << name << ": the frame differs from " << reference << " (" << reference_picture::Describe(diff)
                    << "); the frame drawn is " << actual;
    }
  }

  LogRecorder log;
  std::unique_ptr<platform::SdlBackend> backend;
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;

 private:
  platform::Ref<platform::Texture2D> m_texture;
  std::vector<platform::Ref<platform::Sprite>> m_sprites;
};
