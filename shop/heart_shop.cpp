/*
 * Runs the heart shop popup and its confirm box. A press on buy checks gold and hearts, the
 * confirm box then calls back into the shop, and the shop sends the request and reports the result
 * in a message box that closes both. Button, point and message callbacks hold a Ref and pass it
 * through Live, because the popup may be gone by the time they run; the shop's routines check the
 * same way after a wait before they touch members again. Listeners are added in enable() and taken
 * off in disable(), with m_listening keeping the two paired.
 */
#include "shop/heart_shop.h"

#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "shop/shop_popup.h"
#include "town/world/town_manager.h"
#include "shop/screen_steps.h"
#include "shop/shop_requests.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using namespace shop_screen;
using platform::Routine;

namespace {

// Groups thousands and still prints a digit for zero: 12500 becomes "12,500" and 0 becomes "0".
std::string Count(std::uint32_t n) { return platform::Format("{0:#,##0}", n); }

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
  if (platform::Text* t = Live(label)) t->SetText(text);
}

void SetInteractable(const platform::Ref<platform::CanvasGroup>& group, bool on) {
  if (platform::CanvasGroup* g = Live(group)) g->SetInteractable(on);
}

// Without a game this reads 0, which callers take as no gold and as no heart left.
std::uint32_t Points(PointKind kind) { return PomeloGame::__IsExist() ? PomeloGame::MyPoints().Get(kind) : 0; }

// Hearts can be refilled: none left and no unlimited hearts running.
bool CanRefill() { return !HeartMgr::IsPassive() && Points(PointKind::HEART) == 0; }

}  // namespace

// --- confirm box ---------------------------------------------------------------------

void PomeloHeartPurchase_UICtrl::initialize() {
  const platform::Ref<PomeloHeartPurchase_UICtrl> self(this);
  if (platform::Button* buy = m_buyButton.Get()) buy->OnClick().AddListener([self] {
      if (PomeloHeartPurchase_UICtrl* p = Live(self); p != nullptr && p->m_onBuyEvent) p->m_onBuyEvent();
    });
  if (platform::Button* close = m_closeButton.Get()) close->OnClick().AddListener([self] {
      if (PomeloHeartPurchase_UICtrl* p = Live(self)) p->CloseUI();
    });
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  SetText(m_gainHeartText, "x" + std::to_string(HeartMgr::MaxHeart()));
  SetText(m_priceText, std::to_string(HeartMgr::PurchasePrice()));
}

void PomeloHeartPurchase_UICtrl::OpenUI() {
  GetGameObject().SetActive(true);
  platform::StartRoutine(*this, co_open());
}

void PomeloHeartPurchase_UICtrl::CloseUI() {
  // Closing a box that is not shown changes nothing.
  if (!GetGameObject().ActiveInHierarchy()) return;
  platform::StartRoutine(*this, co_close());
}

Routine PomeloHeartPurchase_UICtrl::co_open() {
  // Without an opening timeline the box is left as it is and takes presses at once; with one,
  // input stays off until the timeline ends.
  if (Live(m_openPD) == nullptr) co_return;
  SetInteractable(m_canvasGroup, false);
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  SetInteractable(m_canvasGroup, true);
}

Routine PomeloHeartPurchase_UICtrl::co_close() {
  // Without a closing timeline the box hides at once.
  if (Live(m_closePD) != nullptr) {
    SetInteractable(m_canvasGroup, false);
    {
      auto step = PlayAndWait(m_closePD);
      co_yield std::move(step);
    }
    // Input goes back on before the box hides, since co_open() does not touch it when there is no
    // opening timeline and the next opening would show a dead box.
    SetInteractable(m_canvasGroup, true);
  }
  GetGameObject().SetActive(false);
}

// --- heart shop ----------------------------------------------------------------------

void PomeloHeartShop_UICtrl::SetData(bool isTown) {
  m_isTown = isTown;
  Show(m_requestBtn, isTown);
  // The stage variant sets neither job, so enable() and OpenImpl() skip the lock and the unlock.
  if (!isTown) return;
  // enable() runs this job and OpenImpl() runs the other one, so SetData(true) has to come before
  // the popup is enabled for the news to be locked during the opening.
  m__enableJob = [] {
    if (TownManager::IsExist()) TownManager::Inst()->TownNewsLock();
  };
  m__openImpeJob = [] {
    if (TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
  };
}

void PomeloHeartShop_UICtrl::initialize() {
  m_animator = GetGameObject().GetComponent<platform::Animator>();
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloHeartShop_UICtrl> self(this);
  const auto wire = [self](const platform::Ref<platform::Button>& button, void (PomeloHeartShop_UICtrl::*action)()) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
        if (PomeloHeartShop_UICtrl* shop = Live(self)) (shop->*action)();
      });
  };
  wire(m_closeBtn, &PomeloHeartShop_UICtrl::CloseUI);
  wire(m_buyBtn, &PomeloHeartShop_UICtrl::onClickedBuy);
  wire(m_requestBtn, &PomeloHeartShop_UICtrl::onClickedRequest);
  // Both listeners are built once and kept as members, because enable() and disable() hand these
  // same objects to the points container to add and to remove them.
  m_heartListener = [self](std::uint32_t o, std::uint32_t n) {
    if (PomeloHeartShop_UICtrl* shop = Live(self)) shop->onChangedHeart(o, n);
  };
  m_goldListener = [self](std::uint32_t, std::uint32_t n) {
    if (PomeloHeartShop_UICtrl* shop = Live(self)) SetText(shop->m_topGoldText, Count(n));
  };
}

