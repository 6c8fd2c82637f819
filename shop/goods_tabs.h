#pragma once
// The gold and ruby tabs of the shop popup. Both list their table's goods
// (package rows first, one a line, then single goods filling rows of
// pieces), confirm a click in one of their two confirm popups and buy;
// the gold tab pays rubies through the server, the ruby tab pays real
// money through the store.
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/foundation/delegates.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "shop/goods_rows.h"
#include "shop/shop_popup.h"

template <class K, class Package, class Group, class Single, class PackagePopup>
class CShopGoodsTab : public CPomeloShopCategoryUI {
 public:
  using Row = typename K::Row;
  platform::Ref<platform::GameObject> NpcMentPanel;
  platform::Ref<platform::Text> NpcMentText;
  platform::Ref<platform::GameObject> m_scrollPanel;
  platform::Ref<platform::ScrollRect> m_scrollRT;
  platform::Ref<platform::RectTransform> m_contentRT;
  platform::Ref<Package> m_packageUIPrefab;
  platform::Ref<Group> m_pieceUIGroupPrefab;
  platform::Ref<Single> PurchaseUI;
  platform::Ref<PackagePopup> PurchasePackageUI;

  platform::Routine PreOpen(PomeloShop_UICtrl& shop) override;
  void ShowUI() override;
  void HideUI() override;
  void ResetScrollRT() override;
  void OnRefresh() override;

  void onClicked(const Row& goods);
  bool IsPurchasing() const { return m_purchaseCO.has_value() && !m_purchaseCO->IsDone(); }
  const std::vector<platform::Ref<Package>>& PackageUIs() const { return m_packageUIs; }
  const std::vector<platform::Ref<typename Group::PieceType>>& PieceUIs() const { return m_pieceUIs; }
  std::size_t PieceRowCount() const { return m_pieceUIGroups.size(); }

 protected:
  // Whether a table row is listed.
  virtual bool listed(const Row&) const { return true; }
  virtual platform::Routine co_purchase(Row goods) = 0;
  // Opens the confirm popup for `goods` and waits for the answer.
  platform::Routine co_confirm(const Row& goods, std::shared_ptr<std::optional<bool>> answer);
  void buildList();
  void clearList();
  void updatePackage(std::uint32_t shopUID);
  PomeloShop_UICtrl* parent() const;

  platform::Ref<PomeloShop_UICtrl> m_parentUI;
  platform::Ref<Group> m_pieceUIGroup;
  std::vector<platform::Ref<platform::GameObject>> m_pieceUIGroups;
  std::vector<platform::Ref<Package>> m_packageUIs;
  std::vector<platform::Ref<typename Group::PieceType>> m_pieceUIs;
  std::optional<platform::RoutineHandle> m_purchaseCO;
};

class PomeloGoldShop_UICtrl
    : public CShopGoodsTab<GoldGoodsKind, PomeloGoldShopPackagePiece_UICtrl, PomeloGoldShopPieceUIGroup_Ctrl,
                           PomeloGoldShopPurchase_UICtrl, PomeloGoldShopPurchasePackage_UICtrl> {
 public:
  FIELDS(NpcMentPanel, NpcMentText, m_scrollPanel, m_scrollRT, m_contentRT, m_packageUIPrefab, m_pieceUIGroupPrefab,
         PurchaseUI, PurchasePackageUI)

 protected:
  platform::Routine co_purchase(Row goods) override;
};

class PomeloRubyShop_UICtrl
    : public CShopGoodsTab<RubyGoodsKind, PomeloRubyShopPackagePiece_UICtrl, PomeloRubyShopPieceUIGroup_Ctrl,
                           PomeloRubyShopPurchase_UICtrl, PomeloRubyShopPurchasePackage_UICtrl> {
 public:
  FIELDS(NpcMentPanel, NpcMentText, m_scrollPanel, m_scrollRT, m_contentRT, m_packageUIPrefab, m_pieceUIGroupPrefab,
         PurchaseUI, PurchasePackageUI)

 protected:
  bool listed(const Row& row) const override;
  platform::Routine co_purchase(Row goods) override;
};

// The game-item and clothes tabs until their goods are sold here: they
// show their page and list nothing.
class PomeloShopEmptyTab_UICtrl : public CPomeloShopCategoryUI {
 public:
  platform::Ref<platform::GameObject> m_panel;
  FIELDS(m_panel)

  platform::Routine PreOpen(PomeloShop_UICtrl&) override { co_return; }
  void ShowUI() override;
  void HideUI() override;
  void ResetScrollRT() override {}
  void OnRefresh() override {}
};
