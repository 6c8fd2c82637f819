/*
 * Ties the stage screens' ready popup and stage list to the town. The news lock taken when the
 * popup is enabled is released once it has opened, and a chosen stage goes on to the match scene
 * loader. Popups opened from here get their listener from the TownListener factory.
 */
#include "town/world/town_ready_popup.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "town/world/town_manager.h"

void CBasicMatchReadyListener::OnEnable() {
  if (TownManager::IsExist()) TownManager::Inst()->TownNewsLock();
}

// The tutorial is played before the unlock, so the news is still held back while the tutorial call
// runs.
void CBasicMatchReadyListener::OnOpened() {
  TownContracts::Tutorial().Play(TownTutorialKind::TOWN_MATCH_READY);
  if (TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
}

// Null stage data is logged and dropped, so the loader is called only with a stage.
void CBasicMatchReadyListener::LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) {
  if (!stageData) {
    OpalLog::Error("[Town] the current stage has no stage data; the stage is not loaded");
    return;
  }
  CMatchSceneLoader::__LoadForDefault(stageData, assistant, true);
}

namespace {
std::shared_ptr<IBasicMatchReadyListener> TownListener(PomeloPopupUIOpalComponent& popup) {
  return std::make_shared<CBasicMatchReadyListener>(platform::Ref<PomeloPopupUIOpalComponent>(&popup));
}
}  // namespace

// The popup closes but is kept while the inventory shows over the town,
// and opens again once it has gone.
void CBasicMatchReadyListener::OpenInventory() { result_ready::VisitInventory(m_ready); }

void CBasicMatchReadyListener::OpenMatchReady() { result_ready::OpenReadyPopup(TownListener, true); }
void CBasicMatchReadyListener::OpenMatchList() { OpenTownMatchList(); }

void OpenTownMatchList() { result_ready::OpenMatchList(TownListener); }

