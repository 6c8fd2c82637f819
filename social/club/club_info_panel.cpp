/*
 * Fills and drives the detail view of one club and its member rows. Sync picks the club id from
 * the screen's info type, requests the club, then hands it to co_fill, which loads the decoration
 * assets before fill builds the rows. Button handlers ask the player first or check the join wait,
 * send a request through ClubManager and react to its error code. Answers can arrive after the
 * panel or a row is gone, so callbacks hold Refs and test them with Live before touching either.
 */
#include "social/club/club_info_panel.h"

#include <algorithm>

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
#include "ui/common/ui_helper.h"

using E = PomeloREQError;
using platform::Routine;
using pomelo_screen::Live;

namespace {

// A label that is not assigned is skipped without a message.
void SetLabel(const platform::Ref<platform::Text>& label, const std::string& text) {
  if (platform::Text* t = label.Get()) t->SetText(text);
}

// Unwraps the optional id to a plain string, so that it compares directly with the ids of members
// and leaders.
std::string MyAuth() { return PomeloGame::MyUserInfo().AuthID.value_or(std::string()); }

// The wait left after leaving a club, as the two-digit hours and minutes
// the boxes show; none once it has passed.
std::optional<LocArgs> JoinWait() {
  // The wait is counted from the leave stamp in UTC and cut down to whole minutes. With 90 minutes
  // and 30 seconds left, minutes is 90 and the boxes get "01" and "30". With 30 seconds left the
  // result is "00" and "00", which still counts as a wait because left is above zero.
  const auto left = PomeloGame::MyUserInfo().ClubLeaveStamp + std::chrono::hours(ClubManager::_HOURS_JOIN_DELEY) -
                    CPomeloHelper::UtcNow();
  if (left <= std::chrono::seconds(0)) return std::nullopt;
  const long long minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
  return LocArgs{LocValue(platform::Format("{0:D2}", minutes / 60)), LocValue(platform::Format("{0:D2}", minutes % 60))};
}

// A message with one action. Without an after argument the action is an empty delegate.
void Box(const std::string& message, VoidDelegate<> after = {}) {
  MsgBox::Builder().SetMessage(message).SetActions({std::move(after)}).Build();
}

}  // namespace

// --- member row ------------------------------------------------------------------------

void TownClubInfoPiece_UICtrl::initialize() {
  // The listener holds a Ref instead of this, because fill and removeRow destroy rows while the
  // panel lives on.
  const platform::Ref<TownClubInfoPiece_UICtrl> self(this);
  if (platform::Button* kick = KickBtn.Get()) {
    kick->OnClick().AddListener([self] {
      // m_onKick is read at the click, so SetKick may come after this wiring or replace the
      // callback later.
      if (TownClubInfoPiece_UICtrl* row = Live(self); row != nullptr && row->m_onKick) row->m_onKick(*row);
    });
  }
}

void TownClubInfoPiece_UICtrl::SetKick(std::function<void(TownClubInfoPiece_UICtrl&)> onKick) {
  m_onKick = std::move(onKick);
  // The button's visibility follows the callback: passing nullptr hides it, so a visible kick
  // button has something to call.
  if (platform::Button* kick = KickBtn.Get()) kick->GetGameObject().SetActive(static_cast<bool>(m_onKick));
}

