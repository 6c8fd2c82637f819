/*
 * Watches the town and the witch world until the gate's two conditions hold together, then spawns
 * the invitation popup and runs it to its end. `Init` either opens at once or subscribes listeners
 * that set and clear the gate's bits; setting a bit tries the gate again, and the first success
 * drops the subscriptions before the spawn starts. The town's main action is locked from the spawn
 * until the popup's end callback runs, so that callback is what hands the town back. Listeners
 * hold a `Ref` and test it with `Live`, since their target may be gone by the time they run.
 */
#include "progression/witch_world/witch_invitation.h"

#include "framework/app/spawn/opal_auto_async.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/object/component_registry.h"
#include "progression/witch_world/witch_world_screens.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/screen_ops.h"

using pomelo_screen::Live;
using platform::Routine;

namespace {

TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }
TownWitchWorldMgr* Witch() { return TownWitchWorldMgr::IsExist() ? TownWitchWorldMgr::Inst() : nullptr; }

// A hook that is set replaces the manager's own entry instead of running before it. With neither
// there, the call does nothing.
void ComeFromTown() {
  if (WitchWorldHooks::__ComeFromTown) {
    WitchWorldHooks::__ComeFromTown();
  } else if (TownWitchWorldMgr* mgr = Witch()) {
    mgr->ComeFromTown();
  }
}

}  // namespace

// ---- the popup --------------------------------------------------------------------------

void TownQuickOpenWitch_UICtrl::initialize() {
  const platform::Ref<TownQuickOpenWitch_UICtrl> self(this);
  if (platform::Button* b = CloseBtn.Get()) b->OnClick().AddListener([self] {
      if (TownQuickOpenWitch_UICtrl* p = Live(self)) p->OnClickedClose();
    });
  if (platform::Button* b = PlayBtn.Get()) b->OnClick().AddListener([self] {
      if (TownQuickOpenWitch_UICtrl* p = Live(self)) p->OnClickedPlay();
    });
}

void TownQuickOpenWitch_UICtrl::OpenUI(std::function<void()> onEnd) {
  m_onEnd = std::move(onEnd);
  platform::StartRoutine(*this, co_openUI());
}

// Input is off while the opening plays, and both click handlers refuse a group that is not
// interactable. Without an opening director the group is left as it was.
Routine TownQuickOpenWitch_UICtrl::co_openUI() {
  if (Live(m_openPD) == nullptr) co_return;
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield pomelo_screen::ReplayAndWait(m_openPD);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
}

void TownQuickOpenWitch_UICtrl::OnClickedPlay() {
  if (m_closing) return;
  if (const platform::CanvasGroup* g = Live(m_canvasGroup); g != nullptr && !g->Interactable()) return;
  // Set before the routine starts, so a second press, or a press of the other button during the
  // closing clip, cannot start another close.
  m_closing = true;
  platform::StartRoutine(*this, co_closeUI(true));
}

void TownQuickOpenWitch_UICtrl::OnClickedClose() {
  if (m_closing) return;
  if (const platform::CanvasGroup* g = Live(m_canvasGroup); g != nullptr && !g->Interactable()) return;
  m_closing = true;
  platform::StartRoutine(*this, co_closeUI(false));
}

Routine TownQuickOpenWitch_UICtrl::co_closeUI(bool play) {
  const platform::Ref<TownQuickOpenWitch_UICtrl> self(this);
  if (Live(m_closePD) != nullptr) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    co_yield pomelo_screen::ReplayAndWait(m_closePD);
  }
  // The popup may have been destroyed during the wait, and its members must not be read then.
  if (Live(self) == nullptr) co_return;
  if (play) ComeFromTown();
  // The call goes through a local, which keeps the callable alive while it runs. A moved-from
  // `std::function` is left in an unspecified state, so the member is cleared explicitly.
  const std::function<void()> onEnd = std::move(m_onEnd);
  m_onEnd = nullptr;
  if (onEnd) onEnd();
  AutoDestroyInstance(*this);
}

