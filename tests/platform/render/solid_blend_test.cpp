// Flat translucent rectangles blended straight into the software target's
// pixels give the pixels SDL's software renderer gives for the same fill,
// within one step per channel, over every background value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/render/painter.h"
#include "tests/platform/render/sdl_handles.h"
#include "platform/render/solid_blend.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

using render_test::Renderer;
using render_test::Surface;

// Every channel runs through its values across the surface, 0 and 255
// included, each channel on its own slope so no two move together.
void FillBackground(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const auto r = static_cast<Uint8>((x * 7 + y * 3) * 5 / 4);
      const auto g = static_cast<Uint8>(x * 13 + y * 5);
      const auto b = static_cast<Uint8>(x + y * 11);
      const auto a = static_cast<Uint8>(x * 3 + y * 17);
      row[x] = SDL_MapRGBA(s->format, r, g, b, a);
    }
  }
}

Surface MakeSurface(Uint32 format) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
  if (s) FillBackground(s.get());
  return s;
}

// The largest difference of any channel of any pixel (alpha only where the
// format has one), and where it is.
std::string Compare(const SDL_Surface* expected, const SDL_Surface* actual, int* worst) {
  *worst = 0;
  std::string at = "none";
  for (int y = 0; y < expected->h; ++y) {
    for (int x = 0; x < expected->w; ++x) {
      const auto pixel = [x, y](const SDL_Surface* s) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
      };
      Uint8 e[4];
      Uint8 a[4];
      SDL_GetRGBA(pixel(expected), expected->format, &e[0], &e[1], &e[2], &e[3]);
      SDL_GetRGBA(pixel(actual), actual->format, &a[0], &a[1], &a[2], &a[3]);
      for (int c = 0; c < 4; ++c) {
        const int d = std::abs(e[c] - a[c]);
        if (d > *worst) {
          *worst = d;
          at = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(c) + ": SDL " +
               std::to_string(e[c]) + ", blended " + std::to_string(a[c]);
        }
      }
    }
  }
  return at;
}

const Uint32 kFormats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};
const Uint8 kAlphas[] = {0, 1, 115, 254, 255};
const SDL_Color kColors[] = {{13, 8, 26, 0}, {255, 128, 0, 0}, {255, 255, 255, 0}};

struct RectCase {
  const char* name;
  SDL_Rect rect;
};
const RectCase kRects[] = {
    {"whole surface", {0, 0, kWidth, kHeight}},
    {"inside", {5, 7, 30, 20}},
    {"over the top-left edge", {-10, -4, 25, 20}},
    {"over the bottom-right edge", {50, 40, 40, 40}},
    {"outside", {kWidth + 2, 0, 10, 10}},
};

// `rect` filled in `color` onto `surface` by SDL's software renderer, in
// blend mode `mode`.
::testing::AssertionResult SdlFill(SDL_Surface* surface, SDL_BlendMode mode, SDL_Color color, const SDL_Rect& rect) {
  Renderer sdl(SDL_CreateSoftwareRenderer(surface));
  if (!sdl) return ::testing::AssertionFailure() << SDL_GetError();
  SDL_SetRenderDrawBlendMode(sdl.get(), mode);
  SDL_SetRenderDrawColor(sdl.get(), color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(sdl.get(), &rect);
  SDL_RenderFlush(sdl.get());
  return ::testing::AssertionSuccess();
}

TEST(SolidBlend, MatchesSdlBlendedFillForEveryAlphaAndFormat) {
  for (const Uint32 format : kFormats) {
    for (const RectCase& c : kRects) {
      for (const Uint8 alpha : kAlphas) {
        for (SDL_Color color : kColors) {
          color.a = alpha;
          SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.name + ", alpha " +
                       std::to_string(alpha) + ", colour " + std::to_string(color.r) + " " + std::to_string(color.g) +
                       " " + std::to_string(color.b));
          Surface expected = MakeSurface(format);
          Surface actual = MakeSurface(format);
          ASSERT_TRUE(expected && actual) << SDL_GetError();
          ASSERT_TRUE(SdlFill(expected.get(), SDL_BLENDMODE_BLEND, color, c.rect));
          ASSERT_TRUE(platform::BlendSolidRect(actual.get(), c.rect, color));
          int worst = 0;
          const std::string at = Compare(expected.get(), actual.get(), &worst);
          EXPECT_LE(worst, 1) << at;
        }
      }
    }
  }
}

