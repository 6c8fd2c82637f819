/*
 * Runs the friends screen from spawning to closing, with its tab bar, list loads and friend
 * operations. OpenBasicUI spawns the screen and starts co_open, which loads the atlases, sets the
 * tab callbacks and shows page 1 of the friends; the other two tabs load when pressed with their
 * reload flag up. Server calls go through request(), which leaves the outcome in a shared error;
 * list answers are then read from CFriendReplyStore, converted, kept class-wide and handed to a
 * page. Functions that may be called late hold a Ref and check it with Live, because the screen
 * can be gone by then.
 */
#include "social/friends/friends_screen.h"

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/friend_store.h"
#include "net/protocol/pomelo_protocol.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/enum_traits.h"
#include "social/friends/friend_profile.h"
#include "social/friends/friends_pages.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using platform::Routine;
using pomelo_screen::Live;
using Store = CFriendReplyStore;

// The error's name is passed as the message's argument, so a key without a placeholder still
// works. `onButton` may be empty, which is why it is tested inside the button's action.
void ShowFriendMessage(const std::string& key, PomeloREQError error, std::function<void()> onButton) {
  MsgBox::Builder()
      .SetMessage(key, LocArgs{LocValue(platform::EnumToString(error))})
      .SetActions({VoidDelegate<>([onButton] {
        if (onButton) onButton();
      })})
      .Build();
}

// --- tab bar ------------------------------------------------------------------------------------

void TownFriendsList_TabControl::Initial() {
  const platform::Ref<TownFriendsList_TabControl> self(this);
  // The index in tabButtons is the tab number, so an empty slot is skipped without shifting the
  // later tabs.
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    platform::Button* button = tabButtons[i].Get();
    if (button == nullptr) continue;
    // Clearing first keeps a repeated Initial from adding a second listener, which would run press
    // twice for one click.
    button->OnClick().RemoveAllListeners();
    const int tab = static_cast<int>(i);
    button->OnClick().AddListener([self, tab] {
      if (TownFriendsList_TabControl* bar = Live(self)) bar->press(tab);
    });
  }
}

// What a click does: marks the button, shows the page and then runs that tab's callback, which
// finds its page already active. ToTab is the silent twin that leaves these stored callbacks
// alone.
void TownFriendsList_TabControl::press(int tab) {
  SetSelectedTabButton(tab);
  ShowTab(tab);
  // A tab that is neither Main nor Request takes the recommendations callback.
  const std::function<void()>& callback =
      tab == Main ? mainPageCallBack : tab == Request ? requestPageCallBack : recommedPageCallBack;
  if (callback) {
    // Runs a copy, so the function being executed stays alive even if the callback replaces the
    // bar's own or destroys the bar.
    const std::function<void()> run = callback;
    run();
  }
}

// Runs just the callback it is given, not the tab's stored one. ResetMainContentToPage relies on
// this: it can show the friends tab without setting off another reload.
void TownFriendsList_TabControl::ToTab(int tab, const std::function<void()>& callback) {
  SetSelectedTabButton(tab);
  ShowTab(tab);
  if (callback) callback();
}

void TownFriendsList_TabControl::SetSelectedTabButton(int tab) {
  const glm::vec4 kWhite{1, 1, 1, 1};
  const glm::vec4 kSelected{1.0f, 0.86f, 0.35f, 1};
  for (std::size_t i = 0; i < tabButtonTexts.size(); ++i) {
    if (platform::Text* label = tabButtonTexts[i].Get()) label->SetColor(static_cast<int>(i) == tab ? kSelected : kWhite);
  }
}

// Switches off every page before showing one, so at most one stays active; pressing the tab
// already shown turns its page off and on again. A number out of range leaves no page visible, yet
// m_shown still takes it.
void TownFriendsList_TabControl::ShowTab(int tab) {
  for (const auto& page : tabs) {
    if (platform::GameObject* o = page.Get()) o->SetActive(false);
  }
  if (tab >= 0 && static_cast<std::size_t>(tab) < tabs.size()) {
    if (platform::GameObject* o = tabs[static_cast<std::size_t>(tab)].Get()) o->SetActive(true);
  }
  m_shown = tab;
}

