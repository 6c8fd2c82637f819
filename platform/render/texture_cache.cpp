#include "platform/render/texture_cache.h"

#include <SDL_image.h>

#include "platform/core/log.h"

namespace platform {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : m_entries) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
}

void TextureCache::DropStale() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.asset.IsNull()) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* TextureCache::Get(const Texture2D& texture) {
  const ObjectId id = texture.Id();
  const std::uint64_t key = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
  if (const auto it = m_entries.find(key); it != m_entries.end()) return it->second.texture;
  DropStale();
  ++m_decodes;
  const std::string& bytes = texture.Bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Texture* made = rw != nullptr ? IMG_LoadTexture_RW(m_renderer, rw, 1) : nullptr;
  if (made == nullptr) {
    Log::Error("[Render] texture " + texture.Name() + " does not decode: " + IMG_GetError());
  } else {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  }
  m_entries.emplace(key, Entry{made, Ref<Texture2D>(const_cast<Texture2D*>(&texture))});
  return made;
}

}  // namespace platform
