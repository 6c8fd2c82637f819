#include "platform/render/texel_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define POMELO_TEXEL_AVX2 1
#endif

namespace platform {
namespace {

std::unordered_map<const SDL_Texture*, Texels>& Table() {
  static std::unordered_map<const SDL_Texture*, Texels> table;
  return table;
}

// How SDL blends a copy, from the texture's blend mode and tint: its
// choice of blitter for the flags, each with arithmetic of its own.
enum class Blit : std::uint8_t {
  kSame,        // texels of the window's layout, no blending, no tint: bytes
  kCopy,        // no blending, no tint: the channels moved over
  kPixelAlpha,  // alpha blending alone
  kGeneral,     // tinted or scaled: the generic blitters
};

struct Flags {
  bool blend = false;
  bool colorMod = false;
  bool alphaMod = false;
};

Flags FlagsOf(SDL_BlendMode mode, SDL_Color c) {
  Flags f;
  f.blend = mode == SDL_BLENDMODE_BLEND;
  f.colorMod = c.r != 255 || c.g != 255 || c.b != 255;
  f.alphaMod = c.a != 255;
  return f;
}

Blit BlitFor(const Flags& f, bool scaled) {
  if (scaled || f.colorMod || f.alphaMod) return Blit::kGeneral;
  return f.blend ? Blit::kPixelAlpha : Blit::kCopy;
}

// Exact x / 255, rounded down, for x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One texel (ABGR8888: R, G, B, A in memory order) onto one window pixel
// (XRGB8888: B, G, R, unused), whose unused byte SDL's copy leaves as it is.
inline std::uint32_t CopyPixel(std::uint32_t s, std::uint32_t d) {
  return ((s & 0xFFu) << 16) | (s & 0xFF00u) | ((s >> 16) & 0xFFu) | (d & 0xFF000000u);
}

// SDL's alpha blend of this pair of formats: a transparent texel leaves
// the pixel, an opaque one replaces it (its alpha landing in the unused
// byte), others move each channel (s - d) * a / 256 (rounded down) towards
// the texel, and the unused byte blends as alpha would, a + d * (255 - a)
// / 256.
inline std::uint32_t PixelAlpha(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return CopyPixel(s, 0) | 0xFF000000u;
  const auto mix = [a](std::uint32_t sc, std::uint32_t dc) { return (sc * a + dc * (256 - a)) >> 8; };
  const std::uint32_t r = mix(s & 0xFFu, (d >> 16) & 0xFFu);
  const std::uint32_t g = mix((s >> 8) & 0xFFu, (d >> 8) & 0xFFu);
  const std::uint32_t b = mix((s >> 16) & 0xFFu, d & 0xFFu);
  const std::uint32_t x = a + (((d >> 24) * (255 - a)) >> 8);
  return (x << 24) | (r << 16) | (g << 8) | b;
}

struct Mods {
  std::uint32_t r = 255, g = 255, b = 255, a = 255;
  bool blend = false;
};

inline std::uint32_t GeneralPixel(std::uint32_t s, std::uint32_t d, const Mods& m) {
  std::uint32_t r = Div255((s & 0xFFu) * m.r);
  std::uint32_t g = Div255(((s >> 8) & 0xFFu) * m.g);
  std::uint32_t b = Div255(((s >> 16) & 0xFFu) * m.b);
  if (!m.blend) return (r << 16) | (g << 8) | b;
  const std::uint32_t a = Div255((s >> 24) * m.a);
  r = Div255(r * a) + Div255(((d >> 16) & 0xFFu) * (255 - a));
  g = Div255(g * a) + Div255(((d >> 8) & 0xFFu) * (255 - a));
  b = Div255(b * a) + Div255((d & 0xFFu) * (255 - a));
  return (r << 16) | (g << 8) | b;
}

bool g_scalarOnly = false;

#if defined(POMELO_TEXEL_AVX2)
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has && !g_scalarOnly;
}

// Texels into the window's channel order (B, G, R, A per pixel), both
// 128-bit lanes alike.
__attribute__((target("avx2"))) inline __m256i ToWindowOrder(__m256i p) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                         7, 10, 9, 8, 11, 14, 13, 12, 15);
  return _mm256_shuffle_epi8(p, order);
}

__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  const __m256i one = _mm256_set1_epi16(1);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

