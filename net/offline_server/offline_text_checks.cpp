/*
 * Puts each check through one helper that converts the text to UTF-16, measures it there and
 * rejects control characters; the public functions differ only in their limits and in allowing
 * line breaks.
 */
#include "net/offline_server/offline_text_checks.h"

#include <algorithm>

#include "platform/text/utf16.h"

namespace {

constexpr std::size_t kNicknameMin = 2;
constexpr std::size_t kNicknameMax = 8;
constexpr std::size_t kCouponMax = 64;
constexpr std::size_t kClubNameMax = 16;
constexpr std::size_t kLongTextMax = 200;

// The maximum comes before the minimum, and swapped arguments would still compile. A character
// above U+FFFF takes two units, so four of them fill a nickname.
bool IsWellFormedPlainText(std::string_view text, std::size_t maxUnits, std::size_t minUnits,
                           bool lineBreaks = false) {
  const std::u16string units = platform::ToUtf16(text);
  // A broken sequence reads back differently.
  if (platform::ToUtf8(units) != text) return false;
  if (units.size() < minUnits || units.size() > maxUnits) return false;
  // With `lineBreaks` only '\n' gets through; '\r' and tab are still refused.
  return std::none_of(units.begin(), units.end(), [lineBreaks](char16_t c) {
    if (lineBreaks && c == u'\n') return false;
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
  });
}

}  // namespace

bool IsAcceptableNickname(std::string_view text) { return IsWellFormedPlainText(text, kNicknameMax, kNicknameMin); }

bool IsAcceptableCouponCode(std::string_view text) { return IsWellFormedPlainText(text, kCouponMax, 0); }

bool IsAcceptableClubName(std::string_view text) { return IsWellFormedPlainText(text, kClubNameMax, 1); }

bool IsAcceptableClubDesc(std::string_view text) { return IsWellFormedPlainText(text, kLongTextMax, 1, true); }

bool IsAcceptableChatText(std::string_view text) { return IsWellFormedPlainText(text, kLongTextMax, 1); }
