// Where labels' lines break, on a fixed-advance font: Latin letters 10
// wide, wide-script characters 20, and what a label reports as its size.
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/text_lines.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

std::vector<std::string> Lines(const std::string& text, float maxWidth, std::vector<float>* widths = nullptr) {
  std::vector<platform::TextLine> lines;
  platform::BreakLines(
      text, true, 1.0f, maxWidth,
      [](char32_t cp, const platform::RichState& state) {
        return (platform::BreaksAnywhere(cp) ? 20.0f : 10.0f) * (state.sizeDepth > 0 ? 2.0f : 1.0f);
      },
      lines);
  std::vector<std::string> out;
  std::size_t start = 0;
  for (const platform::TextLine& line : lines) {
    out.push_back(text.substr(start, line.end - start));
    if (widths != nullptr) widths->push_back(line.width);
    start = line.next;
  }
  return out;
}

using L = std::vector<std::string>;

TEST(TextLines, BreakAtBlanksBetweenWideCharactersAndInsideOverlongWords) {
  struct Case {
    const char* text;
    float width;
    L lines;
  };
  const Case cases[] = {
      {"ab cd ef", 50, L{"ab cd", "ef"}},          // "ab cd" is exactly 50: it fits
      {"ab cd ef", 0, L{"ab cd ef"}},              // no width: no wrap
      {"ab   cd", 40, L{"ab", "cd"}},              // the blanks at a break go
      {"abcdefgh", 50, L{"abcde", "fgh"}},         // a word longer than the line
      {"ab\n\ncd", 100, L{"ab", "", "cd"}},        // line feeds still break
      {"xy abcdefgh", 50, L{"xy", "abcde", "fgh"}},
      {"日本語のテキスト", 50, L{"日本", "語の", "テキ", "スト"}},
      {"日本。語", 50, L{"日", "本。", "語"}},     // no line starts with 。
      {"（日本）語", 50, L{"（日", "本）", "語"}}, // nor ends with （
      {"ok日本", 50, L{"ok日", "本"}},             // Latin next to kanji may break
      {"<size=20>ab</size> cd", 50, L{"<size=20>ab</size>", "cd"}},  // tags measured as drawn
      {"<b>ab</b> cd", 50, L{"<b>ab</b> cd"}},     // tags take no room
      {"", 50, L{""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

TEST(TextLines, WidthsLeaveOutTheBlanksOfABreak) {
  std::vector<float> widths;
  EXPECT_EQ(Lines("ab   cd efgh", 75, &widths), (L{"ab   cd", "efgh"}));
  EXPECT_EQ(widths, (std::vector<float>{70.0f, 40.0f}));
  widths.clear();
  Lines("abc  def", 40, &widths);
  EXPECT_EQ(widths, (std::vector<float>{30.0f, 30.0f}));
}

// A label reports the size it is drawn at: wrapped at its rectangle's
// width unless word wrap is off; free-standing, it does not wrap.
TEST_F(UiTest, LabelsMeasureTheirWrappedLines) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::RectTransform& box = MakeElement("Box", canvas.GetGameObject(), {0, 0}, {0, 0});
  box.SetSizeDelta({120, 100});
  auto& label = world.AddComponent<platform::Text>(box.GetGameObject());
  label.SetFontSize(20);
  label.SetText("one two three four five six");
  platform::Text loose;
  loose.SetFontSize(20);
  loose.SetText(label.GetText());
  const glm::vec2 single = loose.PreferredSize();
  const glm::vec2 wrapped = label.PreferredSize();
  ASSERT_GT(single.x, 240.0f);
  EXPECT_LE(wrapped.x, 120.0f);
  EXPECT_GE(wrapped.y, 3.0f * single.y - 0.01f);
  label.SetWordWrap(false);
  EXPECT_EQ(label.PreferredSize(), single);
}

}  // namespace

// A wrapped label shrinks until its widest word fits, rather than break
// inside it; advances here are half the size for Latin letters and the
// whole size for wide characters.
TEST(TextLines, AWrappedLabelShrinksUntilItsWidestWordFits) {
  const auto advanceAt = [](char32_t cp, const platform::RichState&, int size) {
    return static_cast<float>(size) * (platform::BreaksAnywhere(cp) ? 1.0f : 0.5f);
  };
  struct Case {
    const char* text;
    float width;
    int size;
    int fitted;
  };
  const Case cases[] = {
      {"Cashback", 80, 20, 20},   // 8 letters of 10: fits already
      {"Cashback", 60, 20, 15},   // shrinks to 15: 8 x 7.5 = 60
      {"Free ruby", 40, 20, 20},  // two words on two lines, no shrink
      {"Free ruby", 30, 20, 15},  // the longer word, 4 letters, fits at 15
      {"日本語", 20, 20, 20},      // wide scripts break between characters
      {"Cashback", 0, 20, 20},    // no wrap width: as given
      {"Supercalifragilistic", 50, 20, 10},  // never below half: the word breaks then
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FitWordsPixelSize(c.text, false, 1.0f, c.width, c.size, advanceAt), c.fitted)
        << c.text << " at " << c.width;
  }
  EXPECT_FLOAT_EQ(platform::WidestUnbroken("ab cdef\ngh", false, 1.0f,
                                           [](char32_t, const platform::RichState&) { return 10.0f; }),
                  40.0f);
}