void TownClubInfoPiece_UICtrl::SetData(const CClubMember& member, bool isLeaderPiece, bool isMyPiece,
                                       const CProfileDecorationAssets* assets) {
  // The row keeps its own copy, since the kick dialog later reads the id and nickname from it
  // through GetMemberInfo().
  m_memberInfo = member;
  if (platform::Image* emblem = EmblemImage.Get()) {
    const platform::SpriteAtlas* atlas = TownClub_UICtrl::EmblemAtlas();
    platform::Sprite* sprite = atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, member.emblemItemUID) : nullptr;
    emblem->SetSprite(sprite);
    // An emblem with no sprite, for want of the atlas or the item, is hidden instead of drawn
    // blank. The badge below goes by its uid instead: 0 hides it, and another value shows it even
    // when the atlas is not there to give a new sprite.
    emblem->GetGameObject().SetActive(sprite != nullptr);
  }
  if (platform::Image* badge = m_badgeImg.Get()) {
    const platform::SpriteAtlas* atlas = TownClub_UICtrl::BadgeAtlas();
    badge->GetGameObject().SetActive(member.badgeItemUID != 0);
    if (member.badgeItemUID != 0 && atlas != nullptr) {
      // The uid is padded to two digits, so 5 asks for "T_GUI_Icon_05".
      badge->SetSprite(atlas->GetSprite(platform::Format("T_GUI_Icon_{0:00}", member.badgeItemUID)));
    }
  }
  m_decorations.SetFrame(assets, member.frameItemUID, m_frameRoot.Get());
  m_decorations.SetNameEffect(assets, member.nameEffectItemUID, member.NickName, NameText.Get(), m_nameEffectRoot.Get());
  SetLabel(StageText, std::to_string(member.Score));
  SetLabel(HeartText, std::to_string(member.GiveCount));
  if (platform::Text* stamp = StampText.Get()) {
    stamp->SetText(RelativeTimeText(ClubLastSeen(CPomeloHelper::UtcNow(), member.Stamp)));
  }
  m_isLeaderPiece = isLeaderPiece;
  // The leader mark wins: a player who leads the club gets LeaderObjs on their own row and not
  // MyObj. Nothing is switched off here, so a row relies on being a fresh copy of the template.
  if (isLeaderPiece) {
    for (const auto& o : LeaderObjs) {
      if (platform::GameObject* obj = o.Get()) obj->SetActive(true);
    }
  } else if (isMyPiece) {
    if (platform::GameObject* mine = MyObj.Get()) mine->SetActive(true);
  }
}

// --- the panel ---------------------------------------------------------------------------

void TownClubInfo_UICtrl::initialize() {
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubInfo_UICtrl> self(this);
  // Takes a member function pointer so that the four buttons share one guarded listener. The
  // handler runs only while the panel is alive.
  const auto wire = [self](const platform::Ref<platform::Button>& b, void (TownClubInfo_UICtrl::*step)()) {
    if (platform::Button* button = b.Get()) {
      button->OnClick().AddListener([self, step] {
        if (TownClubInfo_UICtrl* p = Live(self)) (p->*step)();
      });
    }
  };
  wire(WithdrawBtn, &TownClubInfo_UICtrl::onClickedWithdraw);
  wire(JoinBtn, &TownClubInfo_UICtrl::onClickedJoin);
  wire(EditBtn, &TownClubInfo_UICtrl::onClickedEdit);
  wire(CancelBtn, &TownClubInfo_UICtrl::onClickedCancel);
  // The template row stays hidden; fill copies it and activates each copy.
  if (TownClubInfoPiece_UICtrl* piece = pfbPiece.Get()) piece->GetGameObject().SetActive(false);
}

void TownClubInfo_UICtrl::enable() {
  if (platform::GameObject* parent = PieceParent.Get()) {
    // Puts the list back at its origin, so an earlier scroll position does not carry over to the
    // next opening.
    if (platform::RectTransform* rect = platform::FindRectTransform(*parent)) rect->SetAnchoredPosition({0.0f, 0.0f});
  }
}