// The painter's own clear and opaque fills write SDL's pixels exactly, the
// bytes no channel uses included.
TEST(SolidFill, MatchesSdlsFillForEveryFormat) {
  const SDL_Color colors[] = {{13, 8, 26, 0}, {255, 128, 0, 115}, {255, 255, 255, 255}};
  for (const Uint32 format : kFormats) {
    for (const RectCase& c : kRects) {
      for (const SDL_Color& color : colors) {
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.name + ", colour " +
                     std::to_string(color.r) + " " + std::to_string(color.g) + " " + std::to_string(color.b) + " " +
                     std::to_string(color.a));
        Surface expected = MakeSurface(format);
        Surface actual = MakeSurface(format);
        ASSERT_TRUE(expected && actual) << SDL_GetError();
        ASSERT_TRUE(SdlFill(expected.get(), SDL_BLENDMODE_NONE, color, c.rect));
        ASSERT_TRUE(platform::FillSolidRect(actual.get(), c.rect, color));
        EXPECT_EQ(std::memcmp(expected->pixels, actual->pixels, static_cast<std::size_t>(expected->pitch) * kHeight),
                  0);
      }
    }
  }
}

TEST(SolidBlend, RefusesSurfacesWithoutByteChannels) {
  Surface packed(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565));
  ASSERT_TRUE(packed) << SDL_GetError();
  SDL_FillRect(packed.get(), nullptr, 0x1234);
  EXPECT_FALSE(platform::BlendSolidRect(packed.get(), SDL_Rect{0, 0, 8, 8}, SDL_Color{255, 0, 0, 115}));
  EXPECT_FALSE(platform::FillSolidRect(packed.get(), SDL_Rect{0, 0, 8, 8}, SDL_Color{255, 0, 0, 255}));
  EXPECT_EQ(static_cast<const std::uint16_t*>(packed->pixels)[0], 0x1234);
}

// The painter's rectangles (fractional, clipped, between batched opaque
// draws) drawn on the offscreen window's software renderer, which queues
// its draws, once through SDL and once straight into the window's pixels.
class SolidBlendWindow : public ::testing::Test {
 protected:
  SolidBlendWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // As the game's backend asks: a plain software window surface, so no GL
    // library is loaded (its allocations outlive the test).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("solid blend", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (window != nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~SolidBlendWindow() override {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // A copy of the window's pixels after the draws.
  Surface Draw(platform::Painter& painter, bool straight, const platform::PixelRect& rect, const SDL_Rect* clip,
               glm::vec4 color) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    painter.SetWindowSurface(straight ? target : nullptr);
    // The opaque rectangles as row fills, which go straight into the
    // window's pixels too.
    painter.SetRowFill(true);
    painter.Begin(glm::vec4(0.0f));
    painter.Flush();
    SDL_RenderFlush(renderer);
    FillBackground(target);
    const glm::vec4 opaque(0.9f, 0.5f, 0.2f, 1.0f);
    painter.Rect(nullptr, platform::PixelRect{20.0f, 0.0f, 10.0f, 48.0f}, glm::vec2(0.0f), glm::vec2(1.0f), opaque);
    painter.SetClip(clip);
    painter.Rect(nullptr, rect, glm::vec2(0.0f), glm::vec2(1.0f), color);
    painter.SetClip(nullptr);
    painter.Rect(nullptr, platform::PixelRect{0.0f, 30.0f, 64.0f, 5.0f}, glm::vec2(0.0f), glm::vec2(1.0f), opaque);
    painter.Flush();
    SDL_RenderFlush(renderer);
    return Surface(SDL_ConvertSurface(target, target->format, 0));
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(SolidBlendWindow, PainterRectsMatchSdlsGeometry) {
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  platform::Painter painter(renderer);
  ASSERT_TRUE(painter.Software());
  struct Case {
    const char* name;
    platform::PixelRect rect;
    bool clipped;
  };
  const SDL_Rect clip{8, 6, 40, 30};
  const Case cases[] = {
      {"whole target", {0.0f, 0.0f, float(kWidth), float(kHeight)}, false},
      {"fractional corners", {3.6f, 2.25f, 20.7f, 11.5f}, false},
      {"thinner than a pixel", {10.0f, 10.0f, 0.4f, 0.6f}, false},
      {"clipped", {0.0f, 0.0f, float(kWidth), float(kHeight)}, true},
      {"clipped away", {50.0f, 40.0f, 10.0f, 6.0f}, true},
      {"off the left edge", {-12.5f, 20.0f, 30.0f, 40.0f}, false},
  };
  for (const Case& c : cases) {
    for (const Uint8 alpha : kAlphas) {
      SCOPED_TRACE(std::string(c.name) + ", alpha " + std::to_string(alpha));
      const glm::vec4 color(0.05f, 0.03f, 0.1f, static_cast<float>(alpha) / 255.0f);
      const Surface expected = Draw(painter, false, c.rect, c.clipped ? &clip : nullptr, color);
      const Surface actual = Draw(painter, true, c.rect, c.clipped ? &clip : nullptr, color);
      ASSERT_TRUE(expected && actual) << SDL_GetError();
      int worst = 0;
      const std::string at = Compare(expected.get(), actual.get(), &worst);
      EXPECT_LE(worst, 1) << at;
    }
  }
}

}  // namespace
