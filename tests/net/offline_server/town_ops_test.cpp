// The town's families offline: wandering witches, the witch world, the
// mailbox, the craft workshop and the town's ad reward.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using E = PomeloREQError;

// Two copies of the player's state matter here: the database behind User() and DB(), and the
// client's own view in client. The tests set and check them separately, because some operations
// change both and others leave part of the work to the client.
class TownOps : public OfflineServerTest {
 protected:
  // The witch table is filled before the boot, and the account exists before User() is edited.
  void SetUp() override {
    // Rows 1..3: 10 gold, 2 witch points, 7 gold.
    tables["witch"] = Json{{"m_data", Json::array({Json{{"m_weight", 1}, {"m_reward", {{"Kind", 0}, {"Count", 10}}}},
                                                   Json{{"m_weight", 1}, {"m_reward", {{"Kind", 9}, {"Count", 2}}}},
                                                   Json{{"m_weight", 1}, {"m_reward", {{"Kind", 0}, {"Count", 7}}}}})}};
    BootAndConfigure();
    CreateAccount();
    // Balances start at zero on both sides, so a later check reads the exact amount paid, such as
    // 7 gold after row 3.
    User().Point(PointKind::GOLD) = 0;
    client->points.SetWithoutDirty(PointKind::GOLD, 0);
    User().FreeRubyPoint = client->user.FreeRubyPoint = 0;
    User().RubyPoint = client->user.RubyPoint = 0;
    server->DummyDB()->Save();
  }
  // Runs one server routine and returns the error its callback stored. The routine has to be built
  // with Keep(). Resetting last first means a routine that never calls back yields FORCE_QUIT_GAME
  // instead of the answer of the call before it.
  E Answer(platform::Routine routine) {
    last = E::FORCE_QUIT_GAME;
    EXPECT_GE(Run(std::move(routine)), 1);
    return last;
  }
  // The delegate captures this and writes to last, so it must not outlive the fixture.
  VoidDelegate<E> Keep() {
    return VoidDelegate<E>([this](E e) { last = e; });
  }
  // A reference into the database record: assigning through it changes neither the client's copy
  // nor the saved file.
  CDummyUserInfo_DB& User() { return DB().userInfo; }
  // Slot 5: Item type, 10 minutes, 3 clay 1 and 2 clay 2, reward 50
  // (item 93001 or one of two points). Slot 6: Point type, reward 51.
  void CraftTables() {
    client->AddItem(93001, ItemKind::HAIR);
    client->craftSlots.emplace();
    (*client->craftSlots)[5] = PersistentCraftSlot{5, CraftType::Item, 10, 50, {{PointKind::CLAY_1, 3}, {PointKind::CLAY_2, 2}}};
    (*client->craftSlots)[6] = PersistentCraftSlot{6, CraftType::Point, 1, 51, {}};
    (*client->craftSlots)[7] = PersistentCraftSlot{7, CraftType::Point, 1, 77, {}};
    // Rewards are found through the slot's fourth value: slot 5 leads to row 50 and slot 6 to row
    // 51. Slot 7 names row 77, which is left out on purpose for the missing row case.
    client->craftRewards.emplace();
    (*client->craftRewards)[50] =
        PersistentCraftSlotReward{50, {}, {{93001, 4}}, {{PointKind::GOLD, 11}, {PointKind::WITCH, 12}}};
    (*client->craftRewards)[51] = PersistentCraftSlotReward{51, {}, {}, {{PointKind::GOLD, 21}, {PointKind::GOLD, 22}}};
  }

  E last = E::FORCE_QUIT_GAME;
};

}  // namespace

