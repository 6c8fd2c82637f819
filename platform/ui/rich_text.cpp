/*
 * Reads one tag at a time into a RichState, where colours and sizes are small stacks and bold and
 * italic are nesting counters. Closing tags stop at zero, so a stray one does no more than get
 * consumed. Values are parsed in full before being pushed, so a rejected tag leaves the state as
 * it was.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::size_t ReadRichTag(std::string_view s, RichState& st, float scale) {
  const std::size_t close = s.find('>');
  if (close == std::string_view::npos || s.size() < 3 || s[0] != '<') return 0;
  const std::string_view tag = s.substr(1, close - 1);
  if (tag == "b") {
    ++st.bold;
  } else if (tag == "/b") {
    st.bold = std::max(0, st.bold - 1);
  } else if (tag == "i") {
    ++st.italic;
  } else if (tag == "/i") {
    st.italic = std::max(0, st.italic - 1);
  } else if (tag == "/color") {
    st.colorDepth = std::max(0, st.colorDepth - 1);
  } else if (tag == "/size") {
    st.sizeDepth = std::max(0, st.sizeDepth - 1);
  } else if (StartsWith(tag, "color=#") && (tag.size() == 13 || tag.size() == 15)) {
    float v[4] = {1, 1, 1, 1};
    // Digits start at index 7, after "color=#". Six digits fill three channels and leave alpha at
    // 1; eight fill all four.
    for (std::size_t i = 0; i * 2 + 7 < tag.size(); ++i) {
      const int hi = HexDigit(tag[7 + i * 2]);
      const int lo = HexDigit(tag[8 + i * 2]);
      if (hi < 0 || lo < 0) return 0;
      v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (st.colorDepth < 8) st.colors[st.colorDepth++] = glm::vec4(v[0], v[1], v[2], v[3]);
  } else if (StartsWith(tag, "size=") && tag.size() > 5) {
    int n = 0;
    for (const char c : tag.substr(5)) {
      // Testing n before it grows keeps it far below integer overflow.
      if (c < '0' || c > '9' || n > 10000) return 0;
      n = n * 10 + (c - '0');
    }
    // size=20 at scale 1.5 is stored as 30; the result is at least one pixel.
    if (st.sizeDepth < 8) st.sizes[st.sizeDepth++] = std::max(1, static_cast<int>(std::lround(n * scale)));
  } else {
    return 0;
  }
  return close + 1;
}

}  // namespace platform
