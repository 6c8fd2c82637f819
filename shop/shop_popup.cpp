/*
 * Spawns the shop popups from the modal configuration, reports spent magic spheres to the server,
 * and runs the main shop popup from opening to close. An opener sets the popup's data before
 * OpenUI; PreOpenImpl then loads the tabs, OpenImpl shows the chosen one, and CloseImpl and
 * PostCloseImpl stop the store refresh and drop the atlas leases. The open and close routines and
 * the listeners hold a Ref to the popup and test it with Live, because the popup may be gone by
 * the time they run on.
 */
#include "shop/shop_popup.h"

#include <algorithm>
#include <chrono>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/match_play_data.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/ui_contract.h"
#include "game/shell/user_activity_trigger.h"
#include "net/protocol/pomelo_rpc.h"
#include "shop/booster_shop.h"
#include "shop/heart_shop.h"
#include "shop/shared_atlases.h"
#include "town/world/town_manager.h"
#include "shop/shop_requests.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// Groups the thousands and keeps a lone zero: 1234567 reads 1,234,567 and 0 reads 0.
std::string Count(std::uint32_t n) { return platform::Format("{0:#,##0}", n); }

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
  if (platform::Text* t = Live(label)) t->SetText(text);
}

void SetInteractable(const platform::Ref<platform::CanvasGroup>& group, bool on) {
  if (platform::CanvasGroup* g = Live(group)) g->SetInteractable(on);
}

// Null when there is no modal system yet, or when its configuration is of another type than the
// game's own.
PomeloModalConfig* GameConfig() {
  ModalSystem* modal = ModalSystem::__IsExist() ? ModalSystem::FW() : nullptr;
  return modal != nullptr ? dynamic_cast<PomeloModalConfig*>(modal->GameCfg()) : nullptr;
}

// `field` is a pointer to member, so one function serves each popup the configuration has an
// origin object for. A null at any step (configuration, origin, spawned object, component) comes
// back as null, and the openers pass it on to their caller.
template <class T>
T* SpawnFrom(platform::Ref<platform::GameObject> PomeloModalConfig::*field) {
  PomeloModalConfig* config = GameConfig();
  platform::GameObject* origin = config != nullptr ? (config->*field).Get() : nullptr;
  if (origin == nullptr) return nullptr;
  platform::GameObject* spawned = OpalAuto::Spawn(origin);
  return spawned != nullptr ? spawned->GetComponent<T>() : nullptr;
}

// The spent count and the category go in before OpenUI, because PreOpenImpl reads the first and
// OpenImpl the second. SetCategory also switches the object off, and PreOpenImpl switches it on
// again once the tabs have loaded.
PomeloShop_UICtrl* OpenShop(PomeloShop_UICtrl::ShopCategory category, std::uint32_t consumed) {
  PomeloShop_UICtrl* shop = SpawnFrom<PomeloShop_UICtrl>(&PomeloModalConfig::PomeloShopUI);
  if (shop == nullptr) return nullptr;
  shop->SetSyncConsumedMagicSpheres(consumed);
  shop->SetCategory(category);
  shop->OpenUI();
  return shop;
}

}  // namespace

// --- openers ------------------------------------------------------------------------

PomeloShop_UICtrl* PomeloShopUI::OpenGoldShop() { return OpenShop(PomeloShop_UICtrl::ShopCategory::Gold, 0); }
PomeloShop_UICtrl* PomeloShopUI::OpenRubyShop() { return OpenShop(PomeloShop_UICtrl::ShopCategory::Ruby, 0); }
PomeloShop_UICtrl* PomeloShopUI::OpenGameItemShop() {
  return OpenShop(PomeloShop_UICtrl::ShopCategory::GameItem, 0);
}
PomeloShop_UICtrl* PomeloShopUI::OpenMatchGoldShop(std::uint32_t consumedMagicSpheres) {
  return OpenShop(PomeloShop_UICtrl::ShopCategory::Gold, consumedMagicSpheres);
}
PomeloShop_UICtrl* PomeloShopUI::OpenMatchGameItemShop(std::uint32_t consumedMagicSpheres) {
  return OpenShop(PomeloShop_UICtrl::ShopCategory::GameItem, consumedMagicSpheres);
}

