// The shop's screens drawn on SDL's offscreen driver and clicked through
// with the mouse: the gold and ruby tabs with a package bought, the heart
// shop with a refill, and the clothes pass with everything claimed. Each
// drawn screen is judged as a player sees it (screen_audit.h); the pictures
// are kept in the test's temporary folder.
#include <fstream>

#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;

// Starts with 1,200 gold and 500 rubies, so the closing texts prove both sides of the trade: 1,200
// + 15,000 gold shows as 16,200, and 500 - 120 rubies as 380. The ruby and item tabs are visited
// first, so the gold tab is also tested after being left and reopened.
TEST_F(ShopDrawn, TheGoldAndRubyTabsAreDrawnAndAPackageIsBoughtWithTheMouse) {
  BootDrawn();
  platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", true, "$0.99"}});
  platform::StartRoutine(*PomeloIAP::FW(), PomeloIAP::FW()->RequestItemListPurchasable({}));
  SetRubies(500);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1200);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  PomeloShop_UICtrl& shop = *Shop();
  Audit(shop.GetGameObject(), "shop_gold");

  ClickAt(*shop.RubyCategoryBtn);
  ASSERT_EQ(shop.Category(), PomeloShop_UICtrl::ShopCategory::Ruby) << "the mouse reached the ruby tab";
  Audit(shop.GetGameObject(), "shop_ruby");
  ClickAt(*shop.GameItemCategoryBtn);
  Audit(shop.GetGameObject(), "shop_items");

  ClickAt(*shop.GoldCategoryBtn);
  // Asserted rather than expected, because calling front() on an empty list is undefined.
  ASSERT_FALSE(GoldTab().PackageUIs().empty());
  ClickAt(*GoldTab().PackageUIs().front()->PieceBtn);
  ASSERT_TRUE(GoldTab().PurchasePackageUI->GetGameObject().ActiveSelf());
  Audit(GoldTab().PurchasePackageUI->GetGameObject(), "shop_gold_confirm");
  ClickAt(*GoldTab().PurchasePackageUI->PurchaseBtn, 40);
  EXPECT_EQ(RecordingServer::Count("PurchaseGold"), 1);
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(shop.GoldPointText->GetText(), "16,200");
  EXPECT_EQ(shop.RubyPointText->GetText(), "380");
  Draw("shop_gold_reward");
}

// Hearts start at 0 and gold at 3,000; one confirmed purchase has to leave 5 hearts and 500 gold,
// a price of 2,500.
TEST_F(ShopDrawn, TheHeartShopIsDrawnAndRefilledWithTheMouse) {
  BootDrawn();
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 3000);
  PomeloHeartShop_UICtrl* shop = PomeloShopUI::OpenTownHeartShop();
  ASSERT_NE(shop, nullptr);
  Frames(40);
  // The countdown text is handed in directly, so the audited picture does not depend on how long
  // the test has been running.
  shop->OnChangedRemainChargeTime("29:59");
  Audit(shop->GetGameObject(), "heart_shop");
  ClickAt(*shop->m_buyBtn);
  ASSERT_TRUE(shop->m_purchaseUI->GetGameObject().ActiveSelf());
  Audit(shop->m_purchaseUI->GetGameObject(), "heart_shop_confirm");
  ClickAt(*shop->m_purchaseUI->m_buyButton);
  EXPECT_EQ(RecordingServer::Count("PurchaseHeart"), 1);
  EXPECT_EQ(shop->m_topHeartTMP->GetText(), "5");
  EXPECT_EQ(shop->m_topGoldText->GetText(), "500");
  Draw("heart_shop_refilled");
}

TEST_F(ShopDrawn, TheClothesPassIsDrawnAndItsRewardsTakenWithTheMouse) {
  BootDrawn();
  CClothesPassInfo info;
  info.m_groupID = 1;
  // Thirty hours lies six hours above the one-day boundary in shop_rules::Remaining, so that rule
  // gives one day however slowly the frames run.
  info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(30);
  info.m_uid = 11;
  info.m_score = 60;
  info.m_basicScore = -1;
  Game().SetClothesPassInfo(info);
  platform::StartRoutine(*PomeloRPC::FW(), PomeloSeasonPassUI::OpenTownClothesPassUI({}, {}, {}, {}));
  // The screen is opened by a routine, so frames must pass before it is looked up among the live
  // objects.
  Frames(60);
  auto screens = Alive<PomeloClothesPass_UICtrl>();
  ASSERT_EQ(screens.size(), 1u);
  PomeloClothesPass_UICtrl& screen = *screens.front();
  PomeloClothesPassInfo_UICtrl& track = *screen.m_infoUIs[0];
  Audit(screen.GetGameObject(), "clothes_pass");
  ClickAt(*screen.m_charTabUIs[1]->m_selectBtn);
  EXPECT_EQ(screen.CharIdx(), 1) << "the mouse chose the second assistant's pass";
  Audit(screen.GetGameObject(), "clothes_pass_other");
  // Back to the first tab, because track refers to the first info panel and its get-all button is
  // the one clicked next.
  ClickAt(*screen.m_charTabUIs[0]->m_selectBtn);
  ASSERT_TRUE(track.m_getAllBtn->GetGameObject().ActiveSelf());
  ClickAt(*track.m_getAllBtn, 40);
  // Taking all rewards has to send a single request and raise a single popup, not one for each
  // row.
  EXPECT_EQ(RecordingServer::Count("TakeClothesPassReward"), 1);
  ASSERT_EQ(RewardPopups().size(), 1u);
  Draw("clothes_pass_claimed");
}

}  // namespace
