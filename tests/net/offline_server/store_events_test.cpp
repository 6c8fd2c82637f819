// Store info and buy limits; the exchange, everyday, cashback and roulette
// events.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

// Answer and Keep work as a pair through last: Keep makes the callback that stores the code,
// Answer runs the routine and returns what was stored.
class StoreAndEvents : public OfflineServerTest {
 protected:
  // Clears last before the run, so the code of an earlier call cannot pass for this one's. A
  // routine that never calls back therefore reads as Unknown.
  PomeloREQError Answer(platform::Routine routine) {
    last = PomeloREQError::Unknown;
    Run(std::move(routine));
    return last;
  }
  // The callback captures the fixture and writes into it, so it must not outlive the test.
  VoidDelegate<PomeloREQError> Keep() {
    return VoidDelegate<PomeloREQError>([this](PomeloREQError e) { last = e; });
  }
  // A reference into the server's live database: tests set balances by assigning through it. It is
  // looked up on each call, so nothing is held across a Relaunch.
  CDummyUserInfo_DB& User() { return DB().userInfo; }

  PomeloREQError last = PomeloREQError::Unknown;
};

// One schedule row for an event group. The dates are month first: "4/1/2024" to "6/1/2024" runs
// from 1 April to 1 June, which takes in the May days the tests play on.
Json Window(int group, const char* start, const char* end) {
  return Json{{"m_groupID", group}, {"m_start", start}, {"m_end", end}};
}

}  // namespace

// Works on a bare store record, with no server booted.
TEST_F(StoreAndEvents, BuyLimitCountsAreOneEntryPerGoods) {
  CDummyUserStoreInfo_DB store;
  store.AddBuyLimit(7);
  store.AddBuyLimit(7);
  store.AddBuyLimit(8);
  // Three adds make two entries, because the second add of 7 raises its count to 2. ToInfo gives
  // the same counts keyed by UID.
  ASSERT_EQ(store.BuyLimitInfos.size(), 2u);
  EXPECT_EQ(store.BuyLimitInfos[0].Count, 2u);
  EXPECT_EQ(store.ToInfo().BuyLimitInfos.at(7).Count, 2u);
  // Removing 9, which has no entry, changes nothing. Removing 7 drops the whole entry although its
  // count is 2, so only 8 is left.
  store.RemoveBuyLimit(9);
  store.RemoveBuyLimit(7);
  EXPECT_EQ(store.BuyLimitInfos.size(), 1u);
  // Unlike ToInfo, this call also empties the record it is called on: the entry for 8 is gone from
  // both the result and the store. It is no substitute for a plain read.
  const CStoreInfo emptied = store.ToDummyInfo();
  EXPECT_TRUE(emptied.BuyLimitInfos.empty());
  EXPECT_TRUE(store.BuyLimitInfos.empty());
}

