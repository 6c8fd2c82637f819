#pragma once
// Cash packages: the static entry `PomeloCashPackageUI` (the sale test, the
// five town-entry promotions, the package dot and the seen list, the
// openers), the package page with its list and its detail and purchase
// panel, and the single and double promotion popups.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/shop_table.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "shop/goods_rows.h"
#include "shop/promotion_rules.h"
#include "ui/common/multi_reward.h"

class PomeloCashPackage_UICtrl;

// One package as the popups and the detail panel show it: icon, name,
// contents (items before points, as many as there are slots) and price.
class PomeloCashPackageGoodsView_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_shopIcon;
  platform::Ref<platform::Text> m_name;
  platform::Ref<platform::Text> m_price;
  std::vector<PackageItemIcon> m_icons;
  FIELDS(m_shopIcon, m_name, m_price, m_icons)

  void SetGoods(const PersistentCashPackageGoods& goods);
};

// One entry of the page's list.
class PomeloCashPackagePiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_selectBtn;
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::GameObject> m_redDotPanel;
  platform::Ref<platform::GameObject> m_selectPanel;
  platform::Ref<platform::GameObject> m_unselectPanel;
  FIELDS(m_selectBtn, m_nameText, m_redDotPanel, m_selectPanel, m_unselectPanel)

  void SetUI(int index, const PersistentCashPackageGoods& goods);
  void SetSelect(bool isSelect);
  void OFFRedDot();
  void AddListenerOnSelect(VoidDelegate<int> onSelect) { m_onSelect = std::move(onSelect); }
  int GetIndex() const { return m_index; }
  const PersistentCashPackageGoods& GetGoods() const { return m_goods; }

 protected:
  void initialize() override;

 private:
  int m_index = 0;
  PersistentCashPackageGoods m_goods;
  VoidDelegate<int> m_onSelect;
};

// The page's detail and purchase panel.
class PomeloCashPackageInfo_UICtrl : public OpalComponent {
 public:
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_goodsUI;
  platform::Ref<platform::Button> m_purchaseBtn;
  platform::Ref<platform::Text> m_buyLimitText;
  platform::Ref<platform::Text> m_dateTimeText;
  FIELDS(m_goodsUI, m_purchaseBtn, m_buyLimitText, m_dateTimeText)

  void SetUI(const PersistentCashPackageGoods& goods);
  void onClickedPurchase();
  bool IsPurchasing() const { return m_purchasing; }
  std::uint32_t ShownUID() const { return m_goods ? m_goods->UID : 0; }

  platform::Ref<PomeloCashPackage_UICtrl> m_parent;

 protected:
  void initialize() override;

 private:
  platform::Routine co_purchase(PersistentCashPackageGoods goods);
  void updatePurchaseUI();

  std::optional<PersistentCashPackageGoods> m_goods;
  bool m_purchasing = false;  // one purchase at a time
};

// The package page: the packages on sale, one of them picked.
class PomeloCashPackage_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage/Prefab/PF_CashPackage.prefab";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<PomeloCashPackageInfo_UICtrl> m_infoUI;
  platform::Ref<platform::GameObject> m_pieceRootPanel;
  platform::Ref<PomeloCashPackagePiece_UICtrl> m_piecePrefab;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_infoUI, m_pieceRootPanel, m_piecePrefab, m_openPD, m_closePD)

  void SetTag(CashPackageTag tag) { m_tag = tag; }
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  void OpenUI();
  // Rebuilds the list, from the tag again.
  void setUI();
  void onClickedSelectPiece(int index);
  void onClickedClose();

  const std::vector<platform::Ref<PomeloCashPackagePiece_UICtrl>>& Pieces() const { return m_pieces; }
  int SelectedIndex() const { return m_selectIdx; }
  // When the store is synchronised next (the earliest of its refresh and
  // the end of a listed package); none while no refresh waits.
  std::optional<platform::UtcStamp> NextRefresh() const { return m_nextRefresh; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();
  platform::Routine co_refreshStore(platform::UtcStamp at);
  int findIndexByTag() const;

  platform::Ref<ModalPanel> m_modal;
  CashPackageTag m_tag = CashPackageTag::None;
  std::vector<platform::Ref<PomeloCashPackagePiece_UICtrl>> m_pieces;
  int m_selectIdx = 0;
  VoidDelegate<> m_onClose;
  std::optional<platform::RoutineHandle> m_refreshStoreCO;
  std::optional<platform::UtcStamp> m_nextRefresh;
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_leases;
  bool m_closing = false;
};

