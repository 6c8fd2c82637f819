/*
 * Connects the town menu, the heart shop and the options screen to the club, mission and town
 * systems, and stocks the local store from the offline product table. The installed callbacks look
 * the town up when they are called, so they can be installed before one exists and outlast any
 * single town.
 */
#include "app/hud_links.h"

#include <memory>
#include <vector>

#include "platform/services/game_service_store.h"

#include "progression/missions/pomelo_mission.h"
#include "shop/event_entries.h"
#include "shop/heart_shop.h"
#include "social/club/club_manager.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu_badges.h"
#include "ui/common/options_screen.h"

namespace {

class CTownMenuSources final : public ITownMenuSources {
 public:
  bool EverydayEventHasReward() const override { return PomeloEverydayEventUI::HasReward(); }
  bool MissionGoalReached() const override { return CPomeloAllMissionAnalyzer::CheckAllMissionDetectorsGoal(); }
  bool RouletteMissionComplete() const override {
    // Null when there is no such daily event, which counts as not complete.
    const CPomeloMissionAnalyzer* roulette = PomeloMission::EventDaily(PomeloMissionEventType::Roulette);
    return roulette != nullptr && roulette->HasActiveAndComplete();
  }
};

// Callers must test for null: outside the town their actions quietly do nothing.
TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }

}  // namespace

void InstallHudLinks() {
  TownMenuBadges_UICtrl::SetSources(std::make_unique<CTownMenuSources>());
  HeartShopClubHooks::__IsActiveClub = [] { return ClubManager::IsActiveClub(); };
  HeartShopClubHooks::__OpenClubHeartUI = [] {
    if (TownManager* town = Town()) town->OpenClubHeartUI();
  };
  PomeloOption_UICtrl::SetTownNewsLock(
      [] {
        if (TownManager* town = Town()) town->TownNewsLock();
      },
      [] {
        if (TownManager* town = Town()) town->TownNewsUnlock();
      });
}

void StockOfflineStore() {
  std::vector<platform::GameServicePurchasableItem> products;
  for (const OfflineStoreProduct& product : kOfflineStoreProducts) {
    products.push_back({product.productId, true, product.priceText});
  }
  // False means the store kept a list it already had, so its prices must not be overwritten below.
  if (!platform::GameServiceStore::StockUnlessGiven(std::move(products))) return;
  for (const OfflineStoreProduct& product : kOfflineStoreProducts) {
    // The number is set apart from the text shown: 0.99 here, "$0.99" above. A price change in the
    // table must touch both.
    platform::GameServiceStore::SetPrice(product.productId, product.price, "USD");
  }
}
