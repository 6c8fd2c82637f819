// PNG decoding as the window draws a texture: the bytes the content service
// let through (a PNG header within the size cap) are decoded by SDL2_image
// into the texture cache. Any bytes give a texture whose opaque mask covers
// its pixels, or no texture and one error line.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/content/assets.h"
#include "platform/object/world.h"
#include "platform/render/texture_cache.h"

namespace {

// Decoding a picture at the full cap costs a second an input: the reader is
// the same at every size, so the fuzzer keeps to small ones.
constexpr int kFuzzSide = 512;

SDL_Renderer* renderer = nullptr;
int errors = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  platform::Log::AddListener([](platform::LogLevel level, std::string_view) {
    if (level == platform::LogLevel::Error) ++errors;
  });
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<platform::PngSize> header = platform::ReadPngSize(bytes);
  if (!header || header->width > kFuzzSide || header->height > kFuzzSide) return 0;
  platform::World world;
  platform::Texture2D& texture = world.CreateAsset<platform::Texture2D>();
  texture.SetName("fuzzed");
  texture.Set(header->width, header->height, bytes);
  errors = 0;
  {
    platform::TextureCache cache(renderer);
    SDL_Texture* made = cache.Get(texture);
    if (made == nullptr && errors != 1) std::abort();
    if (made != nullptr && errors != 0) std::abort();
    if (made != nullptr) {
      int w = 0;
      int h = 0;
      SDL_QueryTexture(made, nullptr, nullptr, &w, &h);
      const SDL_Rect all{0, 0, w, h};
      (void)cache.IsOpaque(made, all);
      if (cache.Get(texture) != made || cache.Decodes() != 1) std::abort();
    }
  }
  world.DestroyAsset(texture);
  return 0;
}
