// Where scaled copies are drawn. After a resize every large copy's
// texture is kept as a spare and the next copies are drawn into them; small
// copies share pages made once, so one first needed late creates no
// texture. A copy goes only into a spare or page of the kind it is drawn
// in: SDL's scaled copy into a render target, the hand-drawn copy of known
// texels into a streaming texture. Crossed over, SDL's copy failed (a
// streaming texture is no target) and the image lost its copy.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/painter.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/render/texel_copy.h"
#include "tests/platform/render/sdl_handles.h"

namespace {

struct Sources {
  SDL_Texture* texels = nullptr;  // texels known
  SDL_Texture* target = nullptr;  // drawn by SDL only
};

Sources MakeSources(SDL_Renderer* renderer) {
  Sources s;
  s.texels = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 16, 16);
  s.target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16);
  const std::vector<std::uint32_t> pixels(16 * 16, 0xff3080c0u);
  SDL_UpdateTexture(s.texels, nullptr, pixels.data(), 16 * 4);
  platform::KeepTexels(renderer, s.texels);
  return s;
}

TEST(ScaledCopyRoom, EachCopyTakesASpareOfItsOwnKindAfterAResize) {
  const render_test::SoftwareWindow window(64, 64);
  SDL_Renderer* const renderer = window.renderer.get();
  ASSERT_NE(renderer, nullptr);
  const Sources sources = MakeSources(renderer);
  ASSERT_NE(sources.texels, nullptr);
  ASSERT_NE(sources.target, nullptr);
  {
    platform::ScaledImageCache cache(renderer, true);
    const SDL_Rect src{0, 0, 16, 16};
    // Window one: only the texel source is drawn, at 90 x 90 (too large
    // for a page of small copies), settled.
    for (int frame = 0; frame < 3; ++frame) {
      cache.BeginFrame();
      cache.Find(sources.texels, src, 90, 90, false);
    }
    ASSERT_EQ(cache.CopyCount(), 1);
    // Window two: the SDL-drawn source at a size the spare fits.
    cache.BeginFrame();
    cache.TargetResized();
    const platform::ScaledImageCache::Placed drawn = cache.Find(sources.target, src, 88, 88, false);
    EXPECT_NE(drawn.texture, nullptr) << "SDL's copy made (not into the streaming spare)";
    EXPECT_EQ(platform::FindTexels(drawn.texture), nullptr);
    EXPECT_EQ(cache.SpareCount(), 1) << "the texel spare left for a texel copy";
    // Back: the texel source takes the texel spare, no new texture.
    const std::uint64_t created = cache.TexturesCreated();
    cache.BeginFrame();
    cache.TargetResized();
    const platform::ScaledImageCache::Placed hand = cache.Find(sources.texels, src, 89, 89, false);
    ASSERT_NE(hand.texture, nullptr);
    EXPECT_NE(platform::FindTexels(hand.texture), nullptr) << "drawn by hand into the texel spare";
    EXPECT_EQ(cache.TexturesCreated(), created);
  }
  platform::DestroyTexture(sources.texels);
  platform::DestroyTexture(sources.target);
}

// One 16 x 16 source of each kind in one colour: known texels (copied by
// hand) or a texture only SDL reads.
struct Kind {
  const char* name;
  bool texels;
};
constexpr Kind kKinds[] = {{"texels", true}, {"sdl", false}};

SDL_Texture* SolidSource(SDL_Renderer* renderer, bool texels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const Uint32 format = texels ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, texels ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, 16, 16);
  if (texture == nullptr) return nullptr;
  const std::uint32_t texel = texels ? 0xff000000u | std::uint32_t{b} << 16 | std::uint32_t{g} << 8 | r
                                     : 0xff000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
  const std::vector<std::uint32_t> pixels(16 * 16, texel);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), 16 * 4);
  if (texels) platform::KeepTexels(renderer, texture);
  return texture;
}

