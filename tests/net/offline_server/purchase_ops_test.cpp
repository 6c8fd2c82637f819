// The shop's purchases offline: ruby payment (free rubies first), buy
// limits, grants, and refusals that take and save nothing.
#include <algorithm>

#include "platform/services/game_service_store.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using E = PomeloREQError;

// Buys goods of each shop family from the offline server and checks the outcome in the database in
// memory, in the client's copies and in the saved file. A test fills the client's shop tables,
// sets the balances with Hold or directly, and runs a purchase through Answer, whose callback
// leaves the result in a shared field. A refusal is mostly proved by reading the whole file before
// and after it and finding no difference. That works only if the balances were saved before the
// first reading.
class Purchases : public OfflineServerTest {
 protected:
  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
    // The shop tables are optional on the client; they must exist before a test can fill them
    // through the arrow or the star.
    client->shop.emplace();
    // Both ids must be in the item table, because a grant of an id that is not there is rejected
    // and the goods would bring no item.
    client->AddItem(93001, ItemKind::HAIR);
    client->AddItem(93002, ItemKind::BODY);
    // Records the ruby totals before and after each change the client is told of. A purchase that
    // pays 50 out of 130 leaves the pair 130, 80.
    client->onChangedRuby += VoidDelegate<std::uint32_t, std::uint32_t>(
        [this](std::uint32_t from, std::uint32_t to) { rubyEvents.emplace_back(from, to); });
  }
  // Both the database and the client hold `paid` and `free` rubies, and
  // `gold` gold.
  void Hold(std::uint32_t paid, std::uint32_t free, std::uint32_t gold = 0) {
    DB().userInfo.RubyPoint = client->user.RubyPoint = paid;
    DB().userInfo.FreeRubyPoint = client->user.FreeRubyPoint = free;
    DB().userInfo.Point(PointKind::GOLD) = gold;
    // Set without the dirty mark, so the starting gold does not look like a local change of the
    // client.
    client->points.SetWithoutDirty(PointKind::GOLD, gold);
    // Saving here makes the file agree with the memory, so a later comparison of the file shows
    // only what the purchase did.
    server->DummyDB()->Save();
  }
  // Runs the purchase to its end and returns what its callback stored, so the routine must be
  // built with Keep or KeepText.
  E Answer(platform::Routine routine) {
    EXPECT_GE(Run(std::move(routine)), 1);
    return last;
  }
  VoidDelegate<E> Keep() {
    return VoidDelegate<E>([this](E e) { last = e; });
  }
  // For the ruby, clothes and package purchases, which answer with a text and a result. The text
  // has to be empty for refusals as well as for sales.
  VoidDelegate<std::string, E> KeepText() {
    return VoidDelegate<std::string, E>([this](std::string t, E e) {
      EXPECT_EQ(t, "");
      last = e;
    });
  }
  // Returns a reference, so tests can write a balance straight into the database. Such a write
  // reaches neither the client nor the file by itself.
  CDummyUserInfo_DB& User() { return DB().userInfo; }

  // Begins with a value that none of these tests expects as an answer.
  E last = E::FORCE_QUIT_GAME;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rubyEvents;
};

}  // namespace