void TownFriendsList_TabControl::WaitSwitchTab(int tab, double seconds) {
  platform::StartRoutine(*this, DoWaitSwitchTab(tab, seconds));
}

// Presses a tab after a delay, with blockBG active meanwhile. It goes through press, so the tab's
// reload callback runs as for a real click.
Routine TownFriendsList_TabControl::DoWaitSwitchTab(int tab, double seconds) {
  const platform::Ref<TownFriendsList_TabControl> self(this);
  if (platform::GameObject* block = blockBG.Get()) block->SetActive(true);
  co_yield platform::WaitForSeconds{seconds};
  // The bar may have been destroyed during the wait, so it is looked up again and `this` is not
  // used from here on.
  TownFriendsList_TabControl* bar = Live(self);
  if (bar == nullptr) co_return;
  if (tab >= 0 && static_cast<std::size_t>(tab) < bar->tabButtons.size() && bar->tabButtons[tab].Get() != nullptr) {
    bar->press(tab);
  }
  // Outside the check above on purpose of flow: blockBG goes off even when the tab number is out
  // of range or its button is empty.
  if (platform::GameObject* block = bar->blockBG.Get()) block->SetActive(false);
}

// --- the screen ---------------------------------------------------------------------------------

void TownFriendsList_UICtrl::__ResetClassState() {
  mainPageFriendList.clear();
  mainPageFriendListCount = 0;
  mainPageFriendListMaxount = 100;
  mainPageFriendListCurrPage = 1;
  resetMainPageInfo = false;
  requestPageUserList.clear();
  requestPageFriendListCount = 0;
  requestPageFriendListCurrPage = 1;
  resetRequestPageInfo = false;
  recommendPageUserList.clear();
  resetRecommendPageInfo = false;
  refreshColdDownTime = 10.0;
  refreshColdDown = false;
  s_current = nullptr;
  s_emblemAtlas = s_badgeAtlas = s_itemAtlas = nullptr;
  s_decorations = nullptr;
}

void TownFriendsList_UICtrl::initialize() {
  s_current = this;
  const platform::Ref<TownFriendsList_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (TownFriendsList_UICtrl* s = Live(self)) s->onClickedClose();
    });
  }
}

void TownFriendsList_UICtrl::onCleanup() {
  releaseResources();
  // Clears the pointer only while it still names this screen; one created before this cleanup has
  // already put itself there and must stay current.
  if (s_current.Get() == this) s_current = nullptr;
}

void TownFriendsList_UICtrl::Run(Routine routine) { platform::StartRoutine(*this, std::move(routine)); }

void TownFriendsList_UICtrl::onClickedClose() {
  // A close during the opening would run both animations at once and release atlases that co_open
  // is still loading. m_opening falls only after the opening animation has ended.
  if (m_opening) return;
  Run(co_close());
}

// Requests the three atlases first and waits afterwards, so the loads can overlap. The order of
// the list fixes the indexes below: 0 emblem, 1 badge, 2 item. An empty handle is not waited for
// and gives a null atlas.
Routine TownFriendsList_UICtrl::loadAtlases() {
  m_atlasAssets = {OpalRes::GetAssetT<platform::SpriteAtlas>(kEmblemAtlas),
                   OpalRes::GetAssetT<platform::SpriteAtlas>(kBadgeAtlas),
                   OpalRes::GetAssetT<platform::SpriteAtlas>(kItemAtlas)};
  for (const auto& handle : m_atlasAssets) {
    if (handle) co_yield handle;
  }
  const auto atlas = [this](std::size_t i) { return m_atlasAssets[i] ? m_atlasAssets[i]->AssetT() : nullptr; };
  s_emblemAtlas = atlas(0);
  s_badgeAtlas = atlas(1);
  s_itemAtlas = atlas(2);
}