TEST_F(StoreAndEvents, SyncStoreInfoClearsDayAndMonthCountsAfterTheRefreshStamp) {
  BootAndConfigure();
  client->shop.emplace();
  // One limit of each kind, so the entries that survive a sync show which kinds it clears.
  client->shop->BuyLimitTbl = {PersistentBuyLimit{1, BuyLimitType::DAY, 1},
                               PersistentBuyLimit{2, BuyLimitType::MONTH, 1},
                               PersistentBuyLimit{3, BuyLimitType::ACCOUNT, 1}};
  CDummyUserStoreInfo_DB& store = DB().userStoreInfo;
  for (const std::uint32_t uid : {1u, 2u, 3u}) store.AddBuyLimit(uid);
  // A copy, since store is a reference and its RefreshStamp moves on during the test.
  const DummyTime stamp = store.RefreshStamp;
  ASSERT_EQ(stamp, clock->now + std::chrono::minutes(60));

  // One second early: the counts and the stamp stay as they are.
  clock->now = stamp - std::chrono::seconds(1);
  EXPECT_EQ(Answer(server->SyncStoreInfo(Keep())), PomeloREQError::NONE);
  EXPECT_EQ(store.BuyLimitInfos.size(), 3u);
  EXPECT_EQ(store.RefreshStamp, stamp);
  EXPECT_EQ(FileJson()["userStoreInfo"]["BuyLimitInfos"].size(), 3u);  // saved all the same

  // The stamp itself already counts as due. UIDs 1 (DAY) and 2 (MONTH) go and 3 (ACCOUNT) stays.
  // The next stamp is 60 minutes on; as now equals the old stamp here, either base gives the same
  // value.
  clock->now = stamp;
  EXPECT_EQ(Answer(server->SyncStoreInfo(Keep())), PomeloREQError::NONE);
  ASSERT_EQ(store.BuyLimitInfos.size(), 1u);
  EXPECT_EQ(store.BuyLimitInfos[0].UID, 3u);
  EXPECT_EQ(store.RefreshStamp, stamp + std::chrono::minutes(60));
  EXPECT_EQ(client->store.BuyLimitInfos.size(), 1u);
  EXPECT_TRUE(client->store.BuyLimitInfos.contains(3));
  EXPECT_EQ(FileJson()["userStoreInfo"]["BuyLimitInfos"].size(), 1u);

  // A login starts every count over.
  bool ok = false;
  Run(server->Login([&](bool b) { ok = b; }));
  // Even UID 3, the ACCOUNT count that the sync kept, is gone.
  EXPECT_TRUE(store.BuyLimitInfos.empty());
  EXPECT_TRUE(client->store.BuyLimitInfos.empty());
}

// A row may list several kinds of reward but pays just one: free rubies before items, items before
// points.
TEST_F(StoreAndEvents, AnExchangeGrantsOneKindOfRewardForItsPrice) {
  tables["exchange"] = Json::object();
  tables["exchange"]["ExchangeEventScheduleTbl"] =
      Json::array({Window(1, "4/1/2024 12:00:00 AM", "6/1/2024 12:00:00 AM")});
  // Arguments are uid, exchanges left, price in coins, free rubies, items and points.
  const auto row = [](int uid, int limit, int price, int ruby, Json items, Json points) {
    return Json{{"m_groupID", 1},           {"m_uid", uid},       {"m_exchangeLimit", limit}, {"m_exchangeKind", 17},
                {"m_exchangeCount", price}, {"m_freeRuby", ruby}, {"m_items", items},         {"m_points", points}};
  };
  const Json item = Json::array({Json{{"UID", 6001}, {"Count", 1}}});
  const Json gold = Json::array({Json{{"Kind", 0}, {"Count", 50}}});
  // Row 1 offers rubies, items and gold, row 2 items and gold, row 3 gold alone, so each of the
  // first two shows which kind wins.
  tables["exchange"]["ExchangeEventTbl"] =
      Json::array({row(1, 2, 10, 5, item, gold), row(2, 0, 10, 0, item, gold), row(3, 1, 10, 0, Json::array(), gold)});
  BootAndConfigure();
  client->AddItem(6001, ItemKind::FRAME);
  CreateAccount();
  // Enough for two exchanges at 10, with 5 left over for the refusal of the third.
  User().Point(PointKind::EVENT_COIN_1) = 25;

  EXPECT_EQ(Answer(server->ExchangeReward(1, Keep())), PomeloREQError::NONE);  // rubies only
  EXPECT_EQ(User().FreeRubyPoint, 5u);
  EXPECT_FALSE(User().HasItem(6001));
  // 25 - 10 = 15, and the limit of 2 drops to 1.
  EXPECT_EQ(User().Point(PointKind::EVENT_COIN_1), 15u);
  EXPECT_EQ(client->points[PointKind::EVENT_COIN_1], 15u);
  EXPECT_EQ(client->exchange.m_exchangeLimitInfos.at(1), 1u);

  // A limit of 0 does not refuse the exchange. Gold stays at the starting 3000 because the row's
  // 50 gold gives way to its item.
  EXPECT_EQ(Answer(server->ExchangeReward(2, Keep())), PomeloREQError::NONE);  // items only; a 0 left stays 0
  EXPECT_TRUE(User().HasItem(6001));
  EXPECT_EQ(User().Point(PointKind::GOLD), 3000u);
  EXPECT_EQ(client->exchange.m_exchangeLimitInfos.at(2), 0u);

  // Too few coins: refused rather than wrapped round.
  EXPECT_EQ(Answer(server->ExchangeReward(3, Keep())), PomeloREQError::NotEnoughGold);
  // The 5 coins are untouched by the refusal. UID 44 below has no row at all and so answers
  // Unknown instead.
  EXPECT_EQ(User().Point(PointKind::EVENT_COIN_1), 5u);
  EXPECT_EQ(Answer(server->ExchangeReward(44, Keep())), PomeloREQError::Unknown);
}

