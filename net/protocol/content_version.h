#pragma once
// A content version as the game server gives it: numbers joined by dots
// ("0.0.1"). It replaces "__VER__" in every content address, so nothing
// else (no "/", "..", "%" or control character) may reach one. An empty
// text is a version too: it is what an error reports.
#include <string_view>

inline bool IsContentVersion(std::string_view text) {
  bool digitBefore = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digitBefore = true;
    } else if (c == '.' && digitBefore) {
      digitBefore = false;
    } else {
      return false;
    }
  }
  return text.empty() || digitBefore;
}
