// The menu's pass buttons. They are fields of the badges' component, which
// shows them only while their pass runs; a press opens the pass over the
// town, off the popup stack, and the menu comes back when it closes.
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "town/world/town_menu_badges.h"

void TownMenu_UICtrl::wirePasses() {
  TownMenuBadges_UICtrl* badges = GetGameObject().GetComponent<TownMenuBadges_UICtrl>();
  if (badges == nullptr) return;
  const platform::Ref<TownMenu_UICtrl> self(this);
  wire(badges->ClothesPassBtn.Get(), VoidDelegate<>([self] {
         if (TownMenu_UICtrl* menu = self.Get()) menu->onClickClothesPass();
       }));
}

void TownMenu_UICtrl::onClickClothesPass() {
  if (!TownShopHooks::__OpenTownClothesPass) {
    onClickedScreen("Clothes pass");
    return;
  }
  if (!m_isStable) return;
  if (TownManager::IsExist()) TownManager::Inst()->StopAllCharacterActions();
  if (TownMenuBadges_UICtrl* badges = GetGameObject().GetComponent<TownMenuBadges_UICtrl>()) {
    if (platform::GameObject* dot = badges->m_clothesPassRedDot.Get()) dot->SetActive(false);
  }
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self] {
    if (TownMainUI::IsExist()) TownMainUI::Ext()->DeactiveMenuUI();
    const TownShopHooks::ClothesPassOpener& open = TownShopHooks::__OpenTownClothesPass;
    if (!open) return;
    open(VoidDelegate<>([self] {
           if (TownMainUI::IsExist()) TownMainUI::Ext()->ActiveMenuUI();
           if (TownMenu_UICtrl* menu = self.Get()) menu->OpenUI();
         }),
         VoidDelegate<>([] {
           TownManager::CameraOFF();
           TownManager::LightOFF();
         }),
         VoidDelegate<>([] {
           TownManager::CameraON();
           TownManager::LightON();
         }),
         VoidDelegate<>([] {
           SoundManager* sound = SoundManager::DInst();
           if (sound != nullptr && PomeloGame::__IsExist()) sound->PlayBGMAsync(PomeloGame::FW()->TownBgmName());
         }));
  });
}
