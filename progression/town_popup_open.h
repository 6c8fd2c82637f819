#pragma once
// Opens a town popup from its own template over the town: spawned inactive,
// then opened on the popup stack. A template that cannot be made is logged
// and the town menu comes back, so the player is never left without a HUD.
#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "town/world/town_menu.h"
#include "ui/common/popup_stack.h"

template <class TPopup>
bool OpenTownPopup(const char* address, const char* what) {
  if (!PomeloPopupUIManager::IsExist()) return false;
  const std::string name = what;
  OpalAutoAsync::SpawnAsyncT<TPopup>(address, VoidDelegate<TPopup*>([name](TPopup* popup) {
                                       if (popup == nullptr) {
                                         OpalLog::Error("[Pomelo] " + name + " could not be made; the town menu comes back");
                                         if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
                                         return;
                                       }
                                       popup->GetGameObject().SetActive(false);
                                       popup->OpenUI();
                                     }));
  return true;
}
