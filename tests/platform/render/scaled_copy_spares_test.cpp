// After a resize every copy's texture is kept as a spare and the next
// copies are drawn into them. A copy goes only into a spare of the kind
// it is drawn in: SDL's scaled copy into a render target, the hand-drawn
// copy of known texels into a streaming texture. Crossed over, SDL's copy
// failed (a streaming texture is no target) and the image lost its copy.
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

TEST(ScaledCopySpares, EachCopyTakesASpareOfItsOwnKindAfterAResize) {
  render_test::Surface surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  render_test::Renderer renderer{SDL_CreateSoftwareRenderer(surface.get())};
  ASSERT_NE(renderer, nullptr);
  const Sources sources = MakeSources(renderer.get());
  ASSERT_NE(sources.texels, nullptr);
  ASSERT_NE(sources.target, nullptr);
  {
    platform::ScaledImageCache cache(renderer.get(), true);
    const SDL_Rect src{0, 0, 16, 16};
    // Window one: only the texel source is drawn, at 30 x 30, settled.
    for (int frame = 0; frame < 3; ++frame) {
      cache.BeginFrame();
      cache.Find(sources.texels, src, 30, 30, false);
    }
    ASSERT_EQ(cache.CopyCount(), 1);
    // Window two: the SDL-drawn source at a size the spare fits.
    cache.BeginFrame();
    cache.TargetResized();
    const platform::ScaledImageCache::Placed drawn = cache.Find(sources.target, src, 28, 28, false);
    EXPECT_NE(drawn.texture, nullptr) << "SDL's copy made (not into the streaming spare)";
    EXPECT_EQ(platform::FindTexels(drawn.texture), nullptr);
    EXPECT_EQ(cache.SpareCount(), 1) << "the texel spare left for a texel copy";
    // Back: the texel source takes the texel spare, no new texture.
    const std::uint64_t created = cache.TexturesCreated();
    cache.BeginFrame();
    cache.TargetResized();
    const platform::ScaledImageCache::Placed hand = cache.Find(sources.texels, src, 29, 29, false);
    ASSERT_NE(hand.texture, nullptr);
    EXPECT_NE(platform::FindTexels(hand.texture), nullptr) << "drawn by hand into the texel spare";
    EXPECT_EQ(cache.TexturesCreated(), created);
  }
  platform::DestroyTexture(sources.texels);
  platform::DestroyTexture(sources.target);
}

}  // namespace
