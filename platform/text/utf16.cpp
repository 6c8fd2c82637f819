/*
 * Converts between UTF-8 and UTF-16 and decodes single code points. DecodeOne does the reading for
 * ToUtf16, CountCodePoints and DecodeUtf8 and turns malformed input into U+FFFD; AppendUtf8 is the
 * writer behind ToUtf8. On broken input DecodeOne moves past the bytes it accepted while
 * DecodeUtf8 moves one byte, so stepping with the latter can give more replacements than
 * CountCodePoints counts.
 */
#include "platform/text/utf16.h"

#include <cstdint>
#include <optional>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

struct Lead {
  int extra;       // continuation bytes that follow
  char32_t bits;   // the value bits of the lead byte
  char32_t min;    // smallest code point this length may carry (no overlong forms)
};

// A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up matches no mask and yields no
// lead.
std::optional<Lead> ReadLead(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return Lead{1, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return Lead{2, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return Lead{3, lead & 0x07u, 0x10000};
  return std::nullopt;
}

// One code point from `text` at `i`; advances past what it read.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  const auto first = static_cast<unsigned char>(text[i++]);
  if (first < 0x80) return first;
  const std::optional<Lead> lead = ReadLead(first);
  if (!lead) return kReplacement;
  char32_t cp = lead->bits;
  for (int k = 0; k < lead->extra; ++k) {
    // The byte that fails the test is left unread, so in E2 82 41 the 'A' is still decoded next.
    if (i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i]))) return kReplacement;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  // C0 80 would give 0, below the two-byte minimum of 0x80, and is refused here.
  if (cp < lead->min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A broken sequence gives up one byte only, so the decoder picks the text
// up again at the very next byte that can start a code point.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  std::size_t i = at;
  const char32_t cp = DecodeOne(text, i);
  // A real U+FFFD is the three bytes EF BF BD. A failed sequence led by EF stops before its third
  // byte, so length and lead tell the two apart.
  const bool broken = cp == kReplacement && !(i - start == 3 && static_cast<unsigned char>(text[start]) == 0xEF);
  at = broken ? start + 1 : i;
  return cp;
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) DecodeOne(text, at);
  return count;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for the whole result: one to three bytes give one unit, four give two.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = DecodeOne(utf8, i);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 leaves 0xF600 here: its top ten bits give D83D, its low ten DE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      AppendUtf8(out, cp);
      // The low surrogate went out with its high one; without this step it would follow again as
      // U+FFFD.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace platform
