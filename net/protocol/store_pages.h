#pragma once
// The store pages the game may open for a server's update notice. A page
// address comes from a reply, so only addresses on the allow-list (a
// setting of the build: the application's store pages) are opened; any
// other is refused with a log line.
#include <string>
#include <string_view>
#include <vector>

class StorePages {
 public:
  // True when `url` begins with one of the allowed prefixes. Prefixes end
  // at a path or query boundary, so a look-alike host never matches.
  static bool IsAllowed(std::string_view url);
  static void SetAllowList(std::vector<std::string> prefixes);
  static const std::vector<std::string>& AllowList();
  static void __Reset();
};
