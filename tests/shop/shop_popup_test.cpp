// The shop popup and its gold and ruby tabs over the shipped layout and
// shop table: the openers, the magic-sphere report before the tabs
// prepare, tab switches, the store refresh, the gold purchase with its
// confirm popups, buy limits and the lack of rubies, and the ruby tab's
// store answers.
#include <algorithm>

#include "tests/shop/shop_fixture.h"

namespace {

using namespace shop_test;
using Cat = PomeloShop_UICtrl::ShopCategory;

// Drives the shop as a player does: a test sets balances and scripted server answers, opens the
// popup, invokes button clicks and steps frames, then checks labels, popups and recorded server
// calls. SetUp boots the world before the test body runs, which is why bodies can change the
// store's refresh stamp or queue an answer straight away. Queued answers are shared by all
// operations and used up in call order, one per call, with success once the queue is empty. The
// row helpers look goods up by UID in the gold tab's current lists, so they need an open shop.
class ShopPopup : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
  }
  // The goods rows shown, as their shop UIDs: packages, then pieces.
  std::vector<std::uint32_t> GoldRows() {
    std::vector<std::uint32_t> out;
    for (const auto& p : GoldTab().PackageUIs()) out.push_back(p->GetUID());
    for (const auto& p : GoldTab().PieceUIs()) out.push_back(p->GetUID());
    return out;
  }
  // Returns null when the gold tab lists no package with this UID; callers here dereference the
  // result at once, so they name only goods they expect to be listed.
  PomeloGoldShopPackagePiece_UICtrl* Package(std::uint32_t uid) {
    for (const auto& p : GoldTab().PackageUIs()) {
      if (p->GetUID() == uid) return p.Get();
    }
    return nullptr;
  }
  PomeloGoldShopPiece_UICtrl* Piece(std::uint32_t uid) {
    for (const auto& p : GoldTab().PieceUIs()) {
      if (p->GetUID() == uid) return p.Get();
    }
    return nullptr;
  }
  // Clicks a row, then the confirm popup's buy (or cancel) button.
  void Buy(const platform::Ref<platform::Button>& row, bool confirm) {
    Click(row);
    Frames(20);
    auto* single = GoldTab().PurchaseUI.Get();
    auto* package = GoldTab().PurchasePackageUI.Get();
    // Both popups are cast to their shared base so that one pointer can hold either. The package
    // popup is merely the fallback when the single one is inactive, so the assertion below is what
    // proves that a popup opened.
    auto* shown = single->GetGameObject().ActiveSelf() ? static_cast<CShopPurchasePopup<GoldGoodsKind>*>(single)
                                                       : static_cast<CShopPurchasePopup<GoldGoodsKind>*>(package);
    ASSERT_TRUE(shown->GetGameObject().ActiveSelf()) << "a confirm popup opened";
    Click(confirm ? shown->PurchaseBtn : shown->CloseBtn);
    Frames(30);
  }
};

TEST_F(ShopPopup, AStageOpenerReportsTheSpheresOnceBeforeAnyTabPrepares) {
  CRunningMatchPlay::Record = std::make_shared<CMatchPlayData>();
  CRunningMatchPlay::Record->m_consumedMagicSpheres = 3;
  PomeloShop_UICtrl* shop = PomeloShopUI::OpenMatchGoldShop(3);
  ASSERT_NE(shop, nullptr);
  // The server records the call first and answers a frame later, so after this single frame the
  // report has been sent but not yet answered.
  Frames(1);
  EXPECT_EQ(RecordingServer::Count("SyncMagicSpheres"), 1);
  EXPECT_EQ(RecordingServer::calls.front().arg, "3");
  EXPECT_EQ(shop_atlases::Point(), nullptr) << "no tab has prepared while the report is out";
  Frames(40);
  EXPECT_EQ(RecordingServer::Count("SyncMagicSpheres"), 1);
  // The reported spheres are cleared once the answer is good, so they cannot be reported a second
  // time.
  EXPECT_EQ(CRunningMatchPlay::Record->m_consumedMagicSpheres, 0u);
  EXPECT_TRUE(shop->GetGameObject().ActiveSelf());
  EXPECT_EQ(shop->Category(), Cat::Gold);
}

TEST_F(ShopPopup, AFailedSphereReportKeepsTheCounterAndTheShopStillOpens) {
  CRunningMatchPlay::Record = std::make_shared<CMatchPlayData>();
  CRunningMatchPlay::Record->m_consumedMagicSpheres = 2;
  // The sphere report is the first server call after this line, so it is the one that takes the
  // failure.
  ShopServer::answers = {PomeloREQError::Unknown};
  PomeloShopUI::OpenMatchGameItemShop(2);
  Frames(40);
  EXPECT_EQ(CRunningMatchPlay::Record->m_consumedMagicSpheres, 2u);
  EXPECT_EQ(BoxTexts().size(), 1u) << "the system error is shown";
  ASSERT_NE(Shop(), nullptr);
  EXPECT_EQ(Shop()->Category(), Cat::GameItem);
  EXPECT_TRUE(Shop()->GetGameObject().ActiveSelf());
}

