/*
 * Runs the shop tab that sells clothes through the platform store. `PreOpen` requests the item
 * icons, `ShowUI` builds a row per goods the store has active, and a pressed row calls back into
 * the tab, which starts `co_purchase`. That routine waits in turn for the confirm popup, the store
 * and the reward popup, then refreshes the bought row; an unsold product leads to a reload of the
 * store list instead. Ownership is not kept here: rows read it from the user's items on each
 * update.
 */
#include "shop/clothes_tab.h"

#include <memory>

#include "framework/app/spawn/opal_auto_async.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/in_app_purchase.h"
#include "platform/text/format.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"
#include "shop/shop_requests.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

const PersistentShopData* Shop() { return PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr; }

bool HasItem(const PersistentClothesShopGoods& g) { return g.Item.UID != 0; }
// `HasItem` comes first, so the UID 0 that marks goods without an item is not looked up among the
// user's items.
bool Owned(const PersistentClothesShopGoods& g) {
  return HasItem(g) && PomeloGame::MyUserInfo().Items.contains(g.Item.UID);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = Live(object)) o->SetActive(on);
}

// The item's icon and the goods' name; a goods without an item shows
// neither (the row keeps its template's).
void Present(const PersistentClothesShopGoods& g, platform::Image* image, platform::Text* text) {
  if (!HasItem(g)) return;
  if (image != nullptr) {
    const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::ItemAtlas(g.Item.UID);
    // Without an atlas the sprite is cleared, so the row does not show its template's picture as
    // if it were the item.
    image->SetSprite(atlas != nullptr ? CPomeloUIHelper::__GetIconData(*atlas, g.Item).first : nullptr);
  }
  SetLabel(text, g.Name);
}

// Clothes are sold for money: the price shown is the store's own text, with
// its currency, which is what the purchase charges. The table's number is
// shown only for a product the store has not listed (such a row is never
// built; the confirm popup may still be asked).
std::string PriceText(const PersistentClothesShopGoods& g) {
  if (PomeloIAP::__IsExist()) {
    if (const platform::GameServicePurchasableItem* product = PomeloIAP::FW()->FindProduct(g.ProductID)) {
      return product->localizedPrice;
    }
  }
  // Groups thousands: 12000 gives "12,000", and 0 still gives "0".
  return platform::Format("{0:#,##0}", g.Price);
}

}  // namespace

// --- row ----------------------------------------------------------------------------------

void PomeloClothesShopPiece_UICtrl::initialize() {
  // The listener holds a reference that it resolves on each press, not a bare `this`, so a press
  // that arrives after the row is destroyed does nothing.
  const platform::Ref<PomeloClothesShopPiece_UICtrl> self(this);
  if (platform::Button* b = m_pieceBtn.Get()) b->OnClick().AddListener([self] {
      PomeloClothesShopPiece_UICtrl* p = Live(self);
      if (p != nullptr && p->m_onClicked && p->m_goodsInfo) p->m_onClicked(*p->m_goodsInfo);
    });
}

// Keeps its own copy of the goods, which later updates and presses use without the table. An
// unknown UID returns before anything is filled in.
void PomeloClothesShopPiece_UICtrl::Init(std::uint32_t shopUID) {
  m_shopUID = shopUID;
  const PersistentShopData* shop = Shop();
  const PersistentClothesShopGoods* goods = shop != nullptr ? shop->GetClothesShopInfo(shopUID) : nullptr;
  if (goods == nullptr) return;
  m_goodsInfo = *goods;
  const std::string price = PriceText(*goods);
  if (platform::Text* t = Live(m_priceActiveText)) t->SetText(price);
  if (platform::Text* t = Live(m_priceInactiveText)) t->SetText(price);
  Present(*goods, Live(m_rewardImg), Live(m_rewardText));
  UpdateInfo();
}

