#pragma once
// The shop popup's clothes tab: the clothes goods the store sells now, one
// row each, sold for real money through the store after a confirm popup.
// A goods whose clothes item the player owns shows its owned look and takes
// no click.
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "shop/confirm_popup.h"
#include "shop/shop_popup.h"

class PomeloClothesShopPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_pieceBtn;
  platform::Ref<platform::GameObject> m_pieceActiveImg;
  platform::Ref<platform::GameObject> m_pieceInactiveImg;
  platform::Ref<platform::GameObject> m_bgInactiveImg;
  platform::Ref<platform::Text> m_priceActiveText;
  platform::Ref<platform::Text> m_priceInactiveText;
  platform::Ref<platform::Image> m_rewardImg;
  platform::Ref<platform::Text> m_rewardText;
  FIELDS(m_pieceBtn, m_pieceActiveImg, m_pieceInactiveImg, m_bgInactiveImg, m_priceActiveText, m_priceInactiveText,
         m_rewardImg, m_rewardText)

  void Init(std::uint32_t shopUID);
  // The owned or for-sale look; a goods without an item keeps the row's.
  void UpdateInfo();
  void AddListener(VoidDelegate<const PersistentClothesShopGoods&> onClicked) { m_onClicked = std::move(onClicked); }
  std::uint32_t GetUID() const { return m_shopUID; }

 protected:
  void initialize() override;

 private:
  VoidDelegate<const PersistentClothesShopGoods&> m_onClicked;
  std::optional<PersistentClothesShopGoods> m_goodsInfo;
  std::uint32_t m_shopUID = 0;
};

class PomeloClothesShopPurchase_UICtrl : public CShopGoodsConfirmPopup {
 public:
  void OpenUI(const PersistentClothesShopGoods& info, VoidDelegate<bool> onEnd);
};

class PomeloClothesShop_UICtrl : public CPomeloShopCategoryUI {
 public:
  platform::Ref<platform::GameObject> m_emptyPanel;
  platform::Ref<platform::GameObject> m_npcMentPanel;
  platform::Ref<platform::Text> m_npcMentText;
  platform::Ref<platform::GameObject> m_scrollPanel;
  platform::Ref<platform::ScrollRect> m_scrollRT;
  platform::Ref<platform::RectTransform> m_contentRT;
  platform::Ref<PomeloClothesShopPiece_UICtrl> m_pieceUIPrefab;
  platform::Ref<PomeloClothesShopPurchase_UICtrl> m_purchaseUI;
  FIELDS(m_emptyPanel, m_npcMentPanel, m_npcMentText, m_scrollPanel, m_scrollRT, m_contentRT, m_pieceUIPrefab,
         m_purchaseUI)

  platform::Routine PreOpen(PomeloShop_UICtrl& shop) override;
  void ShowUI() override;
  void HideUI() override;
  void ResetScrollRT() override;
  void OnRefresh() override;

  const std::vector<platform::Ref<PomeloClothesShopPiece_UICtrl>>& PieceUIs() const { return m_pieceUIs; }
  bool IsPurchasing() const { return m_purchasing; }
  void onClicked(const PersistentClothesShopGoods& goods);

 private:
  platform::Routine co_purchase(PersistentClothesShopGoods goods);
  void buildRows();
  void clearPieces();
  void updatePiece(std::uint32_t shopUID);

  platform::Ref<PomeloShop_UICtrl> m_parentUI;
  std::vector<platform::Ref<PomeloClothesShopPiece_UICtrl>> m_pieceUIs;
  // Set from the press to the routine's end.
  bool m_purchasing = false;
};
