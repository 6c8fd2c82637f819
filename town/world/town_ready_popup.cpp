#include "town/world/town_ready_popup.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "town/world/town_manager.h"

void CBasicMatchReadyListener::OnEnable() {
  if (TownManager::IsExist()) TownManager::Inst()->TownNewsLock();
}

void CBasicMatchReadyListener::OnOpened() {
  TownContracts::Tutorial().Play(TownTutorialKind::TOWN_MATCH_READY);
  if (TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
}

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

void TownMatchReadyPopup::initialize() {
  const platform::Ref<TownMatchReadyPopup> self(this);
  if (platform::Button* start = m_startBtn.Get()) {
    start->OnClick().AddListener([self] {
      TownMatchReadyPopup* popup = self.Get();
      if (popup == nullptr || popup->m_starting) return;
      popup->m_starting = true;
      platform::StartRoutine(*popup, popup->co_start());
    });
  }
  if (platform::Button* close = m_closeBtn.Get()) {
    close->OnClick().AddListener([self] {
      TownMatchReadyPopup* popup = self.Get();
      if (popup == nullptr || popup->m_starting) return;
      if (popup->m_listener && popup->m_listener->IsCustomClose()) {
        popup->m_listener->OnClickedClose();
        return;
      }
      popup->CloseUI();
    });
  }
}

void TownMatchReadyPopup::enable() {
  if (platform::Text* stage = m_stageText.Get()) {
    stage->SetText(platform::Format("Stage {0}", PomeloGame::MyUserInfo().MatchStage + 1));
  }
  if (m_listener) m_listener->OnEnable();
}

void TownMatchReadyPopup::PostOpenImpl() {
  if (m_listener) m_listener->OnOpened();
}

// The server begins the stage first; a refusal leaves the popup open.
platform::Routine TownMatchReadyPopup::co_start() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  auto started = std::make_shared<bool>(false);
  if (req != nullptr) {
    platform::Routine call = req->StartMatch({}, PomeloGame::MyUserInfo().MatchStage, false,
                                             [started](bool ok, std::uint32_t) { *started = ok; });
    co_yield std::move(call);
  }
  m_starting = false;
  if (!*started) {
    OpalLog::Warning("[Town] the stage's start was refused");
    co_return;
  }
  if (m_listener) m_listener->LoadMatch();
}
