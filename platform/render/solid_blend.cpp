/*
 * Blends or fills a clipped rectangle directly in a 32-bit surface's pixels. `BlendSolidRect`
 * works out each channel's byte and its constant colour share once. Each row then goes through the
 * eight-pixel, four-pixel and single-pixel loops that the build and CPU offer, each starting at
 * the `x` where the one before stopped. The loops must round alike, or the seams between them
 * would show. `FillSolidRect` writes one mapped pixel value and relies on `CanFillSolid` to refuse
 * surfaces it cannot write to.
 */
#include "platform/render/solid_blend.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 row needs GCC-style target attributes and CPU detection, hence the compiler check.
#define POMELO_BLEND_AVX2 1
#endif

namespace platform {
namespace {

// A channel at a whole byte of the pixel, 8 bits wide; -1 for no channel.
int ByteOf(Uint32 mask) {
  for (int byte = 0; byte < 4; ++byte) {
    if (mask == (0xFFu << (byte * 8))) return byte;
  }
  // -2 marks a channel that is not one whole byte, such as a 10-bit one.
  return mask == 0 ? -1 : -2;
}

// x / 255 for each 16-bit half holding at most 255 * 255.
inline std::uint32_t Div255Pair(std::uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

#if defined(POMELO_BLEND_AVX2)
// Eight pixels at once where the CPU has AVX2 (asked at run time, the
// build targets plain x86-64): the same formula as the four-pixel loop, a
// full-screen dimming layer in about half its time. Returns how many
// pixels of the row it blended.
__attribute__((target("avx2"))) int BlendRowAvx2(std::uint32_t* row, int width, std::uint32_t keep,
                                                 const std::uint32_t add[4], std::uint32_t kept) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keep16 = _mm256_set1_epi16(static_cast<short>(keep));
  const __m256i one = _mm256_set1_epi16(1);
  // One pixel's four shares as 16-bit lanes, with `add[0]` lowest to meet the pixel's lowest byte.
  const __m256i addBytes = _mm256_set1_epi64x(static_cast<long long>(
      static_cast<std::uint64_t>(add[0]) | (static_cast<std::uint64_t>(add[1]) << 16) |
      (static_cast<std::uint64_t>(add[2]) << 32) | (static_cast<std::uint64_t>(add[3]) << 48)));
  const __m256i keptMask = _mm256_set1_epi32(static_cast<int>(kept));
  int x = 0;
  // Whole groups of eight only; the caller finishes the row from the returned count.
  for (; x + 8 <= width; x += 8) {
    auto* at = reinterpret_cast<__m256i*>(row + x);
    const __m256i p = _mm256_loadu_si256(at);
    // Unpacking and packing both work within 128-bit lanes, so the pixels
    // come back in their order.
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), keep16);
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), keep16);
    // The sum fits an unsigned 16-bit lane even at its largest: 65025 + 1 + 254 = 65280.
    lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, one), _mm256_srli_epi16(lo, 8)), 8),
                          addBytes);
    hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, one), _mm256_srli_epi16(hi, 8)), 8),
                          addBytes);
    _mm256_storeu_si256(at, _mm256_and_si256(_mm256_packus_epi16(lo, hi), keptMask));
  }
  return x;
}

bool HasAvx2() {
  // The CPU is asked once and the answer kept, as this is called for every row.
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}
#endif

}  // namespace

