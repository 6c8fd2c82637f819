// The shop, pass, equipment, craft and event operations against a scripted
// server on 127.0.0.1: what each sends, in which key order, and what its
// reply changes (or leaves alone) in the user's state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/net/protocol/server_ops_fixture.h"

namespace {

using namespace server_ops;

class ShopOps : public ServerOpsTest {};

// Covers both directions of a purchase: the marked booster amount goes out in the request, and the
// reply's key, buy limit and points come back into the user's state.
TEST_F(ShopOps, ABoosterPurchaseSendsTheUnsentAmountsAndAppliesTheReply) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 2);
  // Pack 4000 is not in the reply, so its count of 7 must survive the update of 3001.
  SetBuyLimits({{3001, 1}, {4000, 7}});
  server.On(kShop, Reply{200, R"({"err_code":0,"s_key":"7-new","buy_lmt_s":"3001_2",
      "change_res":{"point_s":"0_320"}})"});
  std::optional<E> got;
  Run(protocol.PurchaseBooster(3001, [&](E e) { got = e; }), got);
  EXPECT_EQ(*got, E::NONE);

  const auto p = Sent(kShop);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "id_lut_shop_pack", "sb_point"}));
  EXPECT_EQ(p["s_key"], "7-old");
  EXPECT_EQ(p["id_lut_shop_pack"], 3001);
  // A point entry is kind_amount. BOOSTER_SWAP is kind 5 and 2 were set, hence "5_2".
  EXPECT_EQ(p["sb_point"], "5_2");
  // Holds for two reasons: the success clears the booster's mark, and the gold written from
  // "0_320" sets no mark of its own.
  EXPECT_FALSE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
  EXPECT_EQ(APIServer::S_KEY, "7-new");
  EXPECT_EQ(BuyLimits(), (std::map<std::uint32_t, std::uint32_t>{{3001, 2}, {4000, 7}}));
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 320u);
}

TEST_F(ShopOps, TheCurrencyShopsSendTheirPointListOrNoneAndASuccessClearsEveryMark) {
  using Op = std::function<platform::Routine(P&, std::uint32_t, VoidDelegate<E>)>;
  // One shop operation and the point list it must send while both gold and boosters are marked.
  struct Case {
    const char* name;
    Op op;
    const char* wantPoints;
  };
  // The first two send an empty list although marks exist. PurchaseGameItem sends both kinds
  // joined with '@': gold, kind 0, at 900 and the booster, kind 5, at 1.
  const std::vector<Case> cases{
      {"PurchaseGold", [](P& p, std::uint32_t id, VoidDelegate<E> cb) { return p.PurchaseGold(id, cb); }, ""},
      {"PurchaseCollectionBookItem",
       [](P& p, std::uint32_t id, VoidDelegate<E> cb) { return p.PurchaseCollectionBookItem(id, cb); }, ""},
      {"PurchaseGameItem", [](P& p, std::uint32_t id, VoidDelegate<E> cb) { return p.PurchaseGameItem(id, cb); },
       "0_900@5_1"},
  };
  server.On(kShop, Reply{200, R"({"err_code":0,"s_key":"7-new","buy_lmt_s":"77_1"})"});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Both amounts go back to an unmarked 0 first, so every case makes and marks the same two
    // changes whatever the case before it left.
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 0);
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::BOOSTER_SWAP, 0);
    PomeloGame::MyPoints().Set(PointKind::GOLD, 900);
    PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 1);
    std::optional<E> got;
    Run(cases[i].op(protocol, 77, [&](E e) { got = e; }), got);
    EXPECT_EQ(*got, E::NONE);
    // The operations share one path, so the i-th case is the i-th request recorded there.
    EXPECT_EQ(Sent(kShop, i)["sb_point"], std::string(cases[i].wantPoints));
    EXPECT_FALSE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
  }
  // With nothing marked the booster shop sends an empty list too.
  std::optional<E> got;
  Run(protocol.PurchaseBooster(77, [&](E e) { got = e; }), got);
  // Index 3, the fourth request, after the three of the loop.
  EXPECT_EQ(Sent(kShop, cases.size())["sb_point"], "");
  EXPECT_EQ(*got, E::NONE);
}

