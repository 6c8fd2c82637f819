/*
 * Hands an address to the installed opener and turns a missing or failing one into a logged false,
 * so callers need no check beforehand.
 */
#include "platform/core/pages.h"

#include "platform/core/log.h"

namespace platform {

bool Pages::Open(const std::string& url) {
  if (!__Opener) {
    Log::Warning("[Pomelo] Pages::Open(): no browser to open a page in; not opened: " + url);
    return false;
  }
  if (!__Opener(url)) {
    Log::Warning("[Pomelo] Pages::Open(): the platform could not open the page: " + url);
    return false;
  }
  Log::Info("[Pomelo] Pages::Open(): opened " + url);
  return true;
}

}  // namespace platform
