/*
 * Draws the friends, requests and recommendation pages and carries out their button presses. The
 * screen class holds the downloaded pages, current page numbers, counts and reload flags as shared
 * statics; a page's Initial reads them, fills its fixed set of row controllers and binds the
 * buttons. A press runs an action or routine that goes through the screen, and the answer comes
 * back in a `done` callback, which either changes the row in place or sets a reload flag and asks
 * the tab bar to open the tab again. Since answers can come late, callbacks that touch a row or
 * page hold a Ref and test it with Live first.
 */
#include "social/friends/friends_pages.h"

#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "social/friends/friend_profile.h"
#include "social/friends/friends_screen.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using platform::Routine;
using pomelo_screen::Live;
using Screen = TownFriendsList_UICtrl;

namespace {

void Interactable(const platform::Ref<platform::Button>& ref, bool on) {
  if (platform::Button* b = ref.Get()) b->SetInteractable(on);
}

void Shown(platform::GameObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

// Rows are refilled for page after page, so the old listeners go first; otherwise one press would
// also act for the players the row showed before. An empty action leaves the button with no
// listener.
void Bind(const platform::Ref<platform::Button>& ref, std::function<void()> action) {
  platform::Button* b = ref.Get();
  if (b == nullptr) return;
  b->OnClick().RemoveAllListeners();
  if (action) b->OnClick().AddListener(std::move(action));
}

void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) {
  if (platform::Text* t = ref.Get()) t->SetText(text);
}

// Waits for a two-button box: true for the first.
Routine Confirm(std::string key, std::shared_ptr<int> answer) {
  // 0 means no button pressed yet, 1 the first and 2 the second. The box's delegates and the
  // waiting routine share the int, so a press still writes to valid memory if the routine has
  // ended before the box.
  MsgBox::Builder()
      .SetMessage(key)
      .SetActions({VoidDelegate<>([answer] { *answer = 1; }), VoidDelegate<>([answer] { *answer = 2; })})
      .Build();
  while (*answer == 0) co_yield platform::WaitNextFrame{};
}

}  // namespace

// Shared by the friends and requests pages. The pointers may be null, and such a part is skipped.
// The totals are written even when the page itself has no rows, but with a count of 0 there is no
// total and those texts keep what they had.
void ShowFriendPageNumbers(int page, int rows, int count, platform::GameObject* left, platform::GameObject* right,
                           platform::Text* curLeft, platform::Text* curRight, platform::Text* maxLeft,
                           platform::Text* maxRight) {
  const CFriendPageNumbers n = FriendPageNumbers(page, rows, count);
  Shown(left, n.leftShown);
  Shown(right, n.rightShown);
  if (n.leftShown) {
    if (curLeft != nullptr) curLeft->SetText(std::to_string(n.curLeft));
    if (curRight != nullptr) curRight->SetText(std::to_string(n.curRight));
  }
  if (n.sides) {
    const std::string max = "/" + std::to_string(*n.sides);
    if (maxLeft != nullptr) maxLeft->SetText(max);
    if (maxRight != nullptr) maxRight->SetText(max);
  }
}

// --- friends page -------------------------------------------------------------------------------

void TownFriendListMainPieceController::Initial(const FriendMember& entry) {
  InitialUserInfo(entry);
  const platform::Ref<TownFriendListMainPieceController> self(this);
  const std::int32_t id = entry.userID;
  // The actions are copied because `entry` is only a reference into a page list, which can be
  // replaced before the player presses the button.
  const FriendAction send = entry.sendHeartFunc;
  const FriendAction take = entry.takeHeartFunc;
  Bind(sendHeartButton, [self, id, send] {
    if (send) send(id, [self] {
      if (TownFriendListMainPieceController* row = Live(self)) row->SendHeartDone();
    });
  });
  Bind(takeHeartButton, [self, id, take] {
    if (take) take(id, [self] {
      if (TownFriendListMainPieceController* row = Live(self)) row->TakeHeartDone();
    });
  });
  // Bound for pending entries only. For a friend InitialUserInfo has hidden the cancel button, so
  // a listener left from a pending entry that used this row earlier cannot be pressed.
  if (entry.IsPending()) {
    const std::int32_t requestID = entry.friendRequestID;
    const FriendAction cancel = entry.cancelRequestFunc;
    Bind(cancelRequestButton, [self, requestID, cancel] {
      if (TownFriendListMainPieceController* row = Live(self)) {
        platform::StartRoutine(*row, row->DoCancelFriendRequest(requestID, cancel));
      }
    });
  }
}

