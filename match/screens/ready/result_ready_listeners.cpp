/*
 * Opens the ready popup or the stage list over the running scene, and answers what those popups
 * ask for once a stage has ended. Both open calls make sure a popup keeper exists, spawn the
 * prefab, set its listener while the object is inactive and open it last. The listener made for a
 * popup holds just the view kind and a Ref to that popup, so each request checks that the popup
 * still lives or reads the current stage from the game root. An inventory visit closes the popup
 * and opens the same object again from a routine some frames later.
 */
#include "match/screens/ready/result_ready_listeners.h"

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/ready_inventory.h"
#include "match/screens/stage_list/match_list_popup.h"
#include "match/screens/views/match_regular_main_view.h"
#include "match/screens/views/stage_exit.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "story/tutorial/tutorial_mgr.h"
#include "ui/common/screen_ops.h"

using From = BasicMatchReadyOpener::From;

namespace {
void SetStageFocus(bool focus) {
  if (!PomeloGame::__IsExist()) return;
  if (CMatchRegularMainViewCore* main = MainViewOfViewType("ReadyInventory")) main->SetFocus(focus);
}

// Read at each load, so the loader gets the stage the game root holds at that moment; null when
// there is no user record.
CMatchStageDataPtr CurrentStageData() {
  const std::optional<CUserBasicMatchInfo>& info = PomeloGame::UserBasicMatchInfo();
  return info ? info->StageData : nullptr;
}
}  // namespace

// The count goes up before the spawn begins, so it counts requests and not popups shown.
void BasicMatchReadyOpener::Open(From from, std::function<void()> onOpened) {
  ++__openCalls;
  result_ready::OpenReadyPopup(result_ready::ResultListener(from), false, std::move(onOpened));
}

namespace result_ready {

void EnsurePopupKeeper() {
  if (PomeloPopupUIManager::IsExist()) return;
  platform::World* world = platform::World::Current();
  if (world == nullptr) return;
  platform::GameObject& keeper = world->CreateObject("PomeloPopupUIManager");
  world->AddComponent<PomeloPopupUIManager>(keeper);
}

// Answers a maker and not a listener, because the listener needs its popup and that exists only
// after the spawn.
ListenerFor ResultListener(From from) {
  return [from](PomeloPopupUIOpalComponent& popup) { return std::make_shared<CResultViewReadyListener>(from, popup); };
}

void OpenReadyPopup(ListenerFor make, bool asRoot, std::function<void()> onOpened) {
  EnsurePopupKeeper();
  // The callback holds copies of `make` and `onOpened`, since the spawn may finish after this
  // function has returned.
  CPomeloRPCHelper::CallFor(pomelo_screen::SpawnBehindLock<BasicMatchReadyPopup_UICtrl>(
      BasicMatchReadyPopup_UICtrl::kPrefab,
      VoidDelegate<BasicMatchReadyPopup_UICtrl*>([make, asRoot, onOpened](BasicMatchReadyPopup_UICtrl* popup) {
        popup->GetGameObject().SetActive(false);
        if (make) popup->SetListener(make(*popup));
        if (asRoot) {
          popup->RootOpenUIDestroyAll();
        } else {
          popup->OpenUI();
        }
        // Runs once the open call has returned; it does not wait for an opening that goes on over
        // later frames.
        if (onOpened) onOpened();
      })));
}

void OpenMatchList(ListenerFor make) {
  EnsurePopupKeeper();
  CPomeloRPCHelper::CallFor(pomelo_screen::SpawnBehindLock<MatchListPopup_UICtrl>(
      MatchListPopup_UICtrl::kPrefab, VoidDelegate<MatchListPopup_UICtrl*>([make](MatchListPopup_UICtrl* list) {
        list->GetGameObject().SetActive(false);
        if (make) list->SetListener(make(*list));
        list->SetCurrentStage(PomeloGame::MyUserInfo().CurrentMatchStage);
        list->OpenUI();
      })));
}

}  // namespace result_ready

void CResultViewReadyListener::OnOpened() {
  if (TutorialMgr::__IsExist()) TutorialMgr::FW()->Play(TutorialKind::TOWN_MATCH_READY);
}

// The popup closes without being destroyed, the inventory shows over the
// stage, and once it closes the stage takes its focus back and the same
// popup opens again (re-spawning its figure when the shown skin changed).
void CResultViewReadyListener::OpenInventory() {
  // Checked before the focus is taken: VisitInventory returns early for a dead popup without
  // calling `onBack`, and the stage would stay without focus.
  if (pomelo_screen::Live(m_ready) == nullptr) return;
  SetStageFocus(false);
  result_ready::VisitInventory(m_ready, [] { SetStageFocus(true); });
}

void result_ready::VisitInventory(platform::Ref<PomeloPopupUIOpalComponent> ready, std::function<void()> onBack) {
  PomeloPopupUIOpalComponent* shown = pomelo_screen::Live(ready);
  if (shown == nullptr) return;
  // The Ref kept below must still be live after this close, so a popup that destroys itself on
  // closing does not come back.
  shown->CloseUI();
  const platform::Ref<PomeloPopupUIOpalComponent> popup = ready;
  CReadyInventory::Open([popup, onBack] {
    if (onBack) onBack();
    // The popup comes in as a parameter because a coroutine copies its parameters into its frame,
    // while a lambda's captures go with the lambda object.
    CPomeloRPCHelper::CallFor([](platform::Ref<PomeloPopupUIOpalComponent> again) -> platform::Routine {
      // The popup's own close may still be running on the stack.
      while (PomeloPopupUIManager::IsExist() && PomeloPopupUIManager::Inst()->IsTransiting()) {
        co_yield platform::WaitNextFrame{};
      }
      // One more frame passes even when no transition runs, so the popup does not open inside the
      // call that closed the inventory.
      co_yield platform::WaitNextFrame{};
      CReadyInventory::__Close();
      if (PomeloPopupUIOpalComponent* p = pomelo_screen::Live(again)) p->OpenUI();
    }(popup));
  });
}

void CResultViewReadyListener::OnClickedClose() {
  if (m_from == From::BasicSuccess) {
    if (PomeloPopupUIOpalComponent* ready = pomelo_screen::Live(m_ready)) ready->CloseUI();
  }
  StageExit::ToTown();
}

// The stage passed in is not used. Regular kinds load the current stage, a weekly success loads
// the next one, and a weekly fail restarts without using `assistant` either.
void CResultViewReadyListener::LoadMatch(const CMatchStageDataPtr& /*stageData*/, MatchAssistant assistant) {
  switch (m_from) {
    case From::BasicSuccess:
    case From::BasicFail:
      CMatchSceneLoader::__LoadForDefault(CurrentStageData(), assistant, true);
      break;
    case From::WeeklySuccess:
      CMatchSceneLoader::__LoadNextForDefault(CurrentStageData(), assistant, false);
      break;
    case From::WeeklyFail:
      CMatchSceneLoader::__RestartForDefault();
      break;
  }
}

void CResultViewReadyListener::OpenMatchReady() {
  if (!regular()) return;
  result_ready::OpenReadyPopup(result_ready::ResultListener(m_from), true);
}

void CResultViewReadyListener::OpenMatchList() {
  if (!regular()) return;
  result_ready::OpenMatchList(result_ready::ResultListener(m_from));
}
