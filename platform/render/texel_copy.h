#pragma once
// Upright textured quads copied straight into the pixels of a software
// window surface: SDL's software renderer turns such a quad into a copy of
// a texel rectangle onto a pixel rectangle, and runs it through its
// generic per-pixel blitters (the textures are ABGR8888, the window
// XRGB8888, so it never finds a same-layout fast path), and every change of
// a texture's blend mode or tint between two copies re-maps the texture's
// blit, which allocates. Here the same copy gives the same pixels: the
// same rectangles, the same nearest texels when scaled, the same integer
// arithmetic per blend and tint, eight pixels at once where the CPU has
// AVX2.
#include <cstdint>

#include <SDL.h>

namespace platform {

// A texture's texel memory: rows of ABGR8888 pixels, or of the window's
// own XRGB8888 (`windowLayout`).
struct Texels {
  const std::uint32_t* pixels = nullptr;
  int pitch = 0;  // bytes
  int w = 0;
  int h = 0;
  bool windowLayout = false;
};

// Notes the texel memory of `texture`, an ABGR8888 or XRGB8888 streaming
// texture of the software renderer `renderer` (whose lock hands out its
// surface's own pixels, which stay where they are while it lives).
// Nothing is noted for any other texture. The note goes when the texture
// is destroyed (`DestroyTexture`).
void KeepTexels(SDL_Renderer* renderer, SDL_Texture* texture);
// None when the texels are not known.
const Texels* FindTexels(const SDL_Texture* texture);
void ForgetTexels(const SDL_Texture* texture);
// How many textures have their texels noted.
int KeptTexelsCount();

// The copy SDL's software renderer makes of an upright quad.
struct QuadCopy {
  SDL_Rect src{};  // texels
  SDL_Rect dst{};  // pixels, before any clipping
  SDL_Color color{};
};
// The copy for the quad with corners top-left, top-right, bottom-right,
// bottom-left (drawn as the triangles 0 1 2 and 0 2 3) on a texture of
// `texW` x `texH`; false when SDL would draw it otherwise (not upright,
// uneven colour or texture coordinates, texels flipped or outside the
// texture).
bool QuadAsCopy(const SDL_Vertex v[4], int texW, int texH, QuadCopy* copy);

// Whether `CopyTexels` draws onto `surface` in blend mode `mode`.
bool CanCopyTexels(const SDL_Surface* surface, SDL_BlendMode mode);
// Whether `CopyTexels` draws `copy` from `texels` in `mode`: texels of the
// window's layout only 1:1, untinted and unblended (the copy SDL makes as
// rows of bytes), the others every way.
bool CopiesTexels(const Texels& texels, const QuadCopy& copy, SDL_BlendMode mode);
// Draws `copy` from `texels` onto `surface` within `clip` (none: all of
// it), as SDL's software renderer would draw that copy with the texture in
// blend mode `mode` (none or alpha blending) and tinted by `copy.color`;
// only a copy `CopiesTexels` takes.
void CopyTexels(SDL_Surface* surface, const Texels& texels, const QuadCopy& copy, const SDL_Rect* clip,
                SDL_BlendMode mode);

// Draws with the plain rows even where the CPU has AVX2, so the rows a
// CPU without it takes can be checked anywhere.
void UseScalarTexelRows(bool on);

// The nearest texels of `src` stretched over `dstW` x `dstH`, picked as
// SDL's scaled copy picks them, written as ABGR8888 rows to `to` (`pitch`
// bytes apart); with `windowLayout`, as XRGB8888 rows whose unused byte is
// the texel's alpha (ABGR8888 texels only).
void StretchTexels(const Texels& texels, const SDL_Rect& src, int dstW, int dstH, std::uint32_t* to, int pitch,
                   bool windowLayout = false);

}  // namespace platform