PomeloHeartShop_UICtrl* PomeloShopUI::OpenHeartShop(std::uint32_t consumedMagicSpheres) {
  auto* shop = SpawnFrom<PomeloHeartShop_UICtrl>(&PomeloModalConfig::PomeloHeartShopUI);
  if (shop == nullptr) return nullptr;
  shop->SetSyncConsumedMagicSpheres(consumedMagicSpheres);
  shop->SetData(false);
  shop->OpenUI();
  return shop;
}

// Takes no count of spent spheres, and gives SetData true where OpenHeartShop gives false.
PomeloHeartShop_UICtrl* PomeloShopUI::OpenTownHeartShop() {
  auto* shop = SpawnFrom<PomeloHeartShop_UICtrl>(&PomeloModalConfig::PomeloHeartShopUI);
  if (shop == nullptr) return nullptr;
  shop->SetData(true);
  shop->OpenUI();
  return shop;
}

// The two booster openers differ only in the configuration field they spawn from; the order of
// data first, then OpenUI, is kept here for both.
static PomeloBoosterShop_UICtrl* OpenBooster(platform::Ref<platform::GameObject> PomeloModalConfig::*field, PointKind kind) {
  auto* shop = SpawnFrom<PomeloBoosterShop_UICtrl>(field);
  if (shop == nullptr) return nullptr;
  shop->SetData(kind);
  shop->OpenUI();
  return shop;
}

PomeloBoosterShop_UICtrl* PomeloShopUI::OpenBoosterShop(PointKind kind) {
  return OpenBooster(&PomeloModalConfig::BoosterShopUI, kind);
}

PomeloBoosterShop_UICtrl* PomeloShopUI::OpenBoosterActiveShop(PointKind kind) {
  return OpenBooster(&PomeloModalConfig::BoosterActiveShopUI, kind);
}

// --- magic spheres -------------------------------------------------------------------

Routine CoSyncMagicSpheres(std::uint32_t consumed) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  ShowBusy();
  // The callback shares ownership of both results, so it can still write to them if this routine's
  // frame is gone when the answer comes.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::NONE);
  // Without a manager the minimum date stands in, so the spent count is still reported.
  const timed::TimePoint stamp =
      MagicSphereManager::__IsExist() ? MagicSphereManager::FW()->Stamp() : timed::MinDate();
  const std::uint32_t remain = PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE);
  {
    // floor drops the fraction of a second: a stamp of 10:15:42.8 is sent as 10:15:42.
    Routine op = req->SyncMagicSpheres(CPomeloHelper::ToUTCStr(std::chrono::floor<std::chrono::seconds>(stamp)),
                                       remain, consumed, [answered, error](PomeloREQError e) {
                                         *answered = true;
                                         *error = e;
                                       });
    {
      auto step = AwaitOperation(std::move(op), answered);
      co_yield std::move(step);
    }
  }
  HideBusy();
  // Must come before the error test: `error` starts as NONE, so a call that ended without an
  // answer would otherwise pass for a success and clear the stage's counter.
  if (!*answered) co_return;
  if (*error != PomeloREQError::NONE) {
    SystemErrorBox(*error);
    co_return;
  }
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlay_Use_MagicSphere, static_cast<int>(consumed));
  // Reached only after the server took the count. On a failure or no answer the counter keeps its
  // value, so the same spheres can be reported at the next opening. Outside a running stage there
  // is no record to clear.
  if (CRunningMatchPlay::Record) CRunningMatchPlay::Record->m_consumedMagicSpheres = 0;
}

// --- popup ---------------------------------------------------------------------------

void PomeloShop_UICtrl::CategoryTabUI::SetSelected(bool selected) const {
  // Each object is optional, so a tab may have only one of the two looks.
  if (platform::GameObject* on = m_active.Get()) on->SetActive(selected);
  if (platform::GameObject* off = m_inactive.Get()) off->SetActive(!selected);
}

const platform::SpriteAtlas* PomeloShop_UICtrl::PointAtlas() { return shop_atlases::Point(); }

