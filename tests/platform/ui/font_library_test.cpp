// The font library keeps one font per name; a font let go is read again
// from its file when next asked for, and a font another one falls back on
// stays.
#include <gtest/gtest.h>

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

}  // namespace