// ---- the daily gate in the town ---------------------------------------------------------

void TownQuickOpenWitch::Init() {
  const SaveGameData* save = PomeloGame::__IsExist() ? PomeloGame::FW()->SaveData() : nullptr;
  // A missing game gives an empty stamp, which `IsDue` takes as never shown.
  const std::string stamp = save != nullptr ? save->WatchedWitchWorldQuickOpenUIStamp : std::string();
  if (!TownQuickOpenWitchGate::IsDue(stamp, CPomeloHelper::UtcNow())) return;
  TownManager* town = Town();
  // Both conditions already hold: the bits go from 0 to 1 to 3, and the gate opens without any
  // listener being bound.
  if (town != nullptr && town->IsMainAction() && TownWitchWorldMgr::IsUnlock() && TownWitchWorldMgr::IsOpen()) {
    m_gate.setON(TownQuickOpenWitchGate::WITCH_OPEN);
    m_gate.setON(TownQuickOpenWitchGate::MAIN_ACTION);
    procOpenUIWitch();
    return;
  }
  // The delegates are kept in members because `unbind` has to hand the same ones back for removal.
  const platform::Ref<TownQuickOpenWitch> self(this);
  m_townListener = VoidDelegate<TownStateWord>([self](TownStateWord flags) {
    if (TownQuickOpenWitch* q = pomelo_screen::Live(self)) q->onChangedTownState(flags);
  });
  m_witchListener = VoidDelegate<WitchState>([self](WitchState state) {
    if (TownQuickOpenWitch* q = pomelo_screen::Live(self)) q->onChangedWitchState(state);
  });
  m_unlockListener = VoidDelegate<>([self] {
    if (TownQuickOpenWitch* q = pomelo_screen::Live(self)) q->onUnlock();
  });
  if (town != nullptr) {
    // The listener only tells of changes, so the state that holds now is read once here. Without
    // this an already idle town would not count until its next change.
    if (town->IsMainAction()) m_gate.setON(TownQuickOpenWitchGate::MAIN_ACTION);
    town->AddOnChangedState(m_townListener);
    m_townBound = true;
  }
  // An unlocked world needs only the state listener. A locked one waits for the unlock first, and
  // `onUnlock` then goes on to the state listener.
  if (TownWitchWorldMgr::IsUnlock()) {
    if (TownWitchWorldMgr::IsOpen()) m_gate.setON(TownQuickOpenWitchGate::WITCH_OPEN);
    bindWitchState();
  } else if (TownWitchWorldMgr* mgr = Witch()) {
    // A player who clears the unlocking chapter in this visit is invited
    // as soon as the world is unlocked.
    mgr->AddOnUnlock(m_unlockListener);
    m_unlockBound = true;
  }
  procOpenUIWitch();
}

void TownQuickOpenWitch::bindWitchState() {
  // Both `Init` and `onUnlock` lead here; the flag keeps the listener from being added twice.
  if (m_witchBound) return;
  if (TownWitchWorldMgr* mgr = Witch()) {
    mgr->AddOnChangedState(m_witchListener);
    m_witchBound = true;
  }
}

void TownQuickOpenWitch::onUnlock() {
  if (TownWitchWorldMgr::IsOpen()) {
    m_gate.setON(TownQuickOpenWitchGate::WITCH_OPEN);
    // If this opens the popup, `unbind` has already removed the unlock listener and cleared its
    // flag, so the block below is skipped.
    procOpenUIWitch();
  }
  if (m_unlockBound) {
    m_unlockBound = false;
    if (TownWitchWorldMgr* mgr = Witch()) mgr->RemoveOnUnlock(m_unlockListener);
  }
  // Once opened the gate has nothing more to hear.
  if ((m_gate.Bits() & TownQuickOpenWitchGate::LOCK) == 0) bindWitchState();
}