// Four pixels' channels widened to 16 bits: texel over pixel, as
// `PixelAlpha`.
__attribute__((target("avx2"))) inline __m256i PixelAlphaMix(__m256i s16, __m256i d16, __m256i full, __m256i unused) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  const __m256i whole = _mm256_set1_epi16(256);
  const __m256i channels =
      _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(whole, a))), 8);
  const __m256i alpha = _mm256_add_epi16(a, _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a)), 8));
  return _mm256_blendv_epi8(channels, alpha, unused);
}

// The same, as `GeneralPixel`.
__attribute__((target("avx2"))) inline __m256i GeneralMix(__m256i s16, __m256i d16, __m256i mods, __m256i full,
                                                          bool blend) {
  s16 = Div255x16(_mm256_mullo_epi16(s16, mods));
  if (!blend) return s16;
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  return _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(s16, a)),
                          Div255x16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a))));
}

// Each returns how many pixels of the row it drew.
__attribute__((target("avx2"))) int CopyRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int n) {
  const __m256i unused = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    auto* at = reinterpret_cast<__m256i*>(dst + x);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(ToWindowOrder(p), _mm256_loadu_si256(at), unused));
  }
  return x;
}

__attribute__((target("avx2"))) int PixelAlphaRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i unused = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
  const __m256i opaque = _mm256_set1_epi32(255);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i p = ToWindowOrder(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)));
    auto* at = reinterpret_cast<__m256i*>(dst + x);
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i lo = PixelAlphaMix(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero), full, unused);
    const __m256i hi = PixelAlphaMix(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero), full, unused);
    __m256i blended = _mm256_packus_epi16(lo, hi);
    const __m256i a = _mm256_srli_epi32(p, 24);
    blended = _mm256_blendv_epi8(blended, p, _mm256_cmpeq_epi32(a, opaque));
    _mm256_storeu_si256(at, _mm256_blendv_epi8(blended, d, _mm256_cmpeq_epi32(a, zero)));
  }
  return x;
}

__attribute__((target("avx2"))) int GeneralRowAvx2(const std::uint32_t* src, std::uint32_t* dst, int n,
                                                   const Mods& m) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i mods = _mm256_set1_epi64x(static_cast<long long>(
      static_cast<std::uint64_t>(m.b) | (static_cast<std::uint64_t>(m.g) << 16) |
      (static_cast<std::uint64_t>(m.r) << 32) | (static_cast<std::uint64_t>(m.a) << 48)));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i p = ToWindowOrder(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x)));
    auto* at = reinterpret_cast<__m256i*>(dst + x);
    const __m256i d = m.blend ? _mm256_loadu_si256(at) : zero;
    const __m256i lo = GeneralMix(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero), mods, full, m.blend);
    const __m256i hi = GeneralMix(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero), mods, full, m.blend);
    _mm256_storeu_si256(at, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb));
  }
  return x;
}
#endif

// One row with the eight-pixel loops; false where the CPU has no AVX2.
bool RowAvx2(Blit blit, const Mods& m, const std::uint32_t* src, std::uint32_t* dst, int n) {
#if defined(POMELO_TEXEL_AVX2)
  // Rows of the window's own layout are plain byte copies (`Row`).
  if (blit == Blit::kSame || !HasAvx2()) return false;
  const auto run = [blit, &m](const std::uint32_t* s, std::uint32_t* d, int count) {
    switch (blit) {
      case Blit::kSame: return 0;
      case Blit::kCopy: return CopyRowAvx2(s, d, count);
      case Blit::kPixelAlpha: return PixelAlphaRowAvx2(s, d, count);
      case Blit::kGeneral: return GeneralRowAvx2(s, d, count, m);
    }
    return 0;
  };
  const int x = run(src, dst, n);
  const int left = n - x;
  if (left == 0) return true;
  // The last few pixels (most of a glyph's row) through the same loop, by
  // way of eight on the stack.
  std::uint32_t s8[8] = {};
  std::uint32_t d8[8] = {};
  for (int i = 0; i < left; ++i) {
    s8[i] = src[x + i];
    d8[i] = dst[x + i];
  }
  run(s8, d8, 8);
  for (int i = 0; i < left; ++i) dst[x + i] = d8[i];
  return true;
#else
  (void)blit;
  (void)m;
  (void)src;
  (void)dst;
  (void)n;
  return false;
#endif
}

