// Upright textured quads copied straight into a window surface give, pixel
// for pixel, what SDL's software renderer draws for the same quad: every
// offset, scale, clip, blend mode and tint in the table, over texels of
// every kind of alpha (or unused byte, in the window's own layout) and a
// background of every channel value.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/painter.h"
#include "platform/render/texel_copy.h"
#include "tests/platform/render/sdl_handles.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kTexW = 37;
constexpr int kTexH = 23;

using render_test::Renderer;
using render_test::Surface;

std::uint32_t& At(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A window-like surface whose channels run through their values.
Surface MakeWindow() {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
  if (!s) return s;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The unused byte too: SDL's blends write it, and some read it back.
      const auto unused = static_cast<std::uint32_t>(static_cast<Uint8>(x * 3 + y * 19)) << 24;
      At(s.get(), x, y) = unused | SDL_MapRGB(s->format, static_cast<Uint8>(x * 11 + y * 3),
                                              static_cast<Uint8>(x * 5 + y * 13), static_cast<Uint8>((x ^ y) * 7));
    }
  }
  return s;
}

// Texels opaque, transparent and in between, with channels that do not
// move together.
std::vector<std::uint32_t> MakeTexels() {
  static constexpr Uint8 kAlphas[] = {255, 0, 1, 128, 254, 77, 255, 200};
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(kTexW) * kTexH);
  for (int y = 0; y < kTexH; ++y) {
    for (int x = 0; x < kTexW; ++x) {
      const std::uint32_t r = static_cast<Uint8>(x * 37 + y * 11);
      const std::uint32_t g = static_cast<Uint8>(x * 5 + y * 29);
      const std::uint32_t b = static_cast<Uint8>((x ^ y) * 9);
      const std::uint32_t a = kAlphas[(x + y * 3) % 8];
      texels[static_cast<std::size_t>(y) * kTexW + x] = r | (g << 8) | (b << 16) | (a << 24);
    }
  }
  return texels;
}

// A streaming texture of the test texels, drawn in `mode`; none when SDL
// cannot make it. The texels' bytes are taken as they are in either
// format.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const std::vector<std::uint32_t>& texels, SDL_BlendMode mode,
                         Uint32 format = SDL_PIXELFORMAT_ABGR8888) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, kTexW, kTexH);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, texels.data(), kTexW * 4);
  SDL_SetTextureBlendMode(texture, mode);
  return texture;
}

struct Geometry {
  const char* name;
  SDL_FRect dst;
  SDL_Rect texels;
  bool clipped;
  SDL_Rect clip;
};

std::string Describe(std::uint32_t p) {
  return std::to_string((p >> 24) & 0xFF) + "/" + std::to_string((p >> 16) & 0xFF) + "/" +
         std::to_string((p >> 8) & 0xFF) + "/" + std::to_string(p & 0xFF);
}

// Run with the eight-pixel rows (where the CPU has them) and with the
// plain ones.
class TexelCopy : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { platform::UseScalarTexelRows(GetParam()); }
  void TearDown() override { platform::UseScalarTexelRows(false); }
};

