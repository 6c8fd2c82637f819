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

// A software renderer drawing into a 32-bit surface of its own (the
// renderer is null when either could not be made).
struct SoftwareWindow {
  Surface surface;
  Renderer renderer;
  SoftwareWindow(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    if (surface != nullptr) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
  }
};

}  // namespace render_test
