#include "platform/ui/text_lines.h"

namespace platform {

bool BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||   // Hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF) ||   // fullwidth and halfwidth forms
         (cp >= 0x20000 && cp <= 0x3FFFF);   // supplementary ideographs
}

namespace {

// Characters a line must not start with.
bool ClosesOrTrails(char32_t cp) {
  constexpr std::u32string_view kClosing =
      U"、。，．・：；？！゛゜ー〜…‥）」』】〕〉》］｝〙〗'\"”’ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〻ゝゞヽヾ"
      U"）,.!?:;)]}";
  return kClosing.find(cp) != std::u32string_view::npos;
}

// Characters a line must not end with.
bool Opens(char32_t cp) {
  constexpr std::u32string_view kOpening = U"（「『【〔〈《［｛〘〖“‘([{";
  return kOpening.find(cp) != std::u32string_view::npos;
}

}  // namespace

bool MayBreakBetween(char32_t before, char32_t after) {
  if (!BreaksAnywhere(before) && !BreaksAnywhere(after)) return false;
  return !ClosesOrTrails(after) && !Opens(before);
}

}  // namespace platform