bool Apart(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// Small copies go into one page of their kind, made with the first of
// them; a later one, in a warm frame, takes room the page has and creates
// no texture. A large copy has a texture of its own, and a full page
// opens the next.
TEST(ScaledCopyRoom, SmallCopiesSharePagesMadeOnce) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const render_test::SoftwareWindow window(64, 64);
    SDL_Renderer* const renderer = window.renderer.get();
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* source = SolidSource(renderer, kind.texels, 200, 40, 40);
    ASSERT_NE(source, nullptr);
    {
      platform::ScaledImageCache cache(renderer, true);
      const SDL_Rect src{0, 0, 16, 16};
      const auto settled = [&](int w, int h) {
        cache.BeginFrame();
        cache.Find(source, src, w, h, false);
        cache.BeginFrame();
        return cache.Find(source, src, w, h, false);
      };
      const platform::ScaledImageCache::Placed first = settled(30, 30);
      ASSERT_NE(first.texture, nullptr);
      EXPECT_GT(first.texW, 30) << "the copy lies in a larger texture, to be shared";
      EXPECT_EQ(cache.PageCount(), 1);
      EXPECT_EQ(cache.TexturesCreated(), 1u);
      EXPECT_EQ(platform::FindTexels(first.texture) != nullptr, kind.texels) << "a page of the copy's kind";

      for (int frame = 0; frame < 10; ++frame) settled(30, 30);
      const platform::ScaledImageCache::Placed late = settled(20, 12);
      EXPECT_EQ(late.texture, first.texture) << "the late copy is in the first page";
      EXPECT_TRUE(Apart(late.rect, first.rect));
      EXPECT_EQ(cache.TexturesCreated(), 1u);

      const platform::ScaledImageCache::Placed large = settled(90, 90);
      EXPECT_NE(large.texture, first.texture);
      EXPECT_EQ(cache.TexturesCreated(), 2u);

      // A page holds 64 cells of 64 x 64; the two small copies share the
      // first, so the 64th copy of a whole cell opens a second page.
      std::vector<platform::ScaledImageCache::Placed> whole;
      for (int w = 49; w <= 56; ++w) {
        for (int h = 49; h <= 56; ++h) whole.push_back(settled(w, h));
      }
      EXPECT_EQ(cache.PageCount(), 2);
      EXPECT_EQ(cache.TexturesCreated(), 3u);
      EXPECT_NE(whole.back().texture, first.texture);
      for (std::size_t i = 0; i + 1 < whole.size(); ++i) {
        EXPECT_EQ(whole[i].texture, first.texture) << i;
        EXPECT_TRUE(Apart(whole[i].rect, first.rect) && Apart(whole[i].rect, late.rect)) << i;
      }
    }
    platform::DestroyTexture(source);
  }
}

// A copy drawn into room an old copy had, on the frame the old one goes,
// lies where the old one lay: the retained window's last frame showed the
// same texture, texels and place. It is redrawn all the same, with the new
// copy's colour.
TEST(ScaledCopyRoom, RoomTakenAgainIsRedrawnInTheRetainedWindow) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const render_test::SoftwareWindow window(96, 96);
    SDL_Renderer* const renderer = window.renderer.get();
    SDL_Surface* const surface = window.surface.get();
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* red = SolidSource(renderer, kind.texels, 220, 20, 20);
    SDL_Texture* blue = SolidSource(renderer, kind.texels, 20, 20, 220);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    {
      platform::ScaledImageCache cache(renderer, true);
      platform::Painter painter(renderer);
      painter.SetScaledImages(&cache);
      painter.SetWindowSurface(surface);
      painter.SetRetained(true);
      const glm::vec2 uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
      const auto square = [&](SDL_Texture* texture, float x) {
        const glm::vec2 corners[4] = {{x, 0.0f}, {x + 40.0f, 0.0f}, {x + 40.0f, 40.0f}, {x, 40.0f}};
        painter.Quad(texture, corners, uv, glm::vec4(1.0f));
      };
      const auto at = [&](int x, int y) {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffffu;
      };
      for (int frame = 0; frame < 3; ++frame) {
        painter.Begin({0.0f, 0.0f, 0.0f, 1.0f});
        square(red, 0.0f);
        painter.Flush();
      }
      ASSERT_EQ(cache.CopyCount(), 1);
      EXPECT_EQ(at(20, 20), 0xdc1414u);
      // The blue source first asked for at that size, elsewhere.
      painter.Begin({0.0f, 0.0f, 0.0f, 1.0f});
      square(red, 0.0f);
      square(blue, 48.0f);
      painter.Flush();
      // The red copy goes (as when its source is dropped) and the blue one
      // settles in its room, in its place.
      painter.Begin({0.0f, 0.0f, 0.0f, 1.0f});
      cache.DropSource(red);
      square(blue, 0.0f);
      painter.Flush();
      ASSERT_EQ(cache.CopyCount(), 1);
      const SDL_Rect took = cache.Find(blue, SDL_Rect{0, 0, 16, 16}, 40, 40, false).rect;
      ASSERT_TRUE(took.x == 0 && took.y == 0) << "the red copy's room";
      EXPECT_EQ(at(20, 20), 0x1414dcu);
      EXPECT_EQ(at(60, 20), 0u) << "the square left the right";
    }
    platform::DestroyTexture(red);
    platform::DestroyTexture(blue);
  }
}

}  // namespace
