// The heart shop over the shipped layout: the refill's checks in order,
// the purchase, a heart that arrives while the confirm box is up, the gold
// shop offer, the club request's checks and the two variants.
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shop_test;

// Opens the heart shop in its town or stage variant with set hearts and gold, presses its buttons
// and reads the boxes, the labels and the calls that reached RecordingServer. A refill passes two
// stages: the buy button checks gold and hearts and shows the confirm box, whose own button checks
// again and sends the purchase. Points are set before the shop opens, except where a test changes
// them while it is up.
class HeartShop : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
    ASSERT_TRUE(HeartMgr::__IsExist());
  }
  // The stage variant is opened with 0 here, so there are no spheres to report; the last test
  // passes 4 to cover that road.
  PomeloHeartShop_UICtrl& Open(bool town) {
    PomeloHeartShop_UICtrl* shop = town ? PomeloShopUI::OpenTownHeartShop() : PomeloShopUI::OpenHeartShop(0);
    EXPECT_NE(shop, nullptr);
    Frames(40);
    return *shop;
  }
  static void Points(std::uint32_t hearts, std::uint32_t gold) {
    PomeloGame::MyPoints().Set(PointKind::HEART, hearts);
    PomeloGame::MyPoints().Set(PointKind::GOLD, gold);
  }
  bool ConfirmShown(PomeloHeartShop_UICtrl& shop) { return shop.m_purchaseUI->GetGameObject().ActiveSelf(); }
};

TEST_F(HeartShop, WithNoHeartsAndGoldEqualToThePriceTheRefillFillsTheHearts) {
  Points(0, 2500);
  PomeloHeartShop_UICtrl& shop = Open(true);
  EXPECT_EQ(shop.m_heartPriceText->GetText(), "2500");
  EXPECT_EQ(shop.m_gainHeartText->GetText(), "x5");
  // The price label is written plain while the top bar groups thousands, so the same 2500 reads in
  // two ways.
  EXPECT_EQ(shop.m_topGoldText->GetText(), "2,500");
  Click(shop.m_buyBtn);
  Frames(20);
  ASSERT_TRUE(ConfirmShown(shop)) << "gold equal to the price is enough";
  Click(shop.m_purchaseUI->m_buyButton);
  // No frames run between the two presses, so the first purchase must already block the second
  // before the server's answer is handled.
  Click(shop.m_purchaseUI->m_buyButton);
  Frames(10);
  EXPECT_EQ(RecordingServer::Count("PurchaseHeart"), 1) << "a second press while the first is out buys nothing";
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::HEART), 5u);
  EXPECT_EQ(shop.m_topHeartTMP->GetText(), "5");
  EXPECT_EQ(shop.m_heartText->GetText(), "5");
  EXPECT_FALSE(shop.m_chargeText->GetGameObject().ActiveSelf());
  EXPECT_TRUE(shop.m_incHeartDirector->IsPlaying()) << "the increase plays";
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Your hearts are full: 5."}));
  // Closing destroys the shop, so the reference must not be used after the box is pressed; the Ref
  // can still be asked whether it lives.
  const platform::Ref<PomeloHeartShop_UICtrl> kept(&shop);
  PressBox("Your hearts are full: 5.", 0);
  Frames(40);
  EXPECT_EQ(pomelo_screen::Live(kept), nullptr) << "the box's button closes the heart shop";
}

TEST_F(HeartShop, AHeartArrivingWhileTheConfirmIsUpRefusesTheRefill) {
  Points(0, 9000);
  PomeloHeartShop_UICtrl& shop = Open(true);
  Click(shop.m_buyBtn);
  Frames(20);
  ASSERT_TRUE(ConfirmShown(shop));
  // One heart is enough to refuse. It arrives after the buy button's check has passed, so only a
  // second check at the confirm button can stop the purchase, and 9000 gold rules out a refusal
  // for lack of gold.
  PomeloGame::MyPoints().Set(PointKind::HEART, 1);
  Click(shop.m_purchaseUI->m_buyButton);
  Frames(10);
  EXPECT_EQ(RecordingServer::Count("PurchaseHeart"), 0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Hearts cannot be refilled now."}));
}

TEST_F(HeartShop, TheBuyClickChecksGoldFirstThenHearts) {
  struct Case {
    std::uint32_t hearts, gold;
    const char* box;  // empty: the confirm box opens
    std::size_t leave;  // the box's button that only closes it
  };
  // The price is 2500. With 3 hearts and 100 gold both checks would refuse, and the gold box shows
  // which one runs first; 2 hearts with exactly 2500 gold pass the gold check and stop at the
  // hearts.
  const Case cases[] = {
      {0, 2499, "Not enough gold. Go to the shop?", 1},
      {3, 100, "Not enough gold. Go to the shop?", 1},
      {2, 2500, "Hearts cannot be refilled now.", 0},
      {0, 2500, "", 0},
  };
  for (const Case& c : cases) {
    Points(c.hearts, c.gold);
    PomeloHeartShop_UICtrl& shop = Open(false);
    const platform::Ref<PomeloHeartShop_UICtrl> kept(&shop);
    Click(shop.m_buyBtn);
    Frames(20);
    if (*c.box == '\0') {
      EXPECT_TRUE(ConfirmShown(shop)) << c.hearts << " " << c.gold;
      EXPECT_TRUE(BoxTexts().empty());
      // Left by the close button, so even the case that passes both checks sends nothing, as the
      // count after the loop expects.
      Click(shop.m_purchaseUI->m_closeButton);
      Frames(20);
      EXPECT_FALSE(ConfirmShown(shop));
    } else {
      EXPECT_FALSE(ConfirmShown(shop)) << c.hearts << " " << c.gold;
      EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.box}));
      PressBox(c.box, c.leave);
    }
    // The box's button may already have closed the shop, so its close button is pressed only while
    // it lives. Each case has to end without a shop before the next one opens its own.
    if (pomelo_screen::Live(kept) != nullptr) Click(kept->m_closeBtn);
    Frames(40);
    EXPECT_EQ(pomelo_screen::Live(kept), nullptr);
  }
  EXPECT_EQ(RecordingServer::Count("PurchaseHeart"), 0);
}