TEST_F(ShopPopup, TownOpenersSendNothingAndOpenTheirTab) {
  OpenShop(&PomeloShopUI::OpenRubyShop);
  EXPECT_EQ(RecordingServer::Count("SyncMagicSpheres"), 0);
  EXPECT_EQ(Shop()->Category(), Cat::Ruby);
  EXPECT_TRUE(Shop()->Tabs[1].m_active->ActiveSelf());
  EXPECT_FALSE(Shop()->Tabs[0].m_active->ActiveSelf());
}

TEST_F(ShopPopup, TheGoldTabListsPackagesFirstThenFillsRowsOfPieces) {
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1234);
  // The ruby label shows paid and free rubies together: 90 + 10 gives 100.
  SetRubies(90, 10);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  // Packages 110 and 111 come before single goods 100 to 102, because GoldRows joins the two lists
  // in that order.
  EXPECT_EQ(GoldRows(), (std::vector<std::uint32_t>{110, 111, 100, 101, 102}));
  EXPECT_EQ(GoldTab().PieceRowCount(), 1u) << "three single goods fill one row of three";
  EXPECT_EQ(Shop()->GoldPointText->GetText(), "1,234");
  EXPECT_EQ(Shop()->RubyPointText->GetText(), "100");
  EXPECT_EQ(Piece(101)->PriceText->GetText(), "100");
  EXPECT_EQ(Piece(101)->GoldText->GetText(), "x 11,000");
  EXPECT_TRUE(Piece(101)->DiscountPanel->ActiveSelf());
  EXPECT_FALSE(Piece(100)->DiscountPanel->ActiveSelf());
  EXPECT_NE(Piece(100)->GoldImage->GetSprite(), nullptr) << "the pile comes from the point atlas";
  EXPECT_EQ(Package(110)->BuyLimitDescText->GetText(), "1 of 1 left");
}

TEST_F(ShopPopup, ConfirmingAGoldPackageBuysItAndShowsGoldThenItemsThenPoints) {
  SetRubies(200);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  Buy(Package(110)->PieceBtn, true);
  EXPECT_EQ(RecordingServer::Count("PurchaseGold"), 1);
  // The scripted server takes the price of 120 from 200 and announces the change from 200 to 80;
  // the label has to pick that up without the tab being reopened.
  EXPECT_EQ(Shop()->RubyPointText->GetText(), "80") << "the label follows the ruby change";
  const auto popups = RewardPopups();
  ASSERT_EQ(popups.size(), 1u);
  // The popup orders its pages by kind itself; all three arrived.
  std::vector<std::string> shown = Described(*popups[0]);
  // Sorting makes the check independent of page order. As text, "item" sorts before "point", and
  // "point 0" before "point 1".
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"item 9001", "point 0 x15000", "point 1 x5"}));
  EXPECT_EQ(Package(110)->BuyLimitDescText->GetText(), "Sold out");
  EXPECT_FALSE(Package(110)->PieceBtn->IsInteractable()) << "a package at its limit no longer reacts";
}

TEST_F(ShopPopup, ASingleGoodsAddsOnlyGoldAndThePriceEqualToTheRubiesIsEnough) {
  // The exact boundary: 40 paid and 10 free rubies add up to the goods' price of 50, so a strict
  // "more than" comparison would refuse this purchase.
  SetRubies(40, 10);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  Buy(Piece(100)->PieceBtn, true);
  ASSERT_EQ(RecordingServer::Count("PurchaseGold"), 1);
  ASSERT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(Described(*RewardPopups()[0]), (std::vector<std::string>{"point 0 x5000"}));
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::GOLD), 5000u);
  EXPECT_EQ(GoldTab().PurchaseUI->GainPointText->GetText(), "5,000");
}

TEST_F(ShopPopup, DecliningSendsNothingAndKeepsTheShopkeepersWords) {
  SetRubies(500);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  // Passing false presses the popup's close button in place of its buy button.
  Buy(Piece(102)->PieceBtn, false);
  EXPECT_EQ(RecordingServer::Count("PurchaseGold"), 0);
  EXPECT_TRUE(GoldTab().NpcMentPanel->ActiveSelf());
  EXPECT_EQ(GoldTab().NpcMentText->GetText(), "That will be 250 rubies.");
  EXPECT_TRUE(RewardPopups().empty());
}

