/*
 * Forwards requests for the ruby shop to the installed opener.
 */
#include "game/shell/shop_entry.h"

#include "framework/foundation/opal_log.h"

void CShopEntry::OpenRubyShop() {
  if (!m__rubyShop) {
    OpalLog::Warning("[Pomelo] CShopEntry.OpenRubyShop() - no ruby shop installed");
    return;
  }
  // The copy stays callable if the opener replaces m__rubyShop while running.
  const Opener open = m__rubyShop;
  open();
}