// Switches the row between its for-sale and owned looks; an owned row also stops taking presses.
// Goods without an item return early and keep the look they have.
void PomeloClothesShopPiece_UICtrl::UpdateInfo() {
  if (!m_goodsInfo || !HasItem(*m_goodsInfo)) return;
  const bool owned = Owned(*m_goodsInfo);
  SetActive(m_pieceActiveImg, !owned);
  SetActive(m_pieceInactiveImg, owned);
  SetActive(m_bgInactiveImg, owned);
  if (platform::Button* b = Live(m_pieceBtn)) b->SetInteractable(!owned);
}

// --- confirm popup ------------------------------------------------------------------------

void PomeloClothesShopPurchase_UICtrl::OpenUI(const PersistentClothesShopGoods& info, VoidDelegate<bool> onEnd) {
  // The answer callback is handed over first, and the texts and icon are filled in before
  // `playOpening`, so the popup does not open with old contents.
  beginOpening(std::move(onEnd));
  if (platform::Text* t = Live(m_priceText)) t->SetText(PriceText(info));
  Present(info, Live(m_rewardImg), Live(m_rewardText));
  playOpening();
}

// --- tab ----------------------------------------------------------------------------------

Routine PomeloClothesShop_UICtrl::PreOpen(PomeloShop_UICtrl& shop) {
  m_parentUI = &shop;
  SetActive(m_npcMentPanel, false);
  SetActive(m_emptyPanel, false);
  std::vector<RewardItemInfo> items;
  if (const PersistentShopData* table = Shop()) {
    for (const PersistentClothesShopGoods& g : table->ClothesShopGoodsTbl) {
      if (HasItem(g)) items.push_back(g.Item);
    }
  }
  auto step = std::static_pointer_cast<IOpalAsync>(shop.GetItemAsset(items));
  co_yield std::move(step);
}

void PomeloClothesShop_UICtrl::clearPieces() {
  for (const auto& ref : m_pieceUIs) {
    if (PomeloClothesShopPiece_UICtrl* p = Live(ref)) platform::World::Current()->Destroy(p->GetGameObject());
  }
  m_pieceUIs.clear();
}

// Starts from an empty list, so it can be called again at any time, as after a store reload. The
// empty panel follows the rows really built: with three goods in the table and none active in the
// store, it shows.
void PomeloClothesShop_UICtrl::buildRows() {
  clearPieces();
  const PersistentShopData* table = Shop();
  const PomeloClothesShopPiece_UICtrl* prefab = Live(m_pieceUIPrefab);
  platform::RectTransform* content = Live(m_contentRT);
  if (table != nullptr && prefab != nullptr && content != nullptr && PomeloIAP::__IsExist()) {
    const platform::Ref<PomeloClothesShop_UICtrl> self(this);
    for (const PersistentClothesShopGoods& g : table->ClothesShopGoodsTbl) {
      if (!PomeloIAP::FW()->IsActiveProduct(g.ProductID)) continue;
      PomeloClothesShopPiece_UICtrl* piece = OpalAuto::SpawnT(prefab, content->GetGameObject());
      if (piece == nullptr) continue;
      piece->GetGameObject().SetActive(true);
      piece->Init(g.UID);
      piece->AddListener(VoidDelegate<const PersistentClothesShopGoods&>([self](const PersistentClothesShopGoods& goods) {
        if (PomeloClothesShop_UICtrl* tab = Live(self)) tab->onClicked(goods);
      }));
      m_pieceUIs.emplace_back(piece);
    }
  }
  SetActive(m_emptyPanel, m_pieceUIs.empty());
}

void PomeloClothesShop_UICtrl::ShowUI() {
  SetActive(m_scrollPanel, true);
  buildRows();
}

void PomeloClothesShop_UICtrl::HideUI() {
  SetActive(m_scrollPanel, false);
  SetActive(m_npcMentPanel, false);
  SetActive(m_emptyPanel, false);
  clearPieces();
}

