// The season and clothes passes offline: buying the pass and a tier's
// score, taking tiers (each once, only when earned), and the score of a
// regular clear.
#include "platform/storage/save_queue.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using E = PomeloREQError;

Json SeasonRow(int score, Json basic, Json paid) {
  Json row{{"m_uid", 7}, {"m_score", score}};
  row.update(basic);
  row.update(paid);
  return row;
}

class Passes : public OfflineServerTest {
 protected:
  void SetUp() override {
    // Season 7: tiers 10, 20, 30. Basic: 100 gold, 5 free rubies (and an
    // item, not paid for them), 2 swaps. Paid: 1000 gold each.
    const Json paidGold{{"m_paidPoint", {{"Kind", 0}, {"Count", 1000}}}};
    tables["season"] = Json{
        {"m_seasonPassRewardTable",
         Json::array({SeasonRow(10, {{"m_basicPoint", {{"Kind", 0}, {"Count", 100}}}}, paidGold),
                      SeasonRow(20, {{"m_basicFreeRuby", 5}, {"m_basicItem", {{"UID", 93001}, {"Count", 1}}}}, paidGold),
                      SeasonRow(30, {{"m_basicPoint", {{"Kind", 5}, {"Count", 2}}}}, paidGold)})},
        // Clothes pass 8: tiers 5, 15; pass 9: tier 40, the table's last.
        {"m_clothesPassRewardTable",
         Json::array({Json{{"m_uid", 8}, {"m_score", 5}, {"m_point", {{"Kind", 0}, {"Count", 10}}}},
                      Json{{"m_uid", 8}, {"m_score", 15}, {"m_point", {{"Kind", 0}, {"Count", 20}}}},
                      Json{{"m_uid", 9}, {"m_score", 40}, {"m_freeRuby", 3}}})}};
    BootAndConfigure();
    CreateAccount();
    client->AddItem(93001, ItemKind::HAIR);
    client->shop.emplace();
    client->shop->SeasonPassShopGoodsTbl = {PersistentSeasonPassShopGoods{.UID = 950, .SeasonPassUID = 7},
                                            PersistentSeasonPassShopGoods{.UID = 951, .SeasonPassUID = 8},
                                            PersistentSeasonPassShopGoods{.UID = 952, .SeasonPassUID = 9}};
    CDummySeasonPassInfo_DB& season = DB().userSeasonPassInfo;
    season = CDummySeasonPassInfo_DB{};
    season.m_uid = 7;
    season.m_endStamp = clock->now + std::chrono::days(10);
    CDummyClothesPassInfo_DB& clothes = DB().userClothesPassInfo;
    clothes = CDummyClothesPassInfo_DB{};
    clothes.m_groupID = 3;
    clothes.m_endStamp = clock->now + std::chrono::days(10);
    client->seasonPass = season.ToPassInfo();
    client->clothesPass = clothes.ToPassInfo();
    User().RubyPoint = client->user.RubyPoint = 0;
    User().FreeRubyPoint = client->user.FreeRubyPoint = 0;
    User().Point(PointKind::GOLD) = 0;
    server->DummyDB()->Save();
  }
  E Answer(platform::Routine routine) {
    last = E::FORCE_QUIT_GAME;
    EXPECT_GE(Run(std::move(routine)), 1);
    return last;
  }
  VoidDelegate<E> Keep() {
    return VoidDelegate<E>([this](E e) { last = e; });
  }
  VoidDelegate<std::string, E> KeepText() {
    return VoidDelegate<std::string, E>([this](std::string, E e) { last = e; });
  }
  CDummyUserInfo_DB& User() { return DB().userInfo; }
  CDummySeasonPassInfo_DB& Season() { return DB().userSeasonPassInfo; }
  CDummyClothesPassInfo_DB& Clothes() { return DB().userClothesPassInfo; }

  E last = E::FORCE_QUIT_GAME;
};

}  // namespace

