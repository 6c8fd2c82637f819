/*
 * Turns an asset's PNG bytes into an SDL texture the first time it is asked for, and keeps it
 * under a key made of the asset's index and generation. While the decoded pixels are at hand it
 * also records which texels are opaque, so later questions about a rectangle are answered from
 * bits and not from the texture. Entries of vanished assets are swept only when a lookup misses,
 * just before the new decode.
 */
#include "platform/render/texture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/render/painter.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/render/texel_copy.h"

namespace platform {

// Destroy leaves m_entries alone, so the loop's iterators stay valid. The renderer must still
// exist here, because SDL frees a renderer's textures along with it.
TextureCache::~TextureCache() {
  for (auto& [key, entry] : m_entries) Destroy(entry.texture);
}

// The scaled images are told first, while the pointer still names a live texture. The caller must
// take the texture out of m_entries and m_opaque itself.
void TextureCache::Destroy(SDL_Texture* texture) {
  if (texture == nullptr) return;
  if (m_scaled != nullptr) m_scaled->DropSource(texture);
  m_owned.erase(texture);
  m_masks.erase(texture);
  DestroyTexture(texture);
}

void TextureCache::DropStale() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.asset.IsNull()) {
      // The pointer has to leave m_opaque as well: SDL may hand the same address to a later
      // texture, which would then pass as opaque. An entry that failed to decode holds null, which
      // matches nothing here.
      m_opaque.erase(std::remove(m_opaque.begin(), m_opaque.end(), it->second.texture), m_opaque.end());
      Destroy(it->second.texture);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

// Expects an ABGR8888 surface, since SDL_UpdateTexture copies the rows as they are, without
// converting them to the texture's format.
SDL_Texture* TextureCache::MakeTexture(SDL_Surface* surface) {
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!software) return SDL_CreateTextureFromSurface(m_renderer, surface);
  // A streaming texture hands out its texels, so the painter can copy them
  // into the window itself.
  SDL_Texture* made =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  if (made == nullptr) return nullptr;
  if (SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch) != 0) {
    DestroyTexture(made);
    return nullptr;
  }
  KeepTexels(m_renderer, made);
  return made;
}

bool TextureCache::IsOpaque(const SDL_Texture* texture) const {
  return std::find(m_opaque.begin(), m_opaque.end(), texture) != m_opaque.end();
}

// Tests whole 64-bit words of the mask at a time. In a mask 100 wide, a rectangle with x 60 and w
// 10 covers texels 60 to 69: head keeps bits 60 to 63 of word 0, tail keeps bits 0 to 5 of word 1.
// A rectangle left empty by the clamping answers false.
bool TextureCache::IsOpaque(const SDL_Texture* texture, const SDL_Rect& texels) const {
  const auto found = m_masks.find(texture);
  if (found == m_masks.end()) return false;
  const OpaqueMask& mask = found->second;
  const int x0 = std::max(texels.x, 0);
  const int y0 = std::max(texels.y, 0);
  const int x1 = std::min(texels.x + texels.w, mask.width);
  const int y1 = std::min(texels.y + texels.h, mask.height);
  if (x1 <= x0 || y1 <= y0) return false;
  const int firstWord = x0 / 64;
  const int lastWord = (x1 - 1) / 64;
  const std::uint64_t all = ~std::uint64_t{0};
  const std::uint64_t head = all << (x0 % 64);
  const std::uint64_t tail = all >> (63 - (x1 - 1) % 64);
  for (int y = y0; y < y1; ++y) {
    const std::uint64_t* row = mask.bits.data() + static_cast<std::size_t>(y) * mask.words;
    for (int w = firstWord; w <= lastWord; ++w) {
      std::uint64_t need = all;
      if (w == firstWord) need &= head;
      // When the span lies inside one word, both masks apply to it, so this must not become an
      // else branch.
      if (w == lastWord) need &= tail;
      if ((row[w] & need) != need) return false;
    }
  }
  return true;
}

namespace {

// Why a PNG's chunks do not lie whole inside its bytes, or "" when they do
// (up to IEND). The decoder's reader does not stop at the end of the bytes:
// a chunk that claims more than is left would be read again and again.
std::string BrokenPngChunks(const std::string& bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return {};  // not a PNG: the decoder says
  std::size_t at = 8;
  // A chunk takes 12 bytes besides its data. The length check below keeps `at` within the bytes,
  // so this subtraction cannot wrap. A first chunk with 13 bytes of data moves `at` from 8 to 33.
  while (bytes.size() - at >= 12) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    const std::uint32_t length = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    const std::string type = bytes.substr(at + 4, 4);
    if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) {
      return "its " + std::string(type.size() == 4 && std::all_of(type.begin(), type.end(), [](char c) {
                                    return std::isalpha(static_cast<unsigned char>(c)) != 0;
                                  }) ? type : "unnamed") + " chunk runs past the end of the file";
    }
    if (type == "IEND") return {};
    at += 12 + length;
  }
  return "the file ends before its IEND chunk";
}

}  // namespace

SDL_Texture* TextureCache::Get(const Texture2D& texture) {
  const ObjectId id = texture.Id();
  // The generation fills the upper half, so the same index with another generation is another
  // entry: index 5, generation 2 gives 0x200000005.
  const std::uint64_t key = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
  // A stored null is returned too, which keeps a broken texture from being decoded and logged at
  // each draw.
  if (const auto it = m_entries.find(key); it != m_entries.end()) return it->second.texture;
  DropStale();
  ++m_decodes;
  const std::string& bytes = texture.Bytes();
  const std::string broken = BrokenPngChunks(bytes);
  SDL_RWops* rw = broken.empty() ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr;
  // The 1 makes SDL_image close the stream whether or not the load succeeds. The stream reads the
  // asset's string in place, so that must stay unchanged until the load returns.
  SDL_Surface* loaded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
  SDL_Surface* surface = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (loaded != nullptr) SDL_FreeSurface(loaded);
  SDL_Texture* made = surface != nullptr ? MakeTexture(surface) : nullptr;
  bool opaque = false;
  if (made == nullptr) {
    Log::Error("[Render] texture " + texture.Name() + " does not decode: " + (broken.empty() ? IMG_GetError() : broken));
  } else {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    m_owned.insert(made);
    // A texture without a single see-through pixel can be copied instead of
    // blended: the same picture at a fraction of the software cost.
    OpaqueMask mask;
    mask.width = surface->w;
    mask.height = surface->h;
    // Rounded up to whole words: a width of 100 takes 2 words per row.
    mask.words = (surface->w + 63) / 64;
    mask.bits.assign(static_cast<std::size_t>(mask.words) * static_cast<std::size_t>(surface->h), 0);
    opaque = true;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
      std::uint64_t* bits = mask.bits.data() + static_cast<std::size_t>(y) * mask.words;
      for (int x = 0; x < surface->w; ++x) {
        // On a little-endian CPU the fourth byte of an ABGR8888 pixel is its alpha. Texel 70 sets
        // bit 6 of word 1.
        if (row[x * 4 + 3] == 255) {
          bits[x / 64] |= std::uint64_t{1} << (x % 64);
        } else {
          opaque = false;
        }
      }
    }
    if (opaque) m_opaque.push_back(made);
    m_masks.emplace(made, std::move(mask));
  }
  if (surface != nullptr) SDL_FreeSurface(surface);
  // Stored after a failure as well, with a null texture. DropStale tests this Ref to learn that
  // the asset is gone.
  m_entries.emplace(key, Entry{made, Ref<Texture2D>(const_cast<Texture2D*>(&texture))});
  return made;
}

}  // namespace platform
