/*
 * Sells cash packages through a page with a list and a detail panel, and through promotion popups
 * shown on entering the town. Screens are spawned by SpawnScreen under an input lock, load their
 * icon atlases, fill themselves from the shop table and play an opening animation. The page lists
 * packages that are inside their sale window and active in the store, and rebuilds itself when a
 * window ends or the store refreshes. Promotions are decided by promotion_rules on a copy of the
 * game's saved marks, which are written back only when a promotion fires. The red dots rest on a
 * saved list of packages already seen.
 */
#include "shop/cash_package_ui.h"

#include <algorithm>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/red_dot.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "shop/shared_atlases.h"
#include "shop/shop_popup.h"
#include "shop/shop_requests.h"
#include "shop/shop_rules.h"
#include "shop/screen_steps.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using namespace shop_screen;
using platform::Routine;
using promotion_rules::Promotion;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = Live(object)) o->SetActive(on);
}

// Null when there is no game, and Shop() below is also null when the game has no shop table, so
// callers test both.
PomeloGame* Game() { return PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr; }
const PersistentShopData* Shop() {
  PomeloGame* game = Game();
  return game != nullptr ? game->ShopTable() : nullptr;
}
platform::UtcStamp Now() { return CPomeloHelper::UtcNow(); }

// Routines that outlive the screen that started them run on the game
// root, which lives for the whole run.
void RunOnRoot(Routine routine) {
  if (PomeloGame* game = Game()) {
    platform::StartRoutine(*game, std::move(routine));
  } else {
    OpalApp::StartCo(std::move(routine));
  }
}

// The atlases a package's icons need, taken once each into `leases`.
void TakeAtlases(const PersistentCashPackageGoods& goods, std::vector<std::shared_ptr<CRewardAtlasLease>>& leases,
                 const std::shared_ptr<IAsyncChain>& chain) {
  // Each lease goes to Keep together with the caller's chain, so a screen can pass several
  // packages through here and then wait once for all of them.
  const auto keep = [&](std::shared_ptr<CRewardAtlasLease> lease) { shop_atlases::Keep(leases, *chain, std::move(lease)); };
  keep(shop_atlases::Take(CPomeloUIHelper::_SHOP_ICON_SPRITE_ATLAS));
  // Each item names its own atlas by UID, while all points share one, taken only when the package
  // gives points.
  for (const RewardItemInfo& item : goods.Items) keep(shop_atlases::TakeForItem(item.UID));
  if (!goods.Points.empty()) keep(shop_atlases::Take(shop_atlases::kPointAtlas));
}

// Spawns a screen behind the counted input lock. A template that brings no
// screen gives the lock back all the same and says so, so the town is
// never left locked behind a missing popup.
template <class T>
Routine SpawnScreen(const char* address, VoidDelegate<T*> ready) {
  // The address is kept as a bare pointer across the wait, so it must outlive the routine; the
  // callers here pass the screens' own kTemplate constants.
  LockInput();
  // Held as a Ref and looked up after the wait, because the new screen may already be gone by the
  // time this routine resumes.
  auto made = std::make_shared<platform::Ref<T>>();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<T>(address, VoidDelegate<T*>([made](T* copy) { *made = copy; }));
  if (spawn != nullptr) co_yield spawn;
  UnlockInput();
  T* copy = Live(*made);
  if (copy == nullptr) {
    OpalLog::Error(platform::Format("[Pomelo] PomeloCashPackageUI: \"{0}\" brought no screen", address));
    // A null screen is still reported. The openers below answer it by calling onClose at once,
    // which keeps co_promotions from waiting for a popup that never appeared.
    if (ready) ready(nullptr);
    co_return;
  }
  if (ready) ready(copy);
}

}  // namespace

// --- goods view ---------------------------------------------------------------------------

void PomeloCashPackageGoodsView_UICtrl::SetGoods(const PersistentCashPackageGoods& goods) {
  if (platform::Image* icon = Live(m_shopIcon)) {
    // This lease lasts only for this block. The page and the popups have loaded the same atlas
    // through TakeAtlases and hold it in m_leases before they call SetGoods.
    const std::shared_ptr<CRewardAtlasLease> lease = shop_atlases::Take(CPomeloUIHelper::_SHOP_ICON_SPRITE_ATLAS);
    // A package without an icon of its own shows none, never the one before it.
    const platform::SpriteAtlas* atlas = lease ? lease->Atlas() : nullptr;
    icon->SetSprite(atlas != nullptr ? CPomeloUIHelper::GetShopIconSpriteAtlas(*atlas, goods.UID) : nullptr);
  }
  SetLabel(Live(m_name), goods.Name);
  shop_rows::FillIcons(m_icons, goods.Items, goods.Points, true);
  // A product the store does not list keeps the template's price text.
  if (PomeloIAP::__IsExist()) {
    if (const auto* product = PomeloIAP::FW()->FindProduct(goods.ProductID)) {
      if (platform::Text* price = Live(m_price)) price->SetText(product->localizedPrice);
    }
  }
}