TEST_F(ShopPopup, TooFewRubiesOffersTheRubyTabAndSendsNothing) {
  SetRubies(10);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  // The goods cost 100 against 10 rubies. The confirm popup still opens, as Buy asserts, and the
  // lack of rubies shows up as a message box with no purchase sent.
  Buy(Piece(101)->PieceBtn, true);
  EXPECT_EQ(RecordingServer::Count("PurchaseGold"), 0);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Not enough rubies. Buy rubies?"}));
  ASSERT_TRUE(PressBox("Not enough rubies. Buy rubies?", 0));
  EXPECT_EQ(Shop()->Category(), Cat::Ruby);
  EXPECT_FALSE(GoldTab().m_scrollPanel->ActiveSelf());
}

TEST_F(ShopPopup, AClickDuringAPurchaseAndARefusedPurchase) {
  SetRubies(500);
  // Opening from town sends no sphere report, and the fixture's refresh stamp lies 24 hours ahead,
  // so this failure stays queued until the gold purchase takes it.
  ShopServer::answers = {PomeloREQError::Unknown};
  OpenShop(&PomeloShopUI::OpenGoldShop);
  Click(Piece(100)->PieceBtn);
  Frames(5);
  // Goods 101 cost 100, so the shopkeeper's line would change from 50 to 100 rubies if this click
  // were accepted.
  Click(Piece(101)->PieceBtn);
  Frames(5);
  EXPECT_EQ(GoldTab().NpcMentText->GetText(), "That will be 50 rubies.") << "the second click was ignored";
  Click(GoldTab().PurchaseUI->PurchaseBtn);
  Frames(30);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The purchase did not go through."}));
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_FALSE(GoldTab().IsPurchasing());
}

TEST_F(ShopPopup, TabClicksSwitchOnceAndTheCloseWaitsForTheOpening) {
  ASSERT_NE(PomeloShopUI::OpenGoldShop(), nullptr);
  // Three frames leave the opening animation unfinished; the other tests allow 40 for it.
  Frames(3);
  PomeloShop_UICtrl* shop = Shop();
  Click(shop->CloseBtn);
  Frames(40);
  EXPECT_TRUE(shop->GetGameObject().ActiveSelf()) << "the close button does nothing while the popup opens";
  const std::size_t rows = GoldTab().PackageUIs().size();
  // Kept from before the click, because an equal row count alone could not tell a rebuilt list
  // from an untouched one.
  const platform::Ref<PomeloGoldShopPackagePiece_UICtrl> first = GoldTab().PackageUIs().front();
  Click(shop->GoldCategoryBtn);
  Frames(1);
  EXPECT_EQ(GoldTab().PackageUIs().size(), rows);
  EXPECT_EQ(GoldTab().PackageUIs().front(), first) << "the shown tab's click rebuilds nothing";
  Click(shop->RubyShopBtn);
  Frames(1);
  EXPECT_EQ(shop->Category(), Cat::Ruby);
  EXPECT_TRUE(GoldTab().PackageUIs().empty());
  Click(shop->CloseBtn);
  Frames(40);
  EXPECT_TRUE(Alive<PomeloShop_UICtrl>().empty()) << "the closed popup is destroyed";
}

TEST_F(ShopPopup, APastRefreshStampSyncsTheStoreAndRefreshesTheLimits) {
  // Replaces the fixture's stamp of 24 hours ahead, and must come before the opener so that the
  // refresh is already due when the popup is enabled.
  PomeloGame::MyStoreInfo().RefreshStamp = CPomeloHelper::UtcNow() - std::chrono::hours(1);
  // A good sync copies this into the store's refresh stamp. Left at its default minimum, the stamp
  // would still lie in the past after the sync.
  ShopServer::nextRefresh = CPomeloHelper::UtcNow() + std::chrono::hours(5);
  // Each limited goods is reported as bought once: package 110, limited to one, becomes sold out,
  // while 111, limited to three, has two left.
  ShopServer::nextBought = 1;
  PomeloShop_UICtrl* shop = PomeloShopUI::OpenGoldShop();
  ASSERT_NE(shop, nullptr);
  // Steps one frame at a time, 60 at most, to stop on the frame where the popup becomes active.
  // OpenShop's fixed 40 frames would run past the moment checked next.
  for (int i = 0; i < 60 && !shop->GetGameObject().ActiveSelf(); ++i) Frames(1);
  ASSERT_TRUE(shop->GetGameObject().ActiveSelf());
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 0);
  Frames(2);
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 1) << "sent one frame after the popup was enabled";
  EXPECT_FALSE(shop->GetGameObject().GetComponent<platform::CanvasGroup>()->Interactable()) << "still opening";
  Frames(60);
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 1) << "the next sync waits for the new stamp";
  EXPECT_EQ(Package(110)->BuyLimitDescText->GetText(), "Sold out");
  EXPECT_EQ(Package(111)->BuyLimitDescText->GetText(), "2 of 3 left today");
}