// The refused reply carries a new key, a buy limit and points on purpose: if one of them were
// applied in spite of err_code 23, a check below would see it.
TEST_F(ShopOps, ARefusedPurchaseChangesNothingOfTheUser) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 2);
  SetBuyLimits({{3001, 1}});
  server.On(kShop, Reply{200, R"({"err_code":23,"s_key":"7-new","buy_lmt_s":"3001_9",
      "change_res":{"point_s":"0_5"}})"});
  std::optional<E> got;
  Run(protocol.PurchaseBooster(3001, [&](E e) { got = e; }), got);
  EXPECT_EQ(*got, E::Unknown);
  // The mark has to stay after a refusal, since the server has not accepted the amount and a later
  // request must still send it.
  ASSERT_TRUE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
  EXPECT_EQ(APIServer::S_KEY, "7-old");
  EXPECT_EQ(BuyLimits(), (std::map<std::uint32_t, std::uint32_t>{{3001, 1}}));
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 0u);
}

// Besides the request and the state, this checks an order: the roulette event must already be
// recounted when the caller hears of the purchase.
TEST_F(ShopOps, AStorePurchaseSendsItsReceiptAndCallsBackAfterTheRouletteRecount) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 3);
  server.On(kShop, Reply{200, R"({"err_code":0,"s_key":"7-new","buy_lmt_s":"12_1",
      "change_res":{"ruby_s":"150_4"},"roulette_acc_score":35,
      "cash_evt_data":{"id_lut_evt_cash":2,"acc_score":4400,"str_rwd_idx":"1_2",
                       "dt_start":"2024-05-01 00:00:00","dt_end":"2024-05-08 00:00:00"}})"});
  std::optional<std::tuple<std::string, E>> got;
  std::vector<bool> reachedAtCallback;
  Run(protocol.PurchaseRuby(12, Receipt(),
                            [&](std::string text, E e) {
                              got.emplace(text, e);
                              // Copied inside the callback, because a look after Run could not
                              // tell a recount made before the callback from one made after it.
                              reachedAtCallback = PomeloGame::RouletteEventInfo().m_isReached;
                            }),
      got);
  EXPECT_EQ(*got, std::make_tuple(std::string(), E::NONE));
  // The reply's score of 35 reaches the first two of the four steps.
  EXPECT_EQ(reachedAtCallback, (std::vector<bool>{true, true, false, false}));

  const auto p = Sent(kShop);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "id_lut_shop_pack", "payment_seq", "purchase_token", "id_auth",
                                     "gamebase_product_id", "sb_point"}));
  EXPECT_EQ(p["id_lut_shop_pack"], 12);
  EXPECT_EQ(p["payment_seq"], "seq-41");
  EXPECT_EQ(p["purchase_token"], "token-xyz");
  EXPECT_EQ(p["id_auth"], "user-9");
  EXPECT_EQ(p["gamebase_product_id"], "ruby_pack_100");
  // Three boosters are marked, yet a store purchase sends an empty list. Its success clears the
  // mark all the same, as checked below.
  EXPECT_EQ(p["sb_point"], "");

  EXPECT_FALSE(PomeloGame::MyPoints().GetDirtyPoints().has_value());
  EXPECT_EQ(APIServer::S_KEY, "7-new");
  // ruby_s is paid_free, so "150_4" gives 150 paid and 4 free rubies.
  EXPECT_EQ(PomeloGame::MyUserInfo().RubyPoint, 150u);
  EXPECT_EQ(PomeloGame::MyUserInfo().FreeRubyPoint, 4u);
  EXPECT_EQ(PomeloGame::RouletteEventInfo().m_accPoint, 35u);
  EXPECT_EQ(PomeloGame::MyUserInfo().RecvCashbackIndex, (std::vector<int>{1, 2}));
  EXPECT_EQ(PomeloGame::CashbackScheduleInfo().m_endStamp, At(2024, 5, 8));
  EXPECT_EQ(BuyLimits(), (std::map<std::uint32_t, std::uint32_t>{{12, 1}}));
}

