#pragma once
// Owning handles for the SDL objects the render tests make by hand, so a
// failed assertion midway leaks nothing under the sanitizers.
#include <memory>

#include <SDL.h>

namespace render_test {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Renderer = std::unique_ptr<SDL_Renderer, RendererFree>;

}  // namespace render_test