TEST_F(StoreAndEvents, EverydayRewardsAndPurchases) {
  tables["everyday"] = Json::object();
  tables["everyday"]["EverydayEventScheduleTbl"] =
      Json::array({Window(4, "4/1/2024 12:00:00 AM", "6/1/2024 12:00:00 AM")});
  // Neither row names hours, so both can be taken at any time of day; only 41 has a price.
  tables["everyday"]["EverydayEventTbl"] =
      Json::array({Json{{"m_groupID", 4}, {"m_uid", 40}, {"m_points", Json::array({Json{{"Kind", 0}, {"Count", 30}}})}},
                   Json{{"m_groupID", 4},
                        {"m_uid", 41},
                        {"m_freeRubyPrice", 50},
                        {"m_points", Json::array({Json{{"Kind", 0}, {"Count", 70}}})}}});
  BootAndConfigure();
  CreateAccount();
  EXPECT_EQ(Answer(server->EverydayEventReward(40, Keep())), PomeloREQError::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 3030u);
  EXPECT_TRUE(client->everyday.m_events.at(40).m_isReward);

  // 30 free and 10 paid rubies make 40, short of the price of 50. The refusal must take nothing
  // and pay nothing.
  User().FreeRubyPoint = 30;
  User().RubyPoint = 10;
  EXPECT_EQ(Answer(server->EverydayEventPurchase(41, Keep())), PomeloREQError::NotEnoughGold);
  EXPECT_EQ(User().Point(PointKind::GOLD), 3030u);
  User().RubyPoint = 100;
  EXPECT_EQ(Answer(server->EverydayEventPurchase(41, Keep())), PomeloREQError::NONE);
  // Free rubies are spent first: 30 of the 50 come from them and the other 20 from the paid 100,
  // leaving 80.
  EXPECT_EQ(User().FreeRubyPoint, 0u);
  EXPECT_EQ(User().RubyPoint, 80u);
  EXPECT_EQ(client->user.RubyPoint, 80u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 3100u);
  EXPECT_EQ(Answer(server->EverydayEventPurchase(99, Keep())), PomeloREQError::Unknown);
  // The log text is matched literally, so rewording that message breaks this test.
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.EverydayEventPurchase() findInfo is null"));
}

