// The witch-world shop over its price table [0, 1000, 2500]: free, then
// each paid refresh with the refreshes left, then none; offers owned or
// bought read sold out, a passive item shows its duration, and a purchase
// is made with witch points or refused without them; with a purchase
// panel the offer is asked for first, and the shopkeeper never says the
// same line twice in a row.
#include <gtest/gtest.h>

#include "tests/progression/witch_world_fixture.h"

namespace {

// Starts each test with three offers, none of them bought, and with item 1002 already in the
// player's hands. The tests then differ in points, gold and refreshes used.
class WitchWorldShop : public witch_test::WitchWorldScreen {
 protected:
  void SetUp() override {
    // The tables are read when the framework boots.
    WriteShopTables(m_content.Content());
    // The base SetUp comes between the two kinds of data: the tables have to exist before it,
    // while the player's items and offers are filled in after it.
    WitchWorldScreen::SetUp();
    // Owning this item is what makes the first offer, 801, read sold out although its own flag
    // below is false.
    PomeloGame::MyUserInfo().Items[1002] = ItemInfo(1002);
    // Each entry is an offer id and whether it was bought. The order here is the order of the
    // shop's pieces, so 802 is piece 1, and three entries leave the fourth piece hidden.
    PomeloGame::MyWitchInfo().Shop = {{801, false}, {802, false}, {803, false}};
  }
  TownWitchWorldShop_UICtrl& Open() {
    TownWitchWorldShop_UICtrl& shop = MakeShop();
    shop.OpenUI();
    Frames(10);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
    // must return a reference.
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf());
    return shop;
  }
};

TEST_F(WitchWorldShop, TheRefreshIsFreeThenPaidWithTheRefreshesLeftThenExhausted) {
  // Enough for both paid refreshes, 1000 + 2500 = 3500, so a lack of gold cannot get in the way of
  // the steps.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 10000);
  TownWitchWorldShop_UICtrl& shop = Open();
  struct Step {
    std::uint32_t price;
    std::string priceText;
    std::string countText;
    bool free;
    bool enabled;
    const char* question;
  };
  // Each row is the state before its refresh is pressed. The last row has no question because
  // nothing can be pressed any more. Its count text is still "(1/2)": with no count to show, the
  // label keeps the text of the step before, just as it is still empty in the first row.
  const std::vector<Step> steps{{0, "0", "", true, true, "#ID_WITCH_WORLD_SHOP_REFRESH_FREE"},
                                {1000, "1,000", "(2/2)", false, true, "#ID_WITCH_WORLD_SHOP_REFRESH"},
                                {2500, "2,500", "(1/2)", false, true, "#ID_WITCH_WORLD_SHOP_REFRESH"},
                                {2500, "2,500", "(1/2)", false, false, nullptr}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& s = steps[i];
    EXPECT_EQ(shop.RefreshPrice(), s.price);
    EXPECT_EQ(shop.m_refreshPriceText->GetText(), s.priceText);
    EXPECT_EQ(shop.m_refreshCountText->GetText(), s.countText);
    EXPECT_EQ(shop.m_refreshFreePanel->ActiveSelf(), s.free);
    EXPECT_EQ(shop.m_refreshTollPanel->ActiveSelf(), !s.free);
    EXPECT_EQ(shop.m_refreshBtn->IsInteractable(), s.enabled);
    EXPECT_EQ(shop.m_refreshDisableDeco[0]->ActiveSelf(), !s.enabled);
    if (s.question == nullptr) break;
    shop.m_refreshBtn->OnClick().Invoke();
    Frames(2);
    // The free question has no placeholder, while the paid one carries the formatted price. The
    // text must match exactly for PressBox to find the box.
    const std::string text = s.price == 0 ? game_framework::Shown(s.question)
                                          : game_framework::Shown(s.question, {s.priceText});
    ASSERT_TRUE(PressBox(text, 0));
    Frames(5);
    // The hold taken for a refresh has to be released once it is done, before the next step
    // begins.
    EXPECT_FALSE(shop.IsHolding());
  }
  // Four states but three requests, since the loop ends at the exhausted one.
  EXPECT_EQ(RecordingServer::Count("RefreshWitchWorldShop"), 3);
}

