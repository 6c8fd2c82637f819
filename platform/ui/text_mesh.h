#pragma once
// Text-mesh labels: text drawn from a font asset (a font with a glyph atlas
// that may be filled as glyphs are met) and a material. Headless runs build
// no mesh; the label counts the rebuilds and refreshes it is asked for.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "platform/content/material.h"

namespace platform {

enum class AtlasPopulationMode : std::int32_t { Static = 0, Dynamic = 1, DynamicOS = 2 };

// Font assets are process-wide, found by name; a name not seen before
// makes a dynamic asset over the font of the same name.
class FontAsset {
 public:
  static FontAsset* Get(const std::string& name);
  static void Reset();

  const std::string& Name() const { return m_name; }
  const std::string& FontName() const { return m_fontName; }
  void SetFontName(std::string font) { m_fontName = std::move(font); }
  AtlasPopulationMode PopulationMode() const { return m_mode; }
  void SetPopulationMode(AtlasPopulationMode mode) { m_mode = mode; }
  // Drops the glyphs added while running; the atlas keeps its size when asked.
  void ClearFontAssetData(bool keepAtlasSize);
  int ClearCount() const { return m_clears; }

 private:
  std::string m_name;
  std::string m_fontName;
  AtlasPopulationMode m_mode = AtlasPopulationMode::Dynamic;
  int m_clears = 0;
};

// Text drawn with its font asset's font and its material's tint and
// outline; alignment, rich-text tags and word wrap as for `Text`.
class TextMeshLabel : public Graphic {
 public:
  TextAnchor Alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
  bool RichText() const { return m_richText; }
  void SetRichText(bool rich) { m_richText = rich; }
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool wrap) { m_wordWrap = wrap; }
  const std::string& GetText() const { return m_text; }
  // As for `Text`: the same text again changes nothing, a new one reuses
  // the kept string's room.
  void SetText(std::string_view text) {
    if (text != m_text) m_text.assign(text);
  }
  // None when the label names no font asset.
  FontAsset* Font() const;
  const std::string& FontAssetName() const { return m_fontAsset; }
  void SetFontAsset(std::string name) { m_fontAsset = std::move(name); }
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float size) { m_fontSize = size; }
  Material* FontSharedMaterial() const { return m_sharedMaterial.Get(); }
  void SetFontSharedMaterial(Material* material) { m_sharedMaterial = material; }

  void ForceMeshUpdate(bool ignoreActiveState = false, bool forceTextReparsing = false);
  void UpdateFontAsset() { ++m_fontRefreshes; }
  int MeshUpdates() const { return m_meshUpdates; }
  int FontRefreshes() const { return m_fontRefreshes; }

  glm::vec2 PreferredSize() const;
  // How many characters show, tags aside (a text typed out one character
  // at a time); every one by default.
  int MaxVisibleCharacters() const { return m_maxVisibleCharacters; }
  void SetMaxVisibleCharacters(int count) { m_maxVisibleCharacters = count; }

 private:
  std::string m_text;
  std::string m_fontAsset;
  float m_fontSize = 36.0f;
  Ref<Material> m_sharedMaterial;
  int m_meshUpdates = 0;
  int m_fontRefreshes = 0;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  bool m_richText = true;
  bool m_wordWrap = true;
  int m_maxVisibleCharacters = 2147483647;

 public:
  FIELDS(m_color, m_raycastTarget, m_text, m_fontAsset, m_fontSize, m_alignment, m_richText, m_wordWrap)
};

}  // namespace platform
