#pragma once
// The rows of the gold and ruby tabs and their confirm popups. Both tabs
// show the same kinds of rows (a single goods cell, a package row, a row
// of cells) and confirm in the same two popups; what differs per tab is
// its goods kind (`GoldGoodsKind`, `RubyGoodsKind`): the row type, the
// price text and the amount's pile. The widgets keep their tab's own
// names, so each tab's classes list their fields themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/shop_table.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "shop/confirm_popup.h"

// One icon slot of a package row or package confirm popup.
struct PackageItemIcon {
  platform::Ref<platform::GameObject> Root;
  platform::Ref<platform::Image> ItemImg;
  platform::Ref<platform::Text> ItemText;
  FIELDS(Root, ItemImg, ItemText)
};

// Gold bought with rubies: the price is the row's ruby price.
struct GoldGoodsKind {
  using Row = PersistentGoldShopGoods;
  static const Row* Find(std::uint32_t shopUID);
  static const std::vector<Row>* Table();
  static std::uint32_t Amount(const Row& row) { return row.RewardGold; }
  static platform::Sprite* Pile(std::uint32_t amount);
  static std::optional<std::string> PriceText(const Row& row);
};

// Rubies bought with real money: the price is the store's text, known
// only while the store lists the product.
struct RubyGoodsKind {
  using Row = PersistentRubyShopGoods;
  static const Row* Find(std::uint32_t shopUID);
  static const std::vector<Row>* Table();
  static std::uint32_t Amount(const Row& row) { return row.RewardRuby; }
  static platform::Sprite* Pile(std::uint32_t amount);
  static std::optional<std::string> PriceText(const Row& row);
};

namespace shop_rows {
// Fills icon slots with the items, then the points; slots left over are
// hidden. `showRoot` picks the row's form (the slot's root) over the
// popup's (image and text).
void FillIcons(const std::vector<PackageItemIcon>& slots, const std::vector<RewardItemInfo>& items,
               const std::vector<PointInfo>& points, bool showRoot);
// The buy limit of `shopUID` on a row's button and text.
void ApplyBuyLimit(std::uint32_t shopUID, platform::Button* button, platform::Text* text);
void SetDiscount(platform::GameObject* panel, platform::Text* text, int discount);
}  // namespace shop_rows

// One single goods cell.
template <class K>
class CShopGoodsPiece : public OpalComponent {
 public:
  using Row = typename K::Row;
  platform::Ref<platform::Button> PieceBtn;
  platform::Ref<platform::Text> PriceText;
  platform::Ref<platform::GameObject> DiscountPanel;
  platform::Ref<platform::Text> DiscountText;

  void Init(std::uint32_t shopUID);
  void AddListener(VoidDelegate<const Row&> onClicked) { m_onClicked = std::move(onClicked); }
  std::uint32_t GetUID() const { return m_shopUID; }
  const Row& Goods() const { return m_goodsInfo; }

 protected:
  void initialize() override;
  virtual platform::Image* AmountImage() const = 0;
  virtual platform::Text* AmountText() const = 0;

  VoidDelegate<const Row&> m_onClicked;
  Row m_goodsInfo;
  std::uint32_t m_shopUID = 0;
};

// One package row: a cell with a name, icon slots and a buy limit.
template <class K>
class CShopPackagePiece : public CShopGoodsPiece<K> {
 public:
  platform::Ref<platform::Text> GoodsNameText;
  platform::Ref<platform::Text> BuyLimitDescText;
  std::vector<PackageItemIcon> PackageItems;

  void Init(std::uint32_t shopUID);
  void UpdateInfo();
};

// A row of single cells, filled one cell at a time.
template <class P>
class CShopPieceGroup : public OpalComponent {
 public:
  using PieceType = P;
  std::vector<platform::Ref<P>> m_pieceUIs;

  void Setup();
  bool HasPiece() const { return m_cur < m_max; }
  P* GetPiece();

 private:
  int m_max = 0;
  int m_cur = 0;
};

// The gold and ruby tabs' confirm popups: the goods' price and amount,
// with what each kind shows of it (`fill`).
template <class K>
class CShopPurchasePopup : public CShopConfirmPopup {
 public:
  using Row = typename K::Row;
  platform::Ref<platform::Button> PurchaseBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Text> GainPointText;
  platform::Ref<platform::Text> PriceText;