bool BlendSolidRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
  if (surface == nullptr || surface->format == nullptr || surface->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat& f = *surface->format;
  const int r = ByteOf(f.Rmask);
  const int g = ByteOf(f.Gmask);
  const int b = ByteOf(f.Bmask);
  const int a = ByteOf(f.Amask);
  // The colour channels must all be present, while alpha may be missing (-1). Past this check `r`,
  // `g` and `b` are valid indexes into `add`.
  if (r < 0 || g < 0 || b < 0 || a == -2) return false;
  SDL_Rect area;
  const SDL_Rect bounds{0, 0, surface->w, surface->h};
  // The clipping also keeps the row pointers below inside the surface.
  if (SDL_IntersectRect(&rect, &bounds, &area) == SDL_FALSE) return true;

  const std::uint32_t alpha = color.a;
  const std::uint32_t keep = 255u - alpha;
  std::uint32_t add[4] = {0, 0, 0, 0};
  // The truncated share is at most `alpha` and the kept part of a pixel at most 255 - `alpha`, so
  // their sum never passes 255 or carries into the next channel.
  add[r] = color.r * alpha / 255u;
  add[g] = color.g * alpha / 255u;
  add[b] = color.b * alpha / 255u;
  if (a >= 0) add[a] = alpha;
  // Bytes 0 and 2 together, then 1 and 3, matching how the single-pixel loop splits a pixel to
  // leave each product 16 bits of room.
  const std::uint32_t addLow = add[0] | (add[2] << 16);
  const std::uint32_t addHigh = add[1] | (add[3] << 16);
  const std::uint32_t kept = f.Rmask | f.Gmask | f.Bmask | f.Amask;

  // Such a surface's pixels may be touched only while locked; a failed lock returns before
  // anything is written.
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  if (SDL_MUSTLOCK(surface) && !locked) return false;
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = area.y; y < area.y + area.h; ++y) {
    // `pitch` counts bytes and may include padding, so the row is found in bytes and `area.x` is
    // then added in pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch) + area.x;
    int x = 0;
#if defined(POMELO_BLEND_AVX2)
    if (HasAvx2()) x = BlendRowAvx2(row, area.w, keep, add, kept);
#endif
#if defined(__SSE2__)
    // Four pixels at once, each byte widened to 16 bits: the same formula.
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    // The arguments run from the highest lane to the lowest, so the shares are listed backwards,
    // once for each of two pixels.
    const __m128i addBytes = _mm_set_epi16(static_cast<short>(add[3]), static_cast<short>(add[2]),
                                           static_cast<short>(add[1]), static_cast<short>(add[0]),
                                           static_cast<short>(add[3]), static_cast<short>(add[2]),
                                           static_cast<short>(add[1]), static_cast<short>(add[0]));
    const __m128i keptMask = _mm_set1_epi32(static_cast<int>(kept));
    const auto blend = [&](__m128i half) {
      const __m128i m = _mm_mullo_epi16(half, keep16);
      const __m128i d = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
      return _mm_add_epi16(d, addBytes);
    };
    for (; x + 4 <= area.w; x += 4) {
      auto* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i p = _mm_loadu_si128(at);
      const __m128i lo = blend(_mm_unpacklo_epi8(p, zero));
      const __m128i hi = blend(_mm_unpackhi_epi8(p, zero));
      // The mask zeroes the byte that belongs to no channel.
      _mm_storeu_si128(at, _mm_and_si128(_mm_packus_epi16(lo, hi), keptMask));
    }
#endif
    for (; x < area.w; ++x) {
      const std::uint32_t p = row[x];
      // With alpha 128, `keep` is 127: a channel of 200 gives 25400, which divides to 99, and a
      // colour of 100 adds 50, making 149.
      const std::uint32_t low = Div255Pair((p & 0x00FF00FFu) * keep) + addLow;
      const std::uint32_t high = Div255Pair(((p >> 8) & 0x00FF00FFu) * keep) + addHigh;
      row[x] = (low | (high << 8)) & kept;
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  return true;
}

bool CanFillSolid(const SDL_Surface* surface) {
  // Surfaces that need locking are refused, so the fill can write without a lock.
  return surface != nullptr && surface->format != nullptr && surface->format->BytesPerPixel == 4 &&
         !SDL_MUSTLOCK(surface) && surface->pixels != nullptr;
}

bool FillSolidRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
  if (!CanFillSolid(surface)) return false;
  SDL_Rect area;
  const SDL_Rect bounds{0, 0, surface->w, surface->h};
  if (SDL_IntersectRect(&rect, &bounds, &area) == SDL_FALSE) return true;
  // Mapped once for the whole area; alpha is stored as part of the pixel, not blended.
  const std::uint32_t pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch) + area.x;
    std::fill_n(row, area.w, pixel);
  }
  return true;
}

}  // namespace platform
