/*
 * Fills the join list, with its search, and the club ranking. The join panel's Sync only stores
 * the recommended clubs and enable turns them into rows, whereas a search builds rows directly
 * from its answer. The ranking reuses a fixed set of rows and hides those it has no club for.
 * Opening a club from either list records the info type and club id on the shared screen before
 * showing the detail panel, because that panel reads both to know what to load.
 */
#include "social/club/club_list_panels.h"

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "platform/ui/rect_transform.h"
#include "social/club/club_manager.h"
#include "social/player_text.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using pomelo_screen::Live;

// Pads the icon id to two digits, so 3 asks for "T_Img_Club_Badge_03". The result is null while
// the atlas is missing, so callers must accept a null sprite.
platform::Sprite* ClubBadgeSprite(std::uint32_t iconUID) {
  const platform::SpriteAtlas* atlas = TownClub_UICtrl::ClubIconAtlas();
  return atlas != nullptr ? atlas->GetSprite(platform::Format("T_Img_Club_Badge_{0:D2}", iconUID)) : nullptr;
}

namespace {

std::string MemberCount(int members) { return platform::Format("{0}/{1}", members, ClubManager::_MAX_MEMBER); }

// A request made too soon gets its own message; other codes go to the general system error.
void ListError(E e) {
  if (e == E::REQ_DELAY_WAITING) {
    ShowClubMessage("#ID_CLUB_REQ_DELAY_WAITING");
  } else {
    ShowClubSystemError(static_cast<std::int32_t>(e));
  }
}

// Moves the list content back to its origin, which undoes earlier scrolling.
void ResetTop(const platform::Ref<platform::GameObject>& parent) {
  if (platform::GameObject* p = parent.Get()) {
    if (platform::RectTransform* rect = platform::FindRectTransform(*p)) rect->SetAnchoredPosition({0.0f, 0.0f});
  }
}

// Connects a button to a step that runs only while the owner is alive. The listener holds a Ref,
// as rows can be destroyed while others remain. A button that is not assigned is skipped. T is
// named at the calls because a lambda does not deduce to std::function<void(T&)>.
template <class T>
void WireClick(const platform::Ref<platform::Button>& b, const platform::Ref<T>& self, std::function<void(T&)> step) {
  if (platform::Button* button = b.Get()) {
    button->OnClick().AddListener([self, step] {
      if (T* p = Live(self)) step(*p);
    });
  }
}

}  // namespace

// --- join rows -------------------------------------------------------------------------

void TownClubJoinPiece_UICtrl::initialize() {
  const platform::Ref<TownClubJoinPiece_UICtrl> self(this);
  WireClick<TownClubJoinPiece_UICtrl>(InfoBtn, self, [](TownClubJoinPiece_UICtrl& r) {
    // The club id and hook are read at the click, so SetData and SetHook may come after this
    // wiring.
    if (r.m_onInfo) r.m_onInfo(r.m_clubUID);
  });
  WireClick<TownClubJoinPiece_UICtrl>(JoinBtn, self, [](TownClubJoinPiece_UICtrl& r) {
    if (r.m_onJoin) r.m_onJoin(r.m_clubUID);
  });
}

void TownClubJoinPiece_UICtrl::SetHook(std::function<void(std::uint32_t)> onInfo,
                                       std::function<void(std::uint32_t)> onJoin) {
  m_onInfo = std::move(onInfo);
  m_onJoin = std::move(onJoin);
}

void TownClubJoinPiece_UICtrl::SetData(const CClubSimpleInfo& club) {
  m_clubUID = club.ClubID;
  if (platform::Image* icon = IconImage.Get()) icon->SetSprite(ClubBadgeSprite(club.IconUID));
  SetPlayerText(NameText.Get(), club.ClubName);
  if (platform::Text* members = MemberText.Get()) members->SetText(MemberCount(club.MemberCount));
  // A full club loses its join button and shows the full mark instead. There is no branch that
  // turns this back, so a row is meant to be filled once, as setClubList does with its fresh
  // copies.
  if (club.MemberCount >= ClubManager::_MAX_MEMBER) {
    if (platform::Button* join = JoinBtn.Get()) join->GetGameObject().SetActive(false);
    if (platform::GameObject* full = DisableObj.Get()) full->SetActive(true);
  }
}

// --- join panel ------------------------------------------------------------------------