// --- list entry ---------------------------------------------------------------------------

void PomeloCashPackagePiece_UICtrl::initialize() {
  const platform::Ref<PomeloCashPackagePiece_UICtrl> self(this);
  if (platform::Button* b = m_selectBtn.Get()) b->OnClick().AddListener([self] {
      // The piece knows nothing of the page: it reports its index, and the listener set by setUI
      // decides what the selection means.
      if (PomeloCashPackagePiece_UICtrl* p = Live(self); p != nullptr && p->m_onSelect) p->m_onSelect(p->m_index);
    });
}

void PomeloCashPackagePiece_UICtrl::SetUI(int index, const PersistentCashPackageGoods& goods) {
  // The index is the piece's position in the page's m_pieces, which onClickedSelectPiece relies on
  // to find it again.
  m_index = index;
  m_goods = goods;
  SetLabel(Live(m_nameText), goods.Name);
  SetActive(m_redDotPanel, PomeloCashPackageUI::__IsRedDot(goods.UID));
}

void PomeloCashPackagePiece_UICtrl::SetSelect(bool isSelect) {
  SetActive(m_selectPanel, isSelect);
  SetActive(m_unselectPanel, !isSelect);
}

void PomeloCashPackagePiece_UICtrl::OFFRedDot() { SetActive(m_redDotPanel, false); }

// --- detail and purchase panel ------------------------------------------------------------

void PomeloCashPackageInfo_UICtrl::initialize() {
  const platform::Ref<PomeloCashPackageInfo_UICtrl> self(this);
  if (platform::Button* b = m_purchaseBtn.Get()) b->OnClick().AddListener([self] {
      if (PomeloCashPackageInfo_UICtrl* p = Live(self)) p->onClickedPurchase();
    });
  // Clears the authored text, so no limit is shown before the first package is set.
  if (platform::Text* t = Live(m_buyLimitText)) t->SetText("");
}

void PomeloCashPackageInfo_UICtrl::SetUI(const PersistentCashPackageGoods& goods) {
  // Kept because the purchase button and updatePurchaseUI work on the package shown last.
  m_goods = goods;
  if (PomeloCashPackageGoodsView_UICtrl* view = Live(m_goodsUI)) view->SetGoods(goods);
  if (platform::Text* dates = Live(m_dateTimeText)) {
    const auto& windows = PomeloGame::GetCashPackageInfos();
    const auto it = std::find_if(windows.begin(), windows.end(), [&](const CCashPackageInfo& w) {
      return w.m_uid == goods.UID;
    });
    if (it != windows.end()) {
      SetLabel(dates, "#ID_UI_MENT_CASHPACKAGE_DATETIME",
               LocArgs{LocalStampText(it->m_startStamp), LocalStampText(it->m_endStamp)});
    } else {
      // The panel is reused for each selection, so a package without a window has to wipe the
      // dates of the one before it.
      dates->SetText("");
    }
  }
  updatePurchaseUI();
}

// Runs on each SetUI and again after a purchase, so that a package whose limit has just been used
// up shows it without being selected anew. A missing shop table passes a null limit to BuyLimit.
void PomeloCashPackageInfo_UICtrl::updatePurchaseUI() {
  if (!m_goods) return;
  const PersistentShopData* shop = Shop();
  const shop_rules::BuyLimitView view =
      shop_rules::BuyLimit(shop != nullptr ? shop->GetBuyLimit(m_goods->UID) : nullptr, PomeloGame::MyStoreInfo());
  platform::Button* button = Live(m_purchaseBtn);
  platform::Text* text = Live(m_buyLimitText);
  // An unlimited package sells and says nothing of a limit, whatever the
  // package shown before it said.
  if (!view.hasLimit) {
    if (button != nullptr) button->SetInteractable(true);
    if (text != nullptr) text->SetText("");
    return;
  }
  shop_rows::ApplyBuyLimit(m_goods->UID, button, text);
}