// Gives the row one of two looks. A pending request shows the emblem, the name, the waiting hint
// and the cancel button; a friend also gets frame, badge, stage, hearts and the detail button.
// Because rows are reused, both branches have to set the parts they do not want as well: a part
// left out would keep the look of the previous entry.
void TownFriendListMainPieceController::InitialUserInfo(const FriendMember& entry) {
  const CProfileDecorationAssets* assets = Screen::Decorations();
  if (platform::Image* emblem = emblemImage.Get()) {
    const platform::SpriteAtlas* atlas = Screen::EmblemAtlas();
    emblem->SetSprite(atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, entry.emblemItemUID) : nullptr);
  }
  const bool pending = entry.IsPending();
  Shown(waitRequestHint.Get(), pending);
  if (platform::Button* cancel = cancelRequestButton.Get()) Shown(&cancel->GetGameObject(), pending);
  if (platform::Button* detail = detailButton.Get()) Shown(&detail->GetGameObject(), !pending);
  Shown(userProfile.Get(), !pending);
  // The frame and name effect are passed as 0 whatever UIDs the entry carries, and the name still
  // goes through SetNameEffect, which gets the text component to fill.
  if (pending) {
    m_decorations.SetNameEffect(assets, 0, entry.NickName, nameText.Get(), m_nameEffectRoot.Get());
    m_decorations.SetFrame(assets, 0, m_frameRoot.Get());
    if (platform::Image* badge = m_badgeImg.Get()) Shown(&badge->GetGameObject(), false);
    SetText(stageText, "");
    if (platform::Button* b = sendHeartButton.Get()) Shown(&b->GetGameObject(), false);
    if (platform::Button* b = takeHeartButton.Get()) Shown(&b->GetGameObject(), false);
    return;
  }
  m_decorations.SetFrame(assets, entry.frameItemUID, m_frameRoot.Get());
  if (platform::Image* badge = m_badgeImg.Get()) {
    Shown(&badge->GetGameObject(), entry.badgeItemUID != 0);
    const platform::SpriteAtlas* atlas = Screen::BadgeAtlas();
    if (entry.badgeItemUID != 0 && atlas != nullptr) badge->SetSprite(atlas->GetSprite(FriendItemIconName(entry.badgeItemUID)));
  }
  m_decorations.SetNameEffect(assets, entry.nameEffectItemUID, entry.NickName, nameText.Get(), m_nameEffectRoot.Get());
  SetText(stageText, entry.stage);
  // Showing and enabling go together here, so that a row whose button TakeHeartDone switched off
  // comes back usable for a friend with a heart waiting.
  const bool canTake = entry.receivedHeart > 0;
  if (platform::Button* take = takeHeartButton.Get()) {
    Shown(&take->GetGameObject(), canTake);
    take->SetInteractable(canTake);
  }
  // Sent today is judged on the game day, in UTC on both sides.
  const platform::UtcStamp changeDate =
      PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().ChangeDateStamp : platform::kMinStamp;
  // Either sign is enough to block sending: a non-zero sendHeart, or a last stamp within the game
  // day. Without a PomeloGame the change date is kMinStamp, which makes the stamp test compare
  // local calendar days.
  const bool sent = entry.sendHeart != 0 ||
                    HeartSentThisGameDay(entry.sendHeartTime, CPomeloHelper::UtcNow(), changeDate);
  if (platform::Button* send = sendHeartButton.Get()) {
    Shown(&send->GetGameObject(), true);
    send->SetInteractable(!sent);
  }
}

// Set from the page and not in Initial, because the detail popup belongs to the page and the row
// has no reference to it.
void TownFriendListMainPieceController::SetDetailButton(std::function<void()> action) {
  Bind(detailButton, std::move(action));
}

// The button stays visible but greyed, the same look InitialUserInfo gives a friend whose heart
// was already sent today.
void TownFriendListMainPieceController::SendHeartDone() { Interactable(sendHeartButton, false); }