const platform::SpriteAtlas* PomeloShop_UICtrl::ItemAtlas(std::uint32_t itemUID) {
  return shop_atlases::ForItem(itemUID);
}

// The chain covers only the leases this call takes. Two items drawn from one atlas queue one load,
// and a list whose atlases are all held gives an empty chain.
std::shared_ptr<IAsyncChain> PomeloShop_UICtrl::GetItemAsset(const std::vector<RewardItemInfo>& items) {
  std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  for (const RewardItemInfo& item : items) {
    const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(item.UID);
    if (m_itemLeases.contains(address)) continue;
    auto lease = shop_atlases::Take(address);
    // Load() is asked before the lease is moved into the map, since the move leaves `lease` empty.
    // A lease with nothing to load is kept all the same.
    if (IOpalAsyncPtr load = lease->Load()) chain->SetAsync(load);
    m_itemLeases.emplace(address, std::move(lease));
  }
  return chain;
}

// One atlas serves every point icon, so the list only decides whether it is needed at all.
std::shared_ptr<IAsyncChain> PomeloShop_UICtrl::GetPointAsset(const std::vector<PointInfo>& points) {
  if (points.empty()) return OpalAsync::MakeChain();
  return GetPileAsset();
}

std::shared_ptr<IAsyncChain> PomeloShop_UICtrl::GetPileAsset() {
  std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  if (m_pointLease) return chain;
  m_pointLease = shop_atlases::Take(shop_atlases::kPointAtlas);
  if (IOpalAsyncPtr load = m_pointLease->Load()) chain->SetAsync(load);
  return chain;
}

// The category's number is its index in CategoryUIs. The bound covers a popup set up with fewer
// tabs: with three entries, ClothesPackage (3) gives null, and callers skip a null tab.
CPomeloShopCategoryUI* PomeloShop_UICtrl::Tab(ShopCategory category) const {
  const auto i = static_cast<std::size_t>(category);
  return i < CategoryUIs.size() ? Live(CategoryUIs[i]) : nullptr;
}

// Picks the tab to open on and shows nothing itself. Switching tabs in an open popup is the work
// of setCategory, with the small s.
void PomeloShop_UICtrl::SetCategory(ShopCategory category) {
  GetGameObject().SetActive(false);
  m_category = category;
}

void PomeloShop_UICtrl::initialize() {
  const platform::Ref<PomeloShop_UICtrl> self(this);
  // The click handlers capture a Ref instead of `this`, so a click that arrives after the popup is
  // gone does nothing. Buttons left unset are passed over.
  const auto wire = [self](const platform::Ref<platform::Button>& button, auto action) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
        if (PomeloShop_UICtrl* shop = Live(self)) action(*shop);
      });
  };
  wire(CloseBtn, [](PomeloShop_UICtrl& s) { s.onClickedClose(); });
  wire(GoldShopBtn, [](PomeloShop_UICtrl& s) { s.setCategory(ShopCategory::Gold); });
  wire(GoldCategoryBtn, [](PomeloShop_UICtrl& s) { s.setCategory(ShopCategory::Gold); });
  wire(RubyShopBtn, [](PomeloShop_UICtrl& s) { s.setCategory(ShopCategory::Ruby); });
  wire(RubyCategoryBtn, [](PomeloShop_UICtrl& s) { s.setCategory(ShopCategory::Ruby); });
  wire(GameItemCategoryBtn, [](PomeloShop_UICtrl& s) { s.setCategory(ShopCategory::GameItem); });
  wire(ClothesCategoryBtn, [](PomeloShop_UICtrl& s) { s.setCategory(ShopCategory::ClothesPackage); });
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  SetText(GoldPointText, "");
  SetText(RubyPointText, "");
  // Both listeners are kept as fields because disable() has to hand back the same ones that
  // enable() registered. The gold one writes the new value it is given; the ruby one ignores its
  // arguments and reads the total afresh.
  m_goldListener = [self](std::uint32_t, std::uint32_t now) {
    if (PomeloShop_UICtrl* shop = Live(self)) SetText(shop->GoldPointText, Count(now));
  };
  m_rubyListener = [self](std::uint32_t, std::uint32_t) {
    if (PomeloShop_UICtrl* shop = Live(self)) shop->writeRuby();
  };
}