void TownQuickOpenWitch::onChangedTownState(TownStateWord flags) {
  if (!TownStateFlagHelper::IsMainAction(flags)) {
    // Clearing the bit keeps a world that opens later from showing the popup over a busy town.
    m_gate.setOFF(TownQuickOpenWitchGate::MAIN_ACTION);
    return;
  }
  m_gate.setON(TownQuickOpenWitchGate::MAIN_ACTION);
  procOpenUIWitch();
}

void TownQuickOpenWitch::onChangedWitchState(WitchState state) {
  if (state != WitchState::OPEN) {
    m_gate.setOFF(TownQuickOpenWitchGate::WITCH_OPEN);
    return;
  }
  m_gate.setON(TownQuickOpenWitchGate::WITCH_OPEN);
  procOpenUIWitch();
}

void TownQuickOpenWitch::procOpenUIWitch() {
  if (!m_gate.TryOpen()) return;
  // Unbinding comes first, so a state change raised while the popup is being made finds none of
  // these listeners bound.
  unbind();
  openUIWitch();
}

void TownQuickOpenWitch::openUIWitch() {
  // The stamp is updated before the spawn is tried, so it does not wait for the popup to appear.
  if (PomeloGame::__IsExist()) PomeloGame::FW()->UpdateWitchWorldQuickOpenUIStamp();
  if (TownManager* town = Town()) town->LockMainAction();
  const auto unlock = [] {
    // Looks the town up again when it runs, since the town may have gone while the popup was open.
    if (TownManager* town = Town()) town->UnlockMainAction();
  };
  platform::GameObject* parent = nullptr;
  if (TownMainUI::IsExist()) {
    if (platform::RectTransform* root = TownMainUI::Ext()->GetRootRT()) parent = &root->GetGameObject();
  }
  const platform::Ref<TownQuickOpenWitch> self(this);
  VoidDelegate<TownQuickOpenWitch_UICtrl*> opened([self, unlock](TownQuickOpenWitch_UICtrl* popup) {
    // The lock is passed on here: a failed spawn releases it at once, a made popup releases it
    // through its end callback. The popup opens even if this component has gone; only `m_popup` is
    // then left unset.
    if (popup == nullptr) {
      unlock();
      return;
    }
    if (TownQuickOpenWitch* q = pomelo_screen::Live(self)) q->m_popup = popup;
    popup->OpenUI(unlock);
  });
  IOpalAsyncPtr spawn = parent != nullptr ? OpalAutoAsync::SpawnAsyncT<TownQuickOpenWitch_UICtrl>(kPopup, *parent, false, opened)
                                          : OpalAutoAsync::SpawnAsyncT<TownQuickOpenWitch_UICtrl>(kPopup, opened);
  // A template that cannot be made must not keep the town locked.
  if (spawn == nullptr) unlock();
}

void TownQuickOpenWitch::onDestroy() { unbind(); }

void TownQuickOpenWitch::unbind() {
  // Each flag guards its removal and is cleared first, so `onDestroy` can run this again after an
  // opening already did.
  if (m_townBound) {
    m_townBound = false;
    if (TownManager* town = Town()) town->RemoveOnChangedState(m_townListener);
  }
  if (m_witchBound) {
    m_witchBound = false;
    if (TownWitchWorldMgr* mgr = Witch()) mgr->RemoveOnChangedState(m_witchListener);
  }
  if (m_unlockBound) {
    m_unlockBound = false;
    if (TownWitchWorldMgr* mgr = Witch()) mgr->RemoveOnUnlock(m_unlockListener);
  }
}

void RegisterWitchInvitationTypes() {
  platform::ComponentRegistry::Register<TownQuickOpenWitch_UICtrl>("TownQuickOpenWitch_UICtrl");
  platform::ComponentRegistry::Register<TownQuickOpenWitch>("TownQuickOpenWitch");
}
