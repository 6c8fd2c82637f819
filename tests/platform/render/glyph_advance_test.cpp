// A label's size is fitted from advances the glyph cache measures without
// rasterising: the same advances as its rasterised glyphs, so the same
// fitted sizes, and no glyph made for a size that is only tried.
#include <string_view>

#include <gtest/gtest.h>

#include "platform/render/glyph_cache.h"
#include "platform/ui/font.h"
#include "platform/ui/text_lines.h"
#include "platform/ui/rich_text.h"
#include "tests/platform/render/sdl_handles.h"

namespace {

struct Target : render_test::SoftwareWindow {
  Target() : SoftwareWindow(16, 16) {}
};

// Latin in the default font, Japanese from its fallback, a rare CJK
// character from the last font in the chain, rich tags that change the
// size, a word longer than the width.
constexpr std::string_view kTexts[] = {
    "Collect the hearts before the timer ends",
    "12:34:56 left",
    "\xE3\x83\x8F\xE3\x83\xBC\xE3\x83\x88\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x88\xE3\x81\x86 Go",
    "\xE4\xB8\xAC\xF0\xA0\x80\x8B mixed",
    "Big <size=40>WORD</size> small",
    "Unbreakablewordthatneverfits",
};
constexpr float kWidths[] = {30.0f, 80.0f, 150.0f, 400.0f};
constexpr int kSizes[] = {12, 24, 36};

TEST(GlyphAdvance, FitsTheSameSizesAsRasterisedGlyphsWithoutMakingAny) {
  Target target;
  ASSERT_NE(target.renderer, nullptr);
  platform::GlyphCache measured(target.renderer.get());
  platform::GlyphCache rasterised(target.renderer.get());
  const int font = measured.FontIndex(platform::FontLibrary::DefaultFontName());
  ASSERT_GE(font, 0);
  ASSERT_EQ(rasterised.FontIndex(platform::FontLibrary::DefaultFontName()), font);
  int shrunk = 0;
  for (const std::string_view text : kTexts) {
    for (const float width : kWidths) {
      for (const int size : kSizes) {
        for (const bool rich : {false, true}) {
          const int fromAdvances = platform::FitWordsPixelSize(
              text, rich, 1.5f, width, size,
              [&](char32_t cp, const platform::RichState& st, int at) { return measured.Advance(font, st.Size(at), cp); });
          const int fromGlyphs = platform::FitWordsPixelSize(
              text, rich, 1.5f, width, size, [&](char32_t cp, const platform::RichState& st, int at) {
                const platform::Glyph* g = rasterised.Get(font, st.Size(at), cp);
                return g != nullptr ? g->advance : 0.0f;
              });
          EXPECT_EQ(fromAdvances, fromGlyphs) << text << " in " << width << " at " << size << (rich ? " rich" : "");
          if (fromGlyphs < size) ++shrunk;
        }
      }
    }
  }
  EXPECT_GT(shrunk, 20);  // the table does make labels shrink
  EXPECT_EQ(measured.Misses(), 0u);
  EXPECT_EQ(measured.PageCount(), 0);
  EXPECT_GT(rasterised.PageCount(), 0);
}

TEST(GlyphAdvance, MatchesTheRasterisedGlyphsAdvanceBeforeAndAfter) {
  Target target;
  platform::GlyphCache cache(target.renderer.get());
  const int font = cache.FontIndex(platform::FontLibrary::DefaultFontName());
  ASSERT_GE(font, 0);
  // Measured first, then rasterised (the measure must agree with the
  // glyph), then measured again (now from the glyph).
  for (const char32_t cp : {U'A', U'g', U'W', U' ', U'1', U'\u30CF', U'\u4E2C', U'\U0002000B'}) {
    for (int size = 6; size <= 60; size += 3) {
      const float before = cache.Advance(font, size, cp);
      const platform::Glyph* glyph = cache.Get(font, size, cp);
      ASSERT_NE(glyph, nullptr);
      EXPECT_EQ(before, glyph->advance) << static_cast<unsigned>(cp) << " at " << size;
      EXPECT_EQ(cache.Advance(font, size, cp), glyph->advance);
    }
  }
  EXPECT_EQ(cache.Advance(-1, 12, U'A'), 0.0f);
  EXPECT_EQ(cache.Advance(font, 0, U'A'), 0.0f);
}

}  // namespace