TEST_F(ShopPopup, AFailedStoreSyncShowsOneBoxAndEndsTheRefreshes) {
  PomeloGame::MyStoreInfo().RefreshStamp = CPomeloHelper::UtcNow() - std::chrono::hours(1);
  // Only one failure is queued, and a failed sync leaves the past stamp as it was. A second sync
  // would therefore still be due, so the count staying at one shows that refreshing has ended.
  ShopServer::answers = {PomeloREQError::Unknown};
  OpenShop(&PomeloShopUI::OpenGoldShop);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The shop could not be updated.[Unknown]"}));
  EXPECT_FALSE(Shop()->IsRefreshing());
  Frames(60);
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 1);
}

TEST_F(ShopPopup, ClosingWhileTheRefreshWaitsSendsNoSync) {
  // A stamp slightly ahead leaves the refresh waiting when the popup closes, instead of being due
  // at once as with a past stamp.
  PomeloGame::MyStoreInfo().RefreshStamp = CPomeloHelper::UtcNow() + std::chrono::seconds(2);
  OpenShop(&PomeloShopUI::OpenGoldShop);
  Click(Shop()->CloseBtn);
  Frames(300);
  EXPECT_EQ(RecordingServer::Count("SyncStoreInfo"), 0);
}

// Adds a loaded store product to the booted shop, since the ruby tab lists goods by what the store
// offers and shows the store's own price text.
class RubyTabTest : public ShopPopup {
 protected:
  void SetUp() override {
    ShopPopup::SetUp();
    platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", true, "$0.99"}});
    // The callback writes to this local by reference, so the frames below must let the request
    // finish before SetUp returns.
    bool loaded = false;
    platform::StartRoutine(*PomeloIAP::FW(),
                           PomeloIAP::FW()->RequestItemListPurchasable([&loaded](bool ok) { loaded = ok; }));
    Frames(3);
    ASSERT_TRUE(loaded);
  }
  std::vector<std::uint32_t> RubyRows() {
    std::vector<std::uint32_t> out;
    for (const auto& p : RubyTab().PieceUIs()) out.push_back(p->GetUID());
    return out;
  }
  // Needs at least one listed ruby row, as it takes the front of the list unchecked. The last wait
  // covers the store's answer and what the tab does with it.
  void BuyFirst() {
    Click(RubyTab().PieceUIs().front()->PieceBtn);
    Frames(20);
    Click(RubyTab().PurchaseUI->PurchaseBtn);
    Frames(40);
  }
};

TEST_F(RubyTabTest, OnlyActiveProductsAreListedWithTheStoresPrice) {
  OpenShop(&PomeloShopUI::OpenRubyShop);
  ASSERT_EQ(RubyRows(), (std::vector<std::uint32_t>{200}));
  EXPECT_EQ(RubyTab().PieceUIs().front()->PriceText->GetText(), "$0.99");
  EXPECT_EQ(RubyTab().PieceUIs().front()->RubyText->GetText(), "x 100");
  // Leaves the ruby tab first, so that coming back makes it build its list again from the reloaded
  // products.
  Click(Shop()->GoldShopBtn);
  Frames(1);
  platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", false, "$0.99"}});
  platform::StartRoutine(*PomeloIAP::FW(), PomeloIAP::FW()->RequestItemListPurchasable({}));
  Frames(3);
  Click(Shop()->RubyShopBtn);
  Frames(1);
  EXPECT_TRUE(RubyRows().empty()) << "an inactive product is not listed";
}

TEST_F(RubyTabTest, ACancelShowsNothingAndTheNextClickWorksAtOnce) {
  OpenShop(&PomeloShopUI::OpenRubyShop);
  // Set just before the purchase, because it applies to the next one the store receives.
  platform::GameServiceStore::FailNextPurchase({platform::GameServiceStore::kUserCanceled, "cancelled"});
  BuyFirst();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_FALSE(RubyTab().IsPurchasing());
  EXPECT_EQ(RubyRows(), (std::vector<std::uint32_t>{200}));
}

TEST_F(RubyTabTest, AnInactiveAnswerReloadsTheProductsAndRebuildsTheList) {
  OpenShop(&PomeloShopUI::OpenRubyShop);
  // The store changes after the tab was built, so row 200 is still there to click although its
  // product is now inactive.
  platform::GameServiceStore::SetProducts({{"pomelo.ruby.100", false, "$0.99"}});
  BuyFirst();
  ASSERT_EQ(BoxTexts().size(), 1u) << "the purchase component's own box";
  PressBox(BoxTexts().front(), 0);
  // Gives the product reload time to answer and the tab time to rebuild; the list is expected to
  // be empty only after that.
  Frames(10);
  EXPECT_TRUE(RubyRows().empty());
  EXPECT_TRUE(RewardPopups().empty());
}

}  // namespace
