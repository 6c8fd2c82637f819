#pragma once
// The promotion popups bound to fixed packages: they behave as the single
// and double popups do, show the packages of their own tags, carry no
// title or buy-limit label, and have no opener of their own; a caller
// spawns one from a template and calls `OpenUI`.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "shop/cash_package_ui.h"
#include "ui/common/screen_ops.h"

// A fixed popup showing the packages of `Tags`, each in the view `Self`
// lists at its place (`goodsViews`); the move opens the page on the first.
template <class Self, CashPackageTag... Tags>
class CFixedPackagePopup : public CCashPackagePopup {
 public:
  void OpenUI() { StartOpen(); }

 protected:
  std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> views() override {
    const auto refs = static_cast<const Self&>(*this).goodsViews();
    static_assert(refs.size() == sizeof...(Tags), "one view per tag");
    std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>> out;
    for (std::size_t i = 0; i < kTags.size(); ++i) out.emplace_back(kTags[i], pomelo_screen::Live(*refs[i]));
    return out;
  }
  CashPackageTag moveTag() const override { return kTags.front(); }

 private:
  static constexpr std::array<CashPackageTag, sizeof...(Tags)> kTags{Tags...};
};

using GoodsViewRef = platform::Ref<PomeloCashPackageGoodsView_UICtrl>;

class PomeloCashPackageHeartPopup_UICtrl
    : public CFixedPackagePopup<PomeloCashPackageHeartPopup_UICtrl, CashPackageTag::Heart, CashPackageTag::Item> {
 public:
  GoodsViewRef m_heartUI;
  GoodsViewRef m_itemUI;
  FIELDS(m_closeBtn, m_moveBtn, m_heartUI, m_itemUI, m_openPD, m_closePD)
  std::array<const GoodsViewRef*, 2> goodsViews() const { return {&m_heartUI, &m_itemUI}; }
};

class PomeloCashPackageNovicePopup_UICtrl
    : public CFixedPackagePopup<PomeloCashPackageNovicePopup_UICtrl, CashPackageTag::Novice,
                                CashPackageTag::MatchBasic> {
 public:
  GoodsViewRef m_noviceUI;
  GoodsViewRef m_mtchBasicUI;
  FIELDS(m_closeBtn, m_moveBtn, m_noviceUI, m_mtchBasicUI, m_openPD, m_closePD)
  std::array<const GoodsViewRef*, 2> goodsViews() const { return {&m_noviceUI, &m_mtchBasicUI}; }
};

class PomeloCashPackageMagicSpherePopup_UICtrl
    : public CFixedPackagePopup<PomeloCashPackageMagicSpherePopup_UICtrl, CashPackageTag::MagicSphere> {
 public:
  GoodsViewRef m_packageGoodsUI;
  FIELDS(m_closeBtn, m_moveBtn, m_packageGoodsUI, m_openPD, m_closePD)
  std::array<const GoodsViewRef*, 1> goodsViews() const { return {&m_packageGoodsUI}; }
};

class PomeloCashPackageFavorMissionPopup_UICtrl
    : public CFixedPackagePopup<PomeloCashPackageFavorMissionPopup_UICtrl, CashPackageTag::FavorMission> {
 public:
  GoodsViewRef m_packageGoodsUI;
  FIELDS(m_closeBtn, m_moveBtn, m_packageGoodsUI, m_openPD, m_closePD)
  std::array<const GoodsViewRef*, 1> goodsViews() const { return {&m_packageGoodsUI}; }
};
