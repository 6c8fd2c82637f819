#pragma once
// Where a label's lines break. Line feeds always break. Given a width, a
// line also breaks at the last chance before it would grow wider: at a
// run of blanks (dropped at the break), or between two characters where
// either is of a script written without blanks (kana, CJK ideographs,
// Hangul, fullwidth forms), except before closing punctuation, small kana
// and the prolonged-sound mark, or after opening brackets. A word longer
// than the whole line breaks between its characters, so no line is wider
// than the width unless a single character is. Lines that do not fit the
// label's height are still drawn below it (text overflows downward).
// A wrapped label is first drawn smaller until its widest word fits
// (`FitWordsPixelSize`), so a word breaks inside only when even the
// smallest size is too wide ("Cashback" on a small button shrinks, "Free
// ruby" goes on two lines).
//
// The drawing and the measuring walk share this one breaker; each gives
// the advance of a character at the rich-text state it has reached.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/utf16.h"
#include "platform/ui/rich_text.h"

namespace platform {

struct TextLine {
  std::size_t end = 0;   // byte where the line's drawn text ends
  std::size_t next = 0;  // byte where the next line starts (past a break's blanks or line feed)
  float width = 0.0f;    // of the drawn text
};

// A character of a script that may break between any two characters.
bool BreaksAnywhere(char32_t cp);
// A line may break between `before` and `after` (neither a blank).
bool MayBreakBetween(char32_t before, char32_t after);

// The next character from `at` (tags before it read into `state` when
// `rich`), with the byte `start` where it begins; false at the end.
inline bool NextCharacter(std::string_view text, bool rich, float tagScale, std::size_t& at, RichState& state,
                          std::size_t& start, char32_t& cp) {
  while (at < text.size()) {
    if (rich && text[at] == '<') {
      if (const std::size_t used = ReadRichTag(text.substr(at), state, tagScale)) {
        at += used;
        continue;
      }
    }
    start = at;
    cp = DecodeUtf8(text, at);
    return true;
  }
  return false;
}

// Lines of `text` no wider than `maxWidth` (0 or less: breaks at line
// feeds only). `advance(cp, state)` answers a character's advance; tags
// are read when `rich`, with size tags multiplied by `tagScale`.
template <class Advance>
void BreakLines(std::string_view text, bool rich, float tagScale, float maxWidth, Advance&& advance,
                std::vector<TextLine>& lines) {
  lines.clear();
  RichState state;
  float width = 0.0f;  // of the current line so far, blanks included
  // The last chance to break on the current line: where it would end and
  // where the next would start, with the line's width at both.
  bool canBreak = false;
  std::size_t breakEnd = 0;
  std::size_t breakNext = 0;
  float widthAtEnd = 0.0f;
  float widthAtNext = 0.0f;
  bool inBlanks = false;
  char32_t previous = 0;
  std::size_t at = 0;
  std::size_t start = 0;
  char32_t cp = 0;
  while (NextCharacter(text, rich, tagScale, at, state, start, cp)) {
    if (cp == U'\n') {
      lines.push_back({start, at, width});
      width = 0.0f;
      canBreak = inBlanks = false;
      previous = 0;
      continue;
    }
    const float w = advance(cp, static_cast<const RichState&>(state));
    if (cp == U' ' || cp == U'\t' || cp == U'\u3000') {
      // Blanks never push a line over; a break drops them.
      if (!inBlanks) {
        breakEnd = start;
        widthAtEnd = width;
      }
      inBlanks = canBreak = true;
      width += w;
      breakNext = at;
      widthAtNext = width;
      previous = cp;
      continue;
    }
    if (!inBlanks && previous != 0 && MayBreakBetween(previous, cp)) {
      canBreak = true;
      breakEnd = breakNext = start;
      widthAtEnd = widthAtNext = width;
    }
    inBlanks = false;
    while (maxWidth > 0.0f && width > 0.0f && width + w > maxWidth) {
      if (canBreak && widthAtEnd > 0.0f) {
        lines.push_back({breakEnd, breakNext, widthAtEnd});
        width -= widthAtNext;
      } else {
        lines.push_back({start, start, width});
        width = 0.0f;
      }
      canBreak = false;
    }
    width += w;
    previous = cp;
  }
  lines.push_back({text.size(), text.size(), width});
}

// The width of the widest run of `text` that no break chance splits (a
// word of a script written with blanks, a line's text between line feeds).
template <class Advance>
float WidestUnbroken(std::string_view text, bool rich, float tagScale, Advance&& advance) {
  RichState state;
  float widest = 0.0f;
  float run = 0.0f;
  char32_t previous = 0;
  std::size_t at = 0;
  std::size_t start = 0;
  char32_t cp = 0;
  while (NextCharacter(text, rich, tagScale, at, state, start, cp)) {
    if (cp == U'\n' || cp == U' ' || cp == U'\t' || cp == U'\u3000') {
      run = 0.0f;
      previous = 0;
      continue;
    }
    if (previous != 0 && MayBreakBetween(previous, cp)) run = 0.0f;
    run += advance(cp, static_cast<const RichState&>(state));
    if (run > widest) widest = run;
    previous = cp;
  }
  return widest;
}

// The smallest fraction of its size a wrapped label shrinks to so that its
// words fit; below it the words break between their characters instead.
inline constexpr float kSmallestFitFraction = 0.5f;

// The pixel size at which every word of a label wrapped at `maxWidth`
// fits on a line: `pixelSize` when it fits already, else the largest
// smaller size that does, not below `kSmallestFitFraction` of it.
// `advanceAt(cp, state, size)` answers a character's advance at a size.
template <class AdvanceAt>
int FitWordsPixelSize(std::string_view text, bool rich, float tagScale, float maxWidth, int pixelSize,
                      AdvanceAt&& advanceAt) {
  if (maxWidth <= 0.0f || pixelSize <= 1) return pixelSize;
  const auto widestAt = [&](int size) {
    return WidestUnbroken(text, rich, tagScale,
                          [&](char32_t cp, const RichState& state) { return advanceAt(cp, state, size); });
  };
  const float widest = widestAt(pixelSize);
  if (widest <= maxWidth) return pixelSize;
  const int smallest = std::max(1, static_cast<int>(static_cast<float>(pixelSize) * kSmallestFitFraction));
  // Advances grow about linearly with the size: start from that guess and
  // step down until the widest word fits.
  int size = std::min(pixelSize - 1, static_cast<int>(static_cast<float>(pixelSize) * maxWidth / widest));
  size = std::max(size, smallest);
  while (size > smallest && widestAt(size) > maxWidth) --size;
  return size;
}

}  // namespace platform
