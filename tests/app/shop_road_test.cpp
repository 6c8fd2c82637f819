// The shop end to end, headless, over the shipped content and a fresh data
// folder on the offline server: from the town HUD the shop opens, rubies
// are bought through the store on its ruby tab and then spent on gold on
// its gold tab; the shop's and the HUD's counters follow and the database
// holds the new balances.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "app/hud_links.h"
#include "platform/services/game_service_store.h"
#include "shop/clothes_tab.h"
#include "shop/goods_tabs.h"
#include "shop/shop_popup.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_menu.h"

namespace {

class ShopRoad : public stage_road::CRoadTest {
 protected:
  ShopRoad() : CRoadTest("pomelo_shop_road") {
    platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", true, "$0.99"}});
  }
  ~ShopRoad() override {
    road.Stop();
    platform::GameServiceStore::SetProducts({});
  }
  // A new account's town, its HUD settled.
  TownMenu_UICtrl* ToTownMenu() {
    EXPECT_TRUE(road.Start());
    EXPECT_EQ(road.ToTown("Mina"), "");
    TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
    if (menu == nullptr) ADD_FAILURE() << "no town menu";
    else EXPECT_TRUE(road.StepUntil([&] { return menu->IsStable(); }));
    return menu;
  }
  PomeloShop_UICtrl* Shop() { return road.Find<PomeloShop_UICtrl>(); }
  bool ShopReady() {
    PomeloShop_UICtrl* shop = Shop();
    return shop != nullptr && shop->GetGameObject().GetComponent<platform::CanvasGroup>()->Interactable();
  }
  // Clicks a goods piece and confirms it in the tab's single-goods popup.
  template <class Tab>
  bool Buy(Tab& tab, const platform::Ref<platform::Button>& piece) {
    piece->OnClick().Invoke();
    if (!road.StepUntil([&] { return tab.PurchaseUI->GetGameObject().ActiveSelf(); }, 60)) return false;
    road.runtime->Step(20);
    tab.PurchaseUI->PurchaseBtn->OnClick().Invoke();
    return road.StepUntil([&] { return !tab.IsPurchasing(); }, 600);
  }
};

TEST_F(ShopRoad, FromTheTownHudRubiesAreBoughtAndSpentOnGold) {
  TownMenu_UICtrl* menu = ToTownMenu();
  ASSERT_TRUE(menu != nullptr && !HasFailure()) << "a new account reaches the town and its HUD";
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  const std::uint32_t rubies = PomeloGame::MyTotalRuby();

  menu->GoToShopBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return ShopReady(); }, 600)) << "the HUD's shop button opens the shop";
  PomeloShop_UICtrl& shop = *Shop();
  EXPECT_EQ(shop.Category(), PomeloShop_UICtrl::ShopCategory::Gold);

  shop.RubyCategoryBtn->OnClick().Invoke();
  road.runtime->Step(2);
  auto& rubyTab = *static_cast<PomeloRubyShop_UICtrl*>(shop.Tab(PomeloShop_UICtrl::ShopCategory::Ruby));
  ASSERT_EQ(rubyTab.PieceUIs().size(), 1u) << "the store sells the table's ruby goods";
  ASSERT_TRUE(Buy(rubyTab, rubyTab.PieceUIs().front()->PieceBtn));
  ASSERT_EQ(PomeloGame::MyTotalRuby(), rubies + 100) << "the store's purchase was granted by the server";
  EXPECT_EQ(shop.RubyPointText->GetText(), TownMenu_UICtrl::FormatCount(rubies + 100));

  shop.GoldCategoryBtn->OnClick().Invoke();
  road.runtime->Step(2);
  auto& goldTab = *static_cast<PomeloGoldShop_UICtrl*>(shop.Tab(PomeloShop_UICtrl::ShopCategory::Gold));
  PomeloGoldShopPiece_UICtrl* fifty = nullptr;
  for (const auto& piece : goldTab.PieceUIs()) {
    if (piece->GetUID() == 100) fifty = piece.Get();
  }
  ASSERT_NE(fifty, nullptr);
  ASSERT_TRUE(Buy(goldTab, fifty->PieceBtn));
  EXPECT_EQ(PomeloGame::MyTotalRuby(), rubies + 50) << "50 rubies spent";
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold + 5000);
  EXPECT_EQ(shop.RubyPointText->GetText(), TownMenu_UICtrl::FormatCount(rubies + 50));
  EXPECT_EQ(shop.GoldPointText->GetText(), TownMenu_UICtrl::FormatCount(gold + 5000));
  EXPECT_NE(road.Find<PomeloMultiReward_UICtrl>(), nullptr) << "the reward popup shows the gold";

  // Back in the town the HUD shows the new balance.
  shop.CloseBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return Shop() == nullptr && menu->IsStable(); }, 600));
  EXPECT_EQ(menu->GoldText->GetText(), TownMenu_UICtrl::FormatCount(gold + 5000));
  EXPECT_EQ(menu->RubyText->GetText(), TownMenu_UICtrl::FormatCount(rubies + 50));

  const nlohmann::json db = Database();
  EXPECT_NE(db.dump().find("5000"), std::string::npos);
}

// Clothes are sold for money: the row and the confirm popup show the
// store's price with its currency, the same the clerk says and the store
// charges; gold and rubies are left as they were.
TEST_F(ShopRoad, ClothesShowTheStoresPriceWithItsCurrencyAndTakeNoGoldOrRubies) {
  platform::GameServiceStore::SetProducts({});  // the game's own stock
  TownMenu_UICtrl* menu = ToTownMenu();
  ASSERT_TRUE(menu != nullptr && !HasFailure()) << "a new account reaches the town and its HUD";
  const std::uint32_t gold = PomeloGame::MyPoints().Get(PointKind::GOLD);
  const std::uint32_t rubies = PomeloGame::MyTotalRuby();
  std::map<std::string, std::string> stocked;
  for (const OfflineStoreProduct& p : kOfflineStoreProducts) stocked[p.productId] = p.priceText;

  menu->GoToShopBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return ShopReady(); }, 600));
  PomeloShop_UICtrl& shop = *Shop();
  shop.ClothesCategoryBtn->OnClick().Invoke();
  road.runtime->Step(5);
  auto& tab = *static_cast<PomeloClothesShop_UICtrl*>(shop.Tab(PomeloShop_UICtrl::ShopCategory::ClothesPackage));
  ASSERT_EQ(tab.PieceUIs().size(), 2u);
  const PomeloClothesShopPiece_UICtrl& coat = *tab.PieceUIs().front().Get();
  ASSERT_EQ(coat.GetUID(), 400u);
  const std::string price = stocked.at("pomelo.clothes.1102");
  EXPECT_EQ(coat.m_priceActiveText->GetText(), price);
  EXPECT_EQ(coat.m_priceInactiveText->GetText(), price);
  EXPECT_EQ(tab.PieceUIs().back()->m_priceActiveText->GetText(), stocked.at("pomelo.clothes.1201"));

  coat.m_pieceBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return tab.m_purchaseUI->GetGameObject().ActiveSelf(); }, 60));
  road.runtime->Step(20);
  EXPECT_EQ(tab.m_purchaseUI->m_priceText->GetText(), price);
  EXPECT_EQ(tab.m_npcMentText->GetText(), "That will be " + price + ".");
  tab.m_purchaseUI->m_purchaseBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] { return PomeloGame::MyUserInfo().Items.contains(1102); }, 600))
      << "the store's purchase was granted";
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), gold);
  EXPECT_EQ(PomeloGame::MyTotalRuby(), rubies);
}

}  // namespace