// Ends in the same state as a row with receivedHeart 0: hidden and not pressable.
void TownFriendListMainPieceController::TakeHeartDone() {
  if (platform::Button* take = takeHeartButton.Get()) {
    take->SetInteractable(false);
    Shown(&take->GetGameObject(), false);
  }
}

Routine TownFriendListMainPieceController::DoCancelFriendRequest(int requestID, FriendAction cancel) {
  auto answer = std::make_shared<int>(0);
  // Coroutine arguments are named first: temporaries handed to a routine
  // were destroyed twice by the compiler.
  const std::string key = "#ID_FRIEND_REQUEST_CANCEL_CONFIRM";
  Routine confirm = Confirm(key, answer);
  co_yield std::move(confirm);
  // Going on needs the first button (1); the second (2), or an entry that came without a cancel
  // action, ends the routine with nothing sent.
  if (*answer != 1 || !cancel) co_return;
  // This callback captures nothing of the row, so the friends list is still marked for reload when
  // the row is gone by the time the server answers.
  cancel(requestID, [] {
    Screen::resetMainPageInfo = true;
    if (Screen* s = Screen::Current()) {
      if (TownFriendsList_TabControl* bar = Live(s->tabControl)) bar->WaitSwitchTab(TownFriendsList_TabControl::Main, 1.0);
    }
  });
}

// A null page means there is nothing to list: rows and page sides are hidden and the four buttons
// disabled, but the friend count is still written. Otherwise the current page number must already
// be in the screen's statics, since the page numbers and the previous and next buttons are worked
// out from it and not from `page`.
void TownFriendsListMainPageController::Initial(const std::vector<FriendMember>* page) {
  if (page == nullptr) {
    for (const auto& b : {previousButton, nextButton, allSendButton, allTakeButton}) Interactable(b, false);
    for (const auto& row : pieceControllers) {
      if (TownFriendListMainPieceController* r = row.Get()) Shown(&r->GetGameObject(), false);
    }
    Shown(pageLeft.Get(), false);
    Shown(pageRight.Get(), false);
    SetFriendsTotalCount();
    return;
  }
  // An earlier call with a null page may have disabled these two. Previous and next need no such
  // line, as SetPageButton sets both states further down.
  Interactable(allSendButton, true);
  Interactable(allTakeButton, true);
  DisplayMainFriendList(*page);
  ResetMaxPageNum();
  SetFriendsTotalCount();
  SetPageNum(Screen::mainPageFriendListCurrPage, static_cast<int>(page->size()));
  const platform::Ref<TownFriendsListMainPageController> self(this);
  Bind(previousButton, [self] {
    if (TownFriendsListMainPageController* p = Live(self)) p->SwitchPage(false);
  });
  Bind(nextButton, [self] {
    if (TownFriendsListMainPageController* p = Live(self)) p->SwitchPage(true);
  });
  SetPageButton(Screen::mainPageFriendListCurrPage);
  // The actions travel inside the rows, so the buttons for all friends borrow those of the first
  // row and pass -1 where a row passes its userID. An empty page gives a default FriendMember with
  // empty actions, and a press then does nothing.
  const FriendMember first = page->empty() ? FriendMember{} : page->front();
  Bind(allSendButton, [self, send = first.sendHeartFunc] {
    if (send) send(-1, [self] {
      if (TownFriendsListMainPageController* p = Live(self)) p->AllHeartDone();
    });
  });
  Bind(allTakeButton, [self, take = first.takeHeartFunc] {
    if (take) take(-1, [self] {
      if (TownFriendsListMainPageController* p = Live(self)) p->AllHeartDone();
    });
  });
}

// Pages count from 1 but are stored from 0, so page p is element p - 1. With three pages, going
// forwards from 3 gives 4 and returns with nothing changed. The rows come from the lists already
// held, and the buttons for all friends keep their binding, because -1 does not depend on the
// page.
void TownFriendsListMainPageController::SwitchPage(bool forwards) {
  const int page = Screen::mainPageFriendListCurrPage + (forwards ? 1 : -1);
  if (page < 1 || static_cast<std::size_t>(page) > Screen::mainPageFriendList.size()) return;
  Screen::mainPageFriendListCurrPage = page;
  const std::vector<FriendMember>& list = Screen::mainPageFriendList[static_cast<std::size_t>(page - 1)];
  DisplayMainFriendList(list);
  SetPageNum(page, static_cast<int>(list.size()));
  SetPageButton(page);
}

