/*
 * Fills the ranking rows, the own-club row and the remaining-time text for a host view.
 * FillClubEventRanking decides whether the countdown runs and then goes through
 * RebindClubEventRanking, which can also be called alone to refresh the rows without touching the
 * time text. Rows reach their badges through their parent component, so the parent has to be set
 * before a row is filled. The badge handles stay in the host's cache until DisposeClubIcons, and
 * every row of that host with the same badge id shares one handle.
 */
#include "social/club_event/club_event_rank_list.h"

#include <algorithm>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/text/format.h"
#include "social/player_text.h"
#include "ui/common/screen_ops.h"

using pomelo_screen::Live;

namespace {

void SetShown(const platform::Ref<platform::GameObject>& o, bool on) {
  if (platform::GameObject* obj = o.Get()) obj->SetActive(on);
}

// Casts across from the component to the host interface. A null reference or a component that is
// no host gives null, and updateUI then leaves the badge image alone.
IClubEventRankHost* HostOf(const platform::Ref<platform::Component>& host) {
  return dynamic_cast<IClubEventRankHost*>(host.Get());
}

// Steps once a second of game time until the end stamp, then hides the
// text; it ends with its host.
platform::Routine co_time(platform::Ref<platform::Text> text, platform::UtcStamp end) {
  for (;;) {
    // Looked up again on every pass, because the text can be destroyed during the one-second wait.
    platform::Text* label = Live(text);
    if (label == nullptr) co_return;
    const CClubEventRemain left = ClubEventRemain(CPomeloHelper::UtcNow(), end);
    if (left.over) {
      pomelo_screen::SetLabel(label, std::string("#") + left.unitKey);
      label->GetGameObject().SetActive(false);
      co_return;
    }
    ILocalizationSystem* loc = LocalizationSystemCore::FW();
    const std::string unit = loc != nullptr ? loc->GetLocalizedText(left.unitKey) : std::string(left.unitKey);
    pomelo_screen::SetLabel(label, "#ID_MAIL_REMAIN_TIME_MENT", LocArgs{LocValue(std::to_string(left.number)), LocValue(unit)});
    co_yield platform::WaitForSeconds{1.0};
  }
}

std::shared_ptr<const std::vector<CClubEventRankInfo>> Ranking() {
  // The list gets its own copy, so a later change of the held ranking does not alter rows already
  // bound; showing it takes another rebind.
  return std::make_shared<const std::vector<CClubEventRankInfo>>(PomeloGame::MyClubEventInfo().m_rankInfos);
}

void FillMine(platform::Component& host, CClubEventRankPieceCtrl* mine) {
  if (mine == nullptr) return;
  const std::vector<CClubEventRankInfo>& list = PomeloGame::MyClubEventInfo().m_rankInfos;
  const std::uint32_t club = PomeloGame::MyClubInfo().ClubID;
  const auto own = std::find_if(list.begin(), list.end(), [club](const CClubEventRankInfo& r) { return r.m_clubID == club; });
  if (own == list.end()) return;
  // The parent goes first, since SetSelfSetup fills the row at once and asks the parent for the
  // badge.
  mine->SetParentUI(&host);
  mine->SetSelfSetup(*own);
}

}  // namespace

// --- badges ---------------------------------------------------------------------------------

std::shared_ptr<COpalAssetT<platform::Sprite>> IClubEventRankHost::Badge(std::uint32_t iconUID) {
  // The index operator inserts an empty handle for a new id, and the reference lets the assignment
  // below land in the cache. The sprite number is padded to two digits: id 7 asks for
  // T_Img_Club_Badge_07.
  auto& handle = m_clubIconAssets[iconUID];
  if (!handle) {
    handle = OpalRes::GetAssetT<platform::Sprite>(platform::Format("{0}[T_Img_Club_Badge_{1:D2}]", kBadgeAtlas, iconUID));
  }
  return handle;
}

void IClubEventRankHost::DisposeClubIcons() {
  for (auto& [id, handle] : m_clubIconAssets) {
    if (handle) handle->Dispose();
  }
  // Emptied after the disposal, so the next Badge call asks for the sprite again instead of
  // returning a disposed handle.
  m_clubIconAssets.clear();
}

// --- rows -------------------------------------------------------------------------------------

