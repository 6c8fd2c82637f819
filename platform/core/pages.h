#pragma once
// Web and store pages open outside the game: on a desktop in the user's
// browser. The executable installs the platform's opener (beside its sound
// device); a process without one, such as a test, opens nothing and says so
// in the log. Tests install a recording opener instead of a real browser.
#include <string>

#include "platform/core/hook_slot.h"

namespace platform {

class Pages {
 public:
  // The platform's opener: true when the page was handed on.
  static inline HookSlot<bool(const std::string& url)> __Opener{"platform::Pages::__Opener"};
  // Hands `url` to the opener. False, with a log line, when there is none
  // or the platform could not open it.
  static bool Open(const std::string& url);
};

}  // namespace platform