void TownFriendsListMainPageController::DisplayMainFriendList(const std::vector<FriendMember>& page) {
  const platform::Ref<TownFriendsListMainPageController> self(this);
  for (std::size_t i = 0; i < pieceControllers.size(); ++i) {
    TownFriendListMainPieceController* row = pieceControllers[i].Get();
    if (row == nullptr) continue;
    // The row controllers are a fixed set, so those past the end of a short last page are hidden:
    // with 3 entries, rows 0 to 2 are filled and the rest switched off.
    if (i >= page.size()) {
      Shown(&row->GetGameObject(), false);
      continue;
    }
    row->Initial(page[i]);
    // The lambda takes the id by value; a reference into `page` could dangle once the lists are
    // replaced.
    const int id = page[i].userID;
    row->SetDetailButton([self, id] {
      if (TownFriendsListMainPageController* p = Live(self)) p->DisplayDetailInfo(id);
    });
    Shown(&row->GetGameObject(), true);
  }
}

void TownFriendsListMainPageController::SetPageNum(int page, int rows) {
  ShowFriendPageNumbers(page, rows, Screen::mainPageFriendListCount, pageLeft.Get(), pageRight.Get(),
                        pageCurLeft.Get(), pageCurRight.Get(), pageMaxLeft.Get(), pageMaxRight.Get());
}

void TownFriendsListMainPageController::ResetMaxPageNum() {
  // Passing 0 rows makes FriendPageNumbers return right after it has worked out the total, so only
  // `sides` is filled. A count of 23 writes "/5" on both sides, and a count of 0 leaves the texts
  // alone.
  const std::optional<int> sides = FriendPageNumbers(1, 0, Screen::mainPageFriendListCount).sides;
  if (!sides) return;
  SetText(pageMaxLeft, "/" + std::to_string(*sides));
  SetText(pageMaxRight, "/" + std::to_string(*sides));
}

void TownFriendsListMainPageController::SetFriendsTotalCount() {
  SetText(TotalFriendsCount,
          std::to_string(Screen::mainPageFriendListCount) + "/" + std::to_string(Screen::mainPageFriendListMaxount));
}

void TownFriendsListMainPageController::SetPageButton(int page) {
  // Works from the total count, not from the number of stored pages, so the count and the lists in
  // the screen's statics have to be updated together.
  const auto [prev, next] = FriendPageButtons(page, Screen::mainPageFriendListCount);
  Interactable(previousButton, prev);
  Interactable(nextButton, next);
}

void TownFriendsListMainPageController::DisplayDetailInfo(int userID) {
  TownFriendListMainDetailController* popup = Live(townFriendListMainDetailController);
  if (popup == nullptr) return;
  // The popup is switched on before the routine starts, because the popup itself is the routine's
  // host.
  popup->GetGameObject().SetActive(true);
  platform::StartRoutine(*popup, popup->DoGetFriendDetailFunc(userID));
}

// A call for all friends can change many rows at once, so the page is reloaded and not patched row
// by row.
void TownFriendsListMainPageController::AllHeartDone() { ResetMainPageInfo(); }

void TownFriendsListMainPageController::ResetMainPageInfo() {
  // The flag goes up before the tab is asked for, so that the tab finds it set when it opens.
  Screen::resetMainPageInfo = true;
  if (TownFriendsList_TabControl* bar = Live(tabControl)) bar->WaitSwitchTab(TownFriendsList_TabControl::Main, 1.0);
}

// --- requests page ------------------------------------------------------------------------------

void TownFriendListRequestPieceController::Initial(const FriendRequestMember& entry) {
  m_decorations.SetNameEffect(Screen::Decorations(), entry.nameEffectItemUID, entry.nickName, nameText.Get(),
                              m_nameEffectRoot.Get());
}

void TownFriendListRequestPieceController::SetButtons(std::function<void()> agree, std::function<void()> reject) {
  Bind(agreeButton, std::move(agree));
  Bind(rejectButton, std::move(reject));
}