void Row(Blit blit, const Mods& m, const std::uint32_t* src, std::uint32_t* dst, int n) {
  if (RowAvx2(blit, m, src, dst, n)) return;
  int x = 0;
  switch (blit) {
    case Blit::kSame:
      // SDL's copy between surfaces of one format moves the rows as bytes,
      // the unused byte with them.
      std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
      return;
    case Blit::kCopy:
      for (; x < n; ++x) dst[x] = CopyPixel(src[x], dst[x]);
      return;
    case Blit::kPixelAlpha:
      for (; x < n; ++x) dst[x] = PixelAlpha(src[x], dst[x]);
      return;
    case Blit::kGeneral:
      for (; x < n; ++x) dst[x] = GeneralPixel(src[x], dst[x], m);
      return;
  }
}

Mods ModsOf(const Flags& f, SDL_Color c) {
  Mods m;
  if (f.colorMod) {
    m.r = c.r;
    m.g = c.g;
    m.b = c.b;
  }
  if (f.alphaMod) m.a = c.a;
  m.blend = f.blend;
  return m;
}

std::uint32_t* PixelRow(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}
const std::uint32_t* TexelRow(const Texels& t, int y) {
  return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(t.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * t.pitch);
}

// An unscaled copy of `src` (within the texture) placed at (dx, dy),
// clipped to `clip` the way SDL's blit clips it.
void Unscaled(SDL_Surface* surface, const Texels& t, SDL_Rect src, int dx, int dy, const SDL_Rect& clip, Blit blit,
              const Mods& m) {
  int w = src.w;
  int h = src.h;
  int sx = src.x;
  int sy = src.y;
  if (clip.x > dx) {
    w -= clip.x - dx;
    sx += clip.x - dx;
    dx = clip.x;
  }
  if (dx + w > clip.x + clip.w) w = clip.x + clip.w - dx;
  if (clip.y > dy) {
    h -= clip.y - dy;
    sy += clip.y - dy;
    dy = clip.y;
  }
  if (dy + h > clip.y + clip.h) h = clip.y + clip.h - dy;
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) Row(blit, m, TexelRow(t, sy + y) + sx, PixelRow(surface, dy + y) + dx, w);
}

// Nearest texels of `src` stretched over `dw` x `dh` pixels, drawn from
// pixel (ox, oy) of that stretch on, `w` x `h` of it at (dx, dy). SDL's
// two nearest scalers step alike, in 16.16 fixed point from half a step
// in.
void Stretched(SDL_Surface* surface, const Texels& t, const SDL_Rect& src, int dw, int dh, int ox, int oy, int w,
               int h, int dx, int dy, Blit blit, const Mods& m) {
  const std::uint32_t incx = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dw);
  const std::uint32_t incy = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dh);
  const std::uint32_t startX = incx / 2;
  const std::uint32_t startY = incy / 2;
  constexpr int kChunk = 256;
  std::uint32_t texels[kChunk];
  for (int y = 0; y < h; ++y) {
    const std::uint32_t posy = startY + static_cast<std::uint32_t>(oy + y) * incy;
    const std::uint32_t* row = TexelRow(t, src.y + static_cast<int>(posy >> 16)) + src.x;
    std::uint32_t* out = PixelRow(surface, dy + y) + dx;
    for (int x = 0; x < w; x += kChunk) {
      const int n = std::min(kChunk, w - x);
      std::uint32_t posx = startX + static_cast<std::uint32_t>(ox + x) * incx;
      for (int i = 0; i < n; ++i, posx += incx) texels[i] = row[posx >> 16];
      Row(blit, m, texels, out + x, n);
    }
  }
}

}  // namespace

void UseScalarTexelRows(bool on) { g_scalarOnly = on; }

void KeepTexels(SDL_Renderer* renderer, SDL_Texture* texture) {
  SDL_RendererInfo info;
  if (renderer == nullptr || texture == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
    return;
  }
  Uint32 format = 0;
  int access = 0;
  Texels t;
  if (SDL_QueryTexture(texture, &format, &access, &t.w, &t.h) != 0 ||
      (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_RGB888) ||
      access != SDL_TEXTUREACCESS_STREAMING) {
    return;
  }
  t.windowLayout = format == SDL_PIXELFORMAT_RGB888;
  void* pixels = nullptr;
  if (SDL_LockTexture(texture, nullptr, &pixels, &t.pitch) != 0) return;
  SDL_UnlockTexture(texture);
  t.pixels = static_cast<const std::uint32_t*>(pixels);
  Table()[texture] = t;
}

