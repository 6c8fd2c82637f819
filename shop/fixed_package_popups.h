#pragma once
// The promotion popups bound to fixed packages: they behave as the single
// and double popups do, show the packages of their own tags, carry no
// title or buy-limit label, and have no opener of their own; a caller
// spawns one from a template and calls `OpenUI`.
#include <utility>
#include <vector>

#include "shop/cash_package_ui.h"

class PomeloCashPackageHeartPopup_UICtrl : public CCashPackagePopup {
 public:
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_heartUI;
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_itemUI;
  FIELDS(m_closeBtn, m_moveBtn, m_heartUI, m_itemUI, m_openPD, m_closePD)
  void OpenUI() { StartOpen(); }

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override;
  CashPackageTag moveTag() const override { return CashPackageTag::Heart; }
};

class PomeloCashPackageNovicePopup_UICtrl : public CCashPackagePopup {
 public:
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_noviceUI;
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_mtchBasicUI;
  FIELDS(m_closeBtn, m_moveBtn, m_noviceUI, m_mtchBasicUI, m_openPD, m_closePD)
  void OpenUI() { StartOpen(); }

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override;
  CashPackageTag moveTag() const override { return CashPackageTag::Novice; }
};

class PomeloCashPackageMagicSpherePopup_UICtrl : public CCashPackagePopup {
 public:
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_packageGoodsUI;
  FIELDS(m_closeBtn, m_moveBtn, m_packageGoodsUI, m_openPD, m_closePD)
  void OpenUI() { StartOpen(); }

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override;
  CashPackageTag moveTag() const override { return CashPackageTag::MagicSphere; }
};

class PomeloCashPackageFavorMissionPopup_UICtrl : public CCashPackagePopup {
 public:
  platform::Ref<PomeloCashPackageGoodsView_UICtrl> m_packageGoodsUI;
  FIELDS(m_closeBtn, m_moveBtn, m_packageGoodsUI, m_openPD, m_closePD)
  void OpenUI() { StartOpen(); }

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override;
  CashPackageTag moveTag() const override { return CashPackageTag::FavorMission; }
};