void PomeloCashPackageInfo_UICtrl::onClickedPurchase() {
  if (!m_goods || m_purchasing) return;
  const auto& windows = PomeloGame::GetCashPackageInfos();
  const auto it = std::find_if(windows.begin(), windows.end(), [&](const CCashPackageInfo& w) {
    return w.m_uid == m_goods->UID;
  });
  const platform::UtcStamp now = Now();
  // Checked at the click because the window may have closed while the panel was open. Both ends
  // are excluded, so a click exactly at the end stamp is refused. A package without any window
  // passes here, although setUI would not list it.
  if (it != windows.end() && !(it->m_startStamp < now && now < it->m_endStamp)) {
    MsgBox::Builder().SetMessage("#ID_UI_MENT_CASHPACKAGE_DATETIME_END_TRY").SetActions({VoidDelegate<>{}}).Build();
    return;
  }
  // Set before the routine starts and cleared when the store step ends, so a second tap in between
  // does nothing.
  m_purchasing = true;
  platform::StartRoutine(*this, co_purchase(*m_goods));
}

// The package is taken by value: the panel may be showing another one when the store answers, and
// the reward must be for the one that was bought.
Routine PomeloCashPackageInfo_UICtrl::co_purchase(PersistentCashPackageGoods goods) {
  const platform::Ref<PomeloCashPackageInfo_UICtrl> self(this);
  if (!PomeloIAP::__IsExist()) {
    m_purchasing = false;
    co_return;
  }
  auto store = std::make_shared<shop_requests::StorePurchase>();
  {
    auto step = shop_requests::BuyFromStore(goods.ProductID, store);
    co_yield std::move(step);
  }
  PomeloCashPackageInfo_UICtrl* panel = Live(self);
  if (panel == nullptr) co_return;
  // Cleared before the result is looked at, so success, failure and cancelling all make the button
  // usable again.
  panel->m_purchasing = false;
  if (*store->bought) {
    if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
      reward->AddReward(goods.Items);
      reward->AddReward(goods.Points);
      reward->OpenUI();
    }
    panel->updatePurchaseUI();
    co_return;
  }
  // Only a purchase that ends as Unsold() goes on to reload the store list. The page is then
  // rebuilt, since setUI leaves out products that the store does not report as active.
  if (!store->Unsold()) co_return;
  auto step = shop_requests::ReloadStoreList([self](bool ok) {
    PomeloCashPackageInfo_UICtrl* p = Live(self);
    // A failed reload keeps the page as it is; the panel may also have gone in the meantime.
    if (p == nullptr || !ok) return;
    if (PomeloCashPackage_UICtrl* page = Live(p->m_parent)) page->setUI();
  });
  co_yield std::move(step);
}

// --- page ---------------------------------------------------------------------------------

void PomeloCashPackage_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloCashPackage_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (PomeloCashPackage_UICtrl* p = Live(self)) p->onClickedClose();
    });
  // Gives the panel its way back to the page, which it needs to rebuild the list after a store
  // reload.
  if (PomeloCashPackageInfo_UICtrl* info = Live(m_infoUI)) info->m_parent = self;
  // The prefab sits in the page as a pattern only. Pieces spawned from it are switched on one by
  // one in setUI.
  if (PomeloCashPackagePiece_UICtrl* prefab = Live(m_piecePrefab)) prefab->GetGameObject().SetActive(false);
}

void PomeloCashPackage_UICtrl::disable() { m_leases.clear(); }

void PomeloCashPackage_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

