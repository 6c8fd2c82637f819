#include "platform/ui/font.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "platform/core/flat_key_map.h"
#include "platform/core/log.h"
#include "platform/ui/freetype_memory.h"
#include "platform/ui/text_lines.h"

namespace platform {
namespace {

class FreeTypeLibrary {
 public:
  FreeTypeLibrary() : m_library(m_memory.NewLibrary()) {}
  ~FreeTypeLibrary() {
    if (m_library != nullptr) FT_Done_Library(m_library);
  }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_Library Get() const { return m_library; }
  void TopUp() { m_memory.TopUp(); }

 private:
  // Measuring a label at a size first met during play loads glyphs (and
  // makes the size's hinting context) from kept blocks.
  FreeTypeMemory m_memory;
  FT_Library m_library = nullptr;
};


std::vector<std::filesystem::path> SearchDirs() {
  std::vector<std::filesystem::path> dirs;
  if (const char* dir = std::getenv("POMELO_FONT_DIR")) dirs.emplace_back(dir);
  if (const char* content = std::getenv("POMELO_CONTENT_DIR")) dirs.emplace_back(std::filesystem::path(content) / "fonts");
  dirs.emplace_back("content/fonts");
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/opentype/ipafont-gothic");
  dirs.emplace_back("/usr/share/fonts/opentype/noto");
  return dirs;
}

std::filesystem::path FindFile(std::string_view name) {
  for (const auto& dir : SearchDirs()) {
    for (const char* ext : {".ttf", ".ttc"}) {
      const std::filesystem::path file = dir / (std::string(name) + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
  }
  return {};
}

}  // namespace

struct Font::Impl {
  FT_Face face = nullptr;
  int pixelSize = 0;
  // What this face lacks comes from there, and so on down the chain (none
  // for the chain's last font).
  Font* fallback = nullptr;
  // Advances in pixels by (pixel size, code point): measuring a label is a
  // walk over cached numbers once its glyphs were seen.
  // Kept in one array with room: a character first measured during play is
  // stored without an allocation.
  FlatKeyMap<float> advances{1024};

  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
  }

  void UseSize(int size) {
    if (size == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    pixelSize = size;
  }

  // Whether this face or one down its chain draws the character.
  bool Covers(char32_t cp) const {
    return FT_Get_Char_Index(face, cp) != 0 || (fallback != nullptr && fallback->m_impl->Covers(cp));
  }

  float Advance(char32_t cp, int size) {
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | cp;
    if (const float* known = advances.Find(key)) return *known;
    UseSize(size);
    FT_Fixed advance = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    float pixels = 0.0f;
    if (glyph == 0 && cp >= 0x80 && fallback != nullptr && fallback->m_impl->Covers(cp)) {
      pixels = fallback->m_impl->Advance(cp, size);
    } else {
      if (FT_Get_Advance(face, glyph, FT_LOAD_DEFAULT, &advance) != 0) advance = 0;
      // A font file's metrics are outside input: an advance that goes back
      // would lay text over itself and measure lines of negative width.
      pixels = std::max(0.0f, static_cast<float>(advance) / 65536.0f);
    }
    advances.Insert(key, pixels);
    return pixels;
  }
};

Font::Font(std::string name, std::unique_ptr<Impl> impl) : m_name(std::move(name)), m_impl(std::move(impl)) {}
Font::~Font() = default;

bool Font::Covers(char32_t codePoint) const { return m_impl->Covers(codePoint); }

float Font::LineHeight(int pixelSize) {
  if (pixelSize <= 0) return 0.0f;
  m_impl->UseSize(pixelSize);
  return std::max(0.0f, static_cast<float>(m_impl->face->size->metrics.height) / 64.0f);
}

glm::vec2 Font::Measure(std::string_view utf8, int pixelSize) {
  if (pixelSize <= 0 || utf8.empty()) return glm::vec2(0.0f);
  float widest = 0.0f;
  float line = 0.0f;
  int lines = 1;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, at);
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
      continue;
    }
    line += m_impl->Advance(cp, pixelSize);
  }
  widest = std::max(widest, line);
  return glm::vec2(widest, LineHeight(pixelSize) * static_cast<float>(lines));
}

glm::vec2 Font::MeasureLines(std::string_view utf8, int pixelSize, bool rich, float maxWidth) {
  // Made with room on the first measure, an empty label's included: a
  // label measured while its screen loads gives the lines of the first
  // text shown in a frame their room.
  thread_local std::vector<TextLine> lines = [] {
    std::vector<TextLine> made;
    made.reserve(16);
    return made;
  }();
  if (pixelSize <= 0 || utf8.empty()) return glm::vec2(0.0f);
  // Measured as drawn: a wrapped label shrinks until its widest word fits.
  pixelSize = FitWordsPixelSize(utf8, rich, 1.0f, maxWidth, pixelSize, [&](char32_t cp, const RichState& state, int size) {
    return m_impl->Advance(cp, state.Size(size));
  });
  BreakLines(
      utf8, rich, 1.0f, maxWidth,
      [&](char32_t cp, const RichState& state) { return m_impl->Advance(cp, state.Size(pixelSize)); }, lines);
  float widest = 0.0f;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  return glm::vec2(widest, LineHeight(pixelSize) * static_cast<float>(lines.size()));
}

namespace {

// The library is declared first so that it goes last: every face must be
// released before it.
struct FontRegistry {
  FreeTypeLibrary library;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  // Looked up by view: a label naming a font that is not there asks every
  // time it is measured, and must not build a string to be told.
  std::set<std::string, std::less<>> missing;
};

FontRegistry& Registry() {
  static FontRegistry registry;
  return registry;
}

}  // namespace

std::filesystem::path FontLibrary::FilePath(std::string_view name) { return FindFile(name); }

Font* FontLibrary::Find(std::string_view name) {
  FontRegistry& registry = Registry();
  auto& fonts = registry.fonts;
  auto& missing = registry.missing;
  if (const auto it = fonts.find(name); it != fonts.end()) return it->second.get();
  if (missing.find(name) != missing.end()) return nullptr;
  const std::filesystem::path file = FindFile(name);
  auto impl = std::make_unique<Font::Impl>();
  if (file.empty() || registry.library.Get() == nullptr ||
      FT_New_Face(registry.library.Get(), file.c_str(), 0, &impl->face) != 0) {
    impl->face = nullptr;
    missing.emplace(name);
    Log::Error("[Platform] FontLibrary.Find(" + std::string(name) + "): no usable font file");
    return nullptr;
  }
  registry.library.TopUp();
  auto font = std::unique_ptr<Font>(new Font(std::string(name), std::move(impl)));
  Font* made = font.get();
  fonts.emplace(std::string(name), std::move(font));
  if (const char* next = FallbackAfter(name)) made->m_impl->fallback = Find(next);
  return made;
}

void FontLibrary::Forget(std::string_view name) {
  FontRegistry& registry = Registry();
  const auto it = registry.fonts.find(name);
  if (it == registry.fonts.end()) return;
  for (const auto& [other, font] : registry.fonts) {
    if (font->m_impl->fallback == it->second.get()) return;
  }
  registry.fonts.erase(it);
}

}  // namespace platform
