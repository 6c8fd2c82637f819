/*
 * Keeps one SDL texture per live asset in a list searched by address. `Target` alone adds, resizes
 * and drops entries; `Find` just reads, so it can meet entries whose asset is gone. A returned
 * texture lasts at most until a later `Target` call replaces or drops it.
 */
#include "platform/render/render_targets.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/painter.h"

namespace platform {

RenderTargets::~RenderTargets() {
  for (Entry& e : m_entries) {
    if (e.texture != nullptr) DestroyTexture(e.texture);
  }
}

SDL_Texture* RenderTargets::Find(const RenderTexture& texture) const {
  for (const Entry& e : m_entries) {
    // A dead asset's entry may linger with a reused address, so the reference must match too.
    if (e.key == &texture && e.asset.Get() == &texture) return e.texture;
  }
  return nullptr;
}

SDL_Texture* RenderTargets::Target(RenderTexture& texture) {
  // Targets of assets that are gone go first, so a new asset at the same
  // address never finds an old picture.
  for (Entry& e : m_entries) {
    if (e.asset.IsNull() && e.texture != nullptr) {
      DestroyTexture(e.texture);
      e.texture = nullptr;
    }
  }
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.asset.IsNull(); }),
                  m_entries.end());
  // An asset of size 0 x 0 still gets a 1 x 1 target, as SDL refuses a zero size.
  const int w = std::max(1, texture.Width());
  const int h = std::max(1, texture.Height());
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&texture](const Entry& e) { return e.key == &texture; });
  // A failed creation keeps its size too, so it answers null here until the size changes.
  if (it != m_entries.end() && it->width == w && it->height == h) return it->texture;
  if (it == m_entries.end()) {
    m_entries.push_back(Entry{Ref<RenderTexture>(&texture), &texture, nullptr, 0, 0});
    it = m_entries.end() - 1;
  }
  if (it->texture != nullptr) DestroyTexture(it->texture);
  it->texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  it->width = w;
  it->height = h;
  if (it->texture == nullptr) {
    Log::Error(std::string("[Render] no target for a camera's texture: ") + SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(it->texture, SDL_BLENDMODE_BLEND);
  }
  return it->texture;
}

}  // namespace platform
