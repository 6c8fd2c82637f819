#pragma once
// A drawn picture against a committed reference PNG: every channel of every
// pixel within a tolerance. POMELO_UPDATE_REFERENCES=1 asks the caller to
// write the reference instead (look at it before committing).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

namespace reference_picture {

inline bool UpdateRequested() {
  const char* update = std::getenv("POMELO_UPDATE_REFERENCES");
  return update != nullptr && *update == '1';
}

struct Diff {
  bool loaded = false;    // the reference read as a picture
  bool sameSize = false;  // of the drawn picture's size
  int off = 0;            // channels beyond the tolerance
  int worst = 0;          // the largest difference of a channel
  std::string error;
  bool Same() const { return loaded && sameSize && off == 0; }
};

// `rgba`: `width` x `height` pixels, 4 bytes each, rows top to bottom.
inline Diff Compare(const std::filesystem::path& reference, const std::uint8_t* rgba, int width, int height,
                    int tolerance = 12) {
  Diff diff;
  SDL_Surface* loaded = IMG_Load(reference.c_str());
  if (loaded == nullptr) {
    diff.error = IMG_GetError();
    return diff;
  }
  SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (ref == nullptr) {
    diff.error = SDL_GetError();
    return diff;
  }
  diff.loaded = true;
  diff.sameSize = ref->w == width && ref->h == height;
  for (int y = 0; diff.sameSize && y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(ref->pixels) + static_cast<std::size_t>(y) * ref->pitch;
    for (int x = 0; x < width * 4; ++x) {
      const int d = std::abs(row[x] - rgba[static_cast<std::size_t>(y) * width * 4 + x]);
      if (d > diff.worst) diff.worst = d;
      if (d > tolerance) ++diff.off;
    }
  }
  SDL_FreeSurface(ref);
  return diff;
}

// Two PNG files compared as above.
inline Diff ComparePng(const std::filesystem::path& drawn, const std::filesystem::path& reference, int tolerance = 12) {
  SDL_Surface* loaded = IMG_Load(drawn.c_str());
  Diff diff;
  if (loaded == nullptr) {
    diff.error = drawn.string() + ": " + IMG_GetError();
    return diff;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr || rgba->pitch != rgba->w * 4) {
    if (rgba != nullptr) SDL_FreeSurface(rgba);
    diff.error = drawn.string() + ": not read as packed pixels";
    return diff;
  }
  diff = Compare(reference, static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, tolerance);
  SDL_FreeSurface(rgba);
  return diff;
}

inline std::string Describe(const Diff& diff) {
  if (!diff.loaded) return "the reference does not load: " + diff.error;
  if (!diff.sameSize) return "another size";
  return std::to_string(diff.off) + " channels off, worst by " + std::to_string(diff.worst);
}

}  // namespace reference_picture