  void OpenUI(const Row& goods, VoidDelegate<bool> onEnd);

 protected:
  void initialize() override { wireAnswers(PurchaseBtn, CloseBtn); }
  virtual void fill(const Row& goods) = 0;
};

template <class K>
class CShopSinglePurchase : public CShopPurchasePopup<K> {
 public:
  platform::Ref<platform::Image> IconImg;

 protected:
  void fill(const typename K::Row& goods) override;
};

template <class K>
class CShopPackagePurchase : public CShopPurchasePopup<K> {
 public:
  std::vector<PackageItemIcon> PackageItemIcons;

 protected:
  void fill(const typename K::Row& goods) override;
};

// --- the gold tab's classes ------------------------------------------------------------

class PomeloGoldShopPiece_UICtrl : public CShopGoodsPiece<GoldGoodsKind> {
 public:
  platform::Ref<platform::Image> GoldImage;
  platform::Ref<platform::Text> GoldText;
  FIELDS(PieceBtn, PriceText, DiscountPanel, DiscountText, GoldImage, GoldText)

 protected:
  platform::Image* AmountImage() const override { return GoldImage.Get(); }
  platform::Text* AmountText() const override { return GoldText.Get(); }
};

class PomeloGoldShopPackagePiece_UICtrl : public CShopPackagePiece<GoldGoodsKind> {
 public:
  platform::Ref<platform::Image> GoldImage;
  platform::Ref<platform::Text> GoldText;
  FIELDS(PieceBtn, PriceText, GoodsNameText, BuyLimitDescText, DiscountPanel, DiscountText, GoldImage, GoldText,
         PackageItems)

 protected:
  platform::Image* AmountImage() const override { return GoldImage.Get(); }
  platform::Text* AmountText() const override { return GoldText.Get(); }
};

class PomeloGoldShopPieceUIGroup_Ctrl : public CShopPieceGroup<PomeloGoldShopPiece_UICtrl> {
 public:
  FIELDS(m_pieceUIs)
};

class PomeloGoldShopPurchase_UICtrl : public CShopSinglePurchase<GoldGoodsKind> {
 public:
  FIELDS(PurchaseBtn, CloseBtn, IconImg, GainPointText, PriceText, m_openPD, m_closePD)
};

class PomeloGoldShopPurchasePackage_UICtrl : public CShopPackagePurchase<GoldGoodsKind> {
 public:
  FIELDS(PurchaseBtn, CloseBtn, GainPointText, PriceText, PackageItemIcons, m_openPD, m_closePD)
};

// --- the ruby tab's classes ------------------------------------------------------------

class PomeloRubyShopPiece_UICtrl : public CShopGoodsPiece<RubyGoodsKind> {
 public:
  platform::Ref<platform::Image> RubyImage;
  platform::Ref<platform::Text> RubyText;
  FIELDS(PieceBtn, PriceText, DiscountPanel, DiscountText, RubyImage, RubyText)

 protected:
  platform::Image* AmountImage() const override { return RubyImage.Get(); }
  platform::Text* AmountText() const override { return RubyText.Get(); }
};

class PomeloRubyShopPackagePiece_UICtrl : public CShopPackagePiece<RubyGoodsKind> {
 public:
  platform::Ref<platform::Image> RubyImage;
  platform::Ref<platform::Text> RubyText;
  FIELDS(PieceBtn, PriceText, GoodsNameText, BuyLimitDescText, DiscountPanel, DiscountText, RubyImage, RubyText,
         PackageItems)

 protected:
  platform::Image* AmountImage() const override { return RubyImage.Get(); }
  platform::Text* AmountText() const override { return RubyText.Get(); }
};

class PomeloRubyShopPieceUIGroup_Ctrl : public CShopPieceGroup<PomeloRubyShopPiece_UICtrl> {
 public:
  FIELDS(m_pieceUIs)
};

class PomeloRubyShopPurchase_UICtrl : public CShopSinglePurchase<RubyGoodsKind> {
 public:
  FIELDS(PurchaseBtn, CloseBtn, IconImg, GainPointText, PriceText, m_openPD, m_closePD)
};

class PomeloRubyShopPurchasePackage_UICtrl : public CShopPackagePurchase<RubyGoodsKind> {
 public:
  FIELDS(PurchaseBtn, CloseBtn, GainPointText, PriceText, PackageItemIcons, m_openPD, m_closePD)
};
