#include "app/ready_popup_links.h"

#include <memory>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/ready/weekly_ready_popup.h"
#include "town/world/town_screen_openers.h"

namespace {

// The town's listener of the weekly popup: it closes through the stack and
// loads the week's stage with the assistant's opening.
class CWeeklyChallengeMatchReadyListener final : public IWeeklyChallengeMatchReadyListener {
 public:
  bool IsCustomClose() const override { return false; }
  void OnEnable() override {}
  void OnOpened() override {}
  void OpenInventory() override {}
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) override {
    CMatchSceneLoader::__LoadForDefault(stageData, assistant, true);
  }
};

}  // namespace

void InstallReadyPopupLinks() {
  TownScreenOpeners::__OpenWeeklyChallengeReady = [] {
    OpalAutoAsync::SpawnAsyncT<WeeklyChallengeMatchReadyPopup_UICtrl>(
        "Assets/Contents/Local/UI/Town/WeeklyChallengeMatchReadyPopup",
        VoidDelegate<WeeklyChallengeMatchReadyPopup_UICtrl*>([](WeeklyChallengeMatchReadyPopup_UICtrl* popup) {
          if (popup == nullptr) {
            OpalLog::Error("[Town] the weekly challenge's ready popup could not be made");
            return;
          }
          popup->SetListener(std::make_shared<CWeeklyChallengeMatchReadyListener>());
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