void TownClubJoin_UICtrl::initialize() {
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubJoin_UICtrl> self(this);
  WireClick<TownClubJoin_UICtrl>(SearchBtn, self, [](TownClubJoin_UICtrl& p) { p.onClickedSearch(); });
  WireClick<TownClubJoin_UICtrl>(CancelBtn, self, [](TownClubJoin_UICtrl& p) { p.onClickedCancel(); });
  if (platform::InputField* input = SearchInputName.Get()) {
    // Editing the text brings the search button back in place of cancel, so a changed name can be
    // searched at once.
    input->OnValueChanged().AddListener([self](const std::string&) {
      if (TownClubJoin_UICtrl* p = Live(self)) p->setSearching(false);
    });
  }
  // The template stays hidden; setClubList activates the copies.
  if (TownClubJoinPiece_UICtrl* piece = JoinPiece.Get()) piece->GetGameObject().SetActive(false);
}

// Each opening starts with an empty search and the recommended list. The rows come from
// m_clubList, so Sync has to store a list before this runs for it to appear.
void TownClubJoin_UICtrl::enable() {
  if (platform::InputField* input = SearchInputName.Get()) input->SetText("");
  setSearching(false);
  setClubList(m_clubList);
}

void TownClubJoin_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  if (!ClubManager::IsExist()) {
    if (onSyncEnd) onSyncEnd(false);
    return;
  }
  const platform::Ref<TownClubJoin_UICtrl> self(this);
  ClubManager::Ext()->ReqRecommendClubList([self, onSyncEnd](std::vector<CClubSimpleInfo> list, E e) {
    TownClubJoin_UICtrl* p = Live(self);
    if (e != E::NONE || p == nullptr) {
      ListError(e);
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    // Only the data is stored here; no row is built until enable runs.
    p->m_clubList = std::move(list);
    if (onSyncEnd) onSyncEnd(true);
  });
}

// Search and cancel swap places: true shows cancel, as results are on display, and false shows
// search.
void TownClubJoin_UICtrl::setSearching(bool result) {
  if (platform::Button* search = SearchBtn.Get()) search->GetGameObject().SetActive(!result);
  if (platform::Button* cancel = CancelBtn.Get()) cancel->GetGameObject().SetActive(result);
}

// Replaces whatever is shown, including the empty notice. An empty list leaves the list area
// visible with no rows; setClubListEmpty is what shows the notice. m_clubList is not touched, so
// search results do not overwrite the recommendations.
void TownClubJoin_UICtrl::setClubList(const std::vector<CClubSimpleInfo>& list) {
  if (platform::GameObject* empty = EmptyObject.Get()) empty->SetActive(false);
  if (platform::GameObject* area = ClubListObject.Get()) area->SetActive(true);
  for (const auto& row : m_lstPieces) {
    if (TownClubJoinPiece_UICtrl* r = Live(row)) platform::World::Current()->Destroy(r->GetGameObject());
  }
  m_lstPieces.clear();
  TownClubJoinPiece_UICtrl* origin = JoinPiece.Get();
  platform::GameObject* parent = JoinPieceParent.Get();
  if (origin == nullptr || parent == nullptr) return;
  const platform::Ref<TownClubJoin_UICtrl> self(this);
  for (const CClubSimpleInfo& club : list) {
    platform::GameObject* copy = OpalAuto::Spawn(&origin->GetGameObject(), *parent);
    auto* row = copy != nullptr ? copy->GetComponent<TownClubJoinPiece_UICtrl>() : nullptr;
    if (row == nullptr) continue;
    copy->SetActive(true);
    // The slot is the number of rows built so far, so a copy that failed to spawn leaves no gap.
    pomelo_screen::StackBelow(*row, m_lstPieces.size());
    row->SetData(club);
    // The rows call back through a Ref to the panel, so a late click after the panel has gone does
    // nothing.
    row->SetHook(
        [self](std::uint32_t id) {
          if (TownClubJoin_UICtrl* p = Live(self)) p->onInfo(id);
        },
        [self](std::uint32_t id) {
          if (TownClubJoin_UICtrl* p = Live(self)) p->onJoin(id);
        });
    m_lstPieces.emplace_back(row);
  }
}