Routine PomeloCashPackage_UICtrl::co_open() {
  const platform::Ref<PomeloCashPackage_UICtrl> self(this);
  // Input stays locked through the loading and the opening animation. Both endings of this routine
  // must give the lock back.
  LockInput();
  Rewind(m_openPD);
  if (const PersistentShopData* shop = Shop(); shop != nullptr && !shop->CashPackageGoodsTbl.empty()) {
    std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
    // Takes the atlases of every package in the table and not just those on sale, so a later setUI
    // can list one whose window has opened since without loading again.
    for (const PersistentCashPackageGoods& goods : shop->CashPackageGoodsTbl) TakeAtlases(goods, m_leases, chain);
    auto step = std::static_pointer_cast<IOpalAsync>(chain);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // Must follow the wait, as the icons are drawn from the atlases loaded above.
  setUI();
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  UnlockInput();
}

int PomeloCashPackage_UICtrl::findIndexByTag() const {
  // Falls back to the first piece when no tag was asked for or when the tagged package is not in
  // the list, for example because its window has closed.
  if (m_tag == CashPackageTag::None) return 0;
  for (const auto& ref : m_pieces) {
    if (const PomeloCashPackagePiece_UICtrl* p = Live(ref); p != nullptr && p->GetGoods().CashPackageTag == m_tag) {
      return p->GetIndex();
    }
  }
  return 0;
}

// Rebuilds the whole page: drops the old pieces, spawns one for each package on sale, picks the
// selection and restarts the refresh wait. It runs on opening, after a store sync and after a
// store list reload, and each time the selection goes back to the tagged or first piece.
void PomeloCashPackage_UICtrl::setUI() {
  for (const auto& ref : m_pieces) {
    if (PomeloCashPackagePiece_UICtrl* p = Live(ref)) platform::World::Current()->Destroy(p->GetGameObject());
  }
  m_pieces.clear();
  const PersistentShopData* shop = Shop();
  const PomeloCashPackagePiece_UICtrl* prefab = Live(m_piecePrefab);
  platform::GameObject* root = Live(m_pieceRootPanel);
  std::optional<platform::UtcStamp> earliestEnd;
  // One reading of the clock serves the whole pass, so all packages are judged at the same moment.
  const platform::UtcStamp now = Now();
  if (shop != nullptr && prefab != nullptr && root != nullptr) {
    const platform::Ref<PomeloCashPackage_UICtrl> self(this);
    for (const PersistentCashPackageGoods& goods : shop->CashPackageGoodsTbl) {
      // Without the purchase service nothing can be sold, and the list stays empty.
      if (!PomeloIAP::__IsExist() || !PomeloIAP::FW()->IsActiveProduct(goods.ProductID)) continue;
      const auto& windows = PomeloGame::GetCashPackageInfos();
      const auto it = std::find_if(windows.begin(), windows.end(), [&](const CCashPackageInfo& w) {
        return w.m_uid == goods.UID;
      });
      // A package needs a window to be listed, and the start and end stamps themselves lie outside
      // it.
      if (it == windows.end() || !(it->m_startStamp < now && now < it->m_endStamp)) continue;
      if (!earliestEnd || it->m_endStamp < *earliestEnd) earliestEnd = it->m_endStamp;
      PomeloCashPackagePiece_UICtrl* piece = OpalAuto::SpawnT(prefab, *root);
      if (piece == nullptr) continue;
      piece->GetGameObject().SetActive(true);
      StackBelow(*piece, m_pieces.size());
      // The number of pieces so far is the new index, so packages that were skipped leave no gaps:
      // with A and C on sale and B not, A gets 0 and C gets 1.
      piece->SetUI(static_cast<int>(m_pieces.size()), goods);
      // The listener looks the page up on each call instead of holding a bare pointer to it.
      piece->AddListenerOnSelect(VoidDelegate<int>([self](int index) {
        if (PomeloCashPackage_UICtrl* page = Live(self)) page->onClickedSelectPiece(index);
      }));
      m_pieces.emplace_back(piece);
    }
  }
  m_selectIdx = findIndexByTag();
  for (const auto& ref : m_pieces) {
    PomeloCashPackagePiece_UICtrl* p = Live(ref);
    if (p == nullptr) continue;
    const bool selected = p->GetIndex() == m_selectIdx;
    p->SetSelect(selected);
    if (selected) {
      if (PomeloCashPackageInfo_UICtrl* info = Live(m_infoUI)) info->SetUI(p->GetGoods());
    }
  }
  // The earlier wait is stopped before a new one starts, so the page never has two refreshes
  // pending.
  StopAndForget(m_refreshStoreCO);
  platform::UtcStamp at = PomeloGame::MyStoreInfo().RefreshStamp;
  // Waits for whichever comes first. With a store refresh at 11:00 and windows ending at 10:00 and
  // 12:00, the page refreshes at 10:00, when the first package has to leave the list.
  if (earliestEnd && *earliestEnd < at) at = *earliestEnd;
  m_nextRefresh = at;
  m_refreshStoreCO = platform::StartRoutine(*this, co_refreshStore(at));
}

void PomeloCashPackage_UICtrl::onClickedSelectPiece(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_pieces.size()) return;
  PomeloCashPackagePiece_UICtrl* piece = Live(m_pieces[static_cast<std::size_t>(index)]);
  if (piece == nullptr) return;
  const std::uint32_t uid = piece->GetGoods().UID;
  // Handled before the test for the same index, because setUI selects a piece without clearing its
  // dot; tapping that piece must still mark it as seen.
  if (PomeloCashPackageUI::__IsRedDot(uid)) {
    piece->OFFRedDot();
    PomeloCashPackageUI::__OFFRedDot(uid);
  }
  if (index == m_selectIdx) return;
  // The old index may point past the list, as it is 0 even when there are no pieces.
  if (static_cast<std::size_t>(m_selectIdx) < m_pieces.size()) {
    if (PomeloCashPackagePiece_UICtrl* old = Live(m_pieces[static_cast<std::size_t>(m_selectIdx)])) {
      old->SetSelect(false);
    }
  }
  m_selectIdx = index;
  piece->SetSelect(true);
  if (PomeloCashPackageInfo_UICtrl* info = Live(m_infoUI)) info->SetUI(piece->GetGoods());
}

