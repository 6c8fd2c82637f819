#pragma once
// A flat colour alpha-blended over a rectangle of a 32-bit surface with
// 8-bit channels, straight into its pixels: the same pixels SDL's software
// renderer gives for a blended fill (each channel d * (255 - a) / 255 +
// c * a / 255, the alpha channel d * (255 - a) / 255 + a, a channel-less
// byte left 0, all truncated), at a fraction of its cost, since SDL's
// blended fill is the slowest thing a full-screen dimming layer draws.
#include <SDL.h>

namespace platform {

// False when the surface's format is not one this blends (nothing is
// written then); true, with nothing written, for a rectangle outside it.
bool BlendSolidRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

// The opaque fill SDL's software renderer makes of a rectangle (the colour
// mapped to the surface's format as SDL maps it), into a 32-bit surface
// that needs no lock, with plain stores: SDL fills large areas with stores
// that bypass the cache, so the window's pixels, cleared each frame, came
// from memory again for every draw over them. False when the surface is
// not one this fills (nothing is written then).
bool FillSolidRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);
bool CanFillSolid(const SDL_Surface* surface);

}  // namespace platform
