// The pass, equipment, craft and event operations against a scripted
// server: what each sends and what its reply changes in the user's state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/net/protocol/server_ops_fixture.h"

namespace {

using namespace server_ops;

class PassOps : public ServerOpsTest {};

TEST_F(PassOps, SeasonRewardsSendBothScoreListsAndKeepThePaidScoreWithoutThePaidPass) {
  const std::string path = kPrefix + "PASS/C_TakeSeasonPassRwd.php";
  struct Case {
    std::optional<std::vector<int>> basic, paid;
    const char* reply;
    const char* wantBasic;
    const char* wantPaid;
    int wantBasicScore, wantPaidScore;
  };
  const std::vector<Case> cases{
      {std::vector<int>{10, 20}, std::vector<int>{10}, R"("is_paid_pass":1,"basic_rwd_score":20,"paid_rwd_score":10)",
       "10_20", "10", 20, 10},
      {std::nullopt, std::vector<int>{30}, R"("is_paid_pass":0,"basic_rwd_score":25,"paid_rwd_score":30)", "", "30", 25,
       4},
      {std::vector<int>{40}, std::nullopt, R"("is_paid_pass":2,"basic_rwd_score":40,"paid_rwd_score":40)", "40", "", 40,
       40},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.reply);
    CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
    pass.m_paidScore = 4;
    pass.m_score = 77;
    server.On(path, Reply{200, std::string(R"({"err_code":0,"acc_score":999,)") + c.reply + "}"});
    std::optional<E> got;
    Run(protocol.TakeSeasonPassReward(c.basic, c.paid, [&](E e) { got = e; }), got);
    EXPECT_EQ(*got, E::NONE);
    const auto p = Sent(path, i);
    EXPECT_EQ(KeysOfJson(p), WithTail({"s_key", "str_basic_score", "str_paid_score"}));
    EXPECT_EQ(p["str_basic_score"], std::string(c.wantBasic));
    EXPECT_EQ(p["str_paid_score"], std::string(c.wantPaid));
    EXPECT_EQ(pass.m_basicScore, c.wantBasicScore);
    EXPECT_EQ(pass.m_paidScore, c.wantPaidScore);
    EXPECT_EQ(pass.m_score, 77);  // the reply's score is not taken over
  }
}

TEST_F(PassOps, BuyingAPassSendsTheReceiptAndTouchesOnlyItsOwnFields) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_SWAP, 2);
  CClothesPassInfo& clothes = PomeloGame::ClothesPassInfo();
  clothes.m_uid = 3;
  clothes.m_score = 50;
  clothes.m_basicScore = 40;
  server.On(kPrefix + "SHOP/C_PurchaseSeasonPass.php",
            Reply{200, R"({"err_code":0,"s_key":"7-season","roulette_acc_score":12})"});
  server.On(kPrefix + "SHOP/C_PurchaseClothesPass.php",
            Reply{200, R"({"err_code":0,"s_key":"7-clothes","id_lut_evt_clothes":4,"roulette_acc_score":64})"});
  std::optional<std::tuple<std::string, E>> season, bought;
  Run(protocol.PurchaseSeasonPass(21, Receipt(), [&](std::string t, E e) { season.emplace(t, e); }), season);
  EXPECT_EQ(*season, std::make_tuple(std::string(), E::NONE));
  EXPECT_TRUE(PomeloGame::SeasonPassInfo().m_isPaidPass);
  EXPECT_EQ(APIServer::S_KEY, "7-season");
  EXPECT_EQ(KeysOfJson(Sent(kPrefix + "SHOP/C_PurchaseSeasonPass.php")),
            WithTail({"s_key", "id_lut_shop_pack", "payment_seq", "purchase_token", "id_auth", "gamebase_product_id"}));

  std::vector<bool> reached;
  Run(protocol.PurchaseClothesPass(22, Receipt(),
                                   [&](std::string t, E e) {
                                     bought.emplace(t, e);
                                     reached = PomeloGame::RouletteEventInfo().m_isReached;
                                   }),
      bought);
  EXPECT_EQ(*bought, std::make_tuple(std::string(), E::NONE));
  EXPECT_EQ(reached, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(clothes.m_uid, 4u);
  EXPECT_EQ(clothes.m_basicScore, -1);
  EXPECT_EQ(clothes.m_score, 50);
  EXPECT_TRUE(PomeloGame::MyPoints().GetDirtyPoints().has_value());  // passes leave the marks alone
}

