/*
 * Keeps the process-wide table of font assets and measures label text through the platform font an
 * asset names. A label stores the asset's name, not a pointer, so each measurement looks up the
 * asset and then its font, and a changed font name counts from the next call.
 */
#include "platform/ui/text_mesh.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/ui/font.h"

namespace platform {
namespace {

std::map<std::string, std::unique_ptr<FontAsset>>& Assets() {
  static std::map<std::string, std::unique_ptr<FontAsset>> assets;
  return assets;
}

}  // namespace

// The map owns the assets through unique_ptr, so pointers handed out stay good while other names
// are added, until Reset.
FontAsset* FontAsset::Get(const std::string& name) {
  auto& assets = Assets();
  if (const auto it = assets.find(name); it != assets.end()) return it->second.get();
  auto made = std::make_unique<FontAsset>();
  made->m_name = name;
  made->m_fontName = name;
  FontAsset* out = made.get();
  assets.emplace(name, std::move(made));
  return out;
}

void FontAsset::Reset() { Assets().clear(); }

void FontAsset::ClearFontAssetData(bool /*keepAtlasSize*/) { ++m_clears; }

FontAsset* TextMeshLabel::Font() const { return m_fontAsset.empty() ? nullptr : FontAsset::Get(m_fontAsset); }

void TextMeshLabel::ForceMeshUpdate(bool /*ignoreActiveState*/, bool /*forceTextReparsing*/) { ++m_meshUpdates; }

glm::vec2 TextMeshLabel::PreferredSize() const {
  const FontAsset* asset = Font();
  platform::Font* font = asset != nullptr ? FontLibrary::Find(asset->FontName()) : nullptr;
  if (font == nullptr) return glm::vec2(0.0f);
  // The size is rounded to a whole number, halves away from zero: 17.5 measures as 18.
  return font->MeasureLines(m_text, static_cast<int>(std::lround(m_fontSize)), m_richText,
                            LabelWrapWidth(*this, m_wordWrap));
}

}  // namespace platform
