/*
 * Fills the widgets of the gold and ruby tabs' rows and confirm popups with the data of a shop
 * table row. The goods kinds at the top look up rows, pile sprites and price texts, and the
 * templates below call them through `K`, so one body serves both tabs. A cell copies its table row
 * in `Init` and hands that copy to its click listener, and a popup is filled from the row passed
 * to `OpenUI`. Widget references may be unset, and a missing one is skipped.
 */
#include "shop/goods_rows.h"

#include "game/shell/pomelo_game.h"
#include "net/protocol/in_app_purchase.h"
#include "platform/text/format.h"
#include "shop/shop_popup.h"
#include "shop/shop_rules.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;

namespace {

void SetText(platform::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}
void SetActive(platform::GameObject* object, bool on) {
  if (object != nullptr) object->SetActive(on);
}
template <class T>
void ShowOf(T* comp, bool on) {
  if (comp != nullptr) comp->GetGameObject().SetActive(on);
}
// Null while the game object does not exist, so each lookup below tests the result before using
// it.
const PersistentShopData* Shop() {
  return PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr;
}
const platform::GameServicePurchasableItem* Product(const std::string& productID) {
  return PomeloIAP::__IsExist() ? PomeloIAP::FW()->FindProduct(productID) : nullptr;
}

}  // namespace

// --- goods kinds -------------------------------------------------------------------------

const PersistentGoldShopGoods* GoldGoodsKind::Find(std::uint32_t shopUID) {
  const PersistentShopData* shop = Shop();
  return shop != nullptr ? shop->GetGoldShopInfo(shopUID) : nullptr;
}
const std::vector<PersistentGoldShopGoods>* GoldGoodsKind::Table() {
  const PersistentShopData* shop = Shop();
  return shop != nullptr ? &shop->GoldShopGoodsTbl : nullptr;
}
// The pile sprite depends on the amount and comes from the point atlas. Without the atlas this
// returns null, and the callers set that null sprite on their image.
platform::Sprite* GoldGoodsKind::Pile(std::uint32_t amount) {
  const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::PointAtlas();
  return atlas != nullptr ? CPomeloUIHelper::GetGoldVolumeSprite(*atlas, amount) : nullptr;
}
std::optional<std::string> GoldGoodsKind::PriceText(const PersistentGoldShopGoods& row) {
  return platform::Format("{0:#,##0}", row.Price);
}

const PersistentRubyShopGoods* RubyGoodsKind::Find(std::uint32_t shopUID) {
  const PersistentShopData* shop = Shop();
  return shop != nullptr ? shop->GetRubyShopInfo(shopUID) : nullptr;
}
const std::vector<PersistentRubyShopGoods>* RubyGoodsKind::Table() {
  const PersistentShopData* shop = Shop();
  return shop != nullptr ? &shop->RubyShopGoodsTbl : nullptr;
}
platform::Sprite* RubyGoodsKind::Pile(std::uint32_t amount) {
  const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::PointAtlas();
  return atlas != nullptr ? CPomeloUIHelper::GetRubyVolumeSprite(*atlas, amount) : nullptr;
}
// No value when the store has no such product. Callers then leave the price label as it is instead
// of blanking it.
std::optional<std::string> RubyGoodsKind::PriceText(const PersistentRubyShopGoods& row) {
  const platform::GameServicePurchasableItem* product = Product(row.ProductID);
  if (product == nullptr) return std::nullopt;
  return product->localizedPrice;
}

// --- shared helpers ----------------------------------------------------------------------