TEST_F(PassOps, PassScoreBoughtWithRubiesMovesOnlyTheScore) {
  server.On(kPrefix + "PASS/C_PurchaseSeasonPassStep.php",
            Reply{200, R"({"err_code":0,"acc_score":130,"change_res":{"ruby_s":"10_0"}})"});
  server.On(kPrefix + "PASS/C_PurchaseClothesPassStep.php", Reply{200, R"({"err_code":0,"acc_score":45})"});
  PomeloGame::SeasonPassInfo().m_basicScore = 20;
  std::optional<E> season, clothes;
  Run(protocol.PurchaseSeasonPassScore([&](E e) { season = e; }), season);
  Run(protocol.PurchaseClothesPassScore([&](E e) { clothes = e; }), clothes);
  EXPECT_EQ(PomeloGame::SeasonPassInfo().m_score, 130);
  EXPECT_EQ(PomeloGame::SeasonPassInfo().m_basicScore, 20);
  EXPECT_EQ(PomeloGame::MyUserInfo().RubyPoint, 10u);
  EXPECT_EQ(PomeloGame::ClothesPassInfo().m_score, 45);
}

TEST_F(PassOps, ClothesRewardsReplaceTheWholeClothesPass) {
  const std::string path = kPrefix + "PASS/C_TakeClothesPassRwd.php";
  server.On(path, Reply{200, R"({"err_code":0,"clothes_pass_data":{"id_clothes_pass":8,"id_clothes_pass_group":2,
      "str_id_clothes_pass_comp":"","acc_score":60,"rwd_score":50,"dt_end":"2024-07-01 00:00:00"}})"});
  PomeloGame::ClothesPassInfo().m_completePassUIDs = {5, 6};
  std::optional<E> got;
  Run(protocol.TakeClothesPassReward({30, 50}, [&](E e) { got = e; }), got);
  EXPECT_EQ(Sent(path)["str_score"], "30_50");
  const CClothesPassInfo& pass = PomeloGame::ClothesPassInfo();
  EXPECT_EQ(pass.m_uid, 8u);
  EXPECT_EQ(pass.m_groupID, 2u);
  EXPECT_TRUE(pass.m_completePassUIDs.empty());
  EXPECT_EQ(pass.m_basicScore, 50);
  EXPECT_EQ(pass.m_endStamp, At(2024, 7, 1));
}

class EquipCraftOps : public ServerOpsTest {};

TEST_F(EquipCraftOps, EquippingPlacesEachItemByItsTableKind) {
  const std::string path = kPrefix + "ITEM/C_EquipItem.php";
  server.On(path, std::vector<Reply>{{200, R"({"err_code":0})"}, {200, R"({"err_code":0})"}, {200, R"({"err_code":23})"}});
  const std::uint32_t frame = ProtocolContent::kFrameItemUID;
  std::optional<bool> one, many, refused;
  Run(protocol.EquipItem(frame, [&](bool ok) { one = ok; }), one);
  EXPECT_TRUE(*one);
  EXPECT_EQ(Sent(path)["str_id_lut_items"], std::to_string(frame));
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)], frame);

  // An item the table does not know is skipped; the others are placed.
  Run(protocol.EquipItems({999999, frame}, [&](bool ok) { many = ok; }), many);
  EXPECT_TRUE(*many);
  EXPECT_EQ(Sent(path, 1)["str_id_lut_items"], "999999_" + std::to_string(frame));
  EXPECT_TRUE(log.Contains("Skip item 999999"));

  PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)] = 0;
  Run(protocol.EquipItem(frame, [&](bool ok) { refused = ok; }), refused);
  EXPECT_FALSE(*refused);
  EXPECT_EQ(PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)], 0u);
}

TEST_F(EquipCraftOps, PlayerSlotsAreSentAsAListAndTakenFromTheReply) {
  const std::string path = kPrefix + "ITEM/C_EquipPlayerItem.php";
  server.On(path, Reply{200, R"({"err_code":0,"arr_player_items_s":"0_101@2_303"})"});
  UserLoadoutInfo& loadout = PomeloGame::MyUserInfo().Loadout;
  loadout.Player[1] = 202;
  std::optional<bool> got, empty;
  Run(protocol.EquipPlayerItems({{0, 101}, {2, 303}}, [&](bool ok) { got = ok; }), got);
  EXPECT_TRUE(*got);
  EXPECT_EQ(Sent(path)["str_player_items"], "0_101@2_303");
  EXPECT_EQ(loadout.Player[0], 101u);
  EXPECT_EQ(loadout.Player[1], 202u);  // a slot the list does not name keeps its item
  EXPECT_EQ(loadout.Player[2], 303u);
  Run(protocol.EquipPlayerItems({}, [&](bool ok) { empty = ok; }), empty);
  EXPECT_EQ(Sent(path, 1)["str_player_items"], "");
}

