/*
 * Turns characters into white glyph images packed on shared texture pages, and answers line
 * heights and advances for layout. FontIndex opens a face by name and gives the index the other
 * calls take. Get renders a glyph on first request, has Place find it room on the newest page, and
 * keeps the result under a key of font, size and character. Advance and Metrics keep their answers
 * the same way but touch no page. The faces carry one current pixel size at a time, so UseSize
 * comes before each load or metrics read.
 */
#include "platform/render/glyph_cache.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"
#include "platform/render/painter.h"
#include "platform/render/texel_copy.h"
#include "platform/ui/font.h"
#include "platform/ui/freetype_memory.h"

namespace platform {

struct GlyphCache::Face {
  std::string name;
  FT_Face face = nullptr;
  int pixelSize = 0;
  int fallback = -1;  // the face that draws what this one lacks
  // Null when the file could not be opened, so a failed Face can be dropped like an opened one.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
  void UseSize(int size) {
    if (size == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    pixelSize = size;
  }
};

namespace {

// Font in the top 16 bits, size in the next 16, character in the low 32: font 2, size 24, 'A'
// (0x41) gives 0x0002001800000041.
std::uint64_t KeyOf(int font, int size, char32_t cp) {
  return (static_cast<std::uint64_t>(font) << 48) | (static_cast<std::uint64_t>(size & 0xffff) << 32) | cp;
}

}  // namespace

GlyphCache::GlyphCache(SDL_Renderer* renderer)
    : m_renderer(renderer), m_memory(std::make_unique<FreeTypeMemory>()), m_library(m_memory->NewLibrary()) {}

GlyphCache::~GlyphCache() {
  // Faces go before the library: FT_Done_Library frees the faces still open, and ~Face would then
  // free them again. The memory object is a member, so it outlives both.
  m_faces.clear();
  if (m_library != nullptr) FT_Done_Library(static_cast<FT_Library>(m_library));
  for (SDL_Texture* page : m_pages) DestroyTexture(page);
}

int GlyphCache::FontIndex(std::string_view name) {
  for (std::size_t i = 0; i < m_faces.size(); ++i) {
    if (m_faces[i]->name == name) return static_cast<int>(i);
  }
  // A name that failed once is remembered, so the file is not tried, nor the error logged, on
  // later calls.
  if (std::find(m_missing.begin(), m_missing.end(), name) != m_missing.end()) return -1;
  const std::filesystem::path file = FontLibrary::FilePath(name);
  auto face = std::make_unique<Face>();
  face->name = std::string(name);
  if (file.empty() || m_library == nullptr ||
      FT_New_Face(static_cast<FT_Library>(m_library), file.c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
    m_missing.emplace_back(name);
    Log::Error("[Render] no usable font file for " + std::string(name));
    return -1;
  }
  m_faces.push_back(std::move(face));
  m_memory->TopUp();
  // Taken before the fallback is looked up, since that nested call may append faces of its own.
  // This face is already in the list by then, so a nested lookup of its name finds it.
  const int index = static_cast<int>(m_faces.size() - 1);
  if (const char* next = FontLibrary::FallbackAfter(name)) {
    const int fallback = FontIndex(next);
    m_faces[static_cast<std::size_t>(index)]->fallback = fallback;
  }
  return index;
}

LineMetrics GlyphCache::Metrics(int font, int pixelSize) {
  if (font < 0 || font >= static_cast<int>(m_faces.size()) || pixelSize <= 0) return {};
  const std::uint64_t key = KeyOf(font, pixelSize, 0);
  if (const LineMetrics* known = m_metrics.Find(key)) return *known;
  Face& f = *m_faces[static_cast<std::size_t>(font)];
  f.UseSize(pixelSize);
  // FreeType gives these in 1/64 pixel: an ascender of 1216 is 19 pixels.
  const LineMetrics m{static_cast<float>(f.face->size->metrics.ascender) / 64.0f,
                      static_cast<float>(f.face->size->metrics.height) / 64.0f};
  m_metrics.Insert(key, m);
  return m;
}

// Fills the newest page in rows, left to right, each row as tall as its tallest glyph plus
// padding. After a 10x12 glyph at (0, 0) the next goes to x = 11, and the next row starts at y =
// 13 if nothing taller joins. False when the glyph cannot fit a page or no page can be made.
bool GlyphCache::Place(int width, int height, int* x, int* y, SDL_Texture** page) {
  constexpr int kPad = 1;
  if (width + kPad > kPageSize || height + kPad > kPageSize) return false;
  if (m_pages.empty() || m_shelfX + width + kPad > kPageSize) {
    m_shelfX = 0;
    m_shelfY += m_shelfHeight;
    m_shelfHeight = 0;
  }
  if (m_pages.empty() || m_shelfY + height + kPad > kPageSize) {
    // On the software renderer a streaming page hands out its texels, so
    // the painter can copy glyphs into the window itself.
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_Texture* made =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888,
                          software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (made == nullptr) return false;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    // A new page starts transparent.
    m_scratch.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0u);
    SDL_UpdateTexture(made, nullptr, m_scratch.data(), kPageSize * 4);
    KeepTexels(m_renderer, made);
    m_pages.push_back(made);
    m_shelfX = m_shelfY = m_shelfHeight = 0;
  }
  *x = m_shelfX;
  *y = m_shelfY;
  *page = m_pages.back();
  m_shelfX += width + kPad;
  m_shelfHeight = std::max(m_shelfHeight, height + kPad);
  return true;
}

GlyphCache::Face& GlyphCache::FaceFor(int font, char32_t cp) {
  Face* chosen = m_faces[static_cast<std::size_t>(font)].get();
  // ASCII stays with the requested font without a lookup, even when that font lacks the character.
  if (cp >= 0x80 && FT_Get_Char_Index(chosen->face, cp) == 0) {
    // The first face down the fallback chain that draws it; none: the
    // font's own missing-glyph box.
    for (int next = chosen->fallback; next >= 0; next = m_faces[static_cast<std::size_t>(next)]->fallback) {
      Face* other = m_faces[static_cast<std::size_t>(next)].get();
      if (FT_Get_Char_Index(other->face, cp) != 0) {
        chosen = other;
        break;
      }
    }
  }
  return *chosen;
}

float GlyphCache::Advance(int font, int pixelSize, char32_t cp) {
  if (font < 0 || font >= static_cast<int>(m_faces.size()) || pixelSize <= 0) return 0.0f;
  const std::uint64_t key = KeyOf(font, pixelSize, cp);
  if (const Glyph* known = m_glyphs.Find(key)) return known->advance;
  // Measuring text renders nothing: a glyph already drawn answers first, then an advance measured
  // earlier. A failed load is kept as 0 and not tried again.
  if (const float* known = m_advances.Find(key)) return *known;
  Face& f = FaceFor(font, cp);
  f.UseSize(pixelSize);
  // Loaded as Get loads it, hinted the same, so the advance is the same.
  float advance = 0.0f;
  if (FT_Load_Char(f.face, cp, FT_LOAD_DEFAULT) == 0) advance = static_cast<float>(f.face->glyph->advance.x) / 64.0f;
  m_advances.Insert(key, advance);
  return advance;
}

const Glyph* GlyphCache::Get(int font, int pixelSize, char32_t cp) {
  if (font < 0 || font >= static_cast<int>(m_faces.size()) || pixelSize <= 0) return nullptr;
  // The key holds the requested font, not the fallback that draws the character, so a hit skips
  // the walk down the chain.
  const std::uint64_t key = KeyOf(font, pixelSize, cp);
  if (const Glyph* known = m_glyphs.Find(key)) {
    ++m_hits;
    return known;
  }
  ++m_misses;
  Face& f = FaceFor(font, cp);
  f.UseSize(pixelSize);
  Glyph glyph;
  if (FT_Load_Char(f.face, cp, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    int x = 0;
    int y = 0;
    SDL_Texture* page = nullptr;
    // A space has no pixels and gets no page, but keeps its advance. The same holds for a glyph
    // that Place refuses.
    if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && Place(w, h, &x, &y, &page)) {
      // Sized only after Place, which fills the same buffer with a whole blank page when it starts
      // one.
      m_scratch.resize(static_cast<std::size_t>(w) * h);
      for (int row = 0; row < h; ++row) {
        // Rows are pitch bytes apart, which can be more than the width.
        const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
        for (int col = 0; col < w; ++col) {
          // ABGR8888 is R, G, B, A in memory order: white with coverage.
          m_scratch[static_cast<std::size_t>(row) * w + col] = 0x00ffffffu | (static_cast<std::uint32_t>(src[col]) << 24);
        }
      }
      const SDL_Rect at{x, y, w, h};
      SDL_UpdateTexture(page, &at, m_scratch.data(), w * 4);
      glyph.page = page;
      glyph.width = w;
      glyph.height = h;
      const float size = static_cast<float>(kPageSize);
      glyph.uv0 = glm::vec2(static_cast<float>(x) / size, static_cast<float>(y) / size);
      glyph.uv1 = glm::vec2(static_cast<float>(x + w) / size, static_cast<float>(y + h) / size);
    }
  }
  // Stored even when loading failed, so a bad character costs one attempt per font and size.
  return &m_glyphs.Insert(key, glyph);
}

}  // namespace platform