TEST_F(Passes, ATiersScoreBuysTheNextTierAndGivesTheRubiesBackWhenNoneIsLeft) {
  struct Case {
    int score;
    E answer;
    int after;
    std::uint32_t rubiesLeft;
  } cases[] = {{20, E::NONE, 30, 50}, {15, E::NONE, 20, 50}, {0, E::NONE, 10, 50}, {30, E::Unknown, 30, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Season().m_score = c.score;
    User().RubyPoint = client->user.RubyPoint = 120;
    User().FreeRubyPoint = client->user.FreeRubyPoint = 30;
    EXPECT_EQ(Answer(server->PurchaseSeasonPassScore(Keep())), c.answer);
    EXPECT_EQ(Season().m_score, c.after);
    EXPECT_EQ(User().TotalRuby(), c.rubiesLeft);
    if (c.answer == E::NONE) {
      EXPECT_EQ(User().FreeRubyPoint, 0u);  // the free ones went first
      EXPECT_EQ(client->seasonPass.m_score, c.after);
      EXPECT_EQ(FileJson()["userSeasonPassInfo"]["m_score"], c.after);
    } else {
      EXPECT_EQ(User().FreeRubyPoint, 30u);
      EXPECT_TRUE(log.Contains("PurchaseSeasonPassScore() no more rewards"));
    }
  }
  User().RubyPoint = 99;
  User().FreeRubyPoint = 0;
  Season().m_score = 0;
  EXPECT_EQ(Answer(server->PurchaseSeasonPassScore(Keep())), E::Unknown);  // 99 of 100
  EXPECT_EQ(Season().m_score, 0);

  Clothes().m_uid = 8;
  Clothes().m_score = 5;
  User().RubyPoint = 100;
  EXPECT_EQ(Answer(server->PurchaseClothesPassScore(Keep())), E::NONE);
  EXPECT_EQ(Clothes().m_score, 15);
  EXPECT_EQ(client->clothesPass.m_score, 15);
}

TEST_F(Passes, TiersAreTakenOnceOnlyWhenEarnedAndAPaidClaimWithoutThePassGrantsNothing) {
  Season().m_score = 20;
  // The paid track is not bought: the whole claim is refused, basic tiers
  // included.
  const Json before = FileJson();
  EXPECT_EQ(Answer(server->TakeSeasonPassReward(std::vector<int>{10, 20}, std::vector<int>{10}, Keep())), E::Unknown);
  EXPECT_TRUE(log.Contains("TakeSeasonPassReward() not buying pass"));
  EXPECT_EQ(User().Point(PointKind::GOLD), 0u);
  EXPECT_EQ(Season().m_basicScore, -1);
  EXPECT_EQ(FileJson(), before);

  // Tiers 10 and 20: 100 gold, then 5 free rubies and no item.
  EXPECT_EQ(Answer(server->TakeSeasonPassReward(std::vector<int>{10, 20}, std::nullopt, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 100u);
  EXPECT_EQ(User().FreeRubyPoint, 5u);
  EXPECT_FALSE(User().HasItem(93001));
  EXPECT_EQ(Season().m_basicScore, 20);
  EXPECT_EQ(Season().m_paidScore, -1);
  EXPECT_EQ(client->seasonPass.m_basicScore, 20);
  EXPECT_EQ(FileJson()["userSeasonPassInfo"]["m_basicScore"], 20);

  // Taken already, not earned yet, or out of order: refused, nothing paid.
  struct Claim {
    std::vector<int> basic;
  } refused[] = {{{10}}, {{20}}, {{10, 30}}, {{30}}, {{30, 20}}};
  for (const Claim& c : refused) {
    EXPECT_EQ(Answer(server->TakeSeasonPassReward(c.basic, std::nullopt, Keep())), E::Unknown) << c.basic.front();
  }
  EXPECT_EQ(User().Point(PointKind::GOLD), 100u);
  EXPECT_EQ(User().FreeRubyPoint, 5u);
  EXPECT_EQ(Season().m_basicScore, 20);

  client->shared.PurchaseScorePriceSeasonPass = 0;
  ASSERT_EQ(Answer(server->PurchaseSeasonPassScore(Keep())), E::NONE);  // score 30
  ASSERT_EQ(Answer(server->PurchaseSeasonPass(950, {}, KeepText())), E::NONE);
  EXPECT_TRUE(Season().m_isPaidPass);
  EXPECT_TRUE(client->seasonPass.m_isPaidPass);
  const std::uint32_t swaps = User().Point(PointKind::BOOSTER_SWAP);
  EXPECT_EQ(Answer(server->TakeSeasonPassReward(std::vector<int>{30}, std::vector<int>{10, 30}, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::BOOSTER_SWAP), swaps + 2);
  EXPECT_EQ(User().Point(PointKind::GOLD), 3100u);
  EXPECT_EQ(Season().m_paidScore, 30);
  EXPECT_EQ(Answer(server->TakeSeasonPassReward(std::nullopt, std::vector<int>{30}, Keep())), E::Unknown);
  EXPECT_EQ(User().Point(PointKind::GOLD), 3100u);
}

TEST_F(Passes, TheSeasonPassSellsOnlyForTheRunningSeasonBeforeItsEnd) {
  EXPECT_EQ(Answer(server->PurchaseSeasonPass(999, {}, KeepText())), E::Unknown);
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.PurchaseSeasonPass() invalid Goods shopID[999]"));
  EXPECT_EQ(Answer(server->PurchaseSeasonPass(951, {}, KeepText())), E::Unknown);
  EXPECT_TRUE(log.Contains("PurchaseSeasonPass() invalid seasonPassID[8]"));
  EXPECT_FALSE(Season().m_isPaidPass);
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(Answer(server->PurchaseSeasonPass(950, {}, KeepText())), E::NONE);
    EXPECT_TRUE(Season().m_isPaidPass);
  }
  Season().m_isPaidPass = false;
  clock->now = Season().m_endStamp;
  EXPECT_EQ(Answer(server->PurchaseSeasonPass(950, {}, KeepText())), E::Unknown);
  EXPECT_TRUE(log.Contains("PurchaseSeasonPass() EndTime seasonPassID[7]"));
  EXPECT_FALSE(Season().m_isPaidPass);
}

TEST_F(Passes, AClothesPassIsHeldOneAtATimeAndCompletesOnTheTablesTopScore) {
  EXPECT_EQ(Answer(server->PurchaseClothesPass(951, {}, KeepText())), E::NONE);
  EXPECT_EQ(Clothes().m_uid, 8u);
  EXPECT_EQ(Answer(server->PurchaseClothesPass(952, {}, KeepText())), E::Unknown);
  EXPECT_TRUE(log.Contains("PurchaseClothesPass() Err... Duplicate purchase not allowed UID[8]"));
  EXPECT_EQ(Clothes().m_uid, 8u);

  // Tier 15 is not earned at score 5.
  Clothes().m_score = 5;
  EXPECT_EQ(Answer(server->TakeClothesPassReward({5, 15}, Keep())), E::Unknown);
  EXPECT_EQ(User().Point(PointKind::GOLD), 0u);
  Clothes().m_score = 15;
  EXPECT_EQ(Answer(server->TakeClothesPassReward({5, 15}, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 30u);
  // The top of pass 8 is not the table's top (40): not completed.
  EXPECT_EQ(Clothes().m_uid, 8u);
  EXPECT_EQ(Clothes().m_basicScore, 15);
  EXPECT_EQ(Answer(server->TakeClothesPassReward({15}, Keep())), E::Unknown);  // once
  EXPECT_EQ(Answer(server->TakeClothesPassReward({}, Keep())), E::Unknown);

  // Pass 9 completes on 40: listed once, back to no pass; another can be bought.
  Clothes() = CDummyClothesPassInfo_DB{};
  Clothes().m_groupID = 3;
  Clothes().m_uid = 9;
  Clothes().m_score = 40;
  Clothes().m_completeUIDs = {9};
  EXPECT_EQ(Answer(server->TakeClothesPassReward({40}, Keep())), E::NONE);
  EXPECT_EQ(User().FreeRubyPoint, 3u);
  EXPECT_EQ(Clothes().m_completeUIDs, (std::vector<std::uint32_t>{9}));
  EXPECT_EQ(Clothes().m_uid, 0u);
  EXPECT_EQ(Clothes().m_score, 0);
  EXPECT_EQ(Clothes().m_basicScore, -1);
  EXPECT_EQ(client->clothesPass.m_uid, 0u);
  EXPECT_EQ(client->clothesPass.m_completePassUIDs, (std::set<std::uint32_t>{9}));
  EXPECT_EQ(Answer(server->PurchaseClothesPass(951, {}, KeepText())), E::NONE);
}

TEST_F(Passes, ARegularClearAddsItsDifficultysScoreUpToTheTopTierBeforeItAnswers) {
  client->maxStageIndex = 10;
  Clothes().m_uid = 9;  // a bought clothes pass
  struct Case {
    int difficulty, season, clothes;  // scores before
    int seasonAfter, clothesAfter;
  } cases[] = {{2, 0, 0, 3, 3}, {0, 3, 3, 4, 4}, {1, 29, 39, 30, 40}, {2, 30, 40, 30, 40}};
  std::vector<platform::SaveQueue::Ticket> writes;  // saves a clear made
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    Season().m_score = c.season;
    Clothes().m_score = c.clothes;
    bool answered = false;
    const platform::SaveQueue::Ticket before = platform::SaveQueue::Shared().LastTicket();
    Run(server->ClearMatchRegular(DB().userInfo.MatchStage, c.difficulty, "", 0, CMatchPlayData{},
                                  [&](E, int, int) { answered = true; }));
    ASSERT_TRUE(answered);
    writes.push_back(platform::SaveQueue::Shared().LastTicket() - before);
    EXPECT_EQ(Season().m_score, c.seasonAfter);
    EXPECT_EQ(Clothes().m_score, c.clothesAfter);
    EXPECT_EQ(client->seasonPass.m_score, c.seasonAfter);
    EXPECT_EQ(FileJson()["userSeasonPassInfo"]["m_score"], c.seasonAfter);
    EXPECT_EQ(FileJson()["userClothesPassInfo"]["m_score"], c.clothesAfter);
  }
  // After the season's end, and without a bought clothes pass: nothing.
  Season().m_score = 3;
  Clothes().m_uid = 0;
  Clothes().m_score = 3;
  clock->now = Season().m_endStamp;
  const platform::SaveQueue::Ticket before = platform::SaveQueue::Shared().LastTicket();
  Run(server->ClearMatchRegular(DB().userInfo.MatchStage, 2, "", 0, CMatchPlayData{}, {}));
  EXPECT_EQ(Season().m_score, 3);
  EXPECT_EQ(Clothes().m_score, 3);
  // The passes' scores go to the disk in the clear's own write: a clear
  // with both passes running saves no more often than one with none.
  const platform::SaveQueue::Ticket plain = platform::SaveQueue::Shared().LastTicket() - before;
  for (const platform::SaveQueue::Ticket n : writes) EXPECT_EQ(n, plain);
}
