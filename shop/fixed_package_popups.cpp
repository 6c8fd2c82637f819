/*
 * Lists, for each popup, which goods view shows the packages of which tag.
 */
#include "shop/fixed_package_popups.h"

#include "ui/common/screen_ops.h"

using pomelo_screen::Live;
using Views = std::vector<std::pair<CashPackageTag, PomeloCashPackageGoodsView_UICtrl*>>;

// Live gives null for a view that is gone, and the pair is listed all the same, so users of the
// list must test each pointer.
Views PomeloCashPackageHeartPopup_UICtrl::views() {
  return {{CashPackageTag::Heart, Live(m_heartUI)}, {CashPackageTag::Item, Live(m_itemUI)}};
}

Views PomeloCashPackageNovicePopup_UICtrl::views() {
  return {{CashPackageTag::Novice, Live(m_noviceUI)}, {CashPackageTag::MatchBasic, Live(m_mtchBasicUI)}};
}

Views PomeloCashPackageMagicSpherePopup_UICtrl::views() {
  return {{CashPackageTag::MagicSphere, Live(m_packageGoodsUI)}};
}

Views PomeloCashPackageFavorMissionPopup_UICtrl::views() {
  return {{CashPackageTag::FavorMission, Live(m_packageGoodsUI)}};
}