void PomeloClothesShop_UICtrl::ResetScrollRT() {
  platform::RectTransform* content = Live(m_contentRT);
  if (content == nullptr) return;
  // Stopped before the move, since leftover scrolling speed would carry the content away from zero
  // again.
  if (platform::ScrollRect* scroll = Live(m_scrollRT)) scroll->StopMovement();
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

void PomeloClothesShop_UICtrl::OnRefresh() {
  for (auto it = m_pieceUIs.rbegin(); it != m_pieceUIs.rend(); ++it) {
    if (PomeloClothesShopPiece_UICtrl* p = Live(*it)) p->UpdateInfo();
  }
}

// `shopUID` is the UID of the goods, not of the item inside. With no matching row, for example
// after `HideUI` cleared them, nothing happens.
void PomeloClothesShop_UICtrl::updatePiece(std::uint32_t shopUID) {
  for (const auto& ref : m_pieceUIs) {
    PomeloClothesShopPiece_UICtrl* p = Live(ref);
    if (p == nullptr || p->GetUID() != shopUID) continue;
    p->UpdateInfo();
    return;
  }
}

void PomeloClothesShop_UICtrl::onClicked(const PersistentClothesShopGoods& goods) {
  // One purchase at a time: a row pressed while one runs is ignored.
  if (m_purchasing) return;
  // Set before the routine starts, so a second press is already refused.
  m_purchasing = true;
  platform::StartRoutine(*this, co_purchase(goods));
}

// `goods` is taken by value because the caller's reference points into a row, which may be
// destroyed while this routine waits.
Routine PomeloClothesShop_UICtrl::co_purchase(PersistentClothesShopGoods goods) {
  const platform::Ref<PomeloClothesShop_UICtrl> self(this);
  // Must run on every exit where the tab is still alive; otherwise all later presses would be
  // ignored.
  const auto end = [self] {
    if (PomeloClothesShop_UICtrl* tab = Live(self)) tab->m_purchasing = false;
  };
  SetActive(m_npcMentPanel, true);
  if (PomeloIAP::__IsExist()) {
    // Only the store knows the price in the player's currency.
    if (const auto* product = PomeloIAP::FW()->FindProduct(goods.ProductID)) {
      SetLabel(Live(m_npcMentText), "#ID_NPC_MENT_RUBY_SHOP_PURCHASE", LocArgs{product->localizedPrice});
    }
  }
  // Empty means no answer yet, false means declined. It is shared with the popup's callback, so
  // both sides can use it for as long as they need.
  auto answer = std::make_shared<std::optional<bool>>();
  if (PomeloClothesShopPurchase_UICtrl* popup = Live(m_purchaseUI)) {
    popup->OpenUI(goods, VoidDelegate<bool>([answer](bool ok) { *answer = ok; }));
  } else {
    *answer = true;
  }
  while (!answer->has_value()) co_yield platform::WaitNextFrame{};
  // The tab may be gone after a wait, so it is checked again before its members are used.
  if (Live(self) == nullptr) co_return;
  if (!**answer || !PomeloIAP::__IsExist()) {
    end();
    co_return;
  }
  auto store = std::make_shared<shop_requests::StorePurchase>();
  {
    auto step = shop_requests::BuyFromStore(goods.ProductID, store);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  if (*store->bought) {
    if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
      auto waiting = std::make_shared<bool>(true);
      if (HasItem(goods)) reward->AddReward(goods.Item);
      // Registered before `OpenUI`, so the close cannot be missed; the loop below ends only
      // through this callback.
      reward->AddOnCloseListener(VoidDelegate<>([waiting] { *waiting = false; }));
      reward->OpenUI();
      if (PomeloClothesShop_UICtrl* tab = Live(self)) tab->updatePiece(goods.UID);
      while (*waiting) co_yield platform::WaitNextFrame{};
    } else if (PomeloClothesShop_UICtrl* tab = Live(self)) {
      tab->updatePiece(goods.UID);
    }
    end();
    co_return;
  }
  // Other failures leave the rows as they are. Only an unsold product means the list on screen may
  // be out of date.
  if (!store->Unsold()) {
    end();
    co_return;
  }
  {
    auto step = shop_requests::ReloadStoreList([self](bool ok) {
      PomeloClothesShop_UICtrl* tab = Live(self);
      // Rebuilding drops rows whose product is no longer active; after a failed reload the old
      // rows stay.
      if (tab != nullptr && ok) tab->buildRows();
    });
    co_yield std::move(step);
  }
  end();
}
