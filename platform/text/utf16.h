#pragma once
// UTF-8 text to UTF-16 code units and back, for the filters that work on
// code units. A broken sequence (or a lone surrogate) becomes U+FFFD.
#include <string>
#include <string_view>

namespace platform {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace platform