const Texels* FindTexels(const SDL_Texture* texture) {
  auto& table = Table();
  if (table.empty()) return nullptr;
  const auto found = table.find(texture);
  return found == table.end() ? nullptr : &found->second;
}

void ForgetTexels(const SDL_Texture* texture) { Table().erase(texture); }

int KeptTexelsCount() { return static_cast<int>(Table().size()); }

void StretchTexels(const Texels& t, const SDL_Rect& src, int dstW, int dstH, std::uint32_t* to, int pitch,
                   bool windowLayout) {
  if (dstW <= 0 || dstH <= 0 || src.w <= 0 || src.h <= 0) return;
  const std::uint32_t incx = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dstW);
  const std::uint32_t incy = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dstH);
  std::uint32_t posy = incy / 2;
  for (int y = 0; y < dstH; ++y, posy += incy) {
    const std::uint32_t* row = TexelRow(t, src.y + static_cast<int>(posy >> 16)) + src.x;
    auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(to) + static_cast<std::ptrdiff_t>(y) * pitch);
    std::uint32_t posx = incx / 2;
    if (windowLayout) {
      // Red and blue change places; alpha stays where the unused byte is.
      for (int x = 0; x < dstW; ++x, posx += incx) {
        const std::uint32_t s = row[posx >> 16];
        out[x] = (s & 0xFF00FF00u) | ((s & 0xFFu) << 16) | ((s >> 16) & 0xFFu);
      }
      continue;
    }
    for (int x = 0; x < dstW; ++x, posx += incx) out[x] = row[posx >> 16];
  }
}

bool QuadAsCopy(const SDL_Vertex v[4], int texW, int texH, QuadCopy* copy) {
  const SDL_FPoint& p0 = v[0].position;
  const SDL_FPoint& p1 = v[1].position;
  const SDL_FPoint& p2 = v[2].position;
  const SDL_FPoint& p3 = v[3].position;
  if (!(p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x && p1.x > p0.x && p3.y > p0.y)) return false;
  const SDL_FPoint& t0 = v[0].tex_coord;
  const SDL_FPoint& t2 = v[2].tex_coord;
  if (!(t0.x == v[3].tex_coord.x && t2.x == v[1].tex_coord.x && t0.y == v[1].tex_coord.y &&
        t2.y == v[3].tex_coord.y)) {
    return false;
  }
  const SDL_Color c = v[0].color;
  for (int i = 1; i < 4; ++i) {
    const SDL_Color& o = v[i].color;
    if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
  }
  // The texel rectangle from the top-left and bottom-right corners' texture
  // coordinates, truncated; the pixel one from their positions, each of
  // x, y, width and height truncated on its own.
  const float ftw = static_cast<float>(texW);
  const float fth = static_cast<float>(texH);
  SDL_Rect s;
  s.x = static_cast<int>(t0.x * ftw);
  s.y = static_cast<int>(t0.y * fth);
  s.w = static_cast<int>(t2.x * ftw - static_cast<float>(s.x));
  s.h = static_cast<int>(t2.y * fth - static_cast<float>(s.y));
  if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > texW || s.y + s.h > texH) return false;
  const float dw = p2.x - p0.x;
  const float dh = p2.y - p0.y;
  // Far outside the window SDL's integer rectangles would overflow.
  constexpr float kReach = 1 << 20;
  if (!(std::fabs(p0.x) < kReach && std::fabs(p0.y) < kReach && dw < kReach && dh < kReach)) return false;
  copy->src = s;
  copy->dst = SDL_Rect{static_cast<int>(p0.x), static_cast<int>(p0.y), static_cast<int>(dw), static_cast<int>(dh)};
  copy->color = c;
  return true;
}

bool CanCopyTexels(const SDL_Surface* surface, SDL_BlendMode mode) {
  return surface != nullptr && surface->format != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888 &&
         !SDL_MUSTLOCK(surface) && (mode == SDL_BLENDMODE_NONE || mode == SDL_BLENDMODE_BLEND);
}