TEST_F(EquipCraftOps, TheCraftSlotGoesFromStartToFinishedToCollected) {
  server.On(kPrefix + "CRAFT/C_StartCraft.php",
            Reply{200, R"({"err_code":0,"craft_data":{"id_lut_craft":6,"dt_craft_end":"2024-05-01 10:00:00"}})"});
  server.On(kPrefix + "CRAFT/C_ImmeCraft.php", Reply{200, R"({"err_code":0,"change_res":{"ruby_s":"2_0"}})"});
  server.On(kPrefix + "CRAFT/C_CompleteCraft.php", Reply{200, R"({"err_code":0,"rwd_kind":2,"rwd_type":5,"rwd_num":3})"});
  std::optional<E> started, immediate;
  Run(protocol.StartCraft(6, [&](E e) { started = e; }), started);
  EXPECT_EQ(Sent(kPrefix + "CRAFT/C_StartCraft.php")["id_lut_craft"], 6);
  EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, 6u);
  EXPECT_EQ(PomeloGame::MyCraftInfo().EndStamp, At(2024, 5, 1, 10));

  Run(protocol.CraftImmediate(6, [&](E e) { immediate = e; }), immediate);
  EXPECT_EQ(KeysOfJson(Sent(kPrefix + "CRAFT/C_ImmeCraft.php")), WithTail({"s_key"}));
  EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, 6u);
  EXPECT_EQ(PomeloGame::MyCraftInfo().EndStamp, platform::kMinStamp);

  std::optional<std::tuple<CRewardInfo, E>> collected;
  Run(protocol.CraftReward(6, [&](CRewardInfo r, E e) { collected.emplace(r, e); }), collected);
  CRewardInfo points;
  points.m_points = {PointInfo(PointKind::BOOSTER_SWAP, 3)};
  EXPECT_EQ(*collected, std::make_tuple(points, E::NONE));
  EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, 0u);
}