namespace shop_rows {

// One index runs through both lists, so points continue where the items stopped. With four slots,
// two items and one point, the items take slots 0 and 1, the point takes slot 2 and slot 3 is
// hidden. Entries beyond the last slot are dropped, points first.
void FillIcons(const std::vector<PackageItemIcon>& slots, const std::vector<RewardItemInfo>& items,
               const std::vector<PointInfo>& points, bool showRoot) {
  std::size_t used = 0;
  // The popup form switches the image and text on one by one, because an earlier opening with
  // fewer entries may have hidden them. The row form touches only the root.
  const auto show = [&](const PackageItemIcon& slot, const IconData& icon) {
    if (showRoot) SetActive(slot.Root.Get(), true);
    if (platform::Image* image = slot.ItemImg.Get()) {
      if (!showRoot) image->GetGameObject().SetActive(true);
      image->SetSprite(icon.first);
    }
    if (platform::Text* text = slot.ItemText.Get()) {
      if (!showRoot) text->GetGameObject().SetActive(true);
      text->SetText(icon.second);
    }
  };
  for (const RewardItemInfo& item : items) {
    if (used >= slots.size()) break;
    // A missing atlas costs only the picture: the slot is still used and shows its count.
    const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::ItemAtlas(item.UID);
    show(slots[used++], atlas != nullptr ? CPomeloUIHelper::__GetIconData(*atlas, item)
                                         : IconData{nullptr, CPomeloUIHelper::ItemCountText(item.Count)});
  }
  for (const PointInfo& point : points) {
    if (used >= slots.size()) break;
    const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::PointAtlas();
    show(slots[used++], atlas != nullptr ? CPomeloUIHelper::__GetIconData(*atlas, point)
                                         : IconData{nullptr, CPomeloUIHelper::PointCountText(point.Count)});
  }
  for (; used < slots.size(); ++used) {
    const PackageItemIcon& slot = slots[used];
    if (showRoot) {
      SetActive(slot.Root.Get(), false);
      continue;
    }
    ShowOf(slot.ItemImg.Get(), false);
    ShowOf(slot.ItemText.Get(), false);
  }
}

// Goods without a limit return early, which leaves the button and text untouched. Otherwise the
// button is set both ways, so a row that was sold out becomes clickable again once the limit
// allows it.
void ApplyBuyLimit(std::uint32_t shopUID, platform::Button* button, platform::Text* text) {
  const PersistentShopData* shop = Shop();
  if (shop == nullptr) return;
  const shop_rules::BuyLimitView view = shop_rules::BuyLimit(shop->GetBuyLimit(shopUID), PomeloGame::MyStoreInfo());
  if (!view.hasLimit) return;
  if (button != nullptr) button->SetInteractable(!view.soldOut);
  if (view.soldOut) {
    SetLabel(text, view.key);
  } else if (view.key.empty()) {
    SetText(text, "");
  } else {
    // The limit is passed twice, around the remaining count: a limit of 5 with 2 left gives the
    // arguments 5, 2, 5.
    SetLabel(text, view.key, LocArgs{view.limit, view.remaining, view.limit});
  }
}

// The label is written even when the panel is hidden for a discount of zero or less.
void SetDiscount(platform::GameObject* panel, platform::Text* text, int discount) {
  SetActive(panel, discount > 0);
  SetLabel(text, "#ID_UI_DECO_SHOP_DISCOUNT", LocArgs{discount});
}

}  // namespace shop_rows

// --- cells -------------------------------------------------------------------------------

template <class K>
void CShopGoodsPiece<K>::initialize() {
  const platform::Ref<CShopGoodsPiece<K>> self(this);
  if (platform::Button* button = PieceBtn.Get()) button->OnClick().AddListener([self] {
      CShopGoodsPiece<K>* piece = Live(self);
      if (piece != nullptr && piece->m_onClicked) piece->m_onClicked(piece->m_goodsInfo);
    });
}

// An unknown UID leaves a default row, so no data of earlier goods stays in `m_goodsInfo`. The row
// is copied, so clicks do not depend on a pointer into the table.
template <class K>
void CShopGoodsPiece<K>::Init(std::uint32_t shopUID) {
  m_shopUID = shopUID;
  const Row* row = K::Find(shopUID);
  m_goodsInfo = row != nullptr ? *row : Row{};
  if (const std::optional<std::string> price = K::PriceText(m_goodsInfo)) SetText(PriceText.Get(), *price);
  shop_rows::SetDiscount(DiscountPanel.Get(), DiscountText.Get(), m_goodsInfo.Discount);
  const std::uint32_t amount = K::Amount(m_goodsInfo);
  // An amount of 1200 reads "x 1,200".
  SetText(AmountText(), "x " + platform::Format("{0:#,##0}", amount));
  if (platform::Image* image = AmountImage()) image->SetSprite(K::Pile(amount));
}