// Runs each store operation against each refusal. The first body also holds a new key and a
// roulette score of 99, neither of which may reach the user.
TEST_F(ShopOps, ARejectedStorePurchaseHandsTheStoreErrorTextAndAppliesNothing) {
  struct Case {
    const char* body;
    const char* wantText;
    E wantResult;
  };
  // Code 17 comes with the store's own error text, which is handed on as it is. Code 23 has no
  // such field, and the callback gets an empty text.
  const std::vector<Case> cases{
      {R"({"err_code":17,"gamebase_ecode":"ERR_RECEIPT","s_key":"7-new","roulette_acc_score":99})", "ERR_RECEIPT",
       E::INVALID_PURCHASE},
      {R"({"err_code":23})", "", E::Unknown},
  };
  using Op = std::function<platform::Routine(P&, VoidDelegate<std::string, E>)>;
  const std::vector<std::pair<const char*, Op>> ops{
      {"PurchaseClothes", [](P& p, VoidDelegate<std::string, E> cb) { return p.PurchaseClothes(5, Receipt(), cb); }},
      {"PurchaseCashPackage",
       [](P& p, VoidDelegate<std::string, E> cb) { return p.PurchaseCashPackage(6, Receipt(), cb); }},
  };
  for (const auto& [name, op] : ops) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.body);
      server.On(kShop, Reply{200, c.body});
      std::optional<std::tuple<std::string, E>> got;
      Run(op(protocol, [&](std::string text, E e) { got.emplace(text, e); }), got);
      EXPECT_EQ(*got, std::make_tuple(std::string(c.wantText), c.wantResult));
      EXPECT_EQ(APIServer::S_KEY, "7-old");
      EXPECT_EQ(PomeloGame::RouletteEventInfo().m_accPoint, 0u);
      // Whatever box a refusal opened is closed here, so that it does not carry over into the next
      // case.
      CloseAllBoxes();
    }
  }
}

TEST_F(ShopOps, AHeartRefillSetsGoldAndHeartsWithoutMarksAndStopsTheCharge) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 1);
  const auto now = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
  // The 5 passed here is the amount that HEART must show after the refill.
  HeartMgr::FW()->Init(now, 5, 2500, 1800);
  HeartMgr::FW()->SetHeartStamp(now + std::chrono::minutes(30));
  // Without a running charge to begin with, the check that the refill stops it would prove
  // nothing.
  ASSERT_TRUE(HeartMgr::FW()->IsCharging());
  const std::string path = kPrefix + "SHOP/C_PurchaseHeartFull.php";
  server.On(path, Reply{200, R"({"err_code":0,"cur_gold_num":2100,"s_key":"7-new"})"});
  std::optional<E> got;
  Run(protocol.PurchaseHeart([&](E e) { got = e; }), got);
  EXPECT_EQ(*got, E::NONE);
  EXPECT_EQ(KeysOfJson(Sent(path)), WithTail({"s_key"}));
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 2100u);
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::HEART], 5u);
  // Bit n stands for point kind n. Bit 5 alone means that neither gold, kind 0, nor the hearts
  // were marked by the refill.
  EXPECT_EQ(PomeloGame::MyPoints().DirtyBits(), 1u << 5);  // only the booster's mark, set before
  EXPECT_FALSE(HeartMgr::FW()->IsCharging()) << "full hearts stop the charge";
  // Unlike the purchases through kShop, this operation leaves the key alone even though the reply
  // has a new one.
  EXPECT_EQ(APIServer::S_KEY, "7-old");
}

// A resync replaces where a purchase merges: pack 1 is missing from "2_5@9_1" and must go, pack 2
// moves from 2 to 5, and pack 9 is new.
TEST_F(ShopOps, TheBuyLimitResyncReplacesTheMapAndMovesTheRefreshStamp) {
  SetBuyLimits({{1, 1}, {2, 2}});
  const std::string path = kPrefix + "SHOP/C_SyncShopLimit.php";
  server.On(path, Reply{200, R"({"err_code":0,"arr_buy_lmt_s":"2_5@9_1","dt_check":"2024-06-01 00:00:00"})"});
  std::optional<E> got;
  Run(protocol.SyncStoreInfo([&](E e) { got = e; }), got);
  EXPECT_EQ(*got, E::NONE);
  EXPECT_EQ(KeysOfJson(Sent(path)), WithTail({"s_key"}));
  EXPECT_EQ(BuyLimits(), (std::map<std::uint32_t, std::uint32_t>{{2, 5}, {9, 1}}));
  EXPECT_EQ(PomeloGame::MyStoreInfo().RefreshStamp, At(2024, 6, 1));
}