TEST_F(HeartShop, LackOfGoldLeadsToTheGoldShop) {
  Points(0, 10);
  PomeloHeartShop_UICtrl& shop = Open(true);
  Click(shop.m_buyBtn);
  Frames(10);
  // Button 0 accepts the offer, where the case table above leaves it with button 1.
  ASSERT_TRUE(PressBox("Not enough gold. Go to the shop?", 0));
  Frames(40);
  ASSERT_NE(Shop(), nullptr);
  EXPECT_EQ(Shop()->Category(), PomeloShop_UICtrl::ShopCategory::Gold);
}

TEST_F(HeartShop, TheVariantsShowTheRequestOnlyInTownAndItChecksHeartsAndClubs) {
  Points(0, 0);
  PomeloHeartShop_UICtrl& match = Open(false);
  EXPECT_FALSE(match.m_requestBtn->GetGameObject().ActiveSelf());
  Click(match.m_closeBtn);
  Frames(40);

  PomeloHeartShop_UICtrl& town = Open(true);
  EXPECT_TRUE(town.m_requestBtn->GetGameObject().ActiveSelf());
  // With 0 hearts the hearts check passes, so the answer comes from the club check.
  Click(town.m_requestBtn);
  Frames(10);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Clubs open later in the story."}));
  PressBox("Clubs open later in the story.", 0);
  Frames(40);

  // Hearts are checked before clubs: with hearts to spare nobody is asked.
  // (The way to the club once clubs are unlocked is the game's own: the
  // club road test walks it.)
  PomeloGame::MyPoints().Set(PointKind::HEART, 2);
  PomeloHeartShop_UICtrl& again = Open(true);
  Click(again.m_requestBtn);
  Frames(10);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"You do not need hearts now."}));
}

TEST_F(HeartShop, TheChargeTimeFollowsTheHeartManagerWhileEnabled) {
  Points(0, 0);
  PomeloHeartShop_UICtrl& shop = Open(false);
  // Called directly rather than waiting for a countdown, so this covers how the shop shows the
  // time on both labels and not how the time is worked out.
  shop.OnChangedRemainChargeTime("12:34");
  EXPECT_EQ(shop.m_topChargeTimeText->GetText(), "12:34");
  EXPECT_EQ(shop.m_chargeTimeText->GetText(), "12:34");
  EXPECT_TRUE(shop.m_chargeText->GetGameObject().ActiveSelf()) << "at 0 hearts the caption stays";
}

TEST_F(HeartShop, TheStageVariantReportsTheSpheresFirst) {
  // The record has to exist before the shop opens, as its sphere count is what the report clears.
  CRunningMatchPlay::Record = std::make_shared<CMatchPlayData>();
  CRunningMatchPlay::Record->m_consumedMagicSpheres = 4;
  const platform::Ref<PomeloHeartShop_UICtrl> shop(PomeloShopUI::OpenHeartShop(4));
  ASSERT_NE(shop.Get(), nullptr);
  Frames(40);
  EXPECT_EQ(RecordingServer::Count("SyncMagicSpheres"), 1);
  // Back to 0 after the report, so the same 4 spheres are not counted a second time.
  EXPECT_EQ(CRunningMatchPlay::Record->m_consumedMagicSpheres, 0u);
  ASSERT_NE(pomelo_screen::Live(shop), nullptr);
  EXPECT_TRUE(shop->GetGameObject().ActiveInHierarchy()) << "the heart shop still opens";
}

}  // namespace
