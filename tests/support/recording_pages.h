#pragma once
// A page opener for tests: keeps every address it is handed, in order, and
// opens nothing, so no test ever starts a real browser.
#include <string>
#include <vector>

#include "platform/core/pages.h"

namespace test_support {

inline std::vector<std::string>& OpenedPages() {
  static std::vector<std::string> opened;
  return opened;
}

// Installs the recording opener with nothing opened yet.
inline void RecordPages() {
  OpenedPages().clear();
  platform::Pages::__Opener = [](const std::string& url) {
    OpenedPages().push_back(url);
    return true;
  };
}

}  // namespace test_support