// The price of 50 takes all 30 free rubies and then 20 of the 100 paid ones, which leaves 0 and
// 80.
TEST_F(Purchases, GoldGoodsArePaidWithFreeRubiesFirstAndRefusedWhenRubiesFallShort) {
  client->shop->GoldShopGoodsTbl = {
      PersistentGoldShopGoods{.UID = 10, .Price = 50, .RewardGold = 500, .Items = {{93001, 1}},
                              .Points = {{PointKind::BOOSTER_SWAP, 2}}, .IsPackage = true}};
  Hold(100, 30, 7);
  // Read before the purchase, so the check below holds whatever number of swaps the account starts
  // with.
  const std::uint32_t swaps = User().Point(PointKind::BOOSTER_SWAP);
  EXPECT_EQ(Answer(server->PurchaseGold(10, Keep())), E::NONE);
  EXPECT_EQ(User().FreeRubyPoint, 0u);
  EXPECT_EQ(User().RubyPoint, 80u);
  EXPECT_EQ(client->user.FreeRubyPoint, 0u);
  EXPECT_EQ(client->user.RubyPoint, 80u);
  // A payment drawn from both kinds of rubies is announced once, with the sums of free and paid:
  // 30 + 100 before, 0 + 80 after.
  EXPECT_EQ(rubyEvents, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{130, 80}}));
  // The 7 gold held before plus the reward of 500.
  EXPECT_EQ(User().Point(PointKind::GOLD), 507u);
  EXPECT_EQ(client->points[PointKind::GOLD], 507u);
  EXPECT_TRUE(User().HasItem(93001));
  EXPECT_EQ(User().Point(PointKind::BOOSTER_SWAP), swaps + 2);
  const Json saved = FileJson()["userInfo"];
  EXPECT_EQ(saved["RubyPoint"], 80);
  EXPECT_EQ(saved["FreeRubyPoint"], 0);

  // 40 rubies in all for a price of 50: nothing changes, nothing is saved.
  Hold(30, 10, 7);
  // Drops the event of the sale above, so that an empty list later speaks for the refusal alone.
  rubyEvents.clear();
  const Json before = FileJson();
  // Too few rubies give the same answer as too little gold.
  EXPECT_EQ(Answer(server->PurchaseGold(10, Keep())), E::NotEnoughGold);
  EXPECT_EQ(User().TotalRuby(), 40u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 7u);
  EXPECT_TRUE(rubyEvents.empty());
  EXPECT_EQ(FileJson(), before);
}

