/*
 * Turns a friend's detail reply into the profile panel and runs its close and delete flows. The
 * request goes through the current friends screen; its answer reaches DisplayFriendDetailInfo,
 * which converts the reply, fills the panel and plays the opening. Deleting asks for confirmation,
 * sends the request through the same screen and, once done, closes the profile through its close
 * button. Callbacks hold a reference to the controller and check that it is alive, since it can go
 * while the server or the player is answering.
 */
#include "social/friends/friend_profile.h"

#include <array>
#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_helper.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "social/friends/friend_records.h"
#include "social/friends/friends_screen.h"
#include "social/player_text.h"
#include "ui/common/screen_ops.h"

using platform::Routine;
using pomelo_screen::Live;

FriendDetailInfo CovertToDetainInfo(const DoFriendDetailInfo& reply) {
  FriendDetailInfo info;
  info.nickName = reply.nickname;
  info.userID = reply.id_user;
  info.stage = std::to_string(reply.cur_match_stage);
  // An empty access time is not parsed; it becomes the minimum stamp, which is also the field's
  // default.
  info.lastAccessTimeStamp =
      reply.dt_last_access.empty() ? platform::kMinStamp : CPomeloHelper::ToDateTime(reply.dt_last_access);
  info.clubName = FriendClubName(reply.club_data_s);
  info.equipItems = ParseFriendEquipItems(reply.arr_player_items_s);
  return info;
}

Routine TownFriendListMainDetailController::DoGetFriendDetailFunc(int userID) {
  TownFriendsList_UICtrl* screen = TownFriendsList_UICtrl::Current();
  if (screen == nullptr) co_return;
  const platform::Ref<TownFriendListMainDetailController> self(this);
  // Coroutine arguments are named first: temporaries handed to a routine
  // were destroyed twice by the compiler.
  std::function<void(const DoFriendDetailInfo&)> display = [self](const DoFriendDetailInfo& reply) {
    if (TownFriendListMainDetailController* c = Live(self)) c->DisplayFriendDetailInfo(reply);
  };
  Routine detail = screen->DoGetFriendDetailInfo(userID, display);
  co_yield std::move(detail);
}

void TownFriendListMainDetailController::DisplayFriendDetailInfo(const DoFriendDetailInfo& reply) {
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    // Rewinds and applies the first frame while the panel is still to be activated, so it does not
    // flash the pose left by an earlier opening.
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  SetFriendDetailInfo(CovertToDetainInfo(reply));
  const platform::Ref<TownFriendListMainDetailController> self(this);
  if (platform::Button* close = closeBtn.Get()) {
    // The controller is reused from friend to friend. Without the removal each display would add a
    // listener, and one click would start several closings.
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([self] {
      if (TownFriendListMainDetailController* c = Live(self)) platform::StartRoutine(*c, c->co_close());
    });
  }
  if (platform::GameObject* panel = centerPanel.Get()) panel->SetActive(true);
  if (platform::PlayableDirector* pd = Live(m_openPD)) pd->Play();
}