// Hides the list area but keeps its rows; the next setClubList destroys them.
void TownClubJoin_UICtrl::setClubListEmpty() {
  if (platform::GameObject* empty = EmptyObject.Get()) empty->SetActive(true);
  if (platform::GameObject* area = ClubListObject.Get()) area->SetActive(false);
}

void TownClubJoin_UICtrl::onClickedSearch() {
  const platform::InputField* input = SearchInputName.Get();
  const std::string name = input != nullptr ? input->GetText() : std::string();
  // An empty name sends no request and leaves the current list as it is.
  if (name.empty() || !ClubManager::IsExist()) return;
  const platform::Ref<TownClubJoin_UICtrl> self(this);
  ClubManager::Ext()->ReqFindClub(name, [self](std::optional<CClubSimpleInfo> club, E e) {
    TownClubJoin_UICtrl* p = Live(self);
    if (p == nullptr) return;
    if (e == E::NONE) {
      // NONE without a club means nothing matched, as NOT_FOUND_CLUB does below, though only that
      // code also brings a message. Both switch to cancel, so the player can get back to the
      // recommendations.
      if (club) {
        p->setClubList({*club});
      } else {
        p->setClubListEmpty();
      }
      p->setSearching(true);
    } else if (e == E::NOT_FOUND_CLUB) {
      p->setClubListEmpty();
      p->setSearching(true);
      ShowClubMessage("#ID_CLUB_NOT_FOUND_CLUB");
    } else {
      ListError(e);
    }
  });
}

// Asks for new recommendations instead of going back to m_clubList. The search view stays until
// the answer arrives, and on failure it remains with its text.
void TownClubJoin_UICtrl::onClickedCancel() {
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubJoin_UICtrl> self(this);
  ClubManager::Ext()->ReqRecommendClubList([self](std::vector<CClubSimpleInfo> list, E e) {
    TownClubJoin_UICtrl* p = Live(self);
    if (p == nullptr) return;
    if (e != E::NONE) {
      ListError(e);
      return;
    }
    // Cleared without the change event, since the listener would only call setSearching(false),
    // which follows anyway.
    if (platform::InputField* input = p->SearchInputName.Get()) input->SetTextWithoutNotify("");
    p->setSearching(false);
    p->setClubList(list);
  });
}

void TownClubJoin_UICtrl::onInfo(std::uint32_t clubID) {
  TownClub_UICtrl* ui = ClubUI();
  if (ui == nullptr) return;
  // The type Join makes the detail panel offer its join button and return to this panel on cancel.
  // It must be set before ShowPanel, as the detail panel's Sync reads it.
  ui->SetInfoType(ClubInfoType::Join, clubID);
  ui->ShowPanel(ClubTabType::TargetInfo, false);
}

// Unlike the detail panel, this does not check the join wait beforehand; the server's refusal
// brings up the remaining time.
void TownClubJoin_UICtrl::onJoin(std::uint32_t clubID) {
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubJoin_UICtrl> self(this);
  ClubManager::Ext()->ReqJoinClub(clubID, [self](E e) {
    switch (e) {
      case E::NONE:
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_JOIN_SUCCESS", LocArgs{LocValue(PomeloGame::MyClubInfo().Name)})
            .SetActions({VoidDelegate<>([self] {
              // The panel may be gone by the time the box is closed, so it is looked up again
              // here. The info type is set to Mine first, so that the detail panel loads the
              // player's own club.
              TownClubJoin_UICtrl* p = Live(self);
              TownClub_UICtrl* ui = p != nullptr ? p->ClubUI() : nullptr;
              if (ui == nullptr) return;
              ui->SetInfoType(ClubInfoType::Mine, PomeloGame::MyClubInfo().ClubID);
              ui->ShowPanel(ClubTabType::MineInfo, true);
            })})
            .Build();
        break;
      case E::CLUB_MAX_USER_NUM: ShowClubMessage("#ID_CLUB_MAX_USER_NUM"); break;
      case E::ALREADY_HAS_CLUB: ShowClubMessage("#ID_CLUB_ALREADY_HAS_CLUB"); break;
      case E::NOT_EXIST_CLUB: ShowClubMessage("#ID_CLUB_NOT_EXIST_CLUB"); break;
      case E::CANT_JOIN_1_DAY: {
        const auto left = PomeloGame::MyUserInfo().ClubLeaveStamp +
                          std::chrono::hours(ClubManager::_HOURS_JOIN_DELEY) - CPomeloHelper::UtcNow();
        // Held at zero because the server may refuse after the local clock says the wait is over.
        // With 125 minutes left the message gets "02" and "05"; with 3 minutes past the end it
        // gets "00" and "00".
        const long long minutes = std::max<long long>(0, std::chrono::duration_cast<std::chrono::minutes>(left).count());
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_JOIN_CANT_JOIN_1_DAY", LocArgs{LocValue(platform::Format("{0:D2}", minutes / 60)),
                                                                 LocValue(platform::Format("{0:D2}", minutes % 60))})
            .SetActions({VoidDelegate<>{}})
            .Build();
        break;
      }
      default: ShowClubSystemError(static_cast<std::int32_t>(e));
    }
  });
}