void PomeloHeartShop_UICtrl::setup() {
  SetText(m_heartPriceText, std::to_string(HeartMgr::PurchasePrice()));
  SetText(m_gainHeartText, "x" + std::to_string(HeartMgr::MaxHeart()));
  const platform::Ref<PomeloHeartShop_UICtrl> self(this);
  // The confirm box knows nothing of hearts or gold; its buy button only runs this callback, and
  // the shop decides what happens.
  if (PomeloHeartPurchase_UICtrl* confirm = m_purchaseUI.Get()) confirm->SetData([self] {
      if (PomeloHeartShop_UICtrl* shop = Live(self)) shop->onConfirmBuy();
    });
}

void PomeloHeartShop_UICtrl::enable() {
  if (m__enableJob) m__enableJob();
  // The flag keeps a repeated enable from adding the listeners twice. With no game it stays false,
  // so a later enable can still register.
  if (!m_listening && PomeloGame::__IsExist()) {
    m_listening = true;
    if (HeartMgr::__IsExist()) HeartMgr::FW()->AddListener(this);
    PomeloGame::MyPoints().AddOnChanged(PointKind::HEART, m_heartListener);
    PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
  }
  Rewind(m_incHeartDirector);
  Rewind(m_openPD);
}

void PomeloHeartShop_UICtrl::disable() {
  if (!m_listening) return;
  m_listening = false;
  // The heart manager and the game are each tested again, as either may have gone since enable()
  // registered with them.
  if (HeartMgr::__IsExist()) HeartMgr::FW()->RemoveListener(this);
  if (PomeloGame::__IsExist()) {
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::HEART, m_heartListener);
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  }
}

void PomeloHeartShop_UICtrl::OnChangedRemainChargeTime(const std::string& text) {
  SetText(m_topChargeTimeText, text);
  SetText(m_chargeTimeText, text);
}

// At 0 only the top count changes. Any other value also shows the large count in place of the
// charge texts, and only a rise plays the gain timeline: 0 to 5 plays it, 5 to 4 just rewrites the
// numbers.
void PomeloHeartShop_UICtrl::onChangedHeart(std::uint32_t oldValue, std::uint32_t newValue) {
  SetText(m_topHeartTMP, Count(newValue));
  if (newValue == 0) return;
  Show(m_heartText, true);
  SetText(m_heartText, Count(newValue));
  Show(m_chargeText, false);
  Show(m_chargeTimeText, false);
  if (newValue > oldValue) {
    if (platform::PlayableDirector* pd = Live(m_incHeartDirector)) {
      // Going back to 0 makes a second gain during a running timeline play it from the start.
      pd->SetTime(0.0);
      pd->Play();
    }
  }
}