void PomeloShop_UICtrl::writeRuby() { SetText(RubyPointText, Count(PomeloGame::MyTotalRuby())); }

void PomeloShop_UICtrl::enable() {
  // Puts the opening timeline's first frame on the objects, so they do not show another pose
  // before OpenImpl plays it.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  // m_following keeps the listeners from being added twice if enable() runs again without a
  // disable() between.
  if (PomeloGame::__IsExist() && !m_following) {
    m_following = true;
    PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
    writeRuby();
    PomeloGame::OnChangedRuby += m_rubyListener;
  }
  // m_newsLocked records that this popup took the lock; OpenImpl gives it back after the opening
  // timeline.
  if (TownManager::IsExist()) {
    TownManager::Inst()->TownNewsLock();
    m_newsLocked = true;
  }
  beginRefresh();
}

void PomeloShop_UICtrl::disable() {
  if (m_following) {
    m_following = false;
    // The gold listener sits in the game's point container, so it is removed only while the game
    // exists; the ruby delegate is reached without that test.
    if (PomeloGame::__IsExist()) PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
    PomeloGame::OnChangedRuby -= m_rubyListener;
  }
}

Routine PomeloShop_UICtrl::PreOpenImpl() {
  const platform::Ref<PomeloShop_UICtrl> self(this);
  // The spheres are reported before any tab loads, and a count of 0 skips the call. The routine
  // gives no result back, so the popup goes on opening even if the report failed.
  if (m_consumedMagicSpheres != 0) {
    {
      auto step = CoSyncMagicSpheres(m_consumedMagicSpheres);
      co_yield std::move(step);
    }
    // Members may be touched after a wait only once this test has passed; the same holds after
    // each tab below.
    if (Live(self) == nullptr) co_return;
  }
  // Tabs load one after another in the order of the enum, and the popup stays off until the last
  // is done.
  for (std::size_t i = 0; i < kCount; ++i) {
    CPomeloShopCategoryUI* tab = Tab(static_cast<ShopCategory>(i));
    if (tab == nullptr) continue;
    {
      auto step = tab->PreOpen(*this);
      co_yield std::move(step);
    }
    if (Live(self) == nullptr) co_return;
  }
  GetGameObject().SetActive(true);
}

