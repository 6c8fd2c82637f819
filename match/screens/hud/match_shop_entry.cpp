/*
 * Forwards a request for the shop tab to the opener installed last, and counts each request
 * whether or not an opener is there.
 */
#include "match/screens/hud/match_shop_entry.h"

#include <string>

#include "framework/foundation/opal_log.h"

namespace {
// Built on first use, so an opener can be installed even during another file's static
// initialisation.
CMatchShopEntry::Opener& InstalledOpener() {
  static CMatchShopEntry::Opener opener;
  return opener;
}
int& OpenCount() {
  static int count = 0;
  return count;
}
}  // namespace

void CMatchShopEntry::OpenMatchGameItemShop(int consumedMagicSpheres) {
  ++OpenCount();
  if (InstalledOpener()) {
    InstalledOpener()(consumedMagicSpheres);
    return;
  }
  OpalLog::Log("[Opal] CMatchShopEntry.OpenMatchGameItemShop(" + std::to_string(consumedMagicSpheres) +
               "): no in-match shop installed.");
}

void CMatchShopEntry::__SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }

int CMatchShopEntry::__OpenCount() { return OpenCount(); }
