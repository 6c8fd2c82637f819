#include "platform/render/texture_cache.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/scaled_image_cache.h"

namespace platform {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : m_entries) Destroy(entry.texture);
}

void TextureCache::Destroy(SDL_Texture* texture) {
  if (texture == nullptr) return;
  if (m_scaled != nullptr) m_scaled->DropSource(texture);
  m_owned.erase(texture);
  SDL_DestroyTexture(texture);
}

void TextureCache::DropStale() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.asset.IsNull()) {
      m_opaque.erase(std::remove(m_opaque.begin(), m_opaque.end(), it->second.texture), m_opaque.end());
      Destroy(it->second.texture);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

bool TextureCache::IsOpaque(const SDL_Texture* texture) const {
  return std::find(m_opaque.begin(), m_opaque.end(), texture) != m_opaque.end();
}

SDL_Texture* TextureCache::Get(const Texture2D& texture) {
  const ObjectId id = texture.Id();
  const std::uint64_t key = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
  if (const auto it = m_entries.find(key); it != m_entries.end()) return it->second.texture;
  DropStale();
  ++m_decodes;
  const std::string& bytes = texture.Bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
  SDL_Surface* surface = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (loaded != nullptr) SDL_FreeSurface(loaded);
  SDL_Texture* made = surface != nullptr ? SDL_CreateTextureFromSurface(m_renderer, surface) : nullptr;
  bool opaque = false;
  if (made == nullptr) {
    Log::Error("[Render] texture " + texture.Name() + " does not decode: " + IMG_GetError());
  } else {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    m_owned.insert(made);
    // A texture without a single see-through pixel can be copied instead of
    // blended: the same picture at a fraction of the software cost.
    opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        if (row[x * 4 + 3] != 255) {
          opaque = false;
          break;
        }
      }
    }
    if (opaque) m_opaque.push_back(made);
  }
  if (surface != nullptr) SDL_FreeSurface(surface);
  m_entries.emplace(key, Entry{made, Ref<Texture2D>(const_cast<Texture2D*>(&texture))});
  return made;
}

}  // namespace platform
