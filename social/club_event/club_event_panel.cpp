/*
 * Fills and switches the club event panel. Sync asks for the ranking and lets the answer choose
 * the empty or the rank view; ShowImpl and HideImpl then act on that choice, so Sync has to finish
 * first. For the rank view, Sync also waits for the club badges before it reports success. The
 * rank view reads its lines from PomeloGame and limits its refresh button by game time. Callbacks
 * hold a Ref and check it with Live, because a view can be destroyed while a request or timeline
 * is pending.
 */
#include "social/club_event/club_event_panel.h"

#include <memory>

#include "framework/app/core/opal_app.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/clock.h"
#include "social/club/club_manager.h"
#include "social/club_event/club_event_popups.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using platform::Routine;
using pomelo_screen::Live;

// --- the empty view ---------------------------------------------------------------------------

Routine TownClubEventSubEmpty_UICtrl::ShowImpl() {
  GetGameObject().SetActive(true);
  co_yield pomelo_screen::ReplayAndWait(m_openPD);
}

Routine TownClubEventSubEmpty_UICtrl::HideImpl() {
  // The object goes inactive only after the timeline; the other way round the view would vanish
  // before its closing could be seen.
  co_yield pomelo_screen::ReplayAndWait(m_closePD);
  GetGameObject().SetActive(false);
}

// --- the rank view ------------------------------------------------------------------------------

void TownClubEventSubRank_UICtrl::initialize() {
  const platform::Ref<TownClubEventSubRank_UICtrl> self(this);
  if (platform::Button* reset = m_resetBtn.Get()) {
    reset->OnClick().AddListener([self] {
      if (TownClubEventSubRank_UICtrl* p = Live(self)) p->onClickedReset();
    });
  }
  if (platform::Button* reward = m_rewardBtn.Get()) {
    reward->OnClick().AddListener([self] {
      if (TownClubEventSubRank_UICtrl* p = Live(self)) p->onClickedShowReward();
    });
  }
  if (TownClubEventSubRankScrollControl* list = m_scrollCtrl.Get()) list->SetParentUI(this);
}

// All missing badges are requested before the first wait, so they load side by side and the total
// wait is about that of the slowest. A null handle is skipped, and onEnd is called even when there
// was nothing to load.
Routine TownClubEventSubRank_UICtrl::PreLoadImpl(VoidDelegate<> onEnd) {
  std::vector<std::shared_ptr<COpalAssetT<platform::Sprite>>> loads;
  for (const CClubEventRankInfo& line : PomeloGame::MyClubEventInfo().m_rankInfos) {
    if (ClubIconAssets().count(line.m_iconUID) != 0) continue;
    loads.push_back(Badge(line.m_iconUID));
  }
  for (const auto& load : loads) {
    if (load) co_yield load;
  }
  if (onEnd) onEnd();
}

Routine TownClubEventSubRank_UICtrl::ShowImpl() {
  GetGameObject().SetActive(true);
  co_yield pomelo_screen::ReplayAndWait(m_openPD);
  FillClubEventRanking(*this, m_timeText.Get(), m_scrollCtrl.Get(), m_minePiece.Get());
  // Hiding stops the delay routine and may leave the button disabled. With two seconds of lock
  // left the routine resumes for those two; if the lock ran out while hidden, the button is
  // enabled here.
  if (resetLocked()) {
    platform::StartRoutine(*this, co_resetDelay());
  } else if (platform::Button* reset = m_resetBtn.Get()) {
    reset->SetInteractable(true);
  }
}

Routine TownClubEventSubRank_UICtrl::HideImpl() {
  co_yield pomelo_screen::ReplayAndWait(m_closePD);
  // The list lets go of its rows before the badges they show are disposed.
  if (TownClubEventSubRankScrollControl* list = m_scrollCtrl.Get()) list->Unbind();
  DisposeClubIcons();
  GetGameObject().SetActive(false);
}

void TownClubEventSubRank_UICtrl::onClickedReset() {
  // Checked before the lock is set, so an ignored press never extends it: a press at 10.0 locks
  // until 15.0, and one at 12.0 leaves that end as it is.
  if (resetLocked() || !ClubManager::IsExist()) return;
  m_resetUnlockAt = platform::Time::GameTime() + kResetDelaySec;
  platform::StartRoutine(*this, co_resetDelay());
  const platform::Ref<TownClubEventSubRank_UICtrl> self(this);
  ClubManager::Ext()->ReqGetClubEventRankList([self](E e) {
    TownClubEventSubRank_UICtrl* p = Live(self);
    if (p == nullptr || e != E::NONE) return;
    RebindClubEventRanking(*p, p->m_scrollCtrl.Get(), p->m_minePiece.Get());
  });
}