Routine PomeloCashPackage_UICtrl::co_refreshStore(platform::UtcStamp at) {
  const platform::Ref<PomeloCashPackage_UICtrl> self(this);
  {
    // Done as soon as the clock reaches the stamp, equality included. A stamp already in the past
    // ends the wait at its first check.
    platform::WaitUntil due{[at] { return !(Now() < at); }};
    co_yield std::move(due);
  }
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr || Live(self) == nullptr) co_return;
  // The awaited moment has come, so there is no next refresh to show until setUI sets one.
  m_nextRefresh.reset();
  auto answered = std::make_shared<bool>(false);
  // Starts as Unknown, so a request that ends without an answer takes the failure path below.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->SyncStoreInfo([answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    auto step = AwaitOperation(std::move(op), answered);
    co_yield std::move(step);
  }
  HideBusy();
  PomeloCashPackage_UICtrl* page = Live(self);
  if (page == nullptr) co_return;
  // The handle is dropped before setUI is called, because setUI stops whatever routine it finds
  // there and that would be this one, still running.
  page->m_refreshStoreCO.reset();
  if (*error == PomeloREQError::NONE) {
    // The rebuild also starts the wait for the next refresh.
    page->setUI();
    co_return;
  }
  MsgBox::Builder()
      .SetMessage(platform::Format("{0}[{1}]", Localized("ID_MSG_STORE_INFO_UPDATE_FAILD"), ToString(*error)))
      .SetActions({VoidDelegate<>{}})
      .Build();
}

void PomeloCashPackage_UICtrl::onClickedClose() {
  // Not cleared again, since closing ends the page; further taps during the animation are ignored.
  if (m_closing) return;
  m_closing = true;
  platform::StartRoutine(*this, co_close());
}

Routine PomeloCashPackage_UICtrl::co_close() {
  const platform::Ref<PomeloCashPackage_UICtrl> self(this);
  // Stopped first, so no refresh can rebuild the list or open a message while the page is closing.
  StopAndForget(m_refreshStoreCO);
  m_nextRefresh.reset();
  // Tapping pieces changes only the saved list and the piece's own dot. The package entry's dot is
  // worked out again here, once for the whole visit.
  PomeloCashPackageUI::__CheckRedDot();
  {
    auto step = PlayLocked(m_closePD);
    co_yield std::move(step);
  }
  // Stands before the page is looked up, so the list of new items is cleared even if the page has
  // gone.
  if (PomeloGame::__IsExist()) PomeloGame::UserNewItems().clear();
  PomeloCashPackage_UICtrl* page = Live(self);
  if (page == nullptr) co_return;
  // Copied out because the page may no longer exist once it has been closed or destroyed.
  const VoidDelegate<> onClose = page->m_onClose;
  if (ModalPanel* modal = Live(page->m_modal)) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(page->GetGameObject());
  }
  if (onClose) onClose();
}

// --- promotion popups ---------------------------------------------------------------------

void CCashPackagePopup::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<CCashPackagePopup> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (CCashPackagePopup* p = Live(self)) p->onClickedClose();
    });
  if (platform::Button* b = m_moveBtn.Get()) b->OnClick().AddListener([self] {
      if (CCashPackagePopup* p = Live(self)) p->onClickedMove();
    });
}

// Holds the popup at the start of its opening animation, which co_open plays only after the
// atlases are loaded.
void CCashPackagePopup::enable() { Rewind(m_openPD); }

void CCashPackagePopup::StartOpen() { platform::StartRoutine(*this, co_open()); }

