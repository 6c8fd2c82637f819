// The font library keeps one font per name; a font let go is read again
// from its file when next asked for, and a font another one falls back on
// stays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/ui/font.h"

namespace {

using platform::FontLibrary;

TEST(FontLibrary, AFontLetGoIsReadAgainAndAFallbackStays) {
  platform::Font* first = FontLibrary::Find(FontLibrary::DefaultFontName());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FontLibrary::Find(FontLibrary::DefaultFontName()), first) << "one font per name";
  const glm::vec2 measured = first->Measure("Pomelo", 24);

  platform::Font* fallback = FontLibrary::Find(FontLibrary::FallbackFontName());
  ASSERT_NE(fallback, nullptr);
  FontLibrary::Forget(FontLibrary::FallbackFontName());
  EXPECT_EQ(FontLibrary::Find(FontLibrary::FallbackFontName()), fallback) << "the default font falls back on it";

  FontLibrary::Forget(FontLibrary::DefaultFontName());
  platform::Font* again = FontLibrary::Find(FontLibrary::DefaultFontName());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Measure("Pomelo", 24), measured) << "read again from the same file";
  FontLibrary::Forget("no such font");  // nothing to let go
}

// A font file's metrics are outside input: one whose advances and line
// height go negative still measures text of no negative size.
TEST(FontLibrary, AFontWithNegativeMetricsMeasuresNoNegativeSize) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pomelo_font_library_test";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::string(POMELO_SOURCE_DIR) + "/fuzz/seeds/font_file/negative_metrics.ttf",
                             dir / "negative_metrics.ttf", std::filesystem::copy_options::overwrite_existing);
  ::setenv("POMELO_FONT_DIR", dir.c_str(), 1);
  platform::Font* font = FontLibrary::Find("negative_metrics");
  ::unsetenv("POMELO_FONT_DIR");
  ASSERT_NE(font, nullptr);
  for (const int size : {1, 24, 300}) {
    const glm::vec2 measured = font->Measure("Pomelo 123 \xE3\x81\x82", size);
    EXPECT_TRUE(std::isfinite(measured.x) && std::isfinite(measured.y)) << size;
    EXPECT_GE(measured.x, 0.0f) << size;
    EXPECT_GE(measured.y, 0.0f) << size;
    EXPECT_GE(font->LineHeight(size), 0.0f) << size;
  }
  FontLibrary::Forget("negative_metrics");
  std::filesystem::remove_all(dir);
}

}  // namespace
