/*
 * Drives the town's HUD button through three click modes: Guide while the world is locked,
 * OpenByTutorial once an unlock has been noticed, and Open for the ordinary entry. `setup` makes
 * the listeners and picks the first mode. A locked button learns of the unlock through the
 * manager's event or through `enable`, and whichever comes first moves the mode on and binds the
 * world's state and time. The bound flags pair each subscription with its removal, and `onDestroy`
 * drops what is left.
 */
#include "progression/witch_world/witch_world_open_button.h"

#include "framework/app/ui/modal/msg_box.h"
#include "platform/object/component_registry.h"
#include "progression/witch_world/witch_world_rules.h"
#include "progression/witch_world/witch_world_screens.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_manager.h"
#include "ui/common/screen_ops.h"

using pomelo_screen::Live;

namespace {

TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }

void ComeFromTown() {
  // A hook that is set takes the place of the manager's entry.
  if (WitchWorldHooks::__ComeFromTown) {
    WitchWorldHooks::__ComeFromTown();
  } else if (TownWitchWorldMgr::IsExist()) {
    TownWitchWorldMgr::Inst()->ComeFromTown();
  }
}

}  // namespace

void TownWitchWorldOpen_UICtrl::setup() {
  const platform::Ref<TownWitchWorldOpen_UICtrl> self(this);
  m_stateListener = VoidDelegate<WitchState>([self](WitchState state) {
    if (TownWitchWorldOpen_UICtrl* b = Live(self)) b->showActive(state == WitchState::OPEN);
  });
  // The manager reports the time left every frame; the label shows hours
  // and minutes, so it is written (and its text formatted) only when they
  // change: a warm town frame allocates nothing.
  m_timeListener = VoidDelegate<int, int, int>([self](int h, int m, int) {
    TownWitchWorldOpen_UICtrl* b = Live(self);
    if (b == nullptr || (h == b->m_shownHours && m == b->m_shownMinutes)) return;
    platform::Text* t = Live(b->m_timeText);
    if (t == nullptr) return;
    t->SetText(witch_world::RemainTextShort(h, m));
    // The shown values move only after the text is written, so a missing label is tried again at
    // the next report.
    b->m_shownHours = h;
    b->m_shownMinutes = m;
  });
  if (platform::Button* b = m_button.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldOpen_UICtrl* button = Live(self)) button->onClicked();
    });
  m_unlockListener = VoidDelegate<>([self] {
    TownWitchWorldOpen_UICtrl* b = Live(self);
    if (b == nullptr) return;
    b->unbindUnlock();
    // `enable` may have seen the unlock already; the mode test lets only the first of the two
    // switch the button.
    if (b->m_click != Click::Guide) return;
    b->m_click = Click::OpenByTutorial;
    b->bindWorld();
  });
  if (TownWitchWorldMgr::IsUnlock()) {
    m_click = Click::Open;
    bindWorld();
  } else {
    m_click = Click::Guide;
    // A locked world binds only the unlock listener. The state and time listeners wait for
    // `bindWorld`.
    showActive(false);
    if (TownWitchWorldMgr::IsExist()) {
      TownWitchWorldMgr::Inst()->AddOnUnlock(m_unlockListener);
      m_unlockBound = true;
    }
  }
}

void TownWitchWorldOpen_UICtrl::unbindUnlock() {
  if (!m_unlockBound) return;
  m_unlockBound = false;
  if (TownWitchWorldMgr::IsExist()) TownWitchWorldMgr::Inst()->RemoveOnUnlock(m_unlockListener);
}

// The world unlocks when a chapter is cleared, which happens away from the
// HUD: a button that was locked looks again each time the HUD shows it.
void TownWitchWorldOpen_UICtrl::enable() {
  if (m_click != Click::Guide || !TownWitchWorldMgr::IsUnlock()) return;
  unbindUnlock();
  m_click = Click::OpenByTutorial;
  bindWorld();
}

void TownWitchWorldOpen_UICtrl::onDestroy() {
  unbindUnlock();
  unbindWorld();
}

void TownWitchWorldOpen_UICtrl::bindWorld() {
  // The light is refreshed at each call, even when the listeners are already bound. With no
  // manager `m_bound` stays false, so a later call can still bind.
  showActive(TownWitchWorldMgr::IsOpen());
  if (m_bound || !TownWitchWorldMgr::IsExist()) return;
  TownWitchWorldMgr* mgr = TownWitchWorldMgr::Inst();
  mgr->AddOnChangedState(m_stateListener);
  mgr->AddOnUpdateRemainTime(m_timeListener);
  m_bound = true;
}

void TownWitchWorldOpen_UICtrl::unbindWorld() {
  if (!m_bound) return;
  // Cleared even when the manager has gone, as there is then nothing left to remove the listeners
  // from.
  m_bound = false;
  if (!TownWitchWorldMgr::IsExist()) return;
  TownWitchWorldMgr* mgr = TownWitchWorldMgr::Inst();
  mgr->RemoveOnChangedState(m_stateListener);
  mgr->RemoveOnUpdateRemainTime(m_timeListener);
}

void TownWitchWorldOpen_UICtrl::showActive(bool open) {
  if (platform::Image* img = Live(m_activeImg)) img->GetGameObject().SetActive(open);
}

void TownWitchWorldOpen_UICtrl::onClicked() {
  switch (m_click) {
    case Click::Guide: onClickedGuide(); break;
    case Click::OpenByTutorial: onClickedOpenByTutorial(); break;
    case Click::Open: onClickedOpen(); break;
  }
}

void TownWitchWorldOpen_UICtrl::onClickedOpen() {
  const TownManager* town = Town();
  // The ordinary entry needs an open world and an idle town; no town counts as not idle.
  if (!TownWitchWorldMgr::IsOpen() || town == nullptr || !town->IsMainAction()) return;
  ComeFromTown();
}

void TownWitchWorldOpen_UICtrl::onClickedOpenByTutorial() {
  // Unlike the ordinary entry, this one does not ask whether the town is idle. A click while the
  // world is closed keeps the mode; the first one that enters turns it to Open, so later clicks
  // take the ordinary path.
  if (!TownWitchWorldMgr::IsOpen()) return;
  ComeFromTown();
  m_click = Click::Open;
}

void TownWitchWorldOpen_UICtrl::onClickedGuide() {
  // The main action stays locked while the message stands. The message's action unlocks it,
  // looking the town up again by then.
  if (TownManager* town = Town()) town->LockMainAction();
  MsgBox::Builder()
      .SetMessage("#ID_Locked_Witcher")
      .SetActions({[] {
        if (TownManager* town = Town()) town->UnlockMainAction();
      }})
      .Build();
}

void RegisterWitchWorldButtonTypes() {
  platform::ComponentRegistry::Register<TownWitchWorldOpen_UICtrl>("TownWitchWorldOpen_UICtrl");
}