TEST_P(TexelCopy, GivesSdlsPixelsForEveryCase) {
  const Geometry geometries[] = {
      {"one to one", {5, 7, kTexW, kTexH}, {0, 0, kTexW, kTexH}, false, {}},
      {"off whole pixels", {5.6f, 7.3f, kTexW, kTexH}, {0, 0, kTexW, kTexH}, false, {}},
      {"part of the texture", {20, 9, 15, 11}, {6, 4, 15, 11}, false, {}},
      {"twice the size", {3, 2, 2 * kTexW, 2 * kTexH}, {0, 0, kTexW, kTexH}, false, {}},
      {"one and a half, off pixels", {10.25f, 4.5f, 1.5f * kTexW, 1.5f * kTexH}, {0, 0, kTexW, kTexH}, false, {}},
      {"smaller", {30, 30, 22, 13}, {0, 0, kTexW, kTexH}, false, {}},
      {"part, scaled up", {8, 8, 40, 30}, {3, 2, 17, 9}, false, {}},
      {"over the left and top edges", {-9, -5, kTexW, kTexH}, {0, 0, kTexW, kTexH}, false, {}},
      {"over the right and bottom edges", {80, 50, kTexW, kTexH}, {0, 0, kTexW, kTexH}, false, {}},
      {"scaled over the left edge", {-13.5f, 6, 60, 40}, {0, 0, kTexW, kTexH}, false, {}},
      {"scaled over the bottom-right edge", {60, 40, 50, 35}, {0, 0, kTexW, kTexH}, false, {}},
      {"clipped", {5, 7, kTexW, kTexH}, {0, 0, kTexW, kTexH}, true, {12, 10, 20, 9}},
      {"clipped, scaled", {4, 3, 70, 50}, {0, 0, kTexW, kTexH}, true, {13, 11, 31, 17}},
      {"clipped, scaled down", {4, 3, 29, 17}, {0, 0, kTexW, kTexH}, true, {9, 6, 14, 9}},
      {"clip past the window", {70, 40, kTexW, kTexH}, {0, 0, kTexW, kTexH}, true, {60, 30, 80, 80}},
      {"outside", {kWidth + 3.0f, 4, kTexW, kTexH}, {0, 0, kTexW, kTexH}, false, {}},
  };
  const SDL_BlendMode modes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND};
  // The texture cache's texels, and opaque copies made in the window's
  // own layout.
  const Uint32 formats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888};
  const SDL_Color colors[] = {{255, 255, 255, 255}, {200, 90, 255, 255}, {255, 255, 255, 128},
                              {30, 250, 140, 77},   {255, 255, 255, 1},  {0, 0, 0, 255}};
  const std::vector<std::uint32_t> texels = MakeTexels();
  int windowLayoutCopies = 0;
  for (const Uint32 format : formats) {
    for (const Geometry& g : geometries) {
      for (const SDL_BlendMode mode : modes) {
        for (const SDL_Color& color : colors) {
          SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + g.name +
                       (mode == SDL_BLENDMODE_BLEND ? ", blended" : ", copied") + ", colour " +
                       std::to_string(color.r) + " " + std::to_string(color.g) + " " + std::to_string(color.b) + " " +
                       std::to_string(color.a));
          Surface expected = MakeWindow();
          Surface actual = MakeWindow();
          ASSERT_TRUE(expected && actual) << SDL_GetError();
          Renderer sdl(SDL_CreateSoftwareRenderer(expected.get()));
          ASSERT_TRUE(sdl) << SDL_GetError();
          SDL_Texture* texture = MakeTexture(sdl.get(), texels, mode, format);
          ASSERT_NE(texture, nullptr) << SDL_GetError();
          platform::KeepTexels(sdl.get(), texture);
          const platform::Texels* kept = platform::FindTexels(texture);
          ASSERT_NE(kept, nullptr);
          ASSERT_EQ(kept->windowLayout, format == SDL_PIXELFORMAT_RGB888);

          const float x0 = g.dst.x;
          const float y0 = g.dst.y;
          const float x1 = g.dst.x + g.dst.w;
          const float y1 = g.dst.y + g.dst.h;
          const float u0 = platform::TexelCoord(g.texels.x, kTexW);
          const float v0 = platform::TexelCoord(g.texels.y, kTexH);
          const float u1 = platform::TexelCoord(g.texels.x + g.texels.w, kTexW);
          const float v1 = platform::TexelCoord(g.texels.y + g.texels.h, kTexH);
          const SDL_Vertex quad[4] = {{{x0, y0}, color, {u0, v0}},
                                      {{x1, y0}, color, {u1, v0}},
                                      {{x1, y1}, color, {u1, v1}},
                                      {{x0, y1}, color, {u0, v1}}};
          const int indices[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderSetClipRect(sdl.get(), g.clipped ? &g.clip : nullptr);
          SDL_RenderGeometry(sdl.get(), texture, quad, 4, indices, 6);
          SDL_RenderFlush(sdl.get());

          platform::QuadCopy copy;
          ASSERT_TRUE(platform::QuadAsCopy(quad, kTexW, kTexH, &copy));
          ASSERT_TRUE(platform::CanCopyTexels(actual.get(), mode));
          const bool taken = platform::CopiesTexels(*kept, copy, mode);
          SDL_Surface* reference = expected.get();
          Surface untouched;
          if (kept->windowLayout) {
            windowLayoutCopies += taken ? 1 : 0;
            // A copy left to SDL draws nothing here.
            if (!taken) {
              untouched = MakeWindow();
              reference = untouched.get();
            }
          } else {
            ASSERT_TRUE(taken);
          }
          platform::CopyTexels(actual.get(), *kept, copy, g.clipped ? &g.clip : nullptr, mode);

          int wrong = 0;
          std::string first;
          for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
              const std::uint32_t e = At(reference, x, y);
              const std::uint32_t a = At(actual.get(), x, y);
              if (e == a) continue;
              if (wrong++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): SDL " + Describe(e) + ", copied " +
                        Describe(a);
              }
            }
          }
          EXPECT_EQ(wrong, 0) << "first at " << first;
          platform::DestroyTexture(texture);
          EXPECT_EQ(platform::FindTexels(texture), nullptr);
        }
      }
    }
  }
  // The unscaled, untinted, unblended copies: the one to one, off whole
  // pixels, part of the texture, four over the edges or clipped, outside.
  EXPECT_EQ(windowLayoutCopies, 8);
}