void TownClubEventSubRank_UICtrl::onClickedShowReward() { PomeloClubEventUI::OpenClubEventRankRewardUI(nullptr); }

// The lock outlives the answer, whatever it is: a refresh costs the server
// one request per five seconds however fast the player presses.
bool TownClubEventSubRank_UICtrl::resetLocked() const { return platform::Time::GameTime() < m_resetUnlockAt; }

// Compares the clock each frame instead of waiting a fixed time, so the same routine serves a new
// press and a lock resumed halfway. Live is asked again after each wait because the view may be
// gone by then.
Routine TownClubEventSubRank_UICtrl::co_resetDelay() {
  const platform::Ref<TownClubEventSubRank_UICtrl> self(this);
  if (platform::Button* reset = m_resetBtn.Get()) reset->SetInteractable(false);
  while (Live(self) != nullptr && Live(self)->resetLocked()) co_yield platform::WaitNextFrame{};
  if (TownClubEventSubRank_UICtrl* p = Live(self)) {
    if (platform::Button* reset = p->m_resetBtn.Get()) reset->SetInteractable(true);
  }
}

// --- the panel -------------------------------------------------------------------------------------

TownClubEventSubEmpty_UICtrl* TownClubEvent_UICtrl::EmptyView() const {
  // The cast gives null when the slot holds another kind of view, so callers must check the
  // result.
  return m_subUIs.empty() ? nullptr : dynamic_cast<TownClubEventSubEmpty_UICtrl*>(m_subUIs[0].Get());
}

TownClubEventSubRank_UICtrl* TownClubEvent_UICtrl::RankView() const {
  return m_subUIs.size() < 2 ? nullptr : dynamic_cast<TownClubEventSubRank_UICtrl*>(m_subUIs[1].Get());
}

CTownClubEventSubUI* TownClubEvent_UICtrl::selected() const {
  const auto i = static_cast<std::size_t>(m_subUIType);
  return i < m_subUIs.size() ? m_subUIs[i].Get() : nullptr;
}

// Each path ends in one onSyncEnd call. False means no club manager, a destroyed panel or a failed
// request; true means the view type has been chosen and any preload is done.
void TownClubEvent_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  if (!ClubManager::IsExist()) {
    if (onSyncEnd) onSyncEnd(false);
    return;
  }
  const platform::Ref<TownClubEvent_UICtrl> self(this);
  ClubManager::Ext()->ReqGetClubEventRankList([self, onSyncEnd](E e) {
    TownClubEvent_UICtrl* p = Live(self);
    if (p == nullptr) {
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    // Being in no event is a normal answer here, so it selects the empty view without showing an
    // error.
    if (e == E::NOT_ENTER_CLUB_EVT) {
      p->m_subUIType = SubUIType::Empty;
      if (onSyncEnd) onSyncEnd(true);
      return;
    }
    if (e == E::NONE) {
      p->m_subUIType = SubUIType::Rank;
      TownClubEventSubRank_UICtrl* rank = p->RankView();
      if (rank == nullptr) {
        if (onSyncEnd) onSyncEnd(true);
        return;
      }
      // Run by OpalApp because the rank view may still be hidden, and a hidden view's own routines
      // stop.
      OpalApp::StartCo(rank->PreLoadImpl(VoidDelegate<>([onSyncEnd] {
        if (onSyncEnd) onSyncEnd(true);
      })));
      return;
    }
    p->ShowError(static_cast<std::int32_t>(e));
    if (onSyncEnd) onSyncEnd(false);
  });
}

// The view not chosen stays hidden.
Routine TownClubEvent_UICtrl::ShowImpl() {
  for (std::size_t i = 0; i < m_subUIs.size(); ++i) {
    if (CTownClubEventSubUI* view = m_subUIs[i].Get(); view != nullptr && view != selected()) {
      view->GetGameObject().SetActive(false);
    }
  }
  if (CTownClubEventSubUI* view = selected()) co_yield view->ShowImpl();
}

Routine TownClubEvent_UICtrl::HideImpl() {
  // A view that is not active has nothing to close, so its timeline is not played.
  if (CTownClubEventSubUI* view = selected(); view != nullptr && view->GetGameObject().ActiveSelf()) {
    co_yield view->HideImpl();
  }
}