// Unlike the friends page, this whole method runs again on every page change, so it also binds the
// previous, next and reply buttons anew each time. A null page hides the rows and both sides and
// disables the four buttons.
void TownFriendsListRequestPageController::Initial(const std::vector<FriendRequestMember>* page) {
  if (page == nullptr) {
    for (const auto& b : {previousButton, nextButton, allAgreeButton, allRejectButton}) Interactable(b, false);
    for (const auto& row : pieceControllers) {
      if (TownFriendListRequestPieceController* r = row.Get()) Shown(&r->GetGameObject(), false);
    }
    Shown(pageLeft.Get(), false);
    Shown(pageRight.Get(), false);
    return;
  }
  Interactable(allAgreeButton, true);
  Interactable(allRejectButton, true);
  const platform::Ref<TownFriendsListRequestPageController> self(this);
  // Builds the action of one button. Both numbers are held by value: answer 1 agrees and 2
  // rejects, and -1 in place of a request id is what the two buttons for all requests send.
  const auto reply = [self](int requestID, int answer) {
    return [self, requestID, answer] {
      if (TownFriendsListRequestPageController* p = Live(self)) platform::StartRoutine(*p, p->ReplyFriendRequest(requestID, answer));
    };
  };
  for (std::size_t i = 0; i < pieceControllers.size(); ++i) {
    TownFriendListRequestPieceController* row = pieceControllers[i].Get();
    if (row == nullptr) continue;
    if (i >= page->size()) {
      Shown(&row->GetGameObject(), false);
      continue;
    }
    const FriendRequestMember& entry = (*page)[i];
    row->Initial(entry);
    row->SetButtons(reply(entry.friendRequestID, 1), reply(entry.friendRequestID, 2));
    Shown(&row->GetGameObject(), true);
  }
  const int current = Screen::requestPageFriendListCurrPage;
  ShowFriendPageNumbers(current, static_cast<int>(page->size()), Screen::requestPageFriendListCount, pageLeft.Get(),
                        pageRight.Get(), pageCurLeft.Get(), pageCurRight.Get(), pageMaxLeft.Get(), pageMaxRight.Get());
  Bind(previousButton, [self] {
    if (TownFriendsListRequestPageController* p = Live(self)) p->SwitchPage(false);
  });
  Bind(nextButton, [self] {
    if (TownFriendsListRequestPageController* p = Live(self)) p->SwitchPage(true);
  });
  const auto [prev, next] = FriendPageButtons(current, Screen::requestPageFriendListCount);
  Interactable(previousButton, prev);
  Interactable(nextButton, next);
  Bind(allAgreeButton, reply(-1, 1));
  Bind(allRejectButton, reply(-1, 2));
}

void TownFriendsListRequestPageController::SwitchPage(bool forwards) {
  const int page = Screen::requestPageFriendListCurrPage + (forwards ? 1 : -1);
  if (page < 1 || static_cast<std::size_t>(page) > Screen::requestPageUserList.size()) return;
  // Stored before Initial runs, because Initial reads the current page from this static for the
  // numbers and buttons. The pointer handed over is used only during that call, while the actions
  // keep copies of the ids.
  Screen::requestPageFriendListCurrPage = page;
  Initial(&Screen::requestPageUserList[static_cast<std::size_t>(page - 1)]);
}

Routine TownFriendsListRequestPageController::ReplyFriendRequest(int requestID, int reply) {
  Screen* screen = Screen::Current();
  // An answer other than 1 or 2 is dropped here, before anything reaches the screen.
  if (screen == nullptr || (reply != 1 && reply != 2)) co_return;
  const platform::Ref<TownFriendsListRequestPageController> self(this);
  std::function<void()> done = [self, reply] {
    TownFriendsListRequestPageController* p = Live(self);
    if (p == nullptr) return;
    if (reply == 1) {
      p->AgreeFriendDone();
    } else {
      p->RejectFriendDone();
    }
  };
  Routine call = screen->DoReplyFriendRequest(requestID, reply, done);
  // The routine goes on only after the screen's own routine has ended. The outcome arrives through
  // `done`, so there is nothing to do after this line.
  co_yield std::move(call);
}

