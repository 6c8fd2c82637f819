#pragma once
// The shop popup's game-item tab: every goods of the game-item table (an
// item and/or an amount of a point kind, boosters mostly) sold for gold,
// one at a time, after a confirm popup and the count check.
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

class PomeloGameItemShopPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_pieceBtn;
  platform::Ref<platform::Text> m_priceText;
  platform::Ref<platform::Image> m_rewardImg;
  platform::Ref<platform::Text> m_rewardText;
  FIELDS(m_pieceBtn, m_priceText, m_rewardImg, m_rewardText)

  void Init(std::uint32_t shopUID);
  void AddListener(VoidDelegate<const PersistentGameItemShopGoods&> onClicked) { m_onClicked = std::move(onClicked); }
  std::uint32_t GetUID() const { return m_shopUID; }

 protected:
  void initialize() override;

 private:
  VoidDelegate<const PersistentGameItemShopGoods&> m_onClicked;
  std::optional<PersistentGameItemShopGoods> m_goodsInfo;
  std::uint32_t m_shopUID = 0;
};

class PomeloGameItemShopPurchase_UICtrl : public CShopGoodsConfirmPopup {
 public:
  void OpenUI(const PersistentGameItemShopGoods& info, VoidDelegate<bool> onEnd);
};

class PomeloGameItemShop_UICtrl : public CPomeloShopCategoryUI {
 public:
  platform::Ref<platform::GameObject> m_npcMentPanel;
  platform::Ref<platform::Text> m_npcMentText;
  platform::Ref<platform::GameObject> m_scrollPanel;
  platform::Ref<platform::ScrollRect> m_scrollRT;
  platform::Ref<platform::RectTransform> m_contentRT;
  platform::Ref<PomeloGameItemShopPiece_UICtrl> m_pieceUIPrefab;
  platform::Ref<PomeloGameItemShopPurchase_UICtrl> m_purchaseUI;
  FIELDS(m_npcMentPanel, m_npcMentText, m_scrollPanel, m_scrollRT, m_contentRT, m_pieceUIPrefab, m_purchaseUI)

  platform::Routine PreOpen(PomeloShop_UICtrl& shop) override;
  void ShowUI() override;
  void HideUI() override;
  void ResetScrollRT() override;
  void OnRefresh() override {}

  const std::vector<platform::Ref<PomeloGameItemShopPiece_UICtrl>>& PieceUIs() const { return m_pieceUIs; }
  bool IsPurchasing() const { return m_purchasing; }
  void onClicked(const PersistentGameItemShopGoods& goods);

 private:
  platform::Routine co_purchase(PersistentGameItemShopGoods goods);
  void clearPieces();

  platform::Ref<PomeloShop_UICtrl> m_parentUI;
  std::vector<platform::Ref<PomeloGameItemShopPiece_UICtrl>> m_pieceUIs;
  // Set from the press to the routine's end (which may come before the
  // routine's start returns).
  bool m_purchasing = false;
};