Routine PomeloShop_UICtrl::OpenImpl() {
  const platform::Ref<PomeloShop_UICtrl> self(this);
  // Everything is hidden first, whatever state the spawned object came in, so exactly the chosen
  // tab is left showing. Tabs and CategoryUIs are separate lists that may differ in length, hence
  // a bound for each.
  for (std::size_t i = 0; i < kCount; ++i) {
    if (CPomeloShopCategoryUI* tab = Tab(static_cast<ShopCategory>(i))) tab->HideUI();
    if (i < Tabs.size()) Tabs[i].SetSelected(false);
  }
  if (CPomeloShopCategoryUI* tab = Tab(m_category)) tab->ShowUI();
  const auto current = static_cast<std::size_t>(m_category);
  if (current < Tabs.size()) Tabs[current].SetSelected(true);
  // While the timeline plays this also holds off closing, because onClickedClose tests the same
  // flag.
  SetInteractable(m_canvasGroup, false);
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  SetInteractable(m_canvasGroup, true);
  if (m_newsLocked && TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
  m_newsLocked = false;
}

void PomeloShop_UICtrl::setCategory(ShopCategory category) {
  // Clicking the current tab changes nothing, so its scroll position stays.
  if (category == m_category) return;
  // Taken before m_category changes. Going from Gold to Ruby hides tab 0 and clears its mark, then
  // shows tab 1, scrolls it back and marks it.
  const auto old = static_cast<std::size_t>(m_category);
  if (CPomeloShopCategoryUI* tab = Tab(m_category)) tab->HideUI();
  if (old < Tabs.size()) Tabs[old].SetSelected(false);
  m_category = category;
  if (CPomeloShopCategoryUI* tab = Tab(category)) {
    tab->ShowUI();
    tab->ResetScrollRT();
  }
  const auto now = static_cast<std::size_t>(category);
  if (now < Tabs.size()) Tabs[now].SetSelected(true);
}

void PomeloShop_UICtrl::onClickedClose() {
  const platform::CanvasGroup* group = Live(m_canvasGroup);
  // Ignores clicks while the opening or closing timeline runs. A popup without a canvas group can
  // be closed at any time.
  if (group != nullptr && !group->Interactable()) return;
  CloseUI();
}

Routine PomeloShop_UICtrl::CloseImpl() {
  const platform::Ref<PomeloShop_UICtrl> self(this);
  SetInteractable(m_canvasGroup, false);
  // Stopped before the closing timeline, so neither a refresh nor its failure box turns up while
  // the popup is on its way out.
  if (m_refreshStoreCO) platform::StopRoutine(*m_refreshStoreCO);
  m_refreshStoreCO.reset();
  {
    auto step = PlayAndWait(m_closePD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  SetInteractable(m_canvasGroup, true);
}

void PomeloShop_UICtrl::PostCloseImpl() {
  // The leases go only now, after the closing timeline, because the rows still draw their sprites
  // while it plays.
  m_itemLeases.clear();
  m_pointLease.reset();
  GetGameObject().SetActive(false);
}

// A popup gone without closing (the scene or the run ended) drops its
// leases while the content service that lent them still stands.
void PomeloShop_UICtrl::onCleanup() {
  m_itemLeases.clear();
  m_pointLease.reset();
}

void PomeloShop_UICtrl::DestroyImpl() { platform::World::Current()->Destroy(GetGameObject()); }

void PomeloShop_UICtrl::beginRefresh() {
  // Keeps a single refresh running per popup. A routine that has ended counts as not refreshing,
  // so a later enable() can start a new one.
  if (IsRefreshing()) return;
  m_refreshStoreCO = platform::StartRoutine(*this, co_refreshStore());
}

Routine PomeloShop_UICtrl::co_refreshStore() {
  if (!PomeloGame::__IsExist()) co_return;
  const platform::UtcStamp stamp = PomeloGame::MyStoreInfo().RefreshStamp;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // A stamp already passed still waits one frame, so the restart below never turns into a loop
  // within one frame. Otherwise the difference is waited out in seconds: a count of 90 waits 90
  // seconds.
  if (stamp <= now) {
    co_yield platform::WaitNextFrame{};
  } else {
    co_yield platform::WaitForSecondsRealtime{static_cast<float>((stamp - now).count())};
  }
  if (PomeloRPC::REQ() == nullptr) co_return;
  auto answer = std::make_shared<std::optional<PomeloREQError>>();
  {
    auto step = shop_requests::Call(
        [](VoidDelegate<PomeloREQError> cb) { return PomeloRPC::REQ()->SyncStoreInfo(std::move(cb)); }, answer);
    co_yield std::move(step);
  }
  // No answer at all is reported as Unknown, so the box below always has an error to name.
  const PomeloREQError error = answer->value_or(PomeloREQError::Unknown);
  if (answer->has_value() && error == PomeloREQError::NONE) {
    // Only the tab on show is told of the new store state.
    if (CPomeloShopCategoryUI* tab = Tab(m_category)) tab->OnRefresh();
    // The next round is a new routine that reads RefreshStamp afresh. Its handle replaces this
    // one's, so CloseImpl stops the round that is waiting, not the one ending here.
    m_refreshStoreCO = platform::StartRoutine(*this, co_refreshStore());
    co_return;
  }
  // The box says what failed and has its one confirm button; no further
  // refresh runs while this popup stays open.
  ILocalizationSystem* loc = LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW() : nullptr;
  // Without a localization system the text is empty and the box shows just the error's name in
  // brackets.
  const std::string text = loc != nullptr ? loc->GetLocalizedText("ID_MSG_STORE_INFO_UPDATE_FAILD") : "";
  MsgBox::Builder()
      .SetMessage(platform::Format("{0}[{1}]", text, std::string(ToString(error))))
      .SetActions({VoidDelegate<>{}})
      .Build();
  m_refreshStoreCO.reset();
}