Routine CCashPackagePopup::co_open() {
  const platform::Ref<CCashPackagePopup> self(this);
  LockInput();
  const PersistentShopData* shop = Shop();
  if (shop != nullptr && !shop->CashPackageGoodsTbl.empty()) {
    std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
    // Only the packages this popup shows are loaded. A tag without goods in the table is passed
    // over.
    for (const auto& [tag, view] : views()) {
      if (const PersistentCashPackageGoods* goods = shop->GetCashPackageGoodsByTag(tag)) {
        TakeAtlases(*goods, m_leases, chain);
      }
    }
    {
      auto step = std::static_pointer_cast<IOpalAsync>(chain);
      co_yield std::move(step);
    }
    CCashPackagePopup* popup = Live(self);
    if (popup == nullptr) {
      UnlockInput();
      co_return;
    }
    bool first = true;
    // views() is asked again after the wait, since the view pointers from before it may no longer
    // be live.
    for (const auto& [tag, view] : popup->views()) {
      const PersistentCashPackageGoods* goods = shop->GetCashPackageGoodsByTag(tag);
      if (goods != nullptr && view != nullptr) view->SetGoods(*goods);
      // The labels follow the first package only, and stay as authored without it.
      if (first && goods != nullptr) {
        if (platform::Text* t = Live(popup->m_titleText)) SetLabel(t, goods->PopupTitleText);
        if (platform::Text* t = Live(popup->m_buyLimitText)) SetLabel(t, goods->PopupBuyLimitText);
      }
      first = false;
    }
  }
  {
    // Plays even without a shop table; the popup then opens with its authored contents.
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  UnlockInput();
}

void CCashPackagePopup::onClickedClose() {
  // Close and move share this flag, so whichever is tapped first decides what follows and the
  // other does nothing.
  if (m_closing) return;
  m_closing = true;
  platform::StartRoutine(*this, co_close(m_onClose));
}

void CCashPackagePopup::onClickedMove() {
  if (m_closing) return;
  m_closing = true;
  // The page opens once the popup has gone; whoever opened the promotion
  // hears of it only when the page closes.
  const CashPackageTag tag = moveTag();
  const VoidDelegate<> onClose = m_onClose;
  platform::StartRoutine(*this, co_close(VoidDelegate<>([tag, onClose] {
                           // Started on the game root and not on the popup, which could not carry
                           // the page's routine past its own end.
                           RunOnRoot(PomeloCashPackageUI::OpenUI(tag, onClose));
                         })));
}

Routine CCashPackagePopup::co_close(VoidDelegate<> then) {
  const platform::Ref<CCashPackagePopup> self(this);
  {
    auto step = PlayLocked(m_closePD);
    co_yield std::move(step);
  }
  CCashPackagePopup* popup = Live(self);
  if (popup == nullptr) co_return;
  // Released after the animation, as the icons are on screen until it ends.
  popup->m_leases.clear();
  if (ModalPanel* modal = Live(popup->m_modal)) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(popup->GetGameObject());
  }
  if (then) then();
}

std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>>
PomeloCashPackageSinglePopup_UICtrl::views() {
  // The order matters to co_open, which takes the title and the limit text from the first entry
  // only.
  return {{m_tag, Live(m_packageGoodsUI)}};
}

std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>>
PomeloCashPackageMultiPopup_UICtrl::views() {
  return {{m_tag1, Live(m_viewUI_1)}, {m_tag2, Live(m_viewUI_2)}};
}

// --- entry ----------------------------------------------------------------------------------

promotion_rules::SaleContext PomeloCashPackageUI::Sale() {
  // Without a game the context is empty. Otherwise it points at the game's own data instead of
  // copying it, so it is built anew for each question and not kept across a wait.
  if (!PomeloGame::__IsExist()) return {};
  return {Shop(), &PomeloGame::GetCashPackageInfos(), &PomeloGame::MyStoreInfo()};
}

bool PomeloCashPackageUI::checkCashPackage(const PersistentCashPackageGoods* goods) {
  return promotion_rules::OnSale(goods, Sale(), Now());
}

namespace {

using DS = PomeloGame::DailyStamp;
// Entry i is the daily stamp behind state.stamps[i]. StateOf reads and __IsOpen writes through
// this same table, which brings each stamp back to where it came from. The loops over it run to 4
// and must change with its size.
constexpr DS kStampOf[4] = {DS::CashPackageMagicSphereGuide, DS::CashPackageNoviceGuide,
                            DS::CashPackageFavorMissionGuide, DS::CashPackageChallengeGuide};

// A copy of the saved marks: the rules may change it freely, and nothing reaches the game until
// __IsOpen writes it back.
promotion_rules::PromotionState StateOf(const PomeloGame& game) {
  promotion_rules::PromotionState state;
  state.savedFailCount = game.SaveCashPackageMatchFailedCount();
  state.realFailCount = PomeloGame::RealCashPackageMatchFailedCount();
  state.magicSpheres = PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE);
  state.favorMissions = PomeloGame::MyPoints().Get(PointKind::FAVOR_MISSION);
  for (std::size_t i = 0; i < 4; ++i) state.stamps[i] = game.TodayStamp(kStampOf[i]);
  return state;
}

}  // namespace

