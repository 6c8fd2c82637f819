#include "social/club_event/club_event_panel.h"

#include <algorithm>

#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/core/clock.h"
#include "platform/text/format.h"
#include "social/club/club_list_panels.h"
#include "social/club/club_manager.h"
#include "social/club_chat/club_heart_panel.h"
#include "social/club_event/club_event_popups.h"
#include "social/player_text.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using pomelo_screen::Live;

void TownClubEventSubRankScrollPieceCtrl::SetData(const CClubEventRankInfo& info) {
  if (platform::Text* rank = m_rankText.Get()) rank->SetText(info.m_rank > 0 ? std::to_string(info.m_rank) : "-");
  if (platform::Image* icon = m_iconImg.Get()) icon->SetSprite(ClubBadgeSprite(info.m_iconUID));
  SetPlayerText(m_nameText.Get(), info.m_clubName);
  if (platform::Text* score = m_scoreText.Get()) score->SetText(platform::Format("{0:#,##0}", info.m_score));
}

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
    if (e == E::NOT_ENTER_CLUB_EVT || e == E::NONE) {
      p->m_subUIType = e == E::NONE ? SubUIType::Rank : SubUIType::Empty;
      if (onSyncEnd) onSyncEnd(true);
      return;
    }
    p->ShowError(static_cast<std::int32_t>(e));
    if (onSyncEnd) onSyncEnd(false);
  });
}

void TownClubEvent_UICtrl::initialize() {
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubEvent_UICtrl> self(this);
  if (platform::Button* reset = m_resetBtn.Get()) {
    reset->OnClick().AddListener([self] {
      if (TownClubEvent_UICtrl* p = Live(self)) p->onClickedReset();
    });
  }
  if (platform::Button* reward = m_rewardBtn.Get()) {
    reward->OnClick().AddListener([self] {
      if (TownClubEvent_UICtrl* p = Live(self)) p->onClickedShowReward();
    });
  }
}

platform::Routine TownClubEvent_UICtrl::ShowImpl() {
  const bool rank = m_subUIType == SubUIType::Rank;
  if (platform::GameObject* empty = m_emptyView.Get()) empty->SetActive(!rank);
  if (platform::GameObject* view = m_rankView.Get()) view->SetActive(rank);
  if (rank) {
    fillRank();
    if (resetLocked()) {
      platform::StartRoutine(*this, co_resetDelay());
    } else if (platform::Button* reset = m_resetBtn.Get()) {
      reset->SetInteractable(true);
    }
  }
  co_return;
}

void TownClubEvent_UICtrl::onClickedReset() {
  if (resetLocked() || !ClubManager::IsExist()) return;
  m_resetUnlockAt = platform::Time::GameTime() + kResetDelaySec;
  platform::StartRoutine(*this, co_resetDelay());
  const platform::Ref<TownClubEvent_UICtrl> self(this);
  ClubManager::Ext()->ReqGetClubEventRankList([self](E e) {
    TownClubEvent_UICtrl* p = Live(self);
    if (p == nullptr || e != E::NONE) return;
    p->fillRank();
  });
}

void TownClubEvent_UICtrl::onClickedShowReward() { PomeloClubEventUI::OpenClubEventRankRewardUI(nullptr); }

// The lock outlives the answer, whatever it is: a refresh costs the server
// one request per five seconds however fast the player presses.
bool TownClubEvent_UICtrl::resetLocked() const { return platform::Time::GameTime() < m_resetUnlockAt; }

platform::Routine TownClubEvent_UICtrl::co_resetDelay() {
  const platform::Ref<TownClubEvent_UICtrl> self(this);
  if (platform::Button* reset = m_resetBtn.Get()) reset->SetInteractable(false);
  while (Live(self) != nullptr && Live(self)->resetLocked()) co_yield platform::WaitNextFrame{};
  if (TownClubEvent_UICtrl* p = Live(self)) {
    if (platform::Button* reset = p->m_resetBtn.Get()) reset->SetInteractable(true);
  }
}

void TownClubEvent_UICtrl::fillRank() {
  const std::vector<CClubEventRankInfo>& list = PomeloGame::MyClubEventInfo().m_rankInfos;
  for (std::size_t i = 0; i < m_rankPieces.size(); ++i) {
    TownClubEventSubRankScrollPieceCtrl* row = m_rankPieces[i].Get();
    if (row == nullptr) continue;
    row->GetGameObject().SetActive(i < list.size());
    if (i < list.size()) row->SetData(list[i]);
  }
  const std::uint32_t mine = PomeloGame::MyClubInfo().ClubID;
  const auto own = std::find_if(list.begin(), list.end(), [mine](const CClubEventRankInfo& r) { return r.m_clubID == mine; });
  if (TownClubEventSubRankScrollPieceCtrl* row = m_minePiece.Get()) {
    row->GetGameObject().SetActive(own != list.end());
    if (own != list.end()) row->SetData(*own);
  }
  if (platform::Text* time = m_timeText.Get()) {
    time->SetText(HeartRemainText(CPomeloHelper::UtcNow(), PomeloGame::MyClubEventScheduleInfo().m_endStamp));
  }
}