INSTANTIATE_TEST_SUITE_P(Rows, TexelCopy, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Plain" : "Wide"; });

// A pre-scaled copy holds the texels SDL's scaled copy picks for every
// pixel, scaling up, down and by odd ratios; one in the window's layout
// holds their colours as SDL's scaled copy into the window gives them.
TEST(TexelCopies, StretchedTexelsAreTheOnesSdlPicks) {
  struct Case {
    SDL_Rect src;
    int w;
    int h;
  };
  const Case cases[] = {{{0, 0, kTexW, kTexH}, 74, 46}, {{0, 0, kTexW, kTexH}, 55, 31}, {{0, 0, kTexW, kTexH}, 13, 9},
                        {{3, 2, 17, 9}, 40, 30},         {{6, 4, 15, 11}, 7, 29},          {{0, 0, kTexW, kTexH}, 1, 1}};
  const std::vector<std::uint32_t> texels = MakeTexels();
  const platform::Texels from{texels.data(), kTexW * 4, kTexW, kTexH};
  for (const bool windowLayout : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(windowLayout ? "window layout, " : "") + std::to_string(c.src.w) + " x " +
                   std::to_string(c.src.h) + " to " + std::to_string(c.w) + " x " + std::to_string(c.h));
      Surface expected(SDL_CreateRGBSurfaceWithFormat(
          0, c.w, c.h, 32, windowLayout ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ABGR8888));
      ASSERT_TRUE(expected) << SDL_GetError();
      Renderer sdl(SDL_CreateSoftwareRenderer(expected.get()));
      ASSERT_TRUE(sdl) << SDL_GetError();
      SDL_Texture* texture = MakeTexture(sdl.get(), texels, SDL_BLENDMODE_NONE);
      ASSERT_NE(texture, nullptr) << SDL_GetError();
      const SDL_Rect whole{0, 0, c.w, c.h};
      SDL_RenderCopy(sdl.get(), texture, &c.src, &whole);
      SDL_RenderFlush(sdl.get());
      std::vector<std::uint32_t> stretched(static_cast<std::size_t>(c.w) * c.h);
      platform::StretchTexels(from, c.src, c.w, c.h, stretched.data(), c.w * 4, windowLayout);
      // SDL leaves the window's unused byte 0; the copy's holds the alpha.
      const std::uint32_t compared = windowLayout ? 0x00FFFFFFu : 0xFFFFFFFFu;
      int wrong = 0;
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          wrong += ((At(expected.get(), x, y) ^ stretched[static_cast<std::size_t>(y) * c.w + x]) & compared) != 0;
        }
      }
      EXPECT_EQ(wrong, 0);
      SDL_DestroyTexture(texture);
    }
  }
}

// Quads SDL does not draw as one copy of texels are left to it.
TEST(TexelCopies, LeaveOtherQuadsToSdl) {
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Color other{255, 0, 255, 255};
  struct Case {
    const char* name;
    SDL_Vertex v[4];
  };
  const Case cases[] = {
      {"slanted",
       {{{0, 0}, white, {0, 0}}, {{10, 1}, white, {1, 0}}, {{10, 11}, white, {1, 1}}, {{0, 10}, white, {0, 1}}}},
      {"uneven colour",
       {{{0, 0}, white, {0, 0}}, {{10, 0}, white, {1, 0}}, {{10, 10}, other, {1, 1}}, {{0, 10}, white, {0, 1}}}},
      {"flipped texels",
       {{{0, 0}, white, {1, 0}}, {{10, 0}, white, {0, 0}}, {{10, 10}, white, {0, 1}}, {{0, 10}, white, {1, 1}}}},
      {"turned texels",
       {{{0, 0}, white, {0, 0}}, {{10, 0}, white, {0, 1}}, {{10, 10}, white, {1, 1}}, {{0, 10}, white, {1, 0}}}},
      {"past the texture",
       {{{0, 0}, white, {0, 0}}, {{10, 0}, white, {2, 0}}, {{10, 10}, white, {2, 1}}, {{0, 10}, white, {0, 1}}}},
  };
  for (const Case& c : cases) {
    platform::QuadCopy copy;
    EXPECT_FALSE(platform::QuadAsCopy(c.v, 8, 8, &copy)) << c.name;
  }
}

}  // namespace
