#pragma once
// One SDL texture per loaded texture asset (an atlas has one), decoded from
// its PNG bytes with SDL2_image the first time it is drawn and kept while
// the asset lives. A texture that does not decode is logged once and drawn
// as untextured colour.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "platform/content/assets.h"

namespace platform {

class ScaledImageCache;

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // None when the bytes do not decode.
  SDL_Texture* Get(const Texture2D& texture);
  std::size_t Count() const { return m_entries.size(); }
  // Every pixel of the texture is fully opaque.
  bool IsOpaque(const SDL_Texture* texture) const;
  // Every texel of the rectangle (clamped to the texture) is fully opaque:
  // a sprite cut from an atlas can hide what lies under it, and be copied
  // without blending, even when the atlas has see-through texels
  // elsewhere. False for a texture this cache does not hold.
  bool IsOpaque(const SDL_Texture* texture, const SDL_Rect& texels) const;
  std::uint64_t Decodes() const { return m_decodes; }
  // A texture this cache made and still keeps.
  bool Owns(const SDL_Texture* texture) const { return m_owned.count(texture) != 0; }
  // Told of every texture before it is destroyed, so no copy of it
  // outlives it.
  void SetScaledImages(ScaledImageCache* scaled) { m_scaled = scaled; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    Ref<Texture2D> asset;
  };
  // Which texels are fully opaque, one bit each, rows of whole words: an
  // eighth of a byte per texel, worked out once when the texture is made.
  struct OpaqueMask {
    int width = 0;
    int height = 0;
    int words = 0;  // per row
    std::vector<std::uint64_t> bits;
  };
  // The texture for a decoded ABGR8888 surface.
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  // Textures of assets that are gone.
  void DropStale();
  void Destroy(SDL_Texture* texture);

  SDL_Renderer* m_renderer;
  std::unordered_map<std::uint64_t, Entry> m_entries;
  std::vector<SDL_Texture*> m_opaque;
  std::unordered_set<const SDL_Texture*> m_owned;
  std::unordered_map<const SDL_Texture*, OpaqueMask> m_masks;
  ScaledImageCache* m_scaled = nullptr;
  std::uint64_t m_decodes = 0;
};

}  // namespace platform