// This hides the base `Init` rather than overriding it, so it must be called through the package
// type, or the name, icons and buy limit are not set. The base call comes first because the rest
// reads `m_goodsInfo`.
template <class K>
void CShopPackagePiece<K>::Init(std::uint32_t shopUID) {
  CShopGoodsPiece<K>::Init(shopUID);
  SetLabel(GoodsNameText.Get(), this->m_goodsInfo.Name);
  shop_rows::FillIcons(PackageItems, this->m_goodsInfo.Items, this->m_goodsInfo.Points, true);
  UpdateInfo();
}

template <class K>
void CShopPackagePiece<K>::UpdateInfo() {
  shop_rows::ApplyBuyLimit(this->m_shopUID, this->PieceBtn.Get(), BuyLimitDescText.Get());
}

// Must run before `GetPiece`: until then `m_max` is 0 and the group counts as full. All cells
// start hidden, so those never handed out stay invisible.
template <class P>
void CShopPieceGroup<P>::Setup() {
  m_cur = 0;
  m_max = static_cast<int>(m_pieceUIs.size());
  for (const auto& piece : m_pieceUIs) {
    if (P* p = piece.Get()) p->GetGameObject().SetActive(false);
  }
}

// Shows and returns the next cell. A group of three gives cells 0, 1 and 2, then null. An unset
// reference also returns null but still uses up its place.
template <class P>
P* CShopPieceGroup<P>::GetPiece() {
  if (!HasPiece()) return nullptr;
  P* piece = m_pieceUIs[static_cast<std::size_t>(m_cur++)].Get();
  if (piece != nullptr) piece->GetGameObject().SetActive(true);
  return piece;
}

// --- confirm popups ----------------------------------------------------------------------

template <class K>
void CShopPurchasePopup<K>::OpenUI(const Row& goods, VoidDelegate<bool> onEnd) {
  beginOpening(std::move(onEnd));
  fill(goods);
  if (const std::optional<std::string> price = K::PriceText(goods)) SetText(PriceText.Get(), *price);
  const std::uint32_t amount = K::Amount(goods);
  // An amount of zero gives an empty text instead of "0".
  SetText(GainPointText.Get(), amount == 0 ? std::string() : platform::Format("{0:#,##0}", amount));
  playOpening();
}

template <class K>
void CShopSinglePurchase<K>::fill(const typename K::Row& goods) {
  if (platform::Image* icon = IconImg.Get()) icon->SetSprite(K::Pile(K::Amount(goods)));
}

template <class K>
void CShopPackagePurchase<K>::fill(const typename K::Row& goods) {
  shop_rows::FillIcons(PackageItemIcons, goods.Items, goods.Points, false);
}

// The template bodies are visible only in this source file, so other files can link only to the
// kinds instantiated here. A new goods kind needs its own lines.
template class CShopGoodsPiece<GoldGoodsKind>;
template class CShopGoodsPiece<RubyGoodsKind>;
template class CShopPackagePiece<GoldGoodsKind>;
template class CShopPackagePiece<RubyGoodsKind>;
template class CShopPieceGroup<PomeloGoldShopPiece_UICtrl>;
template class CShopPieceGroup<PomeloRubyShopPiece_UICtrl>;
template class CShopPurchasePopup<GoldGoodsKind>;
template class CShopPurchasePopup<RubyGoodsKind>;
template class CShopSinglePurchase<GoldGoodsKind>;
template class CShopSinglePurchase<RubyGoodsKind>;
template class CShopPackagePurchase<GoldGoodsKind>;
template class CShopPackagePurchase<RubyGoodsKind>;