// The reload waits until the player answers the box, so the page does not change beneath the
// message. The friends list is marked as well, since agreeing adds someone to it; that mark sits
// outside the Live test and is made even if this page is gone.
void TownFriendsListRequestPageController::AgreeFriendDone() {
  const platform::Ref<TownFriendsListRequestPageController> self(this);
  MsgBox::Builder()
      .SetMessage("#ID_FRIEND_ADD_SUCCESS")
      .SetActions({VoidDelegate<>([self] {
        Screen::resetMainPageInfo = true;
        if (TownFriendsListRequestPageController* p = Live(self)) p->RejectFriendDone();
      })})
      .Build();
}

// The common ending of both answers: AgreeFriendDone comes here too once its box is answered. Only
// the requests tab is marked here.
void TownFriendsListRequestPageController::RejectFriendDone() {
  Screen::resetRequestPageInfo = true;
  if (TownFriendsList_TabControl* bar = Live(tabControl)) bar->WaitSwitchTab(TownFriendsList_TabControl::Request, 1.0);
}

// --- recommendations and search -----------------------------------------------------------------

void TownFriendsListRecommendPieceController::Show(std::int32_t id, const std::string& nickname,
                                                   std::uint32_t nameEffect) {
  // Kept on the row because CreateFriendRequest searches the rows by this id to find the one to
  // change.
  userID = id;
  m_decorations.SetNameEffect(Screen::Decorations(), nameEffect, nickname, nameText.Get(), m_nameEffectRoot.Get());
}

void TownFriendsListRecommendPieceController::SetButtons(std::function<void()> request) {
  Bind(requestButton, std::move(request));
}

// The request button and the requested picture take turns, so one call moves the row in either
// direction. The fill methods call it too, to set a reused row's starting state.
void TownFriendsListRecommendPieceController::RequestDone(bool requested) {
  if (platform::Button* b = requestButton.Get()) Shown(&b->GetGameObject(), !requested);
  Shown(requestedImage.Get(), requested);
  // The friends tab shows sent requests: it reloads the next time.
  Screen::resetMainPageInfo = true;
}

void TownFriendsListRecommendPageController::Initial(const std::vector<FriendRecommendMember>& list,
                                                     SearchMethod search, std::function<void()> refresh) {
  // Both callbacks come from the caller and are kept for later presses; either may be empty, in
  // which case the search or refresh is skipped.
  m_search = std::move(search);
  m_refresh = std::move(refresh);
  Shown(noRecommendListHint.Get(), list.empty());
  const platform::Ref<TownFriendsListRecommendPageController> self(this);
  for (std::size_t i = 0; i < pieceControllers.size(); ++i) {
    TownFriendsListRecommendPieceController* row = pieceControllers[i].Get();
    if (row == nullptr) continue;
    if (i >= list.size()) {
      Shown(&row->GetGameObject(), false);
      continue;
    }
    row->Show(list[i].userID, list[i].nickName, list[i].nameEffectItemUID);
    // The row may still show the requested picture from a player listed before, so it is put back
    // to the request button first.
    row->RequestDone(false);
    const int id = list[i].userID;
    row->SetButtons([self, id] {
      if (TownFriendsListRecommendPageController* p = Live(self)) platform::StartRoutine(*p, p->CreateFriendRequest(id));
    });
    Shown(&row->GetGameObject(), true);
  }
  Bind(refreshButton, [self] {
    if (TownFriendsListRecommendPageController* p = Live(self)) p->DoRefreshRecommendList();
  });
  Bind(searchButton, [self] {
    if (TownFriendsListRecommendPageController* p = Live(self)) p->SearcNickname();
  });
}

void TownFriendsListRecommendPageController::DoRefreshRecommendList() {
  // The flag is a static of the screen and not a member, so the block on refreshing does not
  // depend on this page object. It is raised before the countdown starts, and a second press
  // during the wait returns here.
  if (Screen::refreshColdDown) return;
  if (m_refresh) m_refresh();
  Screen::refreshColdDown = true;
  Interactable(refreshButton, false);
  countRefreshColdDown = platform::StartRoutine(*this, DoCountRefreshColdDown());
}