TEST_F(ShopOps, TheAssistantSkinIsPaidInRubiesAndFurnitureNeitherSendsNorCallsBack) {
  const std::string skin = kPrefix + "SHOP/C_PurchaseAssistSkin.php";
  server.On(skin, Reply{200, R"({"err_code":0,"change_res":{"ruby_s":"3_0"}})"});
  std::optional<E> got;
  Run(protocol.PurchaseAssistantSkinRuby(61, [&](E e) { got = e; }), got);
  EXPECT_EQ(*got, E::NONE);
  const auto p = Sent(skin);
  EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "id_lut_shop_pack", "is_pay_ruby"}));
  EXPECT_EQ(p["is_pay_ruby"], 1);
  EXPECT_EQ(PomeloGame::MyUserInfo().RubyPoint, 3u);

  // Taken after the skin purchase, so that its request does not count against the furniture.
  const std::size_t before = server.Count();
  int calls = 0;
  // Run cannot be used here, as it waits for a callback and this operation makes none. The handle
  // shows that the routine ended instead.
  platform::RoutineHandle furniture = CPomeloRPCHelper::CallFor(protocol.PurchaseFurniture(8, [&](E) { ++calls; }));
  runtime.Step(20);
  EXPECT_TRUE(furniture.IsDone());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(server.Count(), before);
}

TEST_F(ShopOps, TheShopWindowsKeepTheirListForAMissingTextAndEmptyItForAnEmptyOne) {
  // Flattens the windows into tuples, which compare and print without any operators on
  // CCashPackageInfo.
  const auto windows = [] {
    std::vector<std::tuple<std::uint32_t, platform::UtcStamp, platform::UtcStamp>> out;
    for (const CCashPackageInfo& w : PomeloGame::GetCashPackageInfos()) out.emplace_back(w.m_uid, w.m_startStamp, w.m_endStamp);
    return out;
  };
  // Entries are uid_start_end joined with '@'.
  P::__UpdateShopDate(std::string("31_2024-05-01 00:00:00_2024-05-03 12:00:00@32_2024-05-02 00:00:00_2024-06-01 00:00:00"));
  const decltype(windows()) two{{31, At(2024, 5, 1), At(2024, 5, 3, 12)}, {32, At(2024, 5, 2), At(2024, 6, 1)}};
  EXPECT_EQ(windows(), two);
  // No text means that the reply said nothing about windows, so the two stay. An empty text,
  // below, says that there are none.
  P::__UpdateShopDate(std::nullopt);
  EXPECT_EQ(windows(), two);
  P::__UpdateShopDate(std::string());
  EXPECT_TRUE(windows().empty());
}

TEST_F(ShopOps, OneBuyLimitEntryIsSetOrAddedAndAnEmptyOrUnreadableTextChangesNothing) {
  struct Case {
    const char* entry;
    std::map<std::uint32_t, std::uint32_t> want;
  };
  // "3_9" overwrites pack 3. "8_0" adds pack 8 with a count of 0 instead of dropping it. "x_2" has
  // no readable uid and is ignored.
  const std::vector<Case> cases{
      {"3_9", {{3, 9}, {5, 1}}},
      {"8_0", {{3, 1}, {5, 1}, {8, 0}}},
      {"", {{3, 1}, {5, 1}}},
      {"x_2", {{3, 1}, {5, 1}}},
  };
  for (const Case& c : cases) {
    // Reset for each case, because an update changes the one shared map.
    SetBuyLimits({{3, 1}, {5, 1}});
    P::__UpdateBuyLimit(c.entry);
    EXPECT_EQ(BuyLimits(), c.want) << '"' << c.entry << '"';
  }
}

}  // namespace