// Each path through here and co_fill reports to onSyncEnd once: false when something is missing,
// fails or has gone away, true after the rows are built. A new early return has to report as well,
// or the caller is left without a result.
void TownClubInfo_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  TownClub_UICtrl* ui = ClubUI();
  if (ui == nullptr || !ClubManager::IsExist()) {
    if (onSyncEnd) onSyncEnd(false);
    return;
  }
  // The type is read before the request and carried along to co_fill, so that a change on the
  // screen while waiting does not alter whose club this answer is taken for.
  const ClubInfoType type = ui->InfoType();
  const std::uint32_t clubID = type == ClubInfoType::Mine ? PomeloGame::MyClubInfo().ClubID : ui->InfoUID();
  const platform::Ref<TownClubInfo_UICtrl> self(this);
  ClubManager::Ext()->ReqShowClubDetail(clubID, [self, type, onSyncEnd](std::optional<CClubInfo> club, E e) {
    TownClubInfo_UICtrl* panel = Live(self);
    if (panel == nullptr) {
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    // An answer without a club is treated as a failure even when the code is NONE, because the
    // club is dereferenced below.
    if (e != E::NONE || !club) {
      if (e == E::NOT_FOUND_CLUB) {
        ShowClubMessage("#ID_CLUB_NOT_FOUND_CLUB");
      } else {
        panel->ShowError(static_cast<std::int32_t>(e));
      }
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    // The templates load on the application agent, so the fill ends even
    // when the panel is put away meanwhile.
    OpalApp::StartCo(panel->co_fill(std::move(*club), type, onSyncEnd));
  });
}

// The club is taken by value because the coroutine outlives the callback that starts it; a
// reference would dangle after the first yield.
Routine TownClubInfo_UICtrl::co_fill(CClubInfo club, ClubInfoType type, VoidDelegate<bool> onSyncEnd) {
  const platform::Ref<TownClubInfo_UICtrl> self(this);
  std::vector<std::uint32_t> effects;
  std::vector<std::uint32_t> frames;
  // Both id lists follow the member order and may hold zeros and duplicates; they are passed on as
  // they are.
  for (const CClubMember& m : club.Member) {
    effects.push_back(m.nameEffectItemUID);
    frames.push_back(m.frameItemUID);
  }
  co_yield m_decorationAssets.Load(effects, frames);
  // The panel may have been destroyed during the load, so members are reached only through the
  // checked pointer from here on.
  TownClubInfo_UICtrl* panel = Live(self);
  if (panel == nullptr) {
    if (onSyncEnd) onSyncEnd(false);
    co_return;
  }
  panel->fill(club, type == ClubInfoType::Mine);
  if (onSyncEnd) onSyncEnd(true);
}

// Rebuilds the view from nothing: old rows are destroyed and the list cleared before new ones are
// spawned. The decoration assets must be loaded by then, as SetData reads from them.
void TownClubInfo_UICtrl::fill(const CClubInfo& club, bool mine) {
  m_curClubInfo = club;
  for (const auto& row : m_pieces) {
    if (TownClubInfoPiece_UICtrl* r = Live(row)) platform::World::Current()->Destroy(r->GetGameObject());
  }
  m_pieces.clear();
  const std::string me = MyAuth();
  // Whether the player leads comes from the stored own club, while the leader mark on a row comes
  // from the club just received. For another club, leader is false whatever the ids say.
  const bool leader = mine && PomeloGame::MyClubInfo().LeaderAuthID == me;
  TownClubInfoPiece_UICtrl* origin = pfbPiece.Get();
  platform::GameObject* parent = PieceParent.Get();
  if (origin != nullptr && parent != nullptr) {
    const platform::Ref<TownClubInfo_UICtrl> self(this);
    for (const CClubMember& member : club.Member) {
      platform::GameObject* copy = OpalAuto::Spawn(&origin->GetGameObject(), *parent);
      auto* row = copy != nullptr ? copy->GetComponent<TownClubInfoPiece_UICtrl>() : nullptr;
      // A copy that could not be made is skipped. The position below uses m_pieces.size() and not
      // a loop index, so a skipped member leaves no gap.
      if (row == nullptr) continue;
      copy->SetActive(true);
      pomelo_screen::StackBelow(*row, m_pieces.size());
      const bool isLeader = member.AuthID == club.LeaderAuthID;
      row->SetData(member, isLeader, mine && member.AuthID == me, &m_decorationAssets);
      // Kicking is offered to the leader alone, and not on the leader's own row. The other rows
      // get nullptr, which hides their button.
      if (leader && !isLeader) {
        row->SetKick([self](TownClubInfoPiece_UICtrl& r) {
          if (TownClubInfo_UICtrl* p = Live(self)) p->onKick(r);
        });
      } else {
        row->SetKick(nullptr);
      }
      m_pieces.emplace_back(row);
    }
  }
  showClubInfoDetail(club);
  if (platform::GameObject* other = OtherClubButtonParent.Get()) other->SetActive(!mine);
  if (platform::GameObject* own = MyClubButtonParent.Get()) own->SetActive(mine);
  if (platform::Button* edit = EditBtn.Get()) edit->GetGameObject().SetActive(mine && leader);
  if (platform::Button* join = JoinBtn.Get()) {
    // Joining is offered only for a club opened from the join list. One opened from the ranking
    // has the type Rank, so the button stays hidden there.
    join->GetGameObject().SetActive(!mine && ClubUI() != nullptr && ClubUI()->InfoType() == ClubInfoType::Join);
  }
}

void TownClubInfo_UICtrl::showClubInfoDetail(const CClubInfo& club) {
  if (platform::Image* icon = IconImage.Get()) {
    const platform::SpriteAtlas* atlas = TownClub_UICtrl::ClubIconAtlas();
    // Icon 7 asks for "T_Img_Club_Badge_07". Without the atlas the sprite is cleared, so the icon
    // of an earlier club does not remain.
    icon->SetSprite(atlas != nullptr ? atlas->GetSprite(platform::Format("T_Img_Club_Badge_{0:D2}", club.IconUID))
                                     : nullptr);
  }
  SetPlayerText(NameText.Get(), club.Name);
  SetPlayerText(DescText.Get(), club.Desc);
  // Rank 0 stands for no rank and is shown as a dash.
  SetLabel(RankText, club.Rank == 0 ? std::string("-") : std::to_string(club.Rank));
  SetLabel(ScoreText, std::to_string(club.TotalScore));
  SetLabel(MemberText, platform::Format("{0}/{1}", static_cast<int>(club.Member.size()), ClubManager::_MAX_MEMBER));
}

// The info type is reset before the timeline starts, so nothing may read it after this point. The
// assets are released only after the timeline ends, since the rows are still on screen while it
// plays.
Routine TownClubInfo_UICtrl::HideImpl() {
  if (TownClub_UICtrl* ui = ClubUI()) ui->SetInfoType(ClubInfoType::None, 0);
  co_yield PlayTimeline(m_closePD);
  m_decorationAssets.Release();
}

// Nothing is sent until the player confirms; the second action is empty, so declining just closes
// the box.
void TownClubInfo_UICtrl::onClickedWithdraw() {
  const platform::Ref<TownClubInfo_UICtrl> self(this);
  const VoidDelegate<> leave([self] {
    if (!ClubManager::IsExist()) return;
    ClubManager::Ext()->ReqWithdrawClub([self](E e) {
      // With the panel gone ui is null and success changes no screen. If the server says there is
      // no club to leave, the player sees a box first and then lands on the create panel, as after
      // a normal leave.
      TownClub_UICtrl* ui = Live(self) != nullptr ? self->ClubUI() : nullptr;
      if (e == E::NONE) {
        if (ui != nullptr) ui->ShowPanel(ClubTabType::Create, true);
      } else if (e == E::NOT_EXIST_MY_CLUB) {
        Box("#ID_CLUB_NOT_EXIST_MY_CLUB", [self] {
          if (TownClubInfo_UICtrl* p = Live(self); p != nullptr && p->ClubUI() != nullptr) {
            p->ClubUI()->ShowPanel(ClubTabType::Create, true);
          }
        });
      } else {
        ShowClubSystemError(static_cast<std::int32_t>(e));
      }
    });
  });
  MsgBox::Builder()
      .SetMessage("#ID_CLUB_WITHDRAW", LocArgs{LocValue(PomeloGame::MyClubInfo().Name)})
      .SetActions({leave, VoidDelegate<>{}})
      .Build();
}

// The wait is checked locally first, which saves a request bound to be refused. The server still
// decides, so the same refusal is handled again in the answer.
void TownClubInfo_UICtrl::onClickedJoin() {
  if (const std::optional<LocArgs> wait = JoinWait()) {
    MsgBox::Builder().SetMessage("#ID_CLUB_JOIN_CANT_JOIN_1_DAY", *wait).SetActions({VoidDelegate<>{}}).Build();
    return;
  }
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubInfo_UICtrl> self(this);
  // Shared by success and ALREADY_HAS_CLUB, as in both cases the player has a club to show. The
  // club id is read when the box is closed, not when the request is sent.
  const auto toMine = VoidDelegate<>([self] {
    TownClubInfo_UICtrl* p = Live(self);
    if (p == nullptr || p->ClubUI() == nullptr) return;
    p->ClubUI()->SetInfoType(ClubInfoType::Mine, PomeloGame::MyClubInfo().ClubID);
    p->ClubUI()->ShowPanel(ClubTabType::MineInfo, true);
  });
  ClubManager::Ext()->ReqJoinClub(m_curClubInfo.ClubID, [toMine](E e) {
    switch (e) {
      case E::NONE:
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_JOIN_SUCCESS", LocArgs{LocValue(PomeloGame::MyClubInfo().Name)})
            .SetActions({toMine})
            .Build();
        break;
      case E::ALREADY_HAS_CLUB: Box("#ID_CLUB_ALREADY_HAS_CLUB", toMine); break;
      case E::CLUB_MAX_USER_NUM: Box("#ID_CLUB_MAX_USER_NUM"); break;
      case E::NOT_EXIST_CLUB: Box("#ID_CLUB_NOT_EXIST_CLUB"); break;
      case E::BAN_CLUB_JOIN: Box("#ID_CLUB_BAN_CLUB_JOIN"); break;
      case E::CANT_JOIN_1_DAY:
        // The server can refuse although the local clock says the wait is over. JoinWait() then
        // gives nothing, and the message falls back to "00" and "00".
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_CREATE_CANT_JOIN_1_DAY", JoinWait().value_or(LocArgs{LocValue("00"), LocValue("00")}))
            .SetActions({VoidDelegate<>{}})
            .Build();
        break;
      default: ShowClubSystemError(static_cast<std::int32_t>(e));
    }
  });
}

void TownClubInfo_UICtrl::onClickedEdit() {
  if (TownClub_UICtrl* ui = ClubUI()) ui->ShowPanel(ClubTabType::Create, false);
}

void TownClubInfo_UICtrl::onClickedCancel() {
  TownClub_UICtrl* ui = ClubUI();
  if (ui == nullptr) return;
  // The way back depends on where the club was opened from. For Mine neither test matches and
  // nothing happens.
  if (ui->InfoType() == ClubInfoType::Rank) ui->ShowPanel(ClubTabType::Rank, true);
  if (ui->InfoType() == ClubInfoType::Join) ui->ShowPanel(ClubTabType::Join, true);
}

void TownClubInfo_UICtrl::removeRow(const TownClubInfoPiece_UICtrl& row) {
  // Rows are matched by address, so a row from an earlier fill is not found and the call does
  // nothing.
  const auto it = std::find_if(m_pieces.begin(), m_pieces.end(),
                               [&row](const auto& r) { return r.Get() == &row; });
  if (it == m_pieces.end()) return;
  // The entry leaves the list before the object is destroyed, so the loop below does not meet the
  // dying row.
  m_pieces.erase(it);
  platform::World::Current()->Destroy(const_cast<TownClubInfoPiece_UICtrl&>(row).GetGameObject());
  // The rows after the gap move up by one: of rows 0 to 3, removing 1 makes the old 2 and 3 the
  // new 1 and 2. Each row first returns to the template's position, the place a fresh copy is
  // stacked from, so that offsets do not add up over several removals.
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    if (TownClubInfoPiece_UICtrl* r = Live(m_pieces[i])) {
      if (TownClubInfoPiece_UICtrl* origin = pfbPiece.Get()) {
        const platform::RectTransform* from = platform::FindRectTransform(origin->GetGameObject());
        platform::RectTransform* to = platform::FindRectTransform(r->GetGameObject());
        if (from != nullptr && to != nullptr) to->SetAnchoredPosition(from->AnchoredPosition());
      }
      pomelo_screen::StackBelow(*r, i);
    }
  }
}

