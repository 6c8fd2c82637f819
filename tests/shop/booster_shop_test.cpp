// The booster shop over the shipped table (500: three paper planes for 900
// gold; 502: three mirror balls for 1,200) and layout: the goods' labels
// and animation, the gold check at the price, the purchase leading to the
// game-item shop or to its failure box, the gold label following the
// player's gold, and a template that cannot be spawned costing only the
// animation.
#include "shop/booster_shop.h"
#include "shop/game_item_tab.h"
#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "tests/shop/shop_drawn.h"

namespace {

using namespace shop_test;

// The helpers are a template over the fixture so that the plain and the drawn tests share them.
// Calls into the base need this->, because its type depends on the template argument.
template <class Base>
class BoosterKit : public Base {
 protected:
  PomeloBoosterShop_UICtrl* Open(PointKind kind, bool active = false) {
    PomeloBoosterShop_UICtrl* shop =
        active ? PomeloShopUI::OpenBoosterActiveShop(kind) : PomeloShopUI::OpenBoosterShop(kind);
    // The opener returns the popup at once; the frames let it finish opening before a test reads
    // or clicks it.
    this->Frames(40);
    return shop;
  }
  // A spawned template hangs under this root, so the count is 1 with an animation and 0 without
  // one.
  static std::size_t Animations(const PomeloBoosterShop_UICtrl& shop) {
    return shop.m_GoodsAniRoot->ChildCount();
  }
};

class BoosterShop : public BoosterKit<ShopTest> {
 protected:
  // Booting is a step of its own after the base set-up, which lets another fixture change the
  // content between the two.
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
  }
};

TEST_F(BoosterShop, EachKindShowsItsGoodsAndItsOwnAnimation) {
  struct Case {
    PointKind kind;
    bool active;
    const char* price;
    const char* name;
    const char* animation;
  };
  // The cases go through both openers, and the mirror ball's price also checks the thousands
  // separator.
  const Case cases[] = {
      {PointKind::BOOSTER_AIRPLANE, false, "900", "Paper plane", "Booster_Buy_Airplane"},
      {PointKind::BOOSTER_MIRROR_BALL, true, "1,200", "Mirror ball", "Booster_Buy_Mirrorball"},
      {PointKind::BOOSTER_BOMB_MISSILE, false, "900", "Bomb missile", "Booster_Buy_Bomb_Missile"},
  };
  for (const Case& c : cases) {
    PomeloBoosterShop_UICtrl* shop = Open(c.kind, c.active);
    ASSERT_NE(shop, nullptr) << c.name;
    EXPECT_TRUE(shop->GetGameObject().ActiveSelf()) << c.name;
    EXPECT_EQ(shop->PriceText->GetText(), c.price);
    EXPECT_EQ(shop->GoodsNameText->GetText(), c.name);
    EXPECT_EQ(shop->GoodsRewardCountText->GetText(), "x3");
    EXPECT_NE(shop->GoodsImg->GetSprite(), nullptr) << c.name << ": the booster's icon";
    ASSERT_EQ(Animations(*shop), 1u) << c.name;
    EXPECT_EQ(shop->m_GoodsAniRoot->Child(0)->Name(), c.animation);
    // Each popup is closed and given time to go before the next kind opens, so two shops never
    // overlap.
    Click(shop->CloseBtn);
    Frames(30);
  }
  // A kind without an animation of its own gives an empty name rather than another booster's
  // template.
  EXPECT_EQ(PomeloBoosterShop_UICtrl::AniTemplateOf(PointKind::BOOSTER_SWAP), "");
}

// The boosters' animation templates are preloaded at boot, so the one that
// cannot be made is gone before the game starts.
class BoosterShopWithoutAnAnimation : public BoosterKit<ShopTest> {
 protected:
  // The order matters: the file has to go after the base set-up and before BootShop. Removed after
  // the boot, it would already have been preloaded and the animation would still appear.
  void SetUp() override {
    ShopTest::SetUp();
    std::filesystem::remove(m_content.Content() / "ui/shop/booster_buy_airplane.json");
    BootShop();
  }
};

TEST_F(BoosterShopWithoutAnAnimation, ATemplateThatCannotBeSpawnedCostsOnlyTheAnimation) {
  PomeloBoosterShop_UICtrl* shop = Open(PointKind::BOOSTER_AIRPLANE);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->GetGameObject().ActiveSelf()) << "the popup opens without its animation";
  EXPECT_EQ(Animations(*shop), 0u);
  // The log names the template by its prefab address, not by the JSON file that was removed.
  EXPECT_TRUE(log.Contains("Skip Assets/Contents/Remote/Preload/Modal/Prefabs/Booster_Buy_Airplane.prefab"));
  EXPECT_EQ(shop->PriceText->GetText(), "900");
}