TEST_F(WitchWorldShop, APaidRefreshWithoutTheGoldOffersTheGoldShopAndSendsNothing) {
  // One refresh used means the free one is gone, so the next costs the second table entry, 1000.
  // With 999 gold the player is one short.
  PomeloGame::MyWitchInfo().Refresh = 1;
  PomeloGame::MyPoints().Set(PointKind::GOLD, 999);
  TownWitchWorldShop_UICtrl& shop = Open();
  shop.m_refreshBtn->OnClick().Invoke();
  Frames(2);
  // The question is asked without regard to the gold; the lack shows up only after it is accepted.
  // The box about it then replaces the question, and the shop is no longer holding even while that
  // box is up.
  ASSERT_TRUE(PressBox(game_framework::Shown("#ID_WITCH_WORLD_SHOP_REFRESH", {"1,000"}), 0));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{game_framework::Shown("#ID_MESSAGE_LACK_GAME_POINT")}));
  EXPECT_EQ(RecordingServer::Count("RefreshWitchWorldShop"), 0);
  EXPECT_FALSE(shop.IsHolding());
}

TEST_F(WitchWorldShop, OwnedOrBoughtOffersAreSoldOutAndABuyNeedsTheWitchPoints) {
  PomeloGame::MyPoints().Set(PointKind::WITCH, 100);
  TownWitchWorldShop_UICtrl& shop = Open();
  TownWItchWorldShopPiece_UICtrl& owned = *shop.m_pieces[0].Get();
  TownWItchWorldShopPiece_UICtrl& gold = *shop.m_pieces[1].Get();
  TownWItchWorldShopPiece_UICtrl& passive = *shop.m_pieces[2].Get();
  EXPECT_TRUE(owned.IsSoldOut()) << "an owned item is sold out though not bought";
  EXPECT_FALSE(owned.m_button->IsInteractable());
  EXPECT_TRUE(owned.m_soldOutDeco[0]->ActiveSelf());
  EXPECT_FALSE(gold.IsSoldOut());
  EXPECT_EQ(gold.m_text->GetText(), "500");
  EXPECT_EQ(passive.m_text->GetText(), "1h");
  EXPECT_FALSE(shop.m_pieces[3]->GetGameObject().ActiveSelf()) << "no fourth offer";

  gold.m_button->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("PurchaseWitchWorld"), 1);
  // The request names the offer's id and not the item it sells.
  EXPECT_EQ(RecordingServer::calls.back().arg, "802");
  // The player's data and the point label change with the server's answer, 100 - 80 = 20, while
  // the piece itself still waits for the notice.
  EXPECT_TRUE(PomeloGame::MyWitchInfo().Shop[1].m_purchased);
  EXPECT_EQ(shop.m_myPointText->GetText(), "20");
  // The notice of what was bought (a picture and its amount, no text) is
  // confirmed before the offer shows sold out.
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{""}));
  EXPECT_FALSE(gold.IsSoldOut());
  ASSERT_TRUE(PressBox("", 0));
  EXPECT_TRUE(gold.IsSoldOut());

  // 20 points left, the passive item costs 30.
  passive.m_button->OnClick().Invoke();
  Frames(3);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{game_framework::Shown("#ID_WITCH_WORLD_LACK_POINT")}));
  // Still the one request from before: the missing points are noticed without asking the server.
  EXPECT_EQ(RecordingServer::Count("PurchaseWitchWorld"), 1);
  EXPECT_FALSE(passive.IsSoldOut());
}