bool PomeloCashPackageUI::AnyDue() {
  const PomeloGame* game = Game();
  if (game == nullptr) return false;
  // The copy is thrown away at the end, so asking here uses up no promotion and __IsOpen can still
  // fire it afterwards.
  promotion_rules::PromotionState state = StateOf(*game);
  const promotion_rules::SaleContext sale = Sale();
  const platform::UtcStamp now = Now();
  const platform::UtcStamp next = PomeloGame::MyUserInfo().ChangeDateStamp;
  for (int i = 0; i < static_cast<int>(Promotion::Count); ++i) {
    if (promotion_rules::Fire(static_cast<Promotion>(i), state, sale, now, next)) return true;
  }
  return false;
}

// More than a question: a yes also records the promotion's marks, so asking again may give a
// different answer. The state is compared with its copy from before; if only stamps[2] changed,
// only the CashPackageFavorMissionGuide stamp is written. On a no, nothing is written.
bool PomeloCashPackageUI::__IsOpen(Promotion p) {
  PomeloGame* game = Game();
  if (game == nullptr) return false;
  promotion_rules::PromotionState state = StateOf(*game);
  const promotion_rules::PromotionState before = state;
  if (!promotion_rules::Fire(p, state, Sale(), Now(), PomeloGame::MyUserInfo().ChangeDateStamp)) return false;
  // Only the mark that changed is written, so the save file is written once.
  if (state.savedFailCount != before.savedFailCount) game->SetSaveCashPackageMatchFailedCount(state.savedFailCount);
  for (std::size_t i = 0; i < 4; ++i) {
    if (state.stamps[i] != before.stamps[i]) game->SetTodayStamp(kStampOf[i], state.stamps[i]);
  }
  return true;
}

// These five record the marks just as __IsOpen does, so they should be asked only when the popup
// will really be shown.
bool PomeloCashPackageUI::__IsOpenHeartCashPackage() { return __IsOpen(Promotion::Heart); }
bool PomeloCashPackageUI::__IsOpenMagicSphereCashPackage() { return __IsOpen(Promotion::MagicSphere); }
bool PomeloCashPackageUI::__IsOpenNoviceCashPackage() { return __IsOpen(Promotion::Novice); }
bool PomeloCashPackageUI::__IsOpenFavorMissionCashPackage() { return __IsOpen(Promotion::FavorMission); }
bool PomeloCashPackageUI::__IsOpeChallengeCashPackage() { return __IsOpen(Promotion::Challenge); }

void PomeloCashPackageUI::__CheckRedDot() {
  PomeloGame* game = Game();
  if (game == nullptr) return;
  const std::optional<bool> on = promotion_rules::RedDot(Sale(), game->CashPackageRedDots(), Now());
  // No value means there is nothing to decide, and the dot stays as it is; true and false add and
  // remove it.
  if (!on) return;
  if (*on) {
    CPomeloRedDot::__Simple().Add(RedDotSimplePos::CashPackage);
  } else {
    CPomeloRedDot::__Simple().Remove(RedDotSimplePos::CashPackage);
  }
}

bool PomeloCashPackageUI::__IsRedDot(std::uint32_t shopUID) {
  PomeloGame* game = Game();
  // Without a game each package counts as unseen.
  return game == nullptr || promotion_rules::IsUnseen(game->CashPackageRedDots(), shopUID);
}

void PomeloCashPackageUI::__OFFRedDot(std::uint32_t shopUID) {
  PomeloGame* game = Game();
  if (game == nullptr) return;
  // The list holds the packages already seen, so taking a dot off means adding the UID: {7}
  // becomes {7, 9} for package 9. With no list saved yet it starts empty.
  std::vector<std::uint32_t> seen = game->CashPackageRedDots().value_or(std::vector<std::uint32_t>{});
  // A package already in the list is neither added twice nor saved again.
  if (std::find(seen.begin(), seen.end(), shopUID) != seen.end()) return;
  seen.push_back(shopUID);
  game->SetCashPackageRedDots(std::move(seen));
}

void PomeloCashPackageUI::__ONRedDot(std::uint32_t shopUID) {
  PomeloGame* game = Game();
  if (game == nullptr) return;
  std::optional<std::vector<std::uint32_t>> seen = game->CashPackageRedDots();
  // The reverse of __OFFRedDot: removing the UID makes the package unseen again. With no saved
  // list there is nothing to remove, and none is created.
  if (!seen) return;
  const auto it = std::find(seen->begin(), seen->end(), shopUID);
  if (it == seen->end()) return;
  seen->erase(it);
  game->SetCashPackageRedDots(std::move(seen));
}

