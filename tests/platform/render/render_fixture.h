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

#include <algorithm>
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
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/support/log_recorder.h"
#include "tests/support/reference_picture.h"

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

// Where a picture that differs from its reference is written: beside the
// test binary.
inline std::filesystem::path RenderActualDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path() : exe.parent_path()) / "render_actual";
}

// RGBA rows from the top as a PNG file.
inline bool SaveRgbaPng(const std::vector<std::uint8_t>& pixels, int width, int height,
                        const std::filesystem::path& file) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) return false;
  const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

// The rectangle (x, y from the top left, w x h) of a read frame.
inline std::vector<std::uint8_t> CropRgba(const std::vector<std::uint8_t>& pixels, int width, int x, int y, int w,
                                          int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row) {
    const auto from = pixels.begin() + (static_cast<std::ptrdiff_t>(y + row) * width + x) * 4;
    std::copy(from, from + static_cast<std::ptrdiff_t>(w) * 4, out.begin() + static_cast<std::ptrdiff_t>(row) * w * 4);
  }
  return out;
}

// RGBA rows from the top against tests/platform/render/reference/<name>.png:
// every channel of every pixel within `tolerance`.
inline void ExpectPixelsMatchReference(const std::vector<std::uint8_t>& pixels, int width, int height,
                                       const std::string& name, int tolerance = 12) {
  const std::filesystem::path reference =
      std::filesystem::path(POMELO_SOURCE_DIR) / "tests/platform/render/reference" / (name + ".png");
  if (reference_picture::UpdateRequested()) {
    ASSERT_TRUE(SaveRgbaPng(pixels, width, height, reference)) << reference;
    return;
  }
  const reference_picture::Diff diff = reference_picture::Compare(reference, pixels.data(), width, height, tolerance);
  ASSERT_TRUE(diff.loaded) << reference << ": " << diff.error;
  if (!diff.Same()) {
    std::filesystem::create_directories(RenderActualDir());
    const std::filesystem::path actual = RenderActualDir() / (name + ".png");
    SaveRgbaPng(pixels, width, height, actual);
    ADD_FAILURE() << name << ": the frame differs from " << reference << " (" << reference_picture::Describe(diff)
                  << "); the frame drawn is " << actual;
  }
}

// A read frame against its reference; the backend writes the pictures.
inline void ExpectFrameMatchesReference(platform::SdlBackend& backend, const std::vector<std::uint8_t>& pixels,
                                        int width, int height, const std::string& name, int tolerance = 12) {
  const std::filesystem::path reference =
      std::filesystem::path(POMELO_SOURCE_DIR) / "tests/platform/render/reference" / (name + ".png");
  std::string error;
  if (reference_picture::UpdateRequested()) {
    ASSERT_TRUE(backend.SavePng(reference.string(), &error)) << error;
    return;
  }
  ExpectPixelsMatchReference(pixels, width, height, name, tolerance);
}

// The 32-bit picture `pixel(x, y)` paints (RGBA bytes), as PNG bytes a
// texture asset reads: for textures whose texels a test sets one by one.
template <class Pixel>
std::string PngOf(int w, int h, Pixel&& pixel) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < w; ++x) pixel(x, y, row + x * 4);
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w) * h * 4 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  IMG_SavePNG_RW(s, rw, 0);
  const auto size = static_cast<std::size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(reinterpret_cast<const char*>(buffer.data()), size);
}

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

  static std::filesystem::path ActualDir() { return RenderActualDir(); }

  // The frame against tests/platform/render/reference/<name>.png.
  void ExpectMatchesReference(const std::string& name, int tolerance = 12) {
    ExpectFrameMatchesReference(*backend, pixels, width, height, name, tolerance);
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
