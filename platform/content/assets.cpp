/*
 * Looks up atlas sprites by name, reads an image's size from the first 24 bytes of a PNG without
 * decoding it, and translates between catalogue type names and C++ types. Both translations scan
 * one table in order, so a row added there serves both directions. Input that does not fit gives
 * null, an empty string or no size.
 */
#include "platform/content/assets.h"

#include <array>
#include <cstring>

#include "platform/audio/audio.h"
#include "platform/content/material.h"

namespace platform {

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  const auto it = m_sprites.find(name);
  return it == m_sprites.end() ? nullptr : it->second.Get();
}

std::vector<Ref<Sprite>> SpriteAtlas::Sprites() const {
  std::vector<Ref<Sprite>> out;
  out.reserve(m_sprites.size());
  for (const auto& [name, sprite] : m_sprites) out.push_back(sprite);
  return out;
}

std::optional<PngSize> ReadPngSize(std::string_view bytes) {
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, chunk length, "IHDR", width, height.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) return std::nullopt;
  if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
  // Four bytes, highest first: 00 00 02 00 gives 512. The unsigned cast keeps bytes of 0x80 and
  // above from being sign-extended over the higher bits.
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::uint32_t width = word(16);
  const std::uint32_t height = word(20);
  constexpr auto kMax = static_cast<std::uint32_t>(kMaxTextureSide);
  if (width == 0 || height == 0 || width > kMax || height > kMax) return std::nullopt;
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

namespace {
struct TypeRow {
  const char* name;
  const std::type_info* type;
};
// TextAsset has two rows and the first match wins: the type answers "Table", while "Table" and
// "Text" both lead back to it. Row order therefore matters.
const std::array<TypeRow, 9>& Rows() {
  static const std::array<TypeRow, 9> rows = {{{"Prefab", &typeid(GameObject)},
                                               {"AudioClip", &typeid(AudioClip)},
                                               {"Material", &typeid(Material)},
                                               {"Shader", &typeid(Shader)},
                                               {"Sprite", &typeid(Sprite)},
                                               {"SpriteAtlas", &typeid(SpriteAtlas)},
                                               {"Texture", &typeid(Texture2D)},
                                               {"Table", &typeid(TextAsset)},
                                               {"Text", &typeid(TextAsset)}}};
  return rows;
}
}  // namespace

const char* CatalogTypeOf(const std::type_info& type) {
  for (const TypeRow& row : Rows()) {
    if (*row.type == type) return row.name;
  }
  return "";
}

const std::type_info* TypeOfCatalogType(std::string_view catalogType) {
  for (const TypeRow& row : Rows()) {
    if (catalogType == row.name) return row.type;
  }
  return nullptr;
}

}  // namespace platform