TEST_F(TownOps, ATownWitchPaysItsRowOnceATouchIsLeftAndLeavesTheClientsAmountToTheClient) {
  // One touch is left, so the first call pays and the second finds nothing to spend.
  User().RemainWitchCount = 1;
  DB().userPomeloMissionInfo.m_achievementConds = std::vector<CDummyPMAchieveCondData>{{31, 4}};
  const int before = 4;
  // The index counts rows from 1, so 3 is the last row and pays 7 gold.
  EXPECT_EQ(Answer(server->TouchTownWitch(3, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 7u);
  EXPECT_EQ(User().RemainWitchCount, 0);
  EXPECT_EQ(client->user.RemainWitchCount, 0);
  EXPECT_EQ(DB().userPomeloMissionInfo.AchieveValue(31), before + 1);
  // The client adds the reward itself: its amount is left alone here.
  EXPECT_EQ(client->points[PointKind::GOLD], 0u);
  // No dirty points either: the server's payment must not be queued as a change made by the
  // client.
  EXPECT_FALSE(client->points.GetDirtyPoints().has_value());
  EXPECT_EQ(FileJson()["userInfo"]["RemainWitchCount"], 0);

  // With no touches left the call still answers NONE. Comparing the whole file with this snapshot
  // shows that nothing else was written, such as a second step of the achievement.
  const Json spent = FileJson();
  EXPECT_EQ(Answer(server->TouchTownWitch(3, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 7u);
  EXPECT_EQ(FileJson(), spent);

  // A row the table does not have is refused, nothing taken.
  User().RemainWitchCount = 2;
  // The table has rows 1 to 3, so these lie just below, just above and on the negative side. The
  // count staying at 2 shows that the row is checked before a touch is spent.
  for (const int index : {0, 4, -1}) {
    EXPECT_EQ(Answer(server->TouchTownWitch(index, Keep())), E::Unknown) << index;
  }
  EXPECT_EQ(User().RemainWitchCount, 2);
  EXPECT_EQ(Answer(server->TouchTownWitch(2, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::WITCH), 2u);
}

TEST_F(TownOps, TheWitchWorldDrawsOneOfTwoSetsAndItsShopRefreshesForGold) {
  // Queued draws replace chance: the call after 1 was queued shows witch 11 in the last stage, and
  // the next call shows witch 6 in the first.
  random->queue = {1, 0};
  ASSERT_EQ(Answer(server->GetWitchWorldInfo(Keep())), E::NONE);
  EXPECT_EQ(DB().userWitchInfo.m_stages[4].m_witchUID, 11u);
  EXPECT_EQ(DB().userWitchInfo.m_shops[0].m_shopUID, 25001u);
  EXPECT_TRUE(client->witch.m_recv);
  ASSERT_EQ(client->witch.Stages.size(), 5u);
  ASSERT_EQ(client->witch.Shop.size(), 6u);
  EXPECT_EQ(FileJson()["userWitchInfo"]["m_shops"][0]["m_shopUID"], 25001);
  // A value other than zero is planted so that the next call can be seen to reset it.
  DB().userWitchInfo.m_refresh = 3;
  ASSERT_EQ(Answer(server->GetWitchWorldInfo(Keep())), E::NONE);  // the other set; refreshes start over
  EXPECT_EQ(DB().userWitchInfo.m_stages[0].m_witchUID, 6u);
  EXPECT_EQ(DB().userWitchInfo.m_shops[0].m_shopUID, 25013u);
  EXPECT_EQ(DB().userWitchInfo.m_refresh, 0);

  // The price is picked by the number of refreshes already made. The list adds up to 1600, exactly
  // the gold given below, so five refreshes end at zero: 1600 - 0 - 100 - 300 - 500 - 700 = 0.
  client->shared.RefreshWitchWorldShopPrice = {0, 100, 300, 500, 700};
  User().Point(PointKind::GOLD) = 1600;
  client->points.SetWithoutDirty(PointKind::GOLD, 1600);
  struct Step {
    std::uint32_t goldAfter;
    std::uint32_t firstOffer;
  } steps[] = {{1600, 25023}, {1500, 25018}, {1200, 25016}, {700, 25014}, {0, 25014}};
  // Each pass checks the database and the client together, since a refresh has to charge and
  // restock both alike. The last two steps share their first offer, so there the gold is what
  // tells them apart.
  for (const Step& s : steps) {
    ASSERT_EQ(Answer(server->RefreshWitchWorldShop(Keep())), E::NONE);
    EXPECT_EQ(User().Point(PointKind::GOLD), s.goldAfter);
    EXPECT_EQ(client->points[PointKind::GOLD], s.goldAfter);
    EXPECT_EQ(DB().userWitchInfo.m_shops[0].m_shopUID, s.firstOffer);
    EXPECT_EQ(client->witch.Shop[0].m_shopUID, s.firstOffer);
    EXPECT_EQ(client->witch.Refresh, DB().userWitchInfo.m_refresh);
  }
  EXPECT_EQ(DB().userWitchInfo.m_refresh, 5);
  // Past the price list, or short of gold: refused, not wrapped round.
  EXPECT_EQ(Answer(server->RefreshWitchWorldShop(Keep())), E::Unknown);
  // Going back to 2 makes the price 300, a valid entry, so this refusal comes from the empty purse
  // and not from the end of the list.
  DB().userWitchInfo.m_refresh = 2;
  EXPECT_EQ(Answer(server->RefreshWitchWorldShop(Keep())), E::NotEnoughGold);
  EXPECT_EQ(User().Point(PointKind::GOLD), 0u);
  EXPECT_EQ(DB().userWitchInfo.m_refresh, 2);
}

TEST_F(TownOps, TheWitchWorldsTimeSaysOpenOrClosedAndWhen) {
  struct Case {
    DummyTime at;
    WitchState state;
  } cases[] = {{At(2024, 5, 1, 10, 0, 0), WitchState::OPEN}, {At(2024, 5, 1, 0, 0, 0), WitchState::CLOSE}};
  for (const Case& c : cases) {
    clock->now = c.at;
    float remain = 0;
    // checkOpenWitch also fills remain with seconds. Its result serves as the expectation, so the
    // request below has to agree with the direct check made at the same clock time.
    const bool open = server->checkOpenWitch(remain);
    bool answer = false;
    Run(server->RequestWitchWorldTime([&](bool ok) { answer = ok; }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(client->witch.State, open ? WitchState::OPEN : WitchState::CLOSE);
    // The stamp is an absolute time: the clock plus the remaining seconds, cut to whole ones.
    EXPECT_EQ(client->witch.m_remainStamp, ToUtcStamp(c.at + std::chrono::seconds(static_cast<int>(remain))));
  }
}

TEST_F(TownOps, AMailPaysOnceAndPullingKeepsTheMailbox) {
  client->mails[1] = CMailInfo{.m_mailID = 1, .m_freeRuby = 5};
  client->mails[2] = CMailInfo{.m_mailID = 2, .m_points = {{PointKind::GOLD, 40}}, .m_freeRuby = 7};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
  // Records each ruby change as a pair of old and new totals, so the number of notifications can
  // be checked as well as the sum.
  client->onChangedRuby += VoidDelegate<std::uint32_t, std::uint32_t>(
      [&](std::uint32_t from, std::uint32_t to) { events.emplace_back(from, to); });
  EXPECT_EQ(Answer(server->PullMail(Keep())), E::NONE);
  EXPECT_EQ(client->mails.size(), 2u);

  // Mail 2 is listed twice and 99 does not exist. The duplicate pays once and the unknown id is
  // passed over without failing the claim: 5 + 7 = 12 rubies and 40 gold.
  EXPECT_EQ(Answer(server->TakeMailReward({1, 2, 2, 99}, Keep())), E::NONE);
  EXPECT_EQ(User().FreeRubyPoint, 12u);
  // One notification covers the whole claim, from 0 to 12, with no stop at 5.
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 12}}));
  EXPECT_EQ(User().Point(PointKind::GOLD), 40u);
  EXPECT_EQ(FileJson()["userInfo"]["FreeRubyPoint"], 12);
  // Still in the box, taken: a second claim pays nothing.
  EXPECT_EQ(client->mails.size(), 2u);
  EXPECT_EQ(Answer(server->TakeMailReward({1, 2}, Keep())), E::NONE);
  EXPECT_EQ(User().FreeRubyPoint, 12u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 40u);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TownOps, ACraftCostsTheDatabasesPointsRunsOneAtATimeAndFinishesForGold) {
  CraftTables();
  User().Point(PointKind::CLAY_1) = 3;
  User().Point(PointKind::CLAY_2) = 1;
  // The client shows more than the database holds: the database decides.
  client->points.SetWithoutDirty(PointKind::CLAY_2, 9);
  EXPECT_EQ(Answer(server->StartCraft(5, Keep())), E::Unknown);
  EXPECT_TRUE(log.Contains("StartCraft() Remain Craft Point"));
  EXPECT_EQ(Answer(server->StartCraft(8, Keep())), E::Unknown);
  EXPECT_TRUE(log.Contains("StartCraft() invalid slotUID"));
  // There was enough of the first clay, yet none was taken: a craft that cannot be paid in full
  // takes nothing.
  EXPECT_EQ(User().Point(PointKind::CLAY_1), 3u);

  User().Point(PointKind::CLAY_2) = 2;
  EXPECT_EQ(Answer(server->StartCraft(5, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::CLAY_1), 0u);
  EXPECT_EQ(User().Point(PointKind::CLAY_2), 0u);
  // The client showed 9 and now shows 0, the database's balance, where subtracting the cost would
  // have left 7.
  EXPECT_EQ(client->points[PointKind::CLAY_2], 0u);
  EXPECT_EQ(DB().userCraftInfo.SlotUID, 5u);
  EXPECT_EQ(DB().userCraftInfo.EndStamp, clock->now + std::chrono::minutes(10));
  EXPECT_EQ(client->craft.SlotUID, 5u);
  EXPECT_EQ(FileJson()["userCraftInfo"]["SlotUID"], 5);
  // Slot 6 costs nothing, so only the craft already running can be the reason for this refusal.
  EXPECT_EQ(Answer(server->StartCraft(6, Keep())), E::Unknown);
  EXPECT_TRUE(log.Contains("StartCraft() err... Can Only Make One"));

  // 130 s left: three minutes' worth at 100 gold.
  const DummyTime end = DB().userCraftInfo.EndStamp;
  clock->now = end - std::chrono::seconds(130);
  // One gold short of the 300 that three started minutes cost; the refusal must leave the end time
  // as it was.
  User().Point(PointKind::GOLD) = 299;
  EXPECT_EQ(Answer(server->CraftImmediate(5, Keep())), E::NotEnoughGold);
  EXPECT_EQ(DB().userCraftInfo.EndStamp, end);
  User().Point(PointKind::GOLD) = 300;
  EXPECT_EQ(Answer(server->CraftImmediate(5, Keep())), E::NONE);
  EXPECT_EQ(User().Point(PointKind::GOLD), 0u);
  // Hurrying moves the end to the present and keeps the slot, so the reward still has to be
  // claimed with CraftReward.
  EXPECT_EQ(DB().userCraftInfo.EndStamp, clock->now);
  EXPECT_EQ(DB().userCraftInfo.SlotUID, 5u);
  EXPECT_EQ(Answer(server->CraftImmediate(5, Keep())), E::Unknown);  // nothing left to hurry
}

TEST_F(TownOps, ACraftPaysWhenItsTimeHasComeAndDrawsItsReward) {
  CraftTables();
  struct Case {
    std::uint32_t slot;
    // The values the draw takes, in order. An Item slot first draws between item and points, then,
    // for points, which one: 1, 1 gives the second entry, 12 witch points. A Point slot needs only
    // the second kind of draw.
    std::deque<int> draws;
    CRewardInfo reward;
  } cases[] = {
      {5, {0}, CRewardInfo{{{93001, 4}}, {}, 0}},               // Item type, first half: the item
      {5, {1, 1}, CRewardInfo{{}, {{PointKind::WITCH, 12}}, 0}},  // second half: one of the points
      {6, {1}, CRewardInfo{{}, {{PointKind::GOLD, 22}}, 0}},      // Point type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // The craft is written straight into the database, which skips StartCraft's cost and sets an
    // end one second away.
    DB().userCraftInfo.SlotUID = c.slot;
    DB().userCraftInfo.EndStamp = clock->now + std::chrono::seconds(1);
    std::optional<std::pair<CRewardInfo, E>> got;
    // Uses emplace so that the second claim's answer replaces the first one's refusal.
    const auto keep = [&](CRewardInfo r, E e) { got.emplace(r, e); };
    Run(server->CraftReward(c.slot, keep));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->second, E::Unknown);
    EXPECT_TRUE(log.Contains("CraftReward() fail endTime [" + std::to_string(c.slot) + "]"));
    // The clock now equals the end exactly, which already counts as finished.
    clock->now += std::chrono::seconds(1);
    random->queue = c.draws;
    Run(server->CraftReward(c.slot, keep));
    EXPECT_EQ(got->second, E::NONE);
    EXPECT_EQ(got->first, c.reward);
    // A paid craft is cleared on both sides, which frees the workshop and prevents a second claim.
    EXPECT_EQ(DB().userCraftInfo.SlotUID, 0u);
    EXPECT_EQ(DB().userCraftInfo.EndStamp, kDummyMinTime);
    EXPECT_EQ(client->craft.SlotUID, 0u);
  }
  EXPECT_TRUE(User().HasItem(93001));
  EXPECT_EQ(User().Point(PointKind::WITCH), 12u);
  EXPECT_EQ(User().Point(PointKind::GOLD), 22u);
  // Not the running craft, or a reward row that is missing.
  std::optional<E> answer;
  // The loop left no craft running, so slot 6 is refused although it exists.
  Run(server->CraftReward(6, [&](CRewardInfo, E e) { answer = e; }));
  EXPECT_EQ(answer, E::Unknown);
  EXPECT_TRUE(log.Contains("CraftReward() not crafting slotUID[6]"));
  // Slot 7 is running and its time has come, so the claim passes those checks and stops only at
  // the missing reward row 77.
  DB().userCraftInfo.SlotUID = 7;
  DB().userCraftInfo.EndStamp = clock->now;
  Run(server->CraftReward(7, [&](CRewardInfo, E e) { answer = e; }));
  EXPECT_TRUE(log.Contains("CraftReward() invalid rewardUID[77] slotUID[7]"));
}

TEST_F(TownOps, TheTownAdPaysFifteenRubiesAsOftenAsTheDayAllows) {
  DB().userADInfo.m_townViewCount = 3;
  for (int view = 1; view <= 3; ++view) {
    std::optional<std::pair<std::uint32_t, E>> got;
    Run(server->TakeTownADView([&](std::uint32_t r, E e) { got.emplace(r, e); }));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::make_pair(15u, E::NONE));
    // The total grows 15, 30, 45 as the three views are used up.
    EXPECT_EQ(User().FreeRubyPoint, 15u * static_cast<std::uint32_t>(view));
  }
  EXPECT_EQ(client->ad.m_townViewCount, 0);
  // Using the last view leaves an end stamp two hours from now on the client; the file keeps the
  // same moment as text.
  EXPECT_EQ(client->ad.m_townViewEndStamp, ToUtcStamp(clock->now + std::chrono::hours(2)));
  EXPECT_EQ(FileJson()["userADInfo"]["SavetownViewEndStamp"], Text(clock->now + std::chrono::hours(2)));
  std::optional<std::pair<std::uint32_t, E>> got;
  // With none left the callback still comes, carrying 0 rubies and an error, and the total stays
  // at 45.
  Run(server->TakeTownADView([&](std::uint32_t r, E e) { got.emplace(r, e); }));
  EXPECT_EQ(*got, std::make_pair(0u, E::Unknown));
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.TakeTownADView()  Failed... RemainCount [0]"));
  EXPECT_EQ(User().FreeRubyPoint, 45u);
}