void TownClubInfo_UICtrl::onKick(TownClubInfoPiece_UICtrl& row) {
  const platform::Ref<TownClubInfo_UICtrl> self(this);
  const platform::Ref<TownClubInfoPiece_UICtrl> rowRef(&row);
  // The id is copied out now, because the row may be destroyed before the player confirms.
  const std::string who = row.GetMemberInfo().AuthID;
  const VoidDelegate<> kick([self, rowRef, who] {
    if (!ClubManager::IsExist()) return;
    ClubManager::Ext()->ReqKickClubUser(who, [self, rowRef](E e) {
      TownClubInfo_UICtrl* p = Live(self);
      TownClubInfoPiece_UICtrl* r = Live(rowRef);
      switch (e) {
        case E::NONE:
          // Both must still live: a new fill during the request destroys the row while the panel
          // stays. The header is then redrawn from the stored own club, so that member count and
          // score follow the removal.
          if (p != nullptr && r != nullptr) {
            p->removeRow(*r);
            p->m_curClubInfo = PomeloGame::MyClubInfo();
            p->showClubInfoDetail(p->m_curClubInfo);
          }
          break;
        case E::NOT_IN_OUR_CLUB:
          // The member is already out of the club, so the row goes as it does on success, and the
          // player is told why.
          if (p != nullptr && r != nullptr) p->removeRow(*r);
          Box("#ID_CLUB_NOT_IN_OUR_CLUB");
          break;
        case E::NOT_AUTHORITY_KICK: Box("#ID_CLUB_NOT_AUTHORITY_KICK"); break;
        case E::BAN_KICK_LEADER: Box("#ID_CLUB_NOT_BAN_KICK_LEADER"); break;
        default: ShowClubSystemError(static_cast<std::int32_t>(e));
      }
    });
  });
  MsgBox::Builder()
      .SetMessage("#ID_CLUB_KICK", LocArgs{LocValue(row.GetMemberInfo().NickName)})
      .SetActions({kick, VoidDelegate<>{}})
      .Build();
}