// What the single and double promotion popups share: two buttons, the
// title and buy-limit labels of the first package, the timelines.
class CCashPackagePopup : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_moveBtn;
  platform::Ref<platform::Text> m_titleText;
  platform::Ref<platform::Text> m_buyLimitText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;

  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  void StartOpen();
  void onClickedClose();
  void onClickedMove();

 protected:
  void initialize() override;
  void enable() override;
  // The packages shown, tag by tag, and the views they go to.
  virtual std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() = 0;
  virtual CashPackageTag moveTag() const = 0;

 private:
  platform::Routine co_open();
  platform::Routine co_close(VoidDelegate<> then);

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_leases;
  bool m_closing = false;
};

class PomeloCashPackageSinglePopup_UICtrl : public CCashPackagePopup {
 public:
  static constexpr const char* kTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage_Popup/Prefab/"
      "PF_CashPackage_Popup_Single.prefab";

  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_packageGoodsUI;
  FIELDS(m_closeBtn, m_moveBtn, m_titleText, m_buyLimitText, m_packageGoodsUI, m_openPD, m_closePD)

  void OpenUI(CashPackageTag tag) {
    m_tag = tag;
    StartOpen();
  }
  CashPackageTag m_tag = CashPackageTag::None;

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override;
  CashPackageTag moveTag() const override { return m_tag; }
};

class PomeloCashPackageMultiPopup_UICtrl : public CCashPackagePopup {
 public:
  static constexpr const char* kTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage_Popup/Prefab/"
      "PF_CashPackage_Popup_Multi.prefab";

  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_viewUI_1;
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_viewUI_2;
  FIELDS(m_closeBtn, m_moveBtn, m_titleText, m_buyLimitText, m_viewUI_1, m_viewUI_2, m_openPD, m_closePD)

  void OpenUI(CashPackageTag tag1, CashPackageTag tag2) {
    m_tag1 = tag1;
    m_tag2 = tag2;
    StartOpen();
  }
  CashPackageTag m_tag1 = CashPackageTag::None;
  CashPackageTag m_tag2 = CashPackageTag::None;

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override;
  CashPackageTag moveTag() const override { return m_tag1; }
};

class PomeloCashPackageUI {
 public:
  static constexpr int __MAX_CASHPACKAGE_MATCH_CHECK = promotion_rules::kMaxMatchCheck;

  static platform::Routine OpenUI(VoidDelegate<> onClose);
  static platform::Routine OpenUI(CashPackageTag tag, VoidDelegate<> onClose);
  static platform::Routine OpenSinglePopupUI(CashPackageTag tag, VoidDelegate<> onClose);
  static platform::Routine OpenMultiPopupUI(CashPackageTag tag1, CashPackageTag tag2, VoidDelegate<> onClose);

  static bool checkCashPackage(const PersistentCashPackageGoods* goods);
  static bool __IsOpenHeartCashPackage();
  static bool __IsOpenMagicSphereCashPackage();
  static bool __IsOpenNoviceCashPackage();
  static bool __IsOpenFavorMissionCashPackage();
  static bool __IsOpeChallengeCashPackage();
  // Whether some trigger would fire now; changes nothing.
  static bool AnyDue();
  // One trigger by its place in the town entry's order.
  static bool __IsOpen(promotion_rules::Promotion p);

  static void __CheckRedDot();
  static bool __IsRedDot(std::uint32_t shopUID);
  static void __OFFRedDot(std::uint32_t shopUID);
  static void __ONRedDot(std::uint32_t shopUID);

  // Asks the five triggers in order, each after the popup of the one
  // before has closed (through the page when the player moved there),
  // then calls `done`.
  static platform::Routine co_promotions(VoidDelegate<> done);
  // Installs the promotions as the town entry's package step (with the
  // shop's openers at start-up).
  static void InstallTownEntryStep();

  static promotion_rules::SaleContext Sale();
};