// Runs from co_close and again from onCleanup. The handle list is empty the second time, so no
// atlas is disposed twice.
void TownFriendsList_UICtrl::releaseResources() {
  // The class-wide pointers go before what they point to, so that no reader is left with a
  // released asset. s_decorations is cleared only when it names this screen's own assets.
  if (s_decorations == &m_decorationAssets) s_decorations = nullptr;
  m_decorationAssets.Release();
  s_emblemAtlas = s_badgeAtlas = s_itemAtlas = nullptr;
  for (const auto& handle : m_atlasAssets) {
    if (handle) handle->Dispose();
  }
  m_atlasAssets.clear();
}

namespace {

// Plays a timeline and waits frame by frame until it stops. A missing director ends the routine at
// once, so opening and closing go on without an animation; one destroyed midway ends the wait,
// since Live is tested before IsPlaying.
Routine PlayToEnd(platform::Ref<platform::PlayableDirector> director) {
  platform::PlayableDirector* pd = Live(director);
  if (pd == nullptr) co_return;
  pd->Play();
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
}

}  // namespace

Routine TownFriendsList_UICtrl::co_open() {
  const platform::Ref<TownFriendsList_UICtrl> self(this);
  m_opening = true;
  pomelo_screen::LockInput();
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    // Evaluating at time 0 puts the screen in the opening's first pose, which it keeps while the
    // loads below run.
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  // Atlases come before the first page, so the class-wide atlas pointers are already set when the
  // rows are filled.
  Routine atlases = loadAtlases();
  co_yield std::move(atlases);
  if (TownFriendsList_TabControl* bar = Live(tabControl)) {
    bar->Initial();
    bar->mainPageCallBack = [self] {
      if (TownFriendsList_UICtrl* s = Live(self)) s->ResetMainFriendsList();
    };
    bar->requestPageCallBack = [self] {
      if (TownFriendsList_UICtrl* s = Live(self)) s->ResetRequestFriendsList();
    };
    bar->recommedPageCallBack = [self] {
      if (TownFriendsList_UICtrl* s = Live(self)) s->ResetRecommendFriendsList();
    };
  }
  // Makes the first press of each of these tabs load its list, even if an earlier screen left data
  // behind. The friends list needs no flag here because it is loaded directly below.
  resetRecommendPageInfo = true;
  resetRequestPageInfo = true;
  Routine main = ResetMainContentToPage(1);
  co_yield std::move(main);
  Routine play = PlayToEnd(m_openPD);
  co_yield std::move(play);
  m_opening = false;
  pomelo_screen::UnlockInput();
}

Routine TownFriendsList_UICtrl::co_close() {
  pomelo_screen::LockInput();
  Routine play = PlayToEnd(m_closePD);
  co_yield std::move(play);
  // Closing the screen also empties the game's list of new items, provided the game object still
  // exists.
  if (PomeloGame::__IsExist()) PomeloGame::UserNewItems().clear();
  releaseResources();
  // Moved to a local and the member emptied, so the listener runs at most once. It is called after
  // the closing animation and the release of the resources, but before the panel is closed or the
  // object destroyed.
  const std::function<void()> onClose = std::move(m_onClose);
  m_onClose = nullptr;
  if (onClose) onClose();
  // A screen hosted in a ModalPanel is closed through it; otherwise the object is destroyed
  // directly.
  if (ModalPanel* modal = GetGameObject().GetComponent<ModalPanel>()) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(GetGameObject());
  }
  pomelo_screen::UnlockInput();
}

// --- the request pattern ------------------------------------------------------------------------

