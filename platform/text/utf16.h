#pragma once
// UTF-8 text to UTF-16 code units and back, for the filters that work on
// code units. A broken sequence (or a lone surrogate) becomes U+FFFD.
#include <string>
#include <string_view>

namespace platform {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// One code point of `text` at `at` (which must be inside the text); moves
// `at` past what it read. Overlong forms, surrogates and cut sequences give
// U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);
void AppendUtf8(std::string& out, char32_t cp);
std::size_t CountCodePoints(std::string_view text);

}  // namespace platform
