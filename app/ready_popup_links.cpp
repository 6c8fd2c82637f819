#include "app/ready_popup_links.h"

#include <memory>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/ready/ready_inventory.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "match/screens/ready/weekly_ready_popup.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "net/protocol/pomelo_rpc.h"
#include "shop/shop_popup.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_contracts.h"
#include "town/world/town_manager.h"
#include "town/world/town_screen_openers.h"

namespace {

// The town's listener of the weekly popup: it closes through the stack,
// visits the inventory with the popup closed but kept (and opens it again
// once the inventory has gone), and loads the week's stage with the
// assistant's opening.
class CWeeklyChallengeMatchReadyListener final : public IWeeklyChallengeMatchReadyListener {
 public:
  explicit CWeeklyChallengeMatchReadyListener(platform::Ref<PomeloPopupUIOpalComponent> popup)
      : m_popup(std::move(popup)) {}
  bool IsCustomClose() const override { return false; }
  // The town's news waits while the popup opens.
  void OnEnable() override {
    if (TownManager::IsExist()) TownManager::Inst()->TownNewsLock();
  }
  void OnOpened() override {
    if (TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
  }
  void OpenInventory() override { result_ready::VisitInventory(m_popup); }
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) override {
    CMatchSceneLoader::__LoadForDefault(stageData, assistant, true);
  }

 private:
  platform::Ref<PomeloPopupUIOpalComponent> m_popup;
};

}  // namespace

void InstallReadyPopupLinks() {
  // The ready popups' sphere and booster buttons open the shop's game-item
  // tab;
  CReadyShopEntry::__Opener = [] { PomeloShopUI::OpenGameItemShop(); };
  // their inventory buttons the assistants' inventory: over the town the
  // town's way (its camera, light and news give way), over a finished
  // stage the stage's (its listener takes the stage's focus).
  CReadyInventory::__Opener = [](CReadyInventory::Closed onClosed) {
    const bool opened = TownManager::IsExist() ? TownContracts::Inventory().LoadForAssistant(onClosed)
                                               : TownContracts::Inventory().LoadForAssistantInMatch(onClosed);
    if (!opened) {
      OpalLog::Warning("[Ready] the inventory scene cannot be shown now; the popup comes back");
      CReadyInventory::__Close();
      if (onClosed) onClosed();
      return;
    }
    // The skins applied in the scene reach the popups once it is up.
    CPomeloRPCHelper::CallFor([]() -> platform::Routine {
      for (int frame = 0; frame < 600 && !InventoryManager::IsExist(); ++frame) co_yield platform::WaitNextFrame{};
      if (!InventoryManager::IsExist()) co_return;
      InventoryManager::Inst()->PushApplied(VoidDelegate<MatchAssistant, std::uint32_t>(
          [](MatchAssistant kind, std::uint32_t skin) { CReadyInventory::__Apply(kind, skin); }));
    }());
  };
  TownScreenOpeners::__OpenWeeklyChallengeReady = [] {
    OpalAutoAsync::SpawnAsyncT<WeeklyChallengeMatchReadyPopup_UICtrl>(
        "Assets/Contents/Local/UI/Town/WeeklyChallengeMatchReadyPopup",
        VoidDelegate<WeeklyChallengeMatchReadyPopup_UICtrl*>([](WeeklyChallengeMatchReadyPopup_UICtrl* popup) {
          if (popup == nullptr) {
            OpalLog::Error("[Town] the weekly challenge's ready popup could not be made");
            return;
          }
          popup->SetListener(std::make_shared<CWeeklyChallengeMatchReadyListener>(
              platform::Ref<PomeloPopupUIOpalComponent>(popup)));
          popup->OpenUI();
        }));
  };
  TownScreenOpeners::__OpenFavorMissionReady = [](NPCKind kind, CPersistentFavorMissionData mission,
                                                  CMatchStageDataPtr stage, bool cleared,
                                                  std::function<void(bool)> onDestroy) {
    OpalAutoAsync::SpawnAsyncT<FavorMissionReadyPopup_UICtrl>(
        FavorMissionReadyPopup_UICtrl::kPrefab,
        VoidDelegate<FavorMissionReadyPopup_UICtrl*>(
            [kind, mission, stage, cleared, onDestroy](FavorMissionReadyPopup_UICtrl* popup) {
              if (popup == nullptr) {
                OpalLog::Error("[Town] the favour mission's ready popup could not be made");
                if (onDestroy) onDestroy(false);
                return;
              }
              popup->SetData(kind, mission, stage, cleared, onDestroy);
              popup->OpenUI();
            }));
  };
}