// A reward of the everyday event is taken once a day, in its window, and
// the taken mark outlives a new launch; the day change frees it again.
TEST_F(StoreAndEvents, AnEverydayRewardIsTakenOnceADayInItsWindowAcrossLaunches) {
  tables["everyday"] = Json::object();
  tables["everyday"]["EverydayEventScheduleTbl"] =
      Json::array({Window(4, "4/1/2024 12:00:00 AM", "6/1/2024 12:00:00 AM")});
  // Row 40 is free from 09:30 to 11:00; row 41 costs 5 rubies and has its hours from 12:00 to
  // 13:00, so the two windows never overlap.
  tables["everyday"]["EverydayEventTbl"] = Json::array(
      {Json{{"m_groupID", 4}, {"m_uid", 40}, {"m_start", "09:30"}, {"m_end", "11:00"},
            {"m_points", Json::array({Json{{"Kind", 0}, {"Count", 30}}})}},
       Json{{"m_groupID", 4}, {"m_uid", 41}, {"m_start", "12:00"}, {"m_end", "13:00"}, {"m_freeRubyPrice", 5},
            {"m_points", Json::array({Json{{"Kind", 0}, {"Count", 70}}})}}});
  // One second before the window of 40 opens; the step to 09:30:00 below shows that the opening
  // time itself is inside.
  clock->now = At(2024, 5, 1, 9, 29, 59);
  BootAndConfigure();
  CreateAccount();
  const std::uint32_t gold = User().Point(PointKind::GOLD);
  EXPECT_EQ(Answer(server->EverydayEventReward(40, Keep())), PomeloREQError::Unknown);  // before 09:30
  clock->now = At(2024, 5, 1, 9, 30, 0);
  EXPECT_EQ(Answer(server->EverydayEventReward(40, Keep())), PomeloREQError::NONE);
  EXPECT_EQ(Answer(server->EverydayEventReward(40, Keep())), PomeloREQError::Unknown);  // taken
  EXPECT_EQ(Answer(server->EverydayEventReward(41, Keep())), PomeloREQError::Unknown);  // not its hour
  User().RubyPoint = 100;
  EXPECT_EQ(Answer(server->EverydayEventPurchase(41, Keep())), PomeloREQError::NONE);  // bought outside it
  EXPECT_EQ(Answer(server->EverydayEventPurchase(41, Keep())), PomeloREQError::Unknown);
  // Charged once, 100 - 5, although the purchase was tried twice.
  EXPECT_EQ(User().RubyPoint, 95u);
  EXPECT_EQ(User().Point(PointKind::GOLD), gold + 100);
  // Free and bought rewards share one list of taken UIDs.
  EXPECT_EQ(FileJson()["userEverydayEventInfo"]["m_takenUIDs"], Json::array({40, 41}));

  Relaunch();
  bool ok = false;
  // The login fills the new client from the saved file, so the mark checked next has gone through
  // the disk.
  Run(server->Login([&](bool b) { ok = b; }));
  ASSERT_TRUE(ok);
  EXPECT_TRUE(client->everyday.m_events.at(40).m_isReward);
  EXPECT_EQ(Answer(server->EverydayEventReward(40, Keep())), PomeloREQError::Unknown);
  EXPECT_EQ(User().Point(PointKind::GOLD), gold + 100);

  // 10:00 lies inside the window of 40, so only a leftover taken mark could refuse it. The login
  // carries out the day change.
  clock->now = At(2024, 5, 2, 10, 0, 0);  // the next day
  Run(server->Login([&](bool b) { ok = b; }));
  EXPECT_EQ(Answer(server->EverydayEventReward(40, Keep())), PomeloREQError::NONE);
  // Exactly 40: the mark of 41 from the day before was cleared too.
  EXPECT_EQ(FileJson()["userEverydayEventInfo"]["m_takenUIDs"], Json::array({40}));
}

TEST_F(StoreAndEvents, CashbackStepsAreTakenOnceWhenReached) {
  tables["cashback"]["m_table"] =
      Json::array({Json{{"m_accPrice", 100}, {"m_points", Json::array({Json{{"Kind", 0}, {"Count", 5}}})}},
                   Json{{"m_accPrice", 300}, {"m_points", Json::array({Json{{"Kind", 0}, {"Count", 9}}})}}});
  BootAndConfigure();
  CreateAccount();
  // Exactly the first step's price, to show that reaching it is enough.
  User().AccCashback = 100;
  // Steps count from 1: 0 is below the first, 2 needs 300, and 3 is past the end of the table.
  for (const int refused : {0, 2, 3}) {
    EXPECT_EQ(Answer(server->TakeCashbackReward(refused, Keep())), PomeloREQError::Unknown) << refused;
  }
  EXPECT_EQ(Answer(server->TakeCashbackReward(1, Keep())), PomeloREQError::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 3005u);
  EXPECT_EQ(Answer(server->TakeCashbackReward(1, Keep())), PomeloREQError::Unknown);
  EXPECT_EQ(User().RecvCashbackIndex, std::vector<int>{1});
  EXPECT_EQ(client->user.RecvCashbackIndex, std::vector<int>{1});
  // Taking a step does not spend the accumulated amount; the list of received indexes is what
  // stops a second take.
  EXPECT_EQ(User().AccCashback, 100u);
}