// A refusal for want of rubies uses up no count; a sale counts one, and
// the limit reached refuses the next one without taking anything.
TEST_F(Purchases, ALimitedGoldGoodsCountsItsSalesAndSellsNoMoreOnceTheyAreUsedUp) {
  client->shop->GoldShopGoodsTbl = {PersistentGoldShopGoods{.UID = 10, .Price = 50, .RewardGold = 500}};
  client->shop->BuyLimitTbl = {PersistentBuyLimit{10, BuyLimitType::ACCOUNT, 1}};
  Hold(20, 0, 7);
  EXPECT_EQ(Answer(server->PurchaseGold(10, Keep())), E::NotEnoughGold);
  // There must be no entry at all, not merely one with a count of 0.
  EXPECT_EQ(client->store.BuyLimitInfos.count(10), 0u) << "a refused purchase counts nothing";

  Hold(100, 0, 7);
  EXPECT_EQ(Answer(server->PurchaseGold(10, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 507u);
  ASSERT_EQ(client->store.BuyLimitInfos.count(10), 1u);
  EXPECT_EQ(client->store.BuyLimitInfos.at(10).Count, 1u);
  EXPECT_EQ(FileJson()["userStoreInfo"]["BuyLimitInfos"].size(), 1u) << "the count is saved";

  const Json before = FileJson();
  // The first sale left 50 rubies, exactly the price, so it is the limit that refuses here and not
  // the balance.
  EXPECT_EQ(Answer(server->PurchaseGold(10, Keep())), E::NO_BUY_LIMIT_COUNT_REMAINS);
  EXPECT_EQ(User().TotalRuby(), 50u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 507u);
  EXPECT_EQ(FileJson(), before);
}

TEST_F(Purchases, ALimitedRubyGoodsSellsOnceAndAnUnknownIdUsesUpNoCount) {
  client->shop->RubyShopGoodsTbl = {PersistentRubyShopGoods{.UID = 20, .Price = 1200, .RewardRuby = 100}};
  // Id 21 has a limit row but no goods row, which lets the last part tell an unknown id from a
  // used-up limit.
  client->shop->BuyLimitTbl = {PersistentBuyLimit{20, BuyLimitType::ACCOUNT, 1},
                               PersistentBuyLimit{21, BuyLimitType::ACCOUNT, 1}};
  Hold(5, 0);
  EXPECT_EQ(Answer(server->PurchaseRuby(20, {}, KeepText())), E::NONE);
  // Bought rubies are added to the paid ones: 5 + 100.
  EXPECT_EQ(User().RubyPoint, 105u);
  EXPECT_EQ(client->user.RubyPoint, 105u);
  EXPECT_EQ(client->store.BuyLimitInfos.at(20).Count, 1u);
  // The cashback and the roulette count the goods' price, also for goods
  // that are no package.
  EXPECT_EQ(User().AccCashback, 1200u);
  EXPECT_EQ(client->accCashback, 1200u);
  EXPECT_EQ(DB().userRouletteEventInfo.m_accPoint, 1200u);
  EXPECT_EQ(client->roulette.m_accPoint, 1200u);
  EXPECT_EQ(FileJson()["userStoreInfo"]["BuyLimitInfos"].size(), 1u);

  const Json before = FileJson();
  EXPECT_EQ(Answer(server->PurchaseRuby(20, {}, KeepText())), E::NO_BUY_LIMIT_COUNT_REMAINS);
  EXPECT_EQ(User().RubyPoint, 105u);
  // A limited id with no goods behind it: refused before the count.
  EXPECT_EQ(Answer(server->PurchaseRuby(21, {}, KeepText())), E::Unknown);
  EXPECT_EQ(client->store.BuyLimitInfos.count(21), 0u);
  EXPECT_EQ(FileJson(), before);
}

// Covers goods with an item, goods without one, a package with a limit and an unknown package.
TEST_F(Purchases, StorePurchasesGrantTheirGoodsOrRefuseWithoutAChange) {
  auto& shop = *client->shop;
  shop.ClothesShopGoodsTbl = {PersistentClothesShopGoods{.UID = 40, .Item = {93002, 1}},
                              PersistentClothesShopGoods{.UID = 41}};
  shop.CashPackageGoodsTbl = {PersistentCashPackageGoods{.UID = 50, .Items = {{93001, 1}},
                                                         .Points = {{PointKind::GOLD, 300}}}};
  shop.BuyLimitTbl = {PersistentBuyLimit{50, BuyLimitType::DAY, 1}};
  Hold(0, 0, 0);

  EXPECT_EQ(Answer(server->PurchaseClothes(40, {}, KeepText())), E::NONE);
  EXPECT_TRUE(User().HasItem(93002));
  // The count is kept because the two purchases that follow must not lengthen the item list: one
  // is refused, the other has nothing to grant.
  const std::size_t items = User().Items.size();
  Json before = FileJson();
  EXPECT_EQ(Answer(server->PurchaseClothes(40, {}, KeepText())), E::Unknown);  // owned already
  EXPECT_EQ(User().Items.size(), items);
  EXPECT_EQ(FileJson(), before);
  EXPECT_EQ(Answer(server->PurchaseClothes(41, {}, KeepText())), E::NONE);  // no item: nothing granted
  EXPECT_EQ(User().Items.size(), items);

  EXPECT_EQ(Answer(server->PurchaseCashPackage(50, {}, KeepText())), E::NONE);
  EXPECT_TRUE(User().HasItem(93001));
  EXPECT_EQ(User().Point(PointKind::GOLD), 300u);
  EXPECT_EQ(User().AccCashback, 0u);  // a package earns no cashback
  EXPECT_EQ(DB().userRouletteEventInfo.m_accPoint, 0u);
  // The limit row allows one sale a day and the sale above used it.
  EXPECT_EQ(Answer(server->PurchaseCashPackage(50, {}, KeepText())), E::NO_BUY_LIMIT_COUNT_REMAINS);
  // Cleared so that the message looked for below can only come from the unknown id.
  log.Clear();
  EXPECT_EQ(Answer(server->PurchaseCashPackage(59, {}, KeepText())), E::Unknown);
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.PurchaseCashPackage() invalid Goods shopID[59]"));
  // Still the 300 of the one sale; neither of the two refusals added gold.
  EXPECT_EQ(User().Point(PointKind::GOLD), 300u);
}

// A receipt whose goods the server granted leaves the store's unconsumed
// list; one it refused stays there for the next check. Left behind, a
// granted receipt would be handed in by the next purchase's settling and
// its goods granted a second time.
TEST_F(Purchases, AGrantedReceiptLeavesTheStoreAndARefusedOneStays) {
  using Store = platform::GameServiceStore;
  auto& shop = *client->shop;
  shop.RubyShopGoodsTbl = {PersistentRubyShopGoods{.UID = 20, .Price = 1200, .RewardRuby = 100}};
  shop.ClothesShopGoodsTbl = {PersistentClothesShopGoods{.UID = 40, .Item = {93002, 1}}};
  shop.CashPackageGoodsTbl = {PersistentCashPackageGoods{.UID = 50, .Points = {{PointKind::GOLD, 300}}}};
  User().Items.push_back(93002);  // the clothes are owned: refused
  using Purchase = platform::Routine (CPomeloProtocolWithDummy::*)(std::uint32_t, ServerPurchasableReceipt,
                                                                   VoidDelegate<std::string, E>);
  struct Case {
    const char* name;
    // A member pointer lets one loop drive three purchase methods that share a signature.
    Purchase purchase;
    std::uint32_t shopID;
    E answer;
  };
  const Case cases[] = {
      {"ruby", &CPomeloProtocolWithDummy::PurchaseRuby, 20, E::NONE},
      {"owned clothes", &CPomeloProtocolWithDummy::PurchaseClothes, 40, E::Unknown},
      {"package", &CPomeloProtocolWithDummy::PurchaseCashPackage, 50, E::NONE},
      {"unknown package", &CPomeloProtocolWithDummy::PurchaseCashPackage, 59, E::Unknown},
  };
  // The store is reached through static calls and not through the fixture, so it is emptied before
  // the first case and after each one. Otherwise receipts would carry over into the next case or
  // test.
  Store::Reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string seq = std::string("seq-") + c.name;
    Store::AddUnconsumed({.paymentSeq = seq});
    Store::AddUnconsumed({.paymentSeq = "someone else's"});
    EXPECT_EQ(Answer((*server.*c.purchase)(c.shopID, {.PaymentSeq = seq}, KeepText())), c.answer);
    const auto& left = Store::Unconsumed();
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [&](const auto& r) { return r.paymentSeq == seq; }),
              c.answer == E::NONE ? 0 : 1);
    // The other receipt must survive every case: a granted purchase removes the receipt with its
    // own sequence and does not empty the list.
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const auto& r) { return r.paymentSeq == "someone else's"; }),
              1);
    Store::Reset();
  }
}

