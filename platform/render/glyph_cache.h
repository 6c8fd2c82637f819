#pragma once
// Glyphs rasterised once through FreeType, per font, pixel size and code
// point, into atlas textures (white, coverage in alpha) packed in shelves.
// A warm frame only looks glyphs up: hits and misses are counted. A glyph
// the font lacks is drawn from the fallback font (platform/ui/font.h).
// FreeType takes its memory from a pool of our own (platform/ui/
// freetype_memory.h), so a glyph first rasterised during play takes
// nothing from the heap.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/core/flat_key_map.h"

namespace platform {

class FreeTypeMemory;

struct Glyph {
  SDL_Texture* page = nullptr;  // none for blanks
  glm::vec2 uv0{0.0f};
  glm::vec2 uv1{0.0f};
  int width = 0;
  int height = 0;
  int left = 0;  // from the pen to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  float advance = 0.0f;
};

struct LineMetrics {
  float ascender = 0.0f;
  float lineHeight = 0.0f;
};

class GlyphCache {
 public:
  static constexpr int kPageSize = 512;

  explicit GlyphCache(SDL_Renderer* renderer);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // A font by name (see platform/ui/font.h); -1 (logged once) when none.
  int FontIndex(std::string_view name);
  // The glyph at a pixel size; never null for a valid font. It stays where
  // it is until the next call.
  const Glyph* Get(int font, int pixelSize, char32_t codePoint);
  LineMetrics Metrics(int font, int pixelSize);
  // A glyph's advance, as Get gives it, without rasterising it: fitting a
  // label's size tries sizes that are never drawn.
  float Advance(int font, int pixelSize, char32_t codePoint);

  std::uint64_t Hits() const { return m_hits; }
  std::uint64_t Misses() const { return m_misses; }
  void ResetCounts() { m_hits = m_misses = 0; }
  int PageCount() const { return static_cast<int>(m_pages.size()); }

 private:
  struct Face;
  Face& FaceFor(int font, char32_t codePoint);
  bool Place(int width, int height, int* x, int* y, SDL_Texture** page);

  SDL_Renderer* m_renderer;
  std::unique_ptr<FreeTypeMemory> m_memory;  // outlives the library
  void* m_library = nullptr;         // FT_Library
  std::vector<std::unique_ptr<Face>> m_faces;
  std::vector<std::string> m_missing;
  // Room for the glyphs of a busy screen and the sizes it uses: a glyph
  // first drawn during play is stored without an allocation.
  FlatKeyMap<Glyph> m_glyphs{2048};
  FlatKeyMap<LineMetrics> m_metrics{64};
  // Advances measured without a glyph (the sizes fitting tried).
  FlatKeyMap<float> m_advances{2048};
  std::vector<SDL_Texture*> m_pages;
  std::vector<std::uint32_t> m_scratch;
  int m_shelfX = 0;
  int m_shelfY = 0;
  int m_shelfHeight = 0;
  std::uint64_t m_hits = 0;
  std::uint64_t m_misses = 0;
};

}  // namespace platform