// Only builds the routine; the caller has to run it. onClose comes when the page closes, or at
// once if no page could be spawned.
Routine PomeloCashPackageUI::OpenUI(VoidDelegate<> onClose) {
  return SpawnScreen<PomeloCashPackage_UICtrl>(
      PomeloCashPackage_UICtrl::kTemplate, VoidDelegate<PomeloCashPackage_UICtrl*>([onClose](PomeloCashPackage_UICtrl* page) {
        if (page == nullptr) {
          if (onClose) onClose();
          return;
        }
        page->OpenUI();
        page->AddOnCloseListener(onClose);
      }));
}

Routine PomeloCashPackageUI::OpenUI(CashPackageTag tag, VoidDelegate<> onClose) {
  return SpawnScreen<PomeloCashPackage_UICtrl>(
      PomeloCashPackage_UICtrl::kTemplate,
      VoidDelegate<PomeloCashPackage_UICtrl*>([tag, onClose](PomeloCashPackage_UICtrl* page) {
        if (page == nullptr) {
          if (onClose) onClose();
          return;
        }
        // Set before OpenUI, because co_open leads to setUI, which chooses the first selection by
        // this tag. With an empty package table it gets there without any wait.
        page->SetTag(tag);
        page->OpenUI();
        page->AddOnCloseListener(onClose);
      }));
}

Routine PomeloCashPackageUI::OpenSinglePopupUI(CashPackageTag tag, VoidDelegate<> onClose) {
  return SpawnScreen<PomeloCashPackageSinglePopup_UICtrl>(
      PomeloCashPackageSinglePopup_UICtrl::kTemplate,
      VoidDelegate<PomeloCashPackageSinglePopup_UICtrl*>([tag, onClose](PomeloCashPackageSinglePopup_UICtrl* popup) {
        if (popup == nullptr) {
          if (onClose) onClose();
          return;
        }
        // The tag goes in with the opening call, since co_open asks views() for it to know which
        // atlases to load.
        popup->OpenUI(tag);
        popup->AddOnCloseListener(onClose);
      }));
}

Routine PomeloCashPackageUI::OpenMultiPopupUI(CashPackageTag tag1, CashPackageTag tag2, VoidDelegate<> onClose) {
  return SpawnScreen<PomeloCashPackageMultiPopup_UICtrl>(
      PomeloCashPackageMultiPopup_UICtrl::kTemplate,
      VoidDelegate<PomeloCashPackageMultiPopup_UICtrl*>(
          [tag1, tag2, onClose](PomeloCashPackageMultiPopup_UICtrl* popup) {
            if (popup == nullptr) {
              if (onClose) onClose();
              return;
            }
            // tag1 fills the first view, so its package also supplies the popup's labels.
            popup->OpenUI(tag1, tag2);
            popup->AddOnCloseListener(onClose);
          }));
}

// Shows the due promotions one after another. For each one that fires it spawns the popup, waits
// until onClose sets the flag, and only then asks about the next, so each question sees the marks
// left by the one before.
Routine PomeloCashPackageUI::co_promotions(VoidDelegate<> done) {
  for (int i = 0; i < static_cast<int>(Promotion::Count); ++i) {
    const auto p = static_cast<Promotion>(i);
    if (!__IsOpen(p)) continue;
    // A new flag for each popup, so a late call from an earlier one cannot end the wait for the
    // next.
    auto closed = std::make_shared<bool>(false);
    const VoidDelegate<> onClose([closed] { *closed = true; });
    const promotion_rules::PromotionPopup popup = promotion_rules::PopupOf(p);
    {
      Routine open = popup.multi ? OpenMultiPopupUI(popup.tag1, popup.tag2, onClose)
                                 : OpenSinglePopupUI(popup.tag1, onClose);
      co_yield std::move(open);
    }
    {
      // If the player moves on to the page, the popup passes onClose along and this wait lasts
      // until the page closes. A popup that failed to spawn has already set the flag.
      platform::WaitUntil gone{[closed] { return *closed; }};
      co_yield std::move(gone);
    }
  }
  // Reached also when no promotion fired, so the caller is told in that case too.
  if (done) done();
}

void PomeloCashPackageUI::InstallTownEntryStep() {
  CEnterTownSequence::Hook hook;
  // Asked without applying any mark: the step shows only when some
  // promotion will.
  hook.when = [] { return AnyDue(); };
  hook.open = [](std::function<void()> closed) {
    // Run on the root because the sequence spans several screens, none of which lives long enough
    // to carry it.
    RunOnRoot(co_promotions(VoidDelegate<>([closed] {
      // Calling an empty std::function throws, hence the test. closed runs once the last promotion
      // is over, not after each popup.
      if (closed) closed();
    })));
  };
  CEnterTownSequence::SetHook(CEnterTownSequence::Step::CashPackage, std::move(hook));
}
