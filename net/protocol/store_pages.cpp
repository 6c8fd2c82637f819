/*
 * Keeps one process-wide list of address prefixes and answers whether an address starts with one
 * of them; setting and resetting replace the whole list.
 */
#include "net/protocol/store_pages.h"

namespace {

std::vector<std::string> DefaultList() {
  return {"https://play.google.com/store/apps/details?", "market://details?", "https://apps.apple.com/",
          "itms-apps://apps.apple.com/"};
}

std::vector<std::string>& List() {
  static std::vector<std::string> s_list = DefaultList();
  return s_list;
}

}  // namespace

bool StorePages::IsAllowed(std::string_view url) {
  for (const std::string& prefix : List()) {
    // Every address starts with an empty prefix, so an empty one is passed over instead of
    // allowing everything.
    if (!prefix.empty() && url.starts_with(prefix)) return true;
  }
  return false;
}

void StorePages::SetAllowList(std::vector<std::string> prefixes) { List() = std::move(prefixes); }
const std::vector<std::string>& StorePages::AllowList() { return List(); }
void StorePages::__Reset() { List() = DefaultList(); }
