#pragma once
// The SDL render-target texture behind each `RenderTexture` a camera draws
// into: made the first time the camera draws, made again when the asset's
// size changes, destroyed when the asset goes.
#include <vector>

#include <SDL.h>

#include "platform/content/render_texture.h"
#include "platform/object/ref.h"

namespace platform {

class RenderTargets {
 public:
  explicit RenderTargets(SDL_Renderer* renderer) : m_renderer(renderer) {}
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // The target to draw `texture`'s picture into; none when the renderer
  // cannot make one.
  SDL_Texture* Target(RenderTexture& texture);
  // The picture drawn into `texture` so far; none before its first drawing.
  SDL_Texture* Find(const RenderTexture& texture) const;
  std::size_t Count() const { return m_entries.size(); }

 private:
  struct Entry {
    Ref<RenderTexture> asset;
    const RenderTexture* key = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SDL_Renderer* m_renderer;
  std::vector<Entry> m_entries;
};

}  // namespace platform
