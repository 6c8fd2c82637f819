/*
 * Logs each address before moving it into the class-wide list.
 */
#include "net/protocol/pending_browser.h"

#include "platform/core/log.h"

void PendingBrowser::Open(std::string url) {
  platform::Log::Info("[Pomelo] OpenURL: " + url);
  m__urls.push_back(std::move(url));
}