// --- ranking -----------------------------------------------------------------------------

void TownClubRankPiece_UICtrl::initialize() {
  const platform::Ref<TownClubRankPiece_UICtrl> self(this);
  WireClick<TownClubRankPiece_UICtrl>(InfoBtn, self, [](TownClubRankPiece_UICtrl& r) {
    if (r.m_onInfo) r.m_onInfo(r.m_clubUID);
  });
}

// Also used to refill the same row with another club, so each assigned field is written again on
// every call.
void TownClubRankPiece_UICtrl::SetData(const CClubSimpleInfo& club) {
  m_clubUID = club.ClubID;
  if (platform::Image* icon = IconImage.Get()) icon->SetSprite(ClubBadgeSprite(club.IconUID));
  SetPlayerText(NameText.Get(), club.ClubName);
  if (platform::Text* score = ScoreText.Get()) score->SetText(std::to_string(club.TotalScore));
  if (platform::Text* members = MemberText.Get()) members->SetText(MemberCount(club.MemberCount));
}

void TownClubRank_UICtrl::initialize() {
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubRank_UICtrl> self(this);
  // The ranking rows are already part of the panel, so their hooks are set once here and not on
  // each refresh. They pass the club id held at the click, which keeps them right after the rows
  // are refilled.
  for (const auto& piece : Pieces) {
    if (TownClubRankPiece_UICtrl* row = piece.Get()) {
      row->SetHook([self](std::uint32_t id) {
        TownClubRank_UICtrl* p = Live(self);
        TownClub_UICtrl* ui = p != nullptr ? p->ClubUI() : nullptr;
        if (ui == nullptr) return;
        // The type Rank hides the join button in the detail panel and sends its cancel button back
        // here.
        ui->SetInfoType(ClubInfoType::Rank, id);
        ui->ShowPanel(ClubTabType::TargetInfo, false);
      });
    }
  }
}

void TownClubRank_UICtrl::enable() { ResetTop(PieceParent); }

void TownClubRank_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  if (ClubManager::IsExist()) {
    const platform::Ref<TownClubRank_UICtrl> self(this);
    ClubManager::Ext()->ReqShowClubRank([self, onSyncEnd](std::vector<CClubSimpleInfo> list, E e) {
      TownClubRank_UICtrl* p = Live(self);
      if (e != E::NONE || p == nullptr) {
        ShowClubSystemError(static_cast<std::int32_t>(e));
        if (onSyncEnd) onSyncEnd(false);
        return;
      }
      // The rows change only on success; a failed request leaves the previous ranking in place.
      p->setPieces(list);
      if (onSyncEnd) onSyncEnd(true);
    });
  }
  // The ranking shows at once; its rows change when the answer comes.
  TownClubPanel_UICtrl::Sync(onSyncEnd);
}

// Matches clubs to the fixed rows by index, so the order of the answer is the order on screen.
// With 10 rows and 7 clubs, rows 0 to 6 are filled and 7 to 9 are hidden. Clubs beyond the last
// row are not shown.
void TownClubRank_UICtrl::setPieces(const std::vector<CClubSimpleInfo>& list) {
  for (std::size_t i = 0; i < Pieces.size(); ++i) {
    TownClubRankPiece_UICtrl* row = Pieces[i].Get();
    if (row == nullptr) continue;
    const bool shown = i < list.size();
    // Set on each pass in both directions, so a row hidden by a short list comes back with a
    // longer one.
    row->GetGameObject().SetActive(shown);
    if (shown) row->SetData(list[i]);
  }
}