void TownFriendListMainDetailController::SetFriendDetailInfo(const FriendDetailInfo& info) {
  m_info = info;
  const std::array<platform::Image*, 4> slots{equipItem1.Get(), equipItem2.Get(), equipItem3.Get(), equipItem4.Get()};
  // Everything is hidden first and only filled slots are shown again, so an item of the previously
  // shown friend cannot remain.
  for (platform::Image* image : slots) {
    if (image != nullptr) image->GetGameObject().SetActive(false);
  }
  const platform::SpriteAtlas* atlas = TownFriendsList_UICtrl::ItemAtlas();
  for (const auto& [slot, uid] : info.equipItems) {
    // Slots count from 0 to 3 and index the array directly, so a slot of -1 or 4 has to be skipped
    // here. An item id of 0 leaves its slot hidden.
    if (uid == 0 || slot < 0 || slot >= 4) continue;
    platform::Image* image = slots[static_cast<std::size_t>(slot)];
    if (image == nullptr) continue;
    image->SetSprite(atlas != nullptr ? atlas->GetSprite(FriendItemIconName(uid)) : nullptr);
    image->GetGameObject().SetActive(true);
  }
  SetPlayerText(nameText.Get(), info.nickName);
  if (platform::Text* stage = StageText.Get()) stage->SetText(info.stage);
  if (platform::Text* last = lastAccessText.Get()) {
    last->SetText(RelativeTimeText(ClubLastSeen(CPomeloHelper::UtcNow(), info.lastAccessTimeStamp)));
  }
  if (platform::Text* club = clubText.Get()) {
    // An absent club name shows the localized no-club label, while a present one is set as player
    // text.
    if (info.clubName) {
      SetPlayerText(club, *info.clubName);
    } else {
      pomelo_screen::SetLabel(club, "#ID_FRIEND_NO_CLUB");
    }
  }
  if (TownFriendListMainDetailView* avatar = Live(view)) avatar->ChangeAvatar(info.equipItems);
  const platform::Ref<TownFriendListMainDetailController> self(this);
  const int userID = info.userID;
  if (platform::Button* del = deleteFriendBtn.Get()) {
    // The listener carries the id of the friend it was bound for. If the old one stayed,
    // confirming a deletion could also remove the friend shown before.
    del->OnClick().RemoveAllListeners();
    del->OnClick().AddListener([self, userID] {
      if (TownFriendListMainDetailController* c = Live(self)) platform::StartRoutine(*c, c->DeleteFriendRequest(userID));
    });
  }
}

Routine TownFriendListMainDetailController::co_close() {
  const platform::Ref<TownFriendListMainDetailController> self(this);
  pomelo_screen::LockInput();
  // Without a closing timeline there is nothing to wait for, and the panel is hidden at once.
  if (platform::PlayableDirector* pd = Live(m_closePD)) {
    pd->Play();
    while (Live(m_closePD) != nullptr && m_closePD->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  if (platform::GameObject* panel = centerPanel.Get()) panel->SetActive(false);
  // Input is given back before the controller's own object is switched off, so the unlock does not
  // depend on this routine outliving that step.
  pomelo_screen::UnlockInput();
  GetGameObject().SetActive(false);
}

Routine TownFriendListMainDetailController::DeleteFriendRequest(int userID) {
  // Holds 0 while the box is open, 1 for a confirmed deletion and 2 for a refusal. It is shared
  // because the box's callbacks may outlive this routine's frame.
  auto answer = std::make_shared<int>(0);
  MsgBox::Builder()
      .SetMessage("#ID_FRIEND_DELETE_CONFIRM")
      .SetActions({VoidDelegate<>([answer] { *answer = 1; }), VoidDelegate<>([answer] { *answer = 2; })})
      .Build();
  while (*answer == 0) co_yield platform::WaitNextFrame{};
  if (*answer != 1) co_return;
  // Fetched only after the answer, because the screen may have closed while the box was waiting.
  TownFriendsList_UICtrl* screen = TownFriendsList_UICtrl::Current();
  if (screen == nullptr) co_return;
  const platform::Ref<TownFriendListMainDetailController> self(this);
  std::function<void()> done = [self] {
    if (TownFriendListMainDetailController* c = Live(self)) c->DeleteFriendDone();
  };
  Routine del = screen->DeleteFriend(userID, done);
  co_yield std::move(del);
}

void TownFriendListMainDetailController::DeleteFriendDone() {
  const platform::Ref<TownFriendListMainDetailController> self(this);
  MsgBox::Builder()
      .SetMessage("#ID_FRIEND_DELETE_DONE")
      .SetActions({VoidDelegate<>([self] {
        TownFriendListMainDetailController* c = Live(self);
        if (c == nullptr) return;
        // Raised before the tab switch is requested, so the flag is already set when the main tab
        // comes up.
        TownFriendsList_UICtrl::resetMainPageInfo = true;
        if (TownFriendsList_TabControl* bar = Live(c->tabControl)) bar->WaitSwitchTab(TownFriendsList_TabControl::Main, 1.0);
        // Runs the listener bound in DisplayFriendDetailInfo, so a deletion closes the profile by
        // the same path as a click.
        if (platform::Button* close = c->closeBtn.Get()) close->OnClick().Invoke();
      })})
      .Build();
}