bool CopiesTexels(const Texels& t, const QuadCopy& copy, SDL_BlendMode mode) {
  if (!t.windowLayout) return true;
  const SDL_Color& c = copy.color;
  return mode == SDL_BLENDMODE_NONE && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
         copy.src.w == copy.dst.w && copy.src.h == copy.dst.h;
}

void CopyTexels(SDL_Surface* surface, const Texels& t, const QuadCopy& copy, const SDL_Rect* clipRect,
                SDL_BlendMode mode) {
  if (!CopiesTexels(t, copy, mode)) return;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  SDL_Rect clip = whole;
  if (clipRect != nullptr && SDL_IntersectRect(clipRect, &whole, &clip) == SDL_FALSE) return;
  const Flags flags = FlagsOf(mode, copy.color);
  const SDL_Rect& s = copy.src;
  const SDL_Rect& d = copy.dst;
  if (t.windowLayout) {
    Unscaled(surface, t, s, d.x, d.y, clip, Blit::kSame, Mods{});
    return;
  }
  if (s.w == d.w && s.h == d.h) {
    Unscaled(surface, t, s, d.x, d.y, clip, BlitFor(flags, false), ModsOf(flags, copy.color));
    return;
  }
  if (d.w <= 0 || d.h <= 0) return;
  if (d.x < 0 || d.y < 0 || d.x + d.w > surface->w || d.y + d.h > surface->h) {
    // Past the window's edge SDL stretches the texels untinted into a
    // picture of the whole size first, then copies that unscaled.
    const SDL_Rect pic{d.x, d.y, d.w, d.h};
    SDL_Rect shown;
    if (SDL_IntersectRect(&pic, &clip, &shown) == SDL_FALSE) return;
    Stretched(surface, t, s, d.w, d.h, shown.x - d.x, shown.y - d.y, shown.w, shown.h, shown.x, shown.y,
              BlitFor(flags, false), ModsOf(flags, copy.color));
    return;
  }
  // Inside the window: the stretch clipped to the clip rectangle, in
  // doubles, the texel rectangle narrowed by the share clipped away.
  const double scaleW = static_cast<double>(d.w) / s.w;
  const double scaleH = static_cast<double>(d.h) / s.h;
  double dx0 = d.x - clip.x;
  double dy0 = d.y - clip.y;
  double dx1 = dx0 + d.w;
  double dy1 = dy0 + d.h;
  double sx0 = s.x;
  double sy0 = s.y;
  double sx1 = sx0 + s.w;
  double sy1 = sy0 + s.h;
  if (dx0 < 0) {
    sx0 -= dx0 / scaleW;
    dx0 = 0;
  }
  if (dx1 > clip.w) {
    sx1 -= (dx1 - clip.w) / scaleW;
    dx1 = clip.w;
  }
  if (dy0 < 0) {
    sy0 -= dy0 / scaleH;
    dy0 = 0;
  }
  if (dy1 > clip.h) {
    sy1 -= (dy1 - clip.h) / scaleH;
    dy1 = clip.h;
  }
  dx0 += clip.x;
  dx1 += clip.x;
  dy0 += clip.y;
  dy1 += clip.y;
  const auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  const SDL_Rect fs{round(sx0), round(sy0), round(sx1) - round(sx0), round(sy1) - round(sy0)};
  const SDL_Rect fd{round(dx0), round(dy0), round(dx1) - round(dx0), round(dy1) - round(dy0)};
  if (fd.w <= 0 || fd.h <= 0 || fs.w <= 0 || fs.h <= 0) return;
  // The generic blitter scales the narrowed rectangles onto each other;
  // its destination is clipped once more on whole pixels.
  int ox = 0;
  int oy = 0;
  const int fw = fd.w;
  const int fh = fd.h;
  SDL_Rect shown;
  if (SDL_IntersectRect(&fd, &clip, &shown) == SDL_FALSE) return;
  ox = shown.x - fd.x;
  oy = shown.y - fd.y;
  Stretched(surface, t, fs, fw, fh, ox, oy, shown.w, shown.h, shown.x, shown.y, Blit::kGeneral,
            ModsOf(flags, copy.color));
}

}  // namespace platform