void CClubEventRankPieceCtrl::updateUI(const CClubEventRankInfo& info) {
  for (std::size_t i = 0; i < m_rankNumBGPanel.size(); ++i) {
    const int rank = info.m_rank;
    // The first three backgrounds match their exact place and the fourth takes all lower places:
    // rank 2 lights index 1, rank 7 lights index 3. A rank of 0 or less lights none, and panels
    // past the fourth stay off.
    const bool on = rank > 0 && (i < 3 ? rank == static_cast<int>(i) + 1 : rank > 3);
    SetShown(m_rankNumBGPanel[i], on && i < 4);
  }
  if (platform::Text* rank = m_rankNumText.Get()) rank->SetText(std::to_string(info.m_rank));
  SetPlayerText(m_clubNameText.Get(), info.m_clubName);
  if (platform::Text* score = m_scroeText.Get()) score->SetText(std::to_string(info.m_score));

  // Recorded before the badge is asked for, because the completion callback compares its id with
  // this one and may find the sprite already loaded.
  m_shownIcon = info.m_iconUID;
  if (IClubEventRankHost* host = HostOf(m_parent); host != nullptr && m_clubIconImg.Get() != nullptr) {
    // Rows are reused, so the old badge is cleared; otherwise the previous club's badge would stay
    // up while the new one loads.
    m_clubIconImg->SetSprite(nullptr);
    const std::shared_ptr<COpalAssetT<platform::Sprite>> badge = host->Badge(info.m_iconUID);
    if (badge) {
      const platform::Ref<CClubEventRankPieceCtrl> self(this);
      // The callback is stored in the handle itself. A strong pointer here would make the handle
      // own itself and outlive the host's cache.
      const std::weak_ptr<COpalAssetT<platform::Sprite>> weak = badge;
      const std::uint32_t id = info.m_iconUID;
      // A row taken for another line before the badge came keeps its own.
      badge->SetCompleted(VoidDelegate<>([self, weak, id] {
        CClubEventRankPieceCtrl* row = Live(self);
        const std::shared_ptr<COpalAssetT<platform::Sprite>> handle = weak.lock();
        if (row == nullptr || handle == nullptr || row->m_shownIcon != id) return;
        if (platform::Image* img = row->m_clubIconImg.Get()) img->SetSprite(handle->AssetT());
      }));
    }
  }

  // The existence check comes first, so the own club is not read when there is no game; the row
  // then counts as another club's.
  const bool mine = PomeloGame::__IsExist() && info.m_clubID == PomeloGame::MyClubInfo().ClubID;
  SetShown(m_mineBGPanel, mine);
  SetShown(m_otherBGPanel, !mine);
}

void CClubEventRankScrollControl::setupPiece(Piece* piece) {
  auto* row = dynamic_cast<CClubEventRankPieceCtrl*>(piece);
  if (row == nullptr) {
    OpalLog::Error("[Club] the event ranking's row template is not a ranking row");
    return;
  }
  // Hands the host on to each row of the list, which needs it to find badges when updateUI runs.
  row->SetParentUI(m_parentUI.Get());
}

// --- time and fill ------------------------------------------------------------------------------

CClubEventRemain ClubEventRemain(platform::UtcStamp now, platform::UtcStamp end) {
  if (!(now < end)) return {true, 0, "ID_MSG_DATE_TIME_OVER"};
  // Every division rounds down and only the largest unit is kept: 90000 seconds is 1 day and 1
  // hour and reads as 1 day, 7500 seconds reads as 2 hours.
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - now).count();
  const auto days = left / 86400;
  const auto hours = (left % 86400) / 3600;
  const auto minutes = (left % 3600) / 60;
  // One of a unit reads "1 hour", not "1 hours".
  const auto of = [](long long n, const char* one, const char* many) {
    return CClubEventRemain{false, static_cast<int>(n), n == 1 ? one : many};
  };
  if (days >= 1) return of(days, "ID_MSG_DATE_TIME_DAY", "ID_MSG_DATE_TIME_DAYS");
  if (hours >= 1) return of(hours, "ID_MSG_DATE_TIME_HOUR", "ID_MSG_DATE_TIME_HOURS");
  // Under a minute the division gives 0, so 45 seconds left still reads as 1 minute until the end
  // stamp is reached.
  return of(minutes == 0 ? 1 : minutes, "ID_MSG_DATE_TIME_MINUTE", "ID_MSG_DATE_TIME_MINUTES");
}

void FillClubEventRanking(platform::Component& host, platform::Text* timeText, CClubEventRankScrollControl* list,
                          CClubEventRankPieceCtrl* mine) {
  const CClubEventScheduleInfo& schedule = PomeloGame::MyClubEventScheduleInfo();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // Both ends are exclusive. At the end stamp itself the event no longer runs, which agrees with
  // ClubEventRemain reporting it as over.
  const bool running = schedule.m_startStamp < now && now < schedule.m_endStamp;
  if (timeText != nullptr) {
    timeText->GetGameObject().SetActive(running);
    if (running) platform::StartRoutine(host, co_time(platform::Ref<platform::Text>(timeText), schedule.m_endStamp));
  }
  RebindClubEventRanking(host, list, mine);
}

void RebindClubEventRanking(platform::Component& host, CClubEventRankScrollControl* list, CClubEventRankPieceCtrl* mine) {
  if (list != nullptr) {
    list->Unbind();
    // Set before the binding, so rows created for the new data already receive their host in
    // setupPiece.
    list->SetParentUI(&host);
    list->BindTo(Ranking());
    list->ResetContent(0);
  }
  FillMine(host, mine);
}
