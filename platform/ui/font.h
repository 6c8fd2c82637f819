#pragma once
// Fonts by name and text measurement through FreeType, so layout is real
// without a window. A font name is a file name without ".ttf", looked for
// in $POMELO_FONT_DIR, then in the content folder's "fonts", then in the
// system's DejaVu, IPA Gothic and Noto CJK folders (".ttf", then ".ttc").
// Characters a font lacks are taken from the fallback font (IPA Gothic, for
// Japanese), and what that one lacks from the wide CJK font (Noto Sans CJK:
// Hangul and the Chinese characters outside Japanese use), when they have
// them.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/text/utf16.h"

namespace platform {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return m_name; }
  // Width of the widest line and height of all lines, in pixels, at a
  // pixel size.
  glm::vec2 Measure(std::string_view utf8, int pixelSize);
  // The same with rich-text tags read (when `rich`) and lines broken at
  // `maxWidth` (see text_lines.h; 0 or less: at line feeds only).
  glm::vec2 MeasureLines(std::string_view utf8, int pixelSize, bool rich, float maxWidth);
  // Distance between two baselines at a pixel size.
  float LineHeight(int pixelSize);
  // Whether this font or one down its fallback chain draws the character.
  bool Covers(char32_t codePoint) const;

 private:
  friend class FontLibrary;
  struct Impl;
  Font(std::string name, std::unique_ptr<Impl> impl);
  std::string m_name;
  std::unique_ptr<Impl> m_impl;
};

class FontLibrary {
 public:
  // The default font's name.
  static const char* DefaultFontName() { return "DejaVuSans"; }
  // The font that draws what another font lacks (Japanese among it).
  static const char* FallbackFontName() { return "ipag"; }
  // The font that draws what `name` lacks: the fallback font for any other
  // font, the wide CJK font for the fallback font, none for the CJK font.
  static const char* FallbackAfter(std::string_view name) {
    if (name == WideFontName()) return nullptr;
    return name == FallbackFontName() ? WideFontName() : FallbackFontName();
  }
  static const char* WideFontName() { return "NotoSansCJK-Regular"; }
  // Loaded once per name; none (logged once) when no file is found.
  static Font* Find(std::string_view name);
  // The file a name stands for (the search above); empty when none.
  static std::filesystem::path FilePath(std::string_view name);
  // Lets go of a font no label holds any more (a checker that reads many
  // one-off files keeps none of them); a font that is another's fallback,
  // or unknown, is kept.
  static void Forget(std::string_view name);
};

}  // namespace platform