Routine TownFriendsList_UICtrl::request(std::function<Routine(VoidDelegate<E>)> launch, std::shared_ptr<E> error) {
  // Preset as a failure: an operation that ends without answering never
  // passes for an accepted one.
  *error = E::Unknown;
  Routine operation = launch(VoidDelegate<E>([error](E e) { *error = e; }));
  const platform::RoutineHandle handle = CPomeloRPCHelper::CallFor(std::move(operation));
  co_yield handle;
}

namespace {

// Adapts a plain protocol call to the form request() takes. PomeloRPC::REQ() is asked for when the
// call is launched, not when it is wrapped.
template <class F>
std::function<Routine(VoidDelegate<E>)> Op(F f) {
  return [f](VoidDelegate<E> cb) { return f(PomeloRPC::REQ(), std::move(cb)); };
}

}  // namespace

// Loads the friends and replaces the class-wide list. On a refusal it shows the box and returns
// with the old list and count untouched, so the caller draws those. An accepted answer without a
// list counts as an empty one.
Routine TownFriendsList_UICtrl::DoGetMainFriendsList() {
  auto error = std::make_shared<E>();
  Routine call = request(Op([](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->GetMainFriendsList(cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  std::vector<FriendMember> list = ConvertMainFriends(Store::mainPageFriendListOrigin.value_or(std::vector<FriendsListData>{}));
  // Has to come before SeparateMainContent: the pages are made from this list, and rows cut
  // earlier would have no functions to call.
  bindMain(list);
  // Counts the friends, not the pages: 23 friends give 23 here, whatever the number of pages.
  mainPageFriendListCount = static_cast<int>(list.size());
  mainPageFriendList = SeparateMainContent(list);
  std::vector<std::uint32_t> effects;
  std::vector<std::uint32_t> frames;
  for (const FriendMember& m : list) {
    effects.push_back(m.nameEffectItemUID);
    frames.push_back(m.frameItemUID);
  }
  Routine load = m_decorationAssets.Load(effects, frames);
  co_yield std::move(load);
  s_decorations = &m_decorationAssets;
}

// Gives each friend the three actions its row can start. The functions are stored in a class-wide
// list that outlives the screen, so they hold a Ref, not `this`; called after the screen has gone,
// they do nothing. One helper serves all three because the operations share the signature (id,
// done).
void TownFriendsList_UICtrl::bindMain(std::vector<FriendMember>& list) {
  const platform::Ref<TownFriendsList_UICtrl> self(this);
  const auto bind = [self](Routine (TownFriendsList_UICtrl::*op)(int, std::function<void()>)) -> FriendAction {
    return [self, op](std::int32_t id, std::function<void()> done) {
      if (TownFriendsList_UICtrl* s = Live(self)) s->Run((s->*op)(id, std::move(done)));
    };
  };
  for (FriendMember& m : list) {
    m.sendHeartFunc = bind(&TownFriendsList_UICtrl::DoSendFriendHeart);
    m.takeHeartFunc = bind(&TownFriendsList_UICtrl::DoTakeFriendHeart);
    m.cancelRequestFunc = bind(&TownFriendsList_UICtrl::DoCancelFriendRequest);
  }
}

// Same course as the friends load, but no functions are bound and no frames are asked for: a
// request row shows only a name with its effect.
Routine TownFriendsList_UICtrl::DoGetFriendRequestList() {
  auto error = std::make_shared<E>();
  Routine call = request(Op([](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->GetFriendRequestInfo(cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  const std::vector<FriendRequestMember> list =
      ConvertFriendRequests(Store::requestPageUserListOrigin.value_or(std::vector<FriendRequestListData>{}));
  requestPageFriendListCount = static_cast<int>(list.size());
  requestPageUserList = SeparateMainContent(list);
  std::vector<std::uint32_t> effects;
  for (const FriendRequestMember& m : list) effects.push_back(m.nameEffectItemUID);
  const std::vector<std::uint32_t> noFrames;
  Routine load = m_decorationAssets.Load(effects, noFrames);
  co_yield std::move(load);
  s_decorations = &m_decorationAssets;
}

// Keeps the recommendations as one flat list, since their page has no page buttons.
Routine TownFriendsList_UICtrl::DoGetRecommendList() {
  auto error = std::make_shared<E>();
  Routine call =
      request(Op([](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->GetRecommendFriendsList(cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  recommendPageUserList =
      ConvertRecommendations(Store::recommendPageUserListOrigin.value_or(std::vector<FriendRecommendListData>{}));
  std::vector<std::uint32_t> effects;
  for (const FriendRecommendMember& m : recommendPageUserList) effects.push_back(m.nameEffectItemUID);
  const std::vector<std::uint32_t> noFrames;
  Routine load = m_decorationAssets.Load(effects, noFrames);
  co_yield std::move(load);
  s_decorations = &m_decorationAssets;
}

// `page` counts from 1 while SetMainPageInfo takes an index from 0, so page 1 shows
// mainPageFriendList[0]. The load comes first, since the index refers to the new list.
Routine TownFriendsList_UICtrl::ResetMainContentToPage(int page) {
  Routine load = DoGetMainFriendsList();
  co_yield std::move(load);
  mainPageFriendListCurrPage = page;
  if (TownFriendsList_TabControl* bar = Live(tabControl)) bar->ToTab(TownFriendsList_TabControl::Main, nullptr);
  SetMainPageInfo(page - 1);
}

// Unlike the friends version it does not switch tabs; it fills the request page wherever the user
// is.
Routine TownFriendsList_UICtrl::ResetRequestContentToPage(int page) {
  Routine load = DoGetFriendRequestList();
  co_yield std::move(load);
  requestPageFriendListCurrPage = page;
  SetRequestPageInfo(page - 1);
}

Routine TownFriendsList_UICtrl::ResetRecommendContent() {
  Routine load = DoGetRecommendList();
  co_yield std::move(load);
  const platform::Ref<TownFriendsList_UICtrl> self(this);
  // The page is looked up after the wait, as it may have gone meanwhile. Both functions hold a Ref
  // to the screen, because the page can call them at any later time.
  if (TownFriendsListRecommendPageController* page = Live(recommendPageController)) {
    page->Initial(
        recommendPageUserList,
        [self](std::string nickname, std::function<void(const SearchFriendData*)> done) {
          if (TownFriendsList_UICtrl* s = Live(self)) s->Run(s->DoSearchUser(std::move(nickname), std::move(done)));
        },
        [self] {
          if (TownFriendsList_UICtrl* s = Live(self)) s->ForceResetRecommendFriendsList();
        });
  }
}

// Draws one page of the list already loaded, without asking the server. With three pages, indexes
// 0 to 2 are drawn; -1, 3 or an empty list give the page null. The pointer handed over leads into
// the class-wide list and is good only until the next load replaces it.
void TownFriendsList_UICtrl::SetMainPageInfo(int pageIndex) {
  TownFriendsListMainPageController* page = Live(mainPageController);
  if (page == nullptr) return;
  if (mainPageFriendListCount != 0 && pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < mainPageFriendList.size()) {
    page->Initial(&mainPageFriendList[static_cast<std::size_t>(pageIndex)]);
  } else {
    page->Initial(nullptr);
  }
}

void TownFriendsList_UICtrl::SetRequestPageInfo(int pageIndex) {
  TownFriendsListRequestPageController* page = Live(requestPageController);
  if (page == nullptr) return;
  if (requestPageFriendListCount != 0 && pageIndex >= 0 &&
      static_cast<std::size_t>(pageIndex) < requestPageUserList.size()) {
    page->Initial(&requestPageUserList[static_cast<std::size_t>(pageIndex)]);
  } else {
    page->Initial(nullptr);
  }
}

// Callback of the friends tab; without the flag a press just shows what is there. The flag is
// lowered before the load starts, so a second press during the wait does not start another.
void TownFriendsList_UICtrl::ResetMainFriendsList() {
  if (!resetMainPageInfo) return;
  resetMainPageInfo = false;
  Run(ResetMainContentToPage(1));
}

void TownFriendsList_UICtrl::ResetRequestFriendsList() {
  if (!resetRequestPageInfo) return;
  resetRequestPageInfo = false;
  Run(ResetRequestContentToPage(1));
}

void TownFriendsList_UICtrl::ResetRecommendFriendsList() {
  if (resetRecommendPageInfo) {
    resetRecommendPageInfo = false;
    Run(ResetRecommendContent());
  }
  // Checked apart from the reload flag, so each press of this tab during a cool-down starts the
  // count again, whether or not the list is reloaded.
  if (refreshColdDown) {
    if (TownFriendsListRecommendPageController* page = Live(recommendPageController)) page->ReOpenRefreshFunc();
  }
}

// Used by the page's refresh button function: it ignores the reload flag, since the user asked for
// a new list.
void TownFriendsList_UICtrl::ForceResetRecommendFriendsList() { Run(ResetRecommendContent()); }

// --- friend operations --------------------------------------------------------------------------

Routine TownFriendsList_UICtrl::DoGetFriendDetailInfo(int userID, std::function<void(const DoFriendDetailInfo&)> display) {
  auto detail = std::make_shared<std::optional<DoFriendDetailInfo>>();
  auto error = std::make_shared<E>();
  Store::friendDetailErrorCode = 0;
  Routine call = request(
      [userID, detail](VoidDelegate<E> cb) {
        return PomeloRPC::REQ()->GetFriendDetailInfo(
            userID, VoidDelegate<E, const DoFriendDetailInfo*>([cb, detail](E e, const DoFriendDetailInfo* d) {
              // Copied into shared storage because the routine reads it only after the operation
              // has ended, when the pointer given to the callback may no longer be valid.
              if (d != nullptr) *detail = *d;
              if (cb) cb(e);
            }));
      },
      error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    const std::string key = FriendRefusalMessage(FriendOp::Detail, Store::friendDetailErrorCode);
    const platform::Ref<TownFriendsList_UICtrl> self(this);
    std::function<void()> onButton;
    // For this code the box's button also resets the friends page. The box can stay open longer
    // than the screen, so screen and page are both checked when the button is pressed.
    if (Store::friendDetailErrorCode == 3009) {
      onButton = [self] {
        if (TownFriendsList_UICtrl* s = Live(self)) {
          if (TownFriendsListMainPageController* page = Live(s->mainPageController)) page->ResetMainPageInfo();
        }
      };
    }
    ShowFriendMessage(key, *error, onButton);
    co_return;
  }
  // An answer without a record has nothing to show.
  if (*detail && display) display(**detail);
}


// `done` runs only after acceptance, so a refused heart leaves the row as it was.
Routine TownFriendsList_UICtrl::DoSendFriendHeart(int userID, std::function<void()> done) {
  auto error = std::make_shared<E>();
  Routine call = request(Op([userID](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->SendFriendHeart(userID, cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  if (done) done();
}

Routine TownFriendsList_UICtrl::DoTakeFriendHeart(int userID, std::function<void()> done) {
  auto error = std::make_shared<E>();
  // Each call reads the code of its own answer, never one left by an
  // earlier refusal.
  Store::takeFriendHeartErrorCode = 0;
  Routine call = request(
      Op([userID](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->TakeFriendHeart(userID, cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage(FriendRefusalMessage(FriendOp::TakeHeart, Store::takeFriendHeartErrorCode), *error);
    co_return;
  }
  if (done) done();
}

// Does not touch the class-wide list: the deleted friend stays in it until the next load, so
// `done` has to see to a reload.
Routine TownFriendsList_UICtrl::DeleteFriend(int userID, std::function<void()> done) {
  auto error = std::make_shared<E>();
  Routine call = request(Op([userID](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->DeleteFriend(userID, cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  if (done) done();
}

// `requestID` and `reply` go to the server unchanged, including the -1 that stands for every
// waiting request. Zeroing the code first keeps an earlier refusal from choosing this one's
// message.
Routine TownFriendsList_UICtrl::DoReplyFriendRequest(int requestID, int reply, std::function<void()> done) {
  auto error = std::make_shared<E>();
  Store::responseRequestErrorCode = 0;
  Routine call = request(Op([requestID, reply](IPomeloProtocol* p, VoidDelegate<E> cb) {
                           return p->ReplyFriendRequest(requestID, reply, cb);
                         }),
                         error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage(FriendRefusalMessage(FriendOp::Reply, Store::responseRequestErrorCode), *error);
    co_return;
  }
  if (done) done();
}

// Shares responseRequestErrorCode with DoReplyFriendRequest; the FriendOp passed to
// FriendRefusalMessage tells which of the two was refused.
Routine TownFriendsList_UICtrl::DoFriendRequest(int userID, std::function<void()> done) {
  auto error = std::make_shared<E>();
  Store::responseRequestErrorCode = 0;
  Routine call = request(
      Op([userID](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->CreateFriendRequest(userID, cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage(FriendRefusalMessage(FriendOp::Request, Store::responseRequestErrorCode), *error);
    co_return;
  }
  if (done) done();
}

Routine TownFriendsList_UICtrl::DoSearchUser(std::string nickname, std::function<void(const SearchFriendData*)> done) {
  auto error = std::make_shared<E>();
  // Emptied before the call, so an accepted answer that finds nobody is not mistaken for the
  // previous result.
  Store::searchFriendData.reset();
  Routine call = request(
      Op([nickname](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->SearchUser(nickname, cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  if (!Store::searchFriendData) {
    if (done) done(nullptr);
    co_return;
  }
  // Copied before the wait below, since another search started meanwhile would empty the store.
  // `done` gets the address of this local, which is valid only during the call.
  SearchFriendData found = *Store::searchFriendData;
  const std::vector<std::uint32_t> effects{ParseFriendProfile(found.user_data_s).nameEffectItemUID};
  const std::vector<std::uint32_t> noFrames;
  Routine load = m_decorationAssets.Load(effects, noFrames);
  co_yield std::move(load);
  s_decorations = &m_decorationAssets;
  if (done) done(&found);
}

// The list keeps the cancelled request until it is loaded again; the row's follow-up belongs in
// `done`.
Routine TownFriendsList_UICtrl::DoCancelFriendRequest(int requestID, std::function<void()> done) {
  auto error = std::make_shared<E>();
  Routine call = request(Op([requestID](IPomeloProtocol* p, VoidDelegate<E> cb) { return p->CancelFriendRequest(requestID, cb); }), error);
  co_yield std::move(call);
  if (*error != E::NONE) {
    ShowFriendMessage("#ID_MSG_SYSTEM_ERR", *error);
    co_return;
  }
  if (done) done();
}

// --- opener -------------------------------------------------------------------------------------

void TownFriendsListUI::OpenBasicUI(bool isAuto, std::function<void()> onClose) {
  // Input stays locked while the prefab loads, so a second tap cannot open another screen. The
  // callback unlocks first on both paths, and co_open then takes its own lock.
  pomelo_screen::LockInput();
  OpalAutoAsync::SpawnAsyncT<TownFriendsList_UICtrl>(
      kTemplate, VoidDelegate<TownFriendsList_UICtrl*>([isAuto, onClose](TownFriendsList_UICtrl* screen) {
        pomelo_screen::UnlockInput();
        if (screen == nullptr) {
          OpalLog::Error(std::string("[Friends] the friends screen could not be made from ") + kTemplate);
          if (onClose) onClose();
          return;
        }
        if (isAuto) screen->SetAutoTrue();
        // Set before co_open starts, so the listener is in place for any close that follows.
        screen->AddOnCloseListener(onClose);
        screen->Run(screen->co_open());
      }));
}