Routine TownFriendsListRecommendPageController::DoCountRefreshColdDown() {
  // Disabled here as well as in DoRefreshRecommendList, because ReOpenRefreshFunc starts this
  // routine directly.
  Interactable(refreshButton, false);
  co_yield platform::WaitForSeconds{Screen::refreshColdDownTime};
  Screen::refreshColdDown = false;
  Interactable(refreshButton, true);
}

void TownFriendsListRecommendPageController::ReOpenRefreshFunc() {
  // An unfinished countdown is left to run, so a second one does not start beside it. A new one
  // waits the full refreshColdDownTime, as the time already spent is not stored.
  if (!countRefreshColdDown.IsDone()) return;
  countRefreshColdDown = platform::StartRoutine(*this, DoCountRefreshColdDown());
}

void TownFriendsListRecommendPageController::disable() { countRefreshColdDown = {}; }

void TownFriendsListRecommendPageController::SearcNickname() {
  const platform::InputField* input = nickNameInput.Get();
  const std::string text = input != nullptr ? input->GetText() : std::string();
  // An empty input, or a missing input field, which reads as empty, gets the hint box and no
  // search is sent.
  if (text.empty()) {
    MsgBox::Builder().SetMessage("#ID_FRIEND_INPUT_NICKNAME_HINT").SetActions({VoidDelegate<>{}}).Build();
    return;
  }
  if (!m_search) return;
  const platform::Ref<TownFriendsListRecommendPageController> self(this);
  m_search(text, [self](const SearchFriendData* result) {
    if (TownFriendsListRecommendPageController* p = Live(self)) p->SetSearchResult(result);
  });
}

// Null means nobody was found: the row is hidden and the hint shown. A found player is put in the
// single search row, whose texts and id are copied out of `result`, so the pointer is needed only
// during the call.
void TownFriendsListRecommendPageController::SetSearchResult(const SearchFriendData* result) {
  TownFriendsListRecommendPieceController* row = searchPiece.Get();
  if (result == nullptr) {
    if (row != nullptr) Shown(&row->GetGameObject(), false);
    Shown(noSearchResultHint.Get(), true);
    return;
  }
  Shown(noSearchResultHint.Get(), false);
  if (row == nullptr) return;
  const CFriendProfileText profile = ParseFriendProfile(result->user_data_s);
  row->Show(result->id_user, profile.nickname, profile.nameEffectItemUID);
  // A player who is already a friend, or already has a request, gets the requested picture and so
  // cannot be asked again from this row.
  row->RequestDone(result->is_friend || result->has_friend_request);
  const platform::Ref<TownFriendsListRecommendPageController> self(this);
  const int id = result->id_user;
  row->SetButtons([self, id] {
    if (TownFriendsListRecommendPageController* p = Live(self)) platform::StartRoutine(*p, p->CreateSearchFriendRequest(id));
  });
  Shown(&row->GetGameObject(), true);
}

Routine TownFriendsListRecommendPageController::CreateFriendRequest(int userID) {
  Screen* screen = Screen::Current();
  if (screen == nullptr) co_return;
  platform::Ref<TownFriendsListRecommendPieceController> found;
  // The button's action carries only an id, so its row is looked up again here. If no row matches,
  // `found` stays empty: the request is still sent, and `done` has no row to change.
  for (const auto& row : pieceControllers) {
    if (row.Get() != nullptr && row->userID == userID) {
      found = row;
      break;
    }
  }
  std::function<void()> done = [found] {
    if (TownFriendsListRecommendPieceController* row = Live(found)) row->RequestDone(true);
  };
  Routine call = screen->DoFriendRequest(userID, done);
  co_yield std::move(call);
}

Routine TownFriendsListRecommendPageController::CreateSearchFriendRequest(int userID) {
  Screen* screen = Screen::Current();
  if (screen == nullptr) co_return;
  // The search result has one fixed row, so no lookup by id is needed. The Ref is copied, so
  // `done` works without the page.
  const platform::Ref<TownFriendsListRecommendPieceController> row = searchPiece;
  std::function<void()> done = [row] {
    if (TownFriendsListRecommendPieceController* r = Live(row)) r->RequestDone(true);
  };
  Routine call = screen->DoFriendRequest(userID, done);
  co_yield std::move(call);
}