Routine PomeloHeartShop_UICtrl::PreOpenImpl() {
  const platform::Ref<PomeloHeartShop_UICtrl> self(this);
  // Spheres are synced before the base class prepares the popup and before the modal shows; a
  // count of 0 skips the step.
  if (m_consumedMagicSpheres != 0) {
    {
      auto step = CoSyncMagicSpheres(m_consumedMagicSpheres);
      co_yield std::move(step);
    }
    if (Live(self) == nullptr) co_return;
  }
  {
    auto step = PomeloPopupUIOpalComponent::PreOpenImpl();
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  if (ModalPanel* modal = Live(m_modal)) modal->Show();
}

Routine PomeloHeartShop_UICtrl::OpenImpl() {
  const platform::Ref<PomeloHeartShop_UICtrl> self(this);
  if (Live(m_openPD) != nullptr) {
    SetInteractable(m_canvasGroup, false);
    {
      auto step = PlayAndWait(m_openPD);
      co_yield std::move(step);
    }
    if (Live(self) == nullptr) co_return;
    SetInteractable(m_canvasGroup, true);
  }
  // Without an opening timeline the town's news is released at once, never
  // left locked.
  if (m__openImpeJob) m__openImpeJob();
}

Routine PomeloHeartShop_UICtrl::CloseImpl() {
  if (Live(m_closePD) == nullptr) co_return;
  // Unlike in the confirm box, input is not turned back on afterwards, so no press lands between
  // the timeline's end and the popup's removal.
  SetInteractable(m_canvasGroup, false);
  {
    auto step = PlayAndWait(m_closePD);
    co_yield std::move(step);
  }
}

void PomeloHeartShop_UICtrl::DestroyImpl() { platform::World::Current()->Destroy(GetGameObject()); }

void PomeloHeartShop_UICtrl::closeAll() {
  // Harmless when the confirm box is not showing, as its CloseUI() returns early then.
  if (PomeloHeartPurchase_UICtrl* confirm = Live(m_purchaseUI)) confirm->CloseUI();
  CloseUI();
}

void PomeloHeartShop_UICtrl::closingBox(const std::string& message, LocArgs args) {
  const platform::Ref<PomeloHeartShop_UICtrl> self(this);
  MsgBox::Builder builder;
  // Messages without arguments use the plain overload; only the success text passes any.
  if (args.empty()) {
    builder.SetMessage(message);
  } else {
    builder.SetMessage(message, std::move(args));
  }
  builder.SetActions({[self] {
    if (PomeloHeartShop_UICtrl* shop = Live(self)) shop->closeAll();
  }});
  builder.Build();
}

void PomeloHeartShop_UICtrl::onClickedBuy() {
  // Gold is checked before hearts, so a player short of both conditions hears about gold first. At
  // a price of 100, 99 gold stops here and 100 goes on.
  if (Points(PointKind::GOLD) < HeartMgr::PurchasePrice()) {
    // The first action opens the gold shop and the second is an empty delegate. Neither calls
    // closeAll(), so the heart shop is not closed from here.
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[] { PomeloShopUI::OpenGoldShop(); }, VoidDelegate<>{}})
        .Build();
    return;
  }
  if (CanRefill()) {
    if (PomeloHeartPurchase_UICtrl* confirm = m_purchaseUI.Get()) confirm->OpenUI();
    return;
  }
  closingBox("#ID_HEART_BUY_FAILED");
}

void PomeloHeartShop_UICtrl::onConfirmBuy() {
  // One refill at a time: a second press while the first is asked for
  // would buy twice.
  if (m_buying) return;
  // Checked again because a heart may have recharged, or unlimited hearts may have started, while
  // the confirm box was open.
  if (!CanRefill()) {
    closingBox("#ID_HEART_BUY_FAILED");
    return;
  }
  platform::StartRoutine(*this, co_purchase());
}

Routine PomeloHeartShop_UICtrl::co_purchase() {
  // Leaves before m_buying is set, so a missing request object does not block later presses.
  if (PomeloRPC::REQ() == nullptr) co_return;
  m_buying = true;
  const platform::Ref<PomeloHeartShop_UICtrl> self(this);
  // The optional keeps two outcomes apart: empty means no answer came, while a held NONE means the
  // purchase went through.
  auto answer = std::make_shared<std::optional<PomeloREQError>>();
  {
    auto step = shop_requests::Call(
        [](VoidDelegate<PomeloREQError> cb) { return PomeloRPC::REQ()->PurchaseHeart(std::move(cb)); }, answer);
    co_yield std::move(step);
  }
  // The check has to come before the flag is cleared, since m_buying belongs to an object that may
  // have been destroyed during the wait.
  if (Live(self) == nullptr) co_return;
  m_buying = false;
  // With no answer there is no message and nothing closes; the flag is already clear, so the
  // player can press buy again.
  if (!answer->has_value()) co_return;
  if (**answer != PomeloREQError::NONE) {
    closingBox("#ID_HEART_BUY_FAILED");
  } else {
    closingBox("#ID_HEART_BUY_SUCCESS_FORMAT", LocArgs{HeartMgr::MaxHeart()});
  }
}

void PomeloHeartShop_UICtrl::onClickedRequest() {
  // Asking the club follows the same condition as buying: no heart left and no unlimited hearts.
  if (!CanRefill()) {
    closingBox("#ID_HEART_REQUEST_FAILED");
    return;
  }
  // The hook is tested before it is called, so an unset one counts as no active club and ends in
  // the tutorial message below.
  if (HeartShopClubHooks::__IsActiveClub && HeartShopClubHooks::__IsActiveClub()) {
    if (HeartShopClubHooks::__OpenClubHeartUI) HeartShopClubHooks::__OpenClubHeartUI();
    return;
  }
  closingBox("#ID_CLUB_MSG_TUTORIAL_CONDITION");
}