TEST_F(StoreAndEvents, RoulettePointsComeFromAccumulatedStepsAndBuyWeightedDraws) {
  const auto step = [](int index, int acc, int points) {
    return Json{{"m_index", index}, {"m_accPoint", acc}, {"m_roulettePoint", points}};
  };
  // Each step pays once its accumulated points are reached. The total weight below equals the sum
  // of the reward weights, 10 + 30 + 60.
  tables["roulette"]["m_accPoints"] = Json::array({step(0, 100, 1), step(1, 300, 2), step(2, 600, 3)});
  tables["roulette"]["m_totalWeight"] = 100;
  tables["roulette"]["m_rewards"] =
      Json::array({Json{{"m_UID", 1}, {"m_weight", 10}, {"m_point", {{"Kind", 0}, {"Count", 11}}}},
                   Json{{"m_UID", 2}, {"m_weight", 30}, {"m_point", {{"Kind", 0}, {"Count", 22}}}},
                   Json{{"m_UID", 3}, {"m_weight", 60}, {"m_freeRuby", 7}}});
  BootAndConfigure();
  CreateAccount();
  // 350 reaches the steps at 100 and 300 but not 600, so 1 + 2 = 3 roulette points are paid.
  DB().userRouletteEventInfo.m_accPoint = 350;
  int lastIndex = -1;
  Run(server->TakeRouletteAccPoint([&](PomeloREQError, int i) { lastIndex = i; }));
  // The index answered is that of the next step to take, 2, not that of the last one paid, 1.
  EXPECT_EQ(lastIndex, 2);
  EXPECT_EQ(User().Point(PointKind::ROULETTE), 3u);
  EXPECT_EQ(client->roulette.m_lastIndex, 2);
  // Asking again with no new points pays nothing and leaves the index where it was.
  Run(server->TakeRouletteAccPoint([&](PomeloREQError, int i) { lastIndex = i; }));
  EXPECT_EQ(lastIndex, 2);
  EXPECT_EQ(User().Point(PointKind::ROULETTE), 3u);

  // Draws on the edges of the weights, whose running sums are 10, 40 and 100: 9 is the last value
  // for prize 1, 10 the first for prize 2 and 40 the first for prize 3.
  random->queue = {9, 10, 40};
  std::vector<std::uint32_t> prizes;
  for (int i = 0; i < 3; ++i) {
    Run(server->TakeRouletteReward([&](PomeloREQError e, std::uint32_t uid) {
      // Failed draws are left out, so one would show as a shorter list.
      if (e == PomeloREQError::NONE) prizes.push_back(uid);
    }));
  }
  EXPECT_EQ(prizes, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(User().Point(PointKind::GOLD), 3000u + 11 + 22);
  EXPECT_EQ(User().FreeRubyPoint, 7u);
  // Each draw costs one point, so the three points are used up.
  EXPECT_EQ(User().Point(PointKind::ROULETTE), 0u);
  // Starts at a value no row has, so the 0 checked below can only have come from the callback.
  std::uint32_t prize = 99;
  Run(server->TakeRouletteReward([&](PomeloREQError e, std::uint32_t uid) {
    last = e;
    prize = uid;
  }));
  EXPECT_EQ(last, PomeloREQError::Unknown);
  EXPECT_EQ(prize, 0u);
}