TEST_F(WitchWorldShop, AnOfferIsAskedForInThePurchasePanelBeforeItIsBought) {
  PomeloGame::MyPoints().Set(PointKind::WITCH, 100);
  TownWitchWorldShop_UICtrl& shop = MakeShop();
  // The panel is made inactive so that its buttons and texts can be filled in before it is first
  // shown.
  platform::GameObject& o = world().CreateInactiveObject("Purchase", &shop.GetGameObject());
  auto& panel = world().AddComponent<TownWitchWorldShopPurchase_UICtrl>(o);
  panel.PurchaseBtn = &world().AddComponent<platform::Button>(Obj(o, "Buy"));
  panel.CloseBtn = &world().AddComponent<platform::Button>(Obj(o, "Close"));
  panel.ItemText = &Label(o, "Amount", {0.0f, 0.0f}, {100.0f, 20.0f});
  panel.PriceText = &Label(o, "Price", {0.0f, 0.0f}, {100.0f, 20.0f});
  // Setting this field changes what a press on an offer does: the panel opens first, where without
  // it the purchase goes straight to the server.
  shop.m_purchaseUI = &panel;
  shop.OpenUI();
  Frames(10);
  struct Case {
    int offer;
    const char* amount;
    const char* price;
  };
  // The point goods show their amount, a passive item its duration.
  for (const Case& c : {Case{1, "500", "80"}, Case{2, "1h", "30"}}) {
    TownWItchWorldShopPiece_UICtrl& piece = *shop.m_pieces[static_cast<std::size_t>(c.offer)].Get();
    piece.m_button->OnClick().Invoke();
    Frames(3);
    ASSERT_TRUE(panel.IsOpen()) << c.offer;
    EXPECT_EQ(panel.Piece(), &piece);
    EXPECT_EQ(panel.ItemText->GetText(), c.amount);
    EXPECT_EQ(panel.PriceText->GetText(), c.price);
    EXPECT_TRUE(piece.m_selectDeco->ActiveSelf());
    EXPECT_EQ(RecordingServer::Count("PurchaseWitchWorld"), 0) << "nothing is sent before the buy button";
    // The shop holds for as long as the panel is open, and at the purchase below until the notice
    // is confirmed.
    EXPECT_TRUE(shop.IsHolding());
    panel.CloseBtn->OnClick().Invoke();
    Frames(3);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(piece.m_selectDeco->ActiveSelf()) << "closing unselects the offer";
  }
  TownWItchWorldShopPiece_UICtrl& gold = *shop.m_pieces[1].Get();
  // This offer was cancelled once above; that must not keep it from being bought now.
  gold.m_button->OnClick().Invoke();
  Frames(3);
  panel.PurchaseBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("PurchaseWitchWorld"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "802");
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{""})) << "the notice of what was bought";
  EXPECT_TRUE(panel.IsOpen()) << "open under the notice";
  EXPECT_TRUE(shop.IsHolding());
  ASSERT_TRUE(PressBox("", 0));
  EXPECT_TRUE(gold.IsSoldOut());
  EXPECT_FALSE(panel.IsOpen()) << "closed once the notice is confirmed";
  EXPECT_FALSE(shop.IsHolding());
}

TEST_F(WitchWorldShop, TheShopkeeperSaysANewLineEachTouchOnceTheLastHasEnded) {
  TownWitchWorldShop_UICtrl& shop = MakeShop();
  shop.m_npcBtn = &world().AddComponent<platform::Button>(Obj(shop.GetGameObject(), "Keeper"));
  shop.m_npcText = &Label(shop.GetGameObject(), "Line", {0.0f, 0.0f}, {100.0f, 20.0f});
  shop.m_reactionInfos = {{"ID_A"}, {"ID_B"}, {"ID_C"}};
  shop.OpenUI();
  Frames(10);
  // The opening has already chosen a line by now, so the first touch is compared with that one.
  int last = shop.ReactionIndex();
  EXPECT_NE(last, 0) << "a line after the opening, not the first";
  // Thirty touches make a lucky pass unlikely: independent picks among three lines would avoid a
  // repeat each time with a chance of (2/3)^30, about 1 in 190,000.
  for (int i = 0; i < 30; ++i) {
    shop.m_npcBtn->OnClick().Invoke();
    EXPECT_NE(shop.ReactionIndex(), last) << i;
    last = shop.ReactionIndex();
    // Gives the line just started time to end, since the check needs each touch to bring a new
    // one.
    Frames(1);
  }
}

}  // namespace