TEST_F(EquipCraftOps, TheCraftRewardKindsFillOneFieldOfTheBundle) {
  const std::string path = kPrefix + "CRAFT/C_CompleteCraft.php";
  struct Case {
    const char* body;
    CRewardInfo want;
    E wantResult;
  };
  CRewardInfo item, ruby;
  item.m_items = {RewardItemInfo(700, 2)};
  ruby.m_freeRuby = 15;
  const std::vector<Case> cases{
      {R"({"err_code":0,"rwd_kind":1,"rwd_type":700,"rwd_num":2})", item, E::NONE},
      {R"({"err_code":0,"rwd_kind":3,"rwd_type":0,"rwd_num":15})", ruby, E::NONE},
      {R"({"err_code":0,"rwd_kind":4,"rwd_type":1,"rwd_num":1})", CRewardInfo{}, E::NONE},
      {R"({"err_code":19,"rwd_kind":3,"rwd_type":0,"rwd_num":15})", CRewardInfo{}, E::FACTORY_SLOT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    CUserCraftInfo running;
    running.SlotUID = 4;
    PomeloGame::FW()->SetMyCraftInfo(running);
    server.On(path, Reply{200, c.body});
    std::optional<std::tuple<CRewardInfo, E>> got;
    Run(protocol.CraftReward(4, [&](CRewardInfo r, E e) { got.emplace(r, e); }), got);
    EXPECT_EQ(*got, std::make_tuple(c.want, c.wantResult));
    EXPECT_EQ(PomeloGame::MyCraftInfo().SlotUID, c.wantResult == E::NONE ? 0u : 4u);
  }
}

class EventOps : public ServerOpsTest {};

TEST_F(EventOps, AnExchangeCountsItsRowDownOnlyWhileItHasSomeLeft) {
  const std::string path = kPrefix + "EXCHANGE/C_TakeExchangeRwd.php";
  server.On(path, Reply{200, R"({"err_code":0})"});
  auto& limits = PomeloGame::GetExchangeEventInfo().m_exchangeLimitInfos;
  limits = {{1, 2}, {2, 0}};
  for (const std::uint32_t uid : {1u, 2u, 3u}) {
    std::optional<E> got;
    Run(protocol.ExchangeReward(uid, [&](E e) { got = e; }), got);
    EXPECT_EQ(*got, E::NONE);
  }
  EXPECT_EQ(limits, (std::map<std::uint32_t, std::uint32_t>{{1, 1}, {2, 0}}));
  EXPECT_EQ(Sent(path, 2)["id_lut_evt_exchange_rwd"], 3);
}

TEST_F(EventOps, TheTwoEverydayOperationsDifferOnlyInThePurchaseFlag) {
  const std::string path = kPrefix + "EVERYEVT/C_TakeEveryEvtRwd.php";
  server.On(path, Reply{200, R"({"err_code":0})"});
  CEverydayEventScheduleInfo schedule;
  schedule.m_events[11].m_uid = 11;
  schedule.m_events[12].m_uid = 12;
  PomeloGame::FW()->SetEverydayEventScheduleInfo(schedule);
  std::optional<E> free, paid;
  Run(protocol.EverydayEventReward(11, [&](E e) { free = e; }), free);
  Run(protocol.EverydayEventPurchase(12, [&](E e) { paid = e; }), paid);
  EXPECT_EQ(KeysOfJson(Sent(path)), WithTail({"s_key", "id_lut_evt_every_rwd", "is_purchase"}));
  EXPECT_EQ(Sent(path, 0)["is_purchase"], 0);
  EXPECT_EQ(Sent(path, 1)["is_purchase"], 1);
  EXPECT_TRUE(PomeloGame::GetEverydayEventScheduleInfo().m_events.at(11).m_isReward);
  EXPECT_TRUE(PomeloGame::GetEverydayEventScheduleInfo().m_events.at(12).m_isReward);
}

TEST_F(EventOps, TheRouletteHandsThePickAndTheLastStepOrZeroOnAnError) {
  server.On(kPrefix + "ROULETTE/C_TakeRouletteRwd.php",
            std::vector<Reply>{{200, R"({"err_code":0,"id_lut_evt_rl_rwd":3})"}, {200, R"({"err_code":23})"}});
  server.On(kPrefix + "ROULETTE/C_TakeRouletteAcc.php", Reply{200, R"({"err_code":0,"last_idx_acc":2})"});
  std::optional<std::tuple<E, std::uint32_t>> spin, refused;
  std::optional<std::tuple<E, int>> step;
  Run(protocol.TakeRouletteReward([&](E e, std::uint32_t uid) { spin.emplace(e, uid); }), spin);
  Run(protocol.TakeRouletteReward([&](E e, std::uint32_t uid) { refused.emplace(e, uid); }), refused);
  Run(protocol.TakeRouletteAccPoint([&](E e, int index) { step.emplace(e, index); }), step);
  EXPECT_EQ(*spin, std::make_tuple(E::NONE, 3u));
  EXPECT_EQ(*refused, std::make_tuple(E::Unknown, 0u));
  EXPECT_EQ(*step, std::make_tuple(E::NONE, 2));
  EXPECT_EQ(PomeloGame::RouletteEventInfo().m_lastIndex, 2);
}

TEST_F(EventOps, ACashbackStepAppliesTheCashbackStateBeforeTheAmounts) {
  const std::string path = kPrefix + "CASHEVT/C_TakeCashEvtRwd.php";
  server.On(path, Reply{200, R"({"err_code":0,"change_res":{"ruby_s":"1_9"},
      "cash_evt_data":{"id_lut_evt_cash":1,"acc_score":500,"str_rwd_idx":"","dt_start":"","dt_end":""}})"});
  PomeloGame::MyUserInfo().RecvCashbackIndex = {1, 2};
  std::optional<std::size_t> receivedWhenRubiesChanged;
  PomeloGame::OnChangedRuby = [&](std::uint32_t, std::uint32_t) { receivedWhenRubiesChanged = PomeloGame::MyUserInfo().RecvCashbackIndex.size(); };
  std::optional<E> got;
  Run(protocol.TakeCashbackReward(3, [&](E e) { got = e; }), got);
  EXPECT_EQ(*got, E::NONE);
  EXPECT_EQ(Sent(path)["rwd_idx"], 3);
  ASSERT_TRUE(receivedWhenRubiesChanged.has_value());
  EXPECT_EQ(*receivedWhenRubiesChanged, 0u);
}

TEST_F(EventOps, ACouponHandsTheStoreErrorTextOnlyWhenTheReplyHasOne) {
  const std::string path = kPrefix + "COUPON/C_UseCoupon.php";
  struct Case {
    const char* body;
    const char* wantText;
    E wantResult;
  };
  const std::vector<Case> cases{
      {R"({"err_code":0,"gamebase_ecode":"ignored"})", "", E::NONE},
      {R"({"err_code":85,"gamebase_ecode":"USED"})", "USED", E::ALREADY_USED_COUPON},
      {R"({"err_code":87,"gamebase_ecode":""})", "", E::INVALID_COUPON},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    server.On(path, Reply{200, cases[i].body});
    std::optional<std::tuple<std::string, E>> got;
    Run(protocol.UseCoupon("SPRING24", [&](std::string t, E e) { got.emplace(t, e); }), got);
    EXPECT_EQ(*got, std::make_tuple(std::string(cases[i].wantText), cases[i].wantResult)) << cases[i].body;
    EXPECT_EQ(Sent(path, i)["coupon_code"], "SPRING24");
  }
}

}  // namespace