TEST_F(BoosterShop, GoldAtThePriceAsksWithTheNameAndLessOffersTheGoldShop) {
  PomeloBoosterShop_UICtrl* shop = Open(PointKind::BOOSTER_AIRPLANE);
  // One gold below the price of 900, the largest amount that must still be refused.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 899);
  Click(shop->BuyBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Not enough gold. Go to the shop?"}));
  PressBox("Not enough gold. Go to the shop?", 0);
  Frames(40);
  ASSERT_NE(Shop(), nullptr) << "the gold tab opened";
  EXPECT_EQ(RecordingServer::Count("PurchaseBooster"), 0);
  // Only the gold shop is closed here. The booster popup stays open beneath it, so the same
  // pointer serves the second half of the test.
  Click(Shop()->CloseBtn);
  Frames(40);

  // Gold equal to the price is enough: 900 against 900 brings the buy question instead of the
  // offer of the gold shop.
  PomeloGame::MyPoints().Set(PointKind::GOLD, 900);
  Click(shop->BuyBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Buy Paper plane?"})) << "the name without its \"#\"";
  PressBox("Buy Paper plane?", 1);
  Frames(10);
  EXPECT_EQ(RecordingServer::Count("PurchaseBooster"), 0) << "the second button only closes the box";
}

TEST_F(BoosterShop, ABoughtBoosterOpensTheGameItemShopAndAFailureShowsItsBox) {
  PomeloBoosterShop_UICtrl* shop = Open(PointKind::BOOSTER_AIRPLANE);
  PomeloGame::MyPoints().Set(PointKind::GOLD, 2000);
  EXPECT_EQ(shop->GoldPointText->GetText(), "2,000") << "the label follows the gold";
  // One answer is queued, so the first purchase fails and the second, finding none left, succeeds.
  ShopServer::answers = {PomeloREQError::Unknown};
  Click(shop->BuyBtn);
  Frames(5);
  PressBox("Buy Paper plane?", 0);
  Frames(20);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The booster could not be bought."}));
  PressBox("The booster could not be bought.", 0);
  Frames(10);
  EXPECT_TRUE(shop->GetGameObject().ActiveSelf()) << "the popup stays";
  // A failed purchase must not lead on to the game-item shop; that happens only after the second
  // attempt.
  EXPECT_EQ(Shop(), nullptr);

  Click(shop->BuyBtn);
  Frames(5);
  PressBox("Buy Paper plane?", 0);
  Frames(40);
  // The recorder counts requests, not successes, so the failed attempt is one of the two.
  EXPECT_EQ(RecordingServer::Count("PurchaseBooster"), 2);
  EXPECT_EQ(RecordingServer::calls.back().arg, "500");
  // 2,000 less one price of 900 leaves 1,100. Had the failed attempt been charged too, the label
  // would show 200.
  EXPECT_EQ(shop->GoldPointText->GetText(), "1,100");
  ASSERT_NE(Shop(), nullptr);
  // The cast checks the tab's type and the next expectation that it is visible, since a tab may
  // exist while another one is in front.
  EXPECT_NE(dynamic_cast<PomeloGameItemShop_UICtrl*>(Shop()->Tab(PomeloShop_UICtrl::ShopCategory::GameItem)), nullptr);
  EXPECT_TRUE(Shop()->Tab(PomeloShop_UICtrl::ShopCategory::GameItem)->GetGameObject().ActiveInHierarchy())
      << "the shop opened on its game-item tab";
}

TEST_F(BoosterShop, TheCloseButtonIsIgnoredWhileTheCloseTimelinePlays) {
  PomeloBoosterShop_UICtrl* shop = Open(PointKind::BOOSTER_AIRPLANE);
  // The popup is destroyed during the test, so its end is read through a Ref, which turns null,
  // and not through the raw pointer.
  const platform::Ref<PomeloBoosterShop_UICtrl> ref(shop);
  Click(shop->CloseBtn);
  // Two frames start the close timeline without finishing it. The assertion makes sure that the
  // second click falls inside it.
  Frames(2);
  ASSERT_TRUE(shop->m_closePD->IsPlaying());
  Click(shop->CloseBtn);
  Frames(40);
  EXPECT_EQ(ref.Get(), nullptr) << "closed once and destroyed";
  PomeloGame::MyPoints().Set(PointKind::GOLD, 5);  // no listener left behind
}

// An empty slot of a ready popup's booster panel: the first button of its
// buy question opens the booster shop of the slot's own booster, and the
// game-item shop for a booster the booster shop does not sell.
TEST_F(BoosterShop, AnEmptyReadySlotsBuyQuestionOpensTheBoosterShopOfItsKind) {
  PomeloGame::MyUserInfo().MatchStage = 30;  // every booster's first-use step is behind the player
  struct Case {
    PointKind kind;
    bool boosterShop;
  };
  for (const Case c : {Case{PointKind::BOOSTER_MIRROR_BALL, true}, Case{PointKind::BOOSTER_SWAP, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    PomeloGame::MyPoints().Set(c.kind, 0);
    // The slot is built on an inactive object so that all its parts are assigned before the
    // component first becomes active.
    platform::GameObject& host = world().CreateInactiveObject("Slot");
    auto& slot = world().AddComponent<TownMatchBoosterPiece_UICtrl>(host);
    const auto part = [&](const char* name) { return &world().CreateObject(name, &host); };
    slot.SelectBtn = &world().AddComponent<platform::Button>(*part("Select"));
    slot.LockPanel = part("Lock");
    slot.InfoLockPanel = part("InfoLock");
    slot.ActivationPanel = part("On");
    slot.DeactivatePanel = part("Off");
    slot.InfoPanel = part("Info");
    slot.ItemEmptyImg = part("Empty");
    slot.SelectedItemImg = part("Selected");
    world().SetActive(host, true);
    Frames(1);
    slot.Setup(c.kind, nullptr, nullptr);
    world().SetActive(host, false);
    world().SetActive(host, true);  // shown again: the count is followed from now on
    ASSERT_FALSE(slot.IsLocked());
    ASSERT_TRUE(slot.DeactivatePanel->ActiveSelf()) << "none in stock";

    // The counter is static and keeps its value between the loop's turns, so the later checks
    // compare with this reading and not with zero.
    const int itemShops = CReadyShopEntry::__openCount;
    Click(slot.SelectBtn);
    Frames(5);
    // The question is read from the screen instead of being spelled out, since it may differ by
    // kind. There must be exactly one box before the first is pressed.
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(PressBox(boxes[0], 0));
    Frames(40);
    const auto boosters = Alive<PomeloBoosterShop_UICtrl>();
    if (c.boosterShop) {
      ASSERT_EQ(boosters.size(), 1u);
      ASSERT_TRUE(boosters[0]->ShopInfo().has_value());
      EXPECT_EQ(boosters[0]->ShopInfo()->Kind, c.kind);
      EXPECT_EQ(CReadyShopEntry::__openCount, itemShops);
      Click(boosters[0]->CloseBtn);
    } else {
      EXPECT_TRUE(boosters.empty());
      EXPECT_EQ(CReadyShopEntry::__openCount, itemShops + 1) << "the game-item shop was asked for";
    }
    Frames(40);
    // The slot and the parts created under it go before the next turn, so that only one slot
    // exists at a time.
    world().Destroy(host);
    Frames(1);
  }
}

// There is no SetUp of its own here; the test calls BootDrawn itself before it opens anything.
class BoosterShopDrawn : public BoosterKit<ShopDrawn> {};

TEST_F(BoosterShopDrawn, TheShopIsDrawnAndABoosterIsBoughtWithTheMouse) {
  BootDrawn();
  PomeloGame::MyPoints().Set(PointKind::GOLD, 1500);
  PomeloBoosterShop_UICtrl* shop = Open(PointKind::BOOSTER_AIRPLANE);
  ASSERT_NE(shop, nullptr);
  Audit(shop->GetGameObject(), "booster_shop");
  // This click goes through the mouse at the button's place on the screen, so it also fails when
  // something covers the button.
  ClickAt(*shop->BuyBtn);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Buy Paper plane?"})) << "the mouse reached the buy button";
  Draw("booster_shop_confirm");
  PressBox("Buy Paper plane?", 0);
  Frames(40);
  EXPECT_EQ(RecordingServer::Count("PurchaseBooster"), 1);
  // One purchase delivers the three pieces that the goods label announces as x3.
  EXPECT_EQ(PomeloGame::MyPoints().Get(PointKind::BOOSTER_AIRPLANE), 3u);
}

}  // namespace