TEST_F(Purchases, GoldAndPointPricedGoodsTakeTheirPriceOnlyWhenItIsHeld) {
  auto& shop = *client->shop;
  // An item count of 0 means that no item is granted. The three rows give points only, nothing at
  // all, and an item only.
  shop.GameItemShopGoodsTbl = {
      PersistentGameItemShopGoods{.UID = 60, .Price = 100, .Item = {93001, 0}, .Point = {PointKind::BOOSTER_SWAP, 3}},
      PersistentGameItemShopGoods{.UID = 61, .Price = 100, .Item = {93002, 0}, .Point = {PointKind::BOOSTER_SWAP, 0}},
      PersistentGameItemShopGoods{.UID = 62, .Price = 100, .Item = {93002, 1}}};
  shop.BoosterShopGoodsTbl = {
      PersistentBoosterShopGoods{.UID = 70, .Kind = PointKind::BOOSTER_AIRPLANE, .Price = 50, .RewardCount = 5}};
  shop.FurnitureGoodsTbl = {PersistentFurnitureGoods{.UID = 80, .ItemUID = 93001, .PriceKind = PointKind::STORY, .Price = 4}};
  client->shared.MaxGameItemCount = 999;
  // Enough for two of the three goods at 100 each: 250 falls to 150 and then to 50, and the third
  // is refused.
  Hold(0, 0, 250);
  // Three below the cap of 999, so the 5 boosters bought below go past it: 997 + 5 = 1002. Bought
  // boosters are not cut to the cap, unlike points added by __applyPoint.
  User().Point(PointKind::BOOSTER_AIRPLANE) = 997;
  User().Point(PointKind::BOOSTER_SWAP) = 0;

  EXPECT_EQ(Answer(server->PurchaseGameItem(60, Keep())), E::NONE);  // item count 0: the point
  EXPECT_EQ(User().Point(PointKind::BOOSTER_SWAP), 3u);
  EXPECT_FALSE(User().HasItem(93001));
  EXPECT_EQ(Answer(server->PurchaseGameItem(61, Keep())), E::NONE);  // both empty: only the price
  EXPECT_EQ(User().Point(PointKind::GOLD), 50u);
  EXPECT_FALSE(User().HasItem(93002));
  EXPECT_EQ(Answer(server->PurchaseGameItem(62, Keep())), E::NotEnoughGold);
  EXPECT_EQ(User().Point(PointKind::GOLD), 50u);

  EXPECT_EQ(Answer(server->PurchaseBooster(70, Keep())), E::NONE);  // past the item cap
  EXPECT_EQ(User().Point(PointKind::BOOSTER_AIRPLANE), 1002u);
  EXPECT_EQ(client->points[PointKind::BOOSTER_AIRPLANE], 1002u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 0u);
  EXPECT_EQ(Answer(server->PurchaseBooster(70, Keep())), E::NotEnoughGold);

  // Furniture is paid in the points its row names, here STORY, and a lack of those also answers
  // NotEnoughGold.
  EXPECT_EQ(Answer(server->PurchaseFurniture(80, Keep())), E::NotEnoughGold);
  // With 6 points held and a price of 4, 2 are left, which is also what the file must show at
  // index 2 of its points.
  User().Point(PointKind::STORY) = 6;
  EXPECT_EQ(Answer(server->PurchaseFurniture(80, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::STORY), 2u);
  EXPECT_TRUE(User().HasItem(93001));
  EXPECT_EQ(FileJson()["userInfo"]["Points"][2], 2);
}

TEST_F(Purchases, AHeartRefillNeedsItsGoldInTheDatabase) {
  client->shared.PURCHASE_HEART_PRICE = 2500;
  client->shared.MAX_HEART = 5;
  // One gold short of the price. The amounts are unsigned, so taking 2500 from 2499 without a
  // check would give a huge balance.
  Hold(0, 0, 2499);
  User().Point(PointKind::HEART) = 1;
  User().HeartStamp = clock->now + std::chrono::hours(2);
  // The hearts and the stamp were changed after Hold had saved, so the file has to be written
  // again before it is read for comparison.
  server->DummyDB()->Save();
  const Json before = FileJson();
  EXPECT_EQ(Answer(server->PurchaseHeart(Keep())), E::NotEnoughGold);  // never wrapped round
  EXPECT_EQ(User().Point(PointKind::GOLD), 2499u);
  EXPECT_EQ(FileJson(), before);

  // Only the database is raised; the client still shows 2499. The sale going through proves that
  // the database's gold decides.
  User().Point(PointKind::GOLD) = 2600;
  const int clears = client->heartClears;
  EXPECT_EQ(Answer(server->PurchaseHeart(Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 100u);
  // The hearts are filled up to the maximum of 5, not raised by 5 from 1.
  EXPECT_EQ(User().Point(PointKind::HEART), 5u);
  // Full hearts have nothing left to recharge, so the stamp goes back to its minimum.
  EXPECT_EQ(User().HeartStamp, kDummyMinTime);
  EXPECT_EQ(client->points[PointKind::HEART], 5u);
  EXPECT_EQ(client->heartClears, clears + 1);
  EXPECT_EQ(FileJson()["userInfo"]["SaveHeartStamp"], "1/1/0001 12:00:00 AM");
}

TEST_F(Purchases, RubyAndCollectionBookGoodsByPriceType) {
  auto& shop = *client->shop;
  shop.AssistantGoodsTbl = {PersistentAssistantGoods{.UID = 90, .ItemUID = 93001, .Gold = 999, .FreeRuby = 60}};
  // All three rows sell the same item, so the two refusals must leave it unowned for the third to
  // be able to grant it.
  shop.CollectionBookGoodsTbl = {
      PersistentCollectionBookGoods{91, 93002, CollectionBookPriceType::GOLD, 70},
      PersistentCollectionBookGoods{92, 93002, CollectionBookPriceType::RUBY, 500},
      PersistentCollectionBookGoods{93, 93002, static_cast<CollectionBookPriceType>(7), 500}};
  Hold(50, 20, 60);
  EXPECT_EQ(Answer(server->PurchaseAssistantSkinRuby(90, Keep())), E::NONE);
  // 20 free and 40 paid rubies make up the 60, which leaves 10 paid ones.
  EXPECT_EQ(User().TotalRuby(), 10u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 60u);  // its gold price is not used
  EXPECT_EQ(Answer(server->PurchaseAssistantSkinRuby(90, Keep())), E::Unknown);
  EXPECT_EQ(Answer(server->PurchaseAssistantSkinRuby(99, Keep())), E::Unknown);

  // In this family a shortage answers Unknown, where the gold goods answer NotEnoughGold.
  EXPECT_EQ(Answer(server->PurchaseCollectionBookItem(91, Keep())), E::Unknown);  // 60 gold of 70
  EXPECT_EQ(Answer(server->PurchaseCollectionBookItem(92, Keep())), E::Unknown);  // 10 rubies of 500
  EXPECT_FALSE(User().HasItem(93002));
  EXPECT_EQ(Answer(server->PurchaseCollectionBookItem(93, Keep())), E::NONE);  // another type: free
  EXPECT_TRUE(User().HasItem(93002));
  // The row's price of 500 is taken neither from the gold nor from the rubies.
  EXPECT_EQ(User().Point(PointKind::GOLD), 60u);
  EXPECT_EQ(User().TotalRuby(), 10u);
}

TEST_F(Purchases, TheWitchShopSellsWhatItOffersOnceForWitchPoints) {
  client->shop->WitchShopGoodsTbl = {
      PersistentWitchShopGoods{.UID = 25007, .Price = 30, .Points = {{PointKind::GOLD, 40}}},
      PersistentWitchShopGoods{.UID = 25099, .Price = 1}};
  random->queue = {1};  // the first set: 25007 in slot 1
  // The offer has to be drawn before anything can be bought from it. A failure stops the test,
  // because the lines below read slot 1.
  ASSERT_EQ(Answer(server->GetWitchWorldInfo(Keep())), E::NONE);
  Hold(0, 0, 0);
  User().Point(PointKind::WITCH) = 20;
  EXPECT_EQ(Answer(server->PurchaseWitchWorld(25007, Keep())), E::NotEnoughGold);
  // A refused purchase must leave the slot open, or the goods could not be bought once the points
  // are there.
  EXPECT_FALSE(DB().userWitchInfo.m_shops[1].m_purchased);
  User().Point(PointKind::WITCH) = 45;
  EXPECT_EQ(Answer(server->PurchaseWitchWorld(25007, Keep())), E::NONE);
  // 45 points less the price of 30.
  EXPECT_EQ(User().Point(PointKind::WITCH), 15u);
  EXPECT_EQ(client->points[PointKind::WITCH], 15u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 40u);
  EXPECT_TRUE(DB().userWitchInfo.m_shops[1].m_purchased);
  EXPECT_TRUE(client->witch.Shop.at(1).m_purchased);
  EXPECT_EQ(FileJson()["userWitchInfo"]["m_shops"][1]["m_purchased"], true);
  // Bought already, or goods the shop does not offer now.
  const Json before = FileJson();
  // The 15 points left would not pay the 30 either, yet the answer is Unknown: a slot already sold
  // is refused before the price is looked at.
  EXPECT_EQ(Answer(server->PurchaseWitchWorld(25007, Keep())), E::Unknown);
  // These goods cost 1 point and are in the table, so only their absence from the current offer
  // refuses them.
  EXPECT_EQ(Answer(server->PurchaseWitchWorld(25099, Keep())), E::Unknown);
  EXPECT_EQ(User().Point(PointKind::WITCH), 15u);
  EXPECT_EQ(FileJson(), before);
}
