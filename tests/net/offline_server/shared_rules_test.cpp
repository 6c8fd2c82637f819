// The rules shared by the operation families: recharge, points, passive
// items, items, buy limits, equipping and rubies.
#include <chrono>

#include "tests/net/offline_server/offline_fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

// Calls the rules behind the operations directly on the offline server, without going through a
// purchase or a match. Each test sets amounts and stamps in the database, calls one rule and then
// checks the database together with what the client was told. The two sides are separate copies,
// so a rule that changes one has to bring the other along. Times are built from the fixture's
// clock, which makes exact comparisons possible. No account is created by the tests themselves.
class SharedRules : public OfflineServerTest {
 protected:
  void SetUp() override { BootAndConfigure(); }
  CDummyUserInfo_DB& User() { return DB().userInfo; }
};

}  // namespace

TEST_F(SharedRules, HeartsRechargeFromTheFullChargeStamp) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  const DummyTime now = clock->now;
  struct Case {
    const char* what;
    DummyTime stamp;
    std::uint32_t hearts;
    bool cleared;
  };
  // The stamp is the moment when all 5 hearts are back, one per 1800 seconds. A started period
  // counts as a whole missing heart: 1 ms left gives 4, 1800 s still gives 4, and 1800 s and 1 ms
  // gives 3. A stamp 100 hours ahead stops at 0 and does not go below it.
  for (const Case& c :
       {Case{"not charging", kDummyMinTime, 5, false}, Case{"exactly now", now, 5, true},
        Case{"1 ms left", now + milliseconds(1), 4, false}, Case{"one period left", now + seconds(1800), 4, false},
        Case{"one period and 1 ms", now + seconds(1800) + milliseconds(1), 3, false},
        Case{"clock set back past a whole charge", now + std::chrono::hours(100), 0, false}}) {
    User().HeartStamp = c.stamp;
    EXPECT_EQ(server->__calcChargeHeart(), c.hearts) << c.what;
    // Only a stamp that has been reached is cleared. The first case begins without a stamp and has
    // to stay so, which the second half of the condition allows for.
    EXPECT_EQ(User().HeartStamp == kYearOne, c.cleared || c.stamp == kYearOne) << c.what;
  }
  // A passed stamp is cleared in the file too.
  User().HeartStamp = now - seconds(1);
  // Called for its side effect: finding a passed stamp also saves the database, with no call to
  // Save here.
  server->__calcChargeHeart();
  EXPECT_EQ(FileJson()["userInfo"]["SaveHeartStamp"], MinStampText());

  User().MagicSphereStamp = now + seconds(3600) + milliseconds(1);
  EXPECT_EQ(server->__calcChargeMagicSpheres(), 8u);
}

TEST_F(SharedRules, AddedHeartsMoveOrClearTheStamp) {
  // Sixty minutes ahead, which is two periods, matching the 3 of 5 hearts in the first two cases.
  const DummyTime stamp = clock->now + std::chrono::minutes(60);
  struct Case {
    std::uint32_t stored;
    std::uint32_t added;
    std::uint32_t hearts;
    DummyTime stampAfter;
  };
  // 3 + 2 fills the hearts and clears the stamp, while 3 + 1 leaves one missing and moves the
  // stamp 30 minutes nearer. Added hearts may pass 5, but 998 + 5 stops at 999.
  for (const Case& c : {Case{3, 2, 5, kYearOne}, Case{3, 1, 4, stamp - std::chrono::minutes(30)},
                        Case{5, 1, 6, kYearOne}, Case{998, 5, 999, kYearOne}}) {
    User().Point(PointKind::HEART) = c.stored;
    User().HeartStamp = stamp;
    // Emptied for each case, so that the size checked below counts the notices of this one call.
    client->heartStamps.clear();
    server->__applyPoint(PointKind::HEART, c.added);
    EXPECT_EQ(User().Point(PointKind::HEART), c.hearts) << c.stored << "+" << c.added;
    EXPECT_EQ(User().HeartStamp, c.stampAfter) << c.stored << "+" << c.added;
    EXPECT_EQ(client->points[PointKind::HEART], c.hearts);
    // A failure stops the test here, because the last element is read next and an empty list has
    // none.
    ASSERT_EQ(client->heartStamps.size(), 1u);
    EXPECT_EQ(client->heartStamps.back(), ToUtcStamp(c.stampAfter));
  }
}

TEST_F(SharedRules, GoldIsUncappedOtherKindsStopAtTheItemCapAndUnknownKindsAreRefused) {
  User().Point(PointKind::GOLD) = 5000;
  server->__applyPoint(PointKind::GOLD, 2000);
  EXPECT_EQ(User().Point(PointKind::GOLD), 7000u);
  EXPECT_EQ(client->points[PointKind::GOLD], 7000u);
  // 990 + 20 would be 1010 and is cut to the cap of 999, whereas the gold above is added in full.
  User().Point(PointKind::CLAY_2) = 990;
  server->__applyPoint(PointKind::CLAY_2, 20);
  EXPECT_EQ(User().Point(PointKind::CLAY_2), 999u);
  EXPECT_EQ(client->points.DirtyBits(), 0u);  // the server's amounts are not local changes

  // A copy of all the points, so a refused kind that wrote to any place among them would be
  // noticed.
  const auto before = User().Points;
  server->__applyPoint(PointKind::NONE, 5);
  server->__applyPoint(static_cast<PointKind>(-1), 5);
  EXPECT_EQ(User().Points, before);
  // One line for each of the two refused calls.
  EXPECT_EQ(log.Count("__applyPoint() - Reject, invalid point kind"), 2);
}

// A passive item is handed in like any other item but turns into an end time for its effect.
TEST_F(SharedRules, APassiveItemStartsFreshOrExtendsTheRunningOne) {
  client->AddItem(900, ItemKind::PASSIVE);
  client->passiveItems.emplace();
  client->passiveItems->insert_or_assign(900, PersistentPassiveItem{900, "heart", PassiveItemType::HEART, 30});
  User().Point(PointKind::HEART) = 2;
  User().HeartStamp = clock->now + std::chrono::minutes(90);

  server->__addUserItem(900);
  // The table row gives 30 minutes, counted from now because nothing is running yet.
  const DummyTime end = clock->now + std::chrono::minutes(30);
  EXPECT_EQ(User().PassiveItemStamps[0], end);
  EXPECT_EQ(User().Point(PointKind::HEART), 5u);
  EXPECT_EQ(User().HeartStamp, kYearOne);
  EXPECT_EQ(client->heartClears, 1);
  EXPECT_EQ(client->passiveEnds[PassiveItemType::HEART], ToUtcStamp(end));
  EXPECT_FALSE(User().HasItem(900));  // never owned as an item

  // Lowered again so that a second refill would show.
  User().Point(PointKind::HEART) = 1;
  server->__addUserItem(900);
  // The new 30 minutes are added to the end of the running effect, which makes 60 from the start.
  // Counting from now would lose the time still left.
  EXPECT_EQ(User().PassiveItemStamps[0], end + std::chrono::minutes(30));
  EXPECT_EQ(User().Point(PointKind::HEART), 1u);  // no refill while running
  EXPECT_EQ(client->heartClears, 1);
}

TEST_F(SharedRules, ANewItemIsOwnedAndADuplicateTurnsIntoItsPrice) {
  client->AddItem(5001, ItemKind::HAIR);
  client->AddItem(5002, ItemKind::BODY);
  client->AddItem(5003, ItemKind::FRAME);
  client->shop.emplace();
  // Item 5001 has two price rows, 40 and 999, to show which one is used. Item 5003 has none.
  client->shop->ItemPriceTbl = {PersistentItemPrice{5001, ItemPriceType::GOLD, 40},
                                PersistentItemPrice{5002, ItemPriceType::FREE_RUBY, 7},
                                PersistentItemPrice{5001, ItemPriceType::GOLD, 999}};
  server->__addUserItem(5001);
  EXPECT_TRUE(User().HasItem(5001));
  EXPECT_EQ(User().Items.back(), 5001u);
  EXPECT_TRUE(client->user.Items.contains(5001));
  EXPECT_TRUE(client->newItems.contains(5001));
  EXPECT_EQ(client->redDots, std::vector<std::uint32_t>{5001});
  EXPECT_EQ(client->fullSetAdded, std::vector<std::uint32_t>{5001});

  const std::size_t owned = User().Items.size();
  server->__addUserItem(5001);  // the first price row counts
  EXPECT_EQ(User().Items.size(), owned);
  // The starting 3000 gold plus 40 from the first row; the later row would have given 3999.
  EXPECT_EQ(User().Point(PointKind::GOLD), 3040u);

  // This first grant comes before the listener is added, so the only event expected is the one
  // from the duplicate.
  server->__addUserItem(5002);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> rubyEvents;
  client->onChangedRuby += VoidDelegate<std::uint32_t, std::uint32_t>(
      [&](std::uint32_t from, std::uint32_t to) { rubyEvents.emplace_back(from, to); });
  server->__addUserItem(5002);
  EXPECT_EQ(User().FreeRubyPoint, 7u);
  EXPECT_EQ(client->user.FreeRubyPoint, 7u);
  EXPECT_EQ(rubyEvents, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 7}}));

  server->__addUserItem(5003);
  // Copied after the first grant, so that the comparison covers only the duplicate.
  const auto points = User().Points;
  server->__addUserItem(5003);  // owned, no price row: nothing
  EXPECT_EQ(User().Points, points);
  EXPECT_EQ(User().FreeRubyPoint, 7u);

  server->__addUserItem(777);  // not in the item table
  EXPECT_FALSE(User().HasItem(777));
  EXPECT_TRUE(log.Contains("__addUserItem() - Reject, no item[777]"));
}

TEST_F(SharedRules, AssistItemsAreWornOnlyWhenTheirSlotIsEmpty) {
  client->AddItem(204, ItemKind::ASSIST);
  client->AddItem(4001, ItemKind::ASSISTANT_QUIBA);
  client->AddItem(1002, ItemKind::ASSISTANT_POMELO);
  const auto assist = static_cast<std::size_t>(LoadoutPosPlayer::ASSIST);
  // An item is in the slot, so the new one is owned but not put on.
  client->user.Loadout.Player[assist] = 201;
  server->__addUserItem(204);
  EXPECT_TRUE(User().HasItem(204));
  EXPECT_EQ(User().Loadout.Player[assist], 201u);

  // Only the client's slot is emptied; the database still holds 201. The item being worn
  // afterwards shows that the client's loadout decides.
  client->user.Loadout.Player[assist] = 0;
  // Takes the item granted a moment ago off the end of the list, so the next call counts as a
  // first grant and not as a duplicate.
  User().Items.pop_back();
  server->__addUserItem(204);
  EXPECT_EQ(User().Loadout.Player[assist], 204u);
  EXPECT_EQ(client->user.Loadout.Player[assist], 204u);

  server->__addUserItem(4001);  // Quiba's slot is empty in the preset
  EXPECT_EQ(User().Loadout.Assistant[3].fullbody, 4001u);
  EXPECT_EQ(client->user.Loadout.Assistant[3][0], 4001u);
  server->__addUserItem(1002);  // Pomelo already wears 1001
  EXPECT_EQ(User().Loadout.Assistant[0].fullbody, 1001u);
}

TEST_F(SharedRules, BuyLimitsCountAgainstTheClientsStoreInfo) {
  client->shop.emplace();
  client->shop->BuyLimitTbl = {PersistentBuyLimit{10, BuyLimitType::DAY, 3},
                               PersistentBuyLimit{11, BuyLimitType::ACCOUNT, 1}};
  struct Case {
    std::uint32_t shop;
    std::optional<std::uint32_t> bought;
    bool hasLimit;
    bool hasCount;
  };
  // 3 bought of 3 leaves none, 2 of 3 leaves one, and no entry counts as none bought. 4 bought of
  // 1 also leaves none, so a count above the limit does not wrap round. Shop id 12 has no limit
  // row and reports false for both, so hasCount means something only when hasLimit is true.
  for (const Case& c : {Case{10, 3, true, false}, Case{10, 2, true, true}, Case{10, std::nullopt, true, true},
                        Case{11, 4, true, false}, Case{12, std::nullopt, false, false}}) {
    client->store.BuyLimitInfos.clear();
    if (c.bought) {
      CBuyLimitInfo info(c.shop);
      info.Count = *c.bought;
      client->store.BuyLimitInfos.emplace(c.shop, info);
    }
    bool hasLimit = false;
    bool hasCount = false;
    server->__checkBuyLimit(c.shop, hasLimit, hasCount);
    EXPECT_EQ(hasLimit, c.hasLimit) << c.shop;
    EXPECT_EQ(hasCount, c.hasCount) << c.shop;
  }
}

TEST_F(SharedRules, EquippingSetsTheSlotOfTheItemsKindAndSaves) {
  // A player item's slot is looked up in this map of the client. Item 5004 is not in it and is
  // refused.
  client->playerSlots[5001] = LoadoutPosPlayer::HAIR;
  EXPECT_TRUE(server->__equipItem_Player(PersistentItem{5001, ItemKind::HAIR}));
  EXPECT_EQ(User().Loadout.Player[0], 5001u);
  EXPECT_EQ(client->user.Loadout.Player[0], 5001u);
  // The test does not call Save, so the equipping itself must have written the file.
  EXPECT_EQ(FileJson()["userInfo"]["Loadout"]["Player"][0], 5001);
  EXPECT_FALSE(server->__equipItem_Player(PersistentItem{5004, ItemKind::ACCESSORY}));  // no slot

  EXPECT_TRUE(server->__equipItem_Assistant(PersistentItem{2002, ItemKind::ASSISTANT_TIRSA}));
  EXPECT_EQ(User().Loadout.Assistant[1].fullbody, 2002u);
  EXPECT_TRUE(server->__equipItem_Furniture(PersistentItem{41000, ItemKind::FURNITURE_POS_17}));
  // The furniture kinds are numbered from 1 and the slots from 0, so position 17 lands in slot 16.
  EXPECT_EQ(User().Loadout.Furniture[16].fullbody, 41000u);
  EXPECT_EQ(client->user.Loadout.Furniture[16][0], 41000u);
  // A kind outside the family is refused rather than written past the slots.
  EXPECT_FALSE(server->__equipItem_Furniture(PersistentItem{1, ItemKind::PASSIVE}));
  EXPECT_FALSE(server->__equipItem_Assistant(PersistentItem{1, ItemKind::HAIR}));
}

TEST_F(SharedRules, RubiesArePaidFreeFirst) {
  User().FreeRubyPoint = 30;
  User().RubyPoint = 100;
  client->user.FreeRubyPoint = 30;
  client->user.RubyPoint = 100;
  // Free and paid rubies count together: 30 + 100 pays exactly 130, and 131 is one too many.
  EXPECT_TRUE(server->isRubyPayable(130));
  EXPECT_FALSE(server->isRubyPayable(131));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
  client->onChangedRuby += VoidDelegate<std::uint32_t, std::uint32_t>(
      [&](std::uint32_t from, std::uint32_t to) { events.emplace_back(from, to); });
  // 50 takes the 30 free rubies and 20 of the paid ones. After the payment and the refresh the
  // client has been told once, with the totals 130 and 80.
  server->payRuby(50);
  server->refreshRubyDisplay();
  EXPECT_EQ(User().FreeRubyPoint, 0u);
  EXPECT_EQ(User().RubyPoint, 80u);
  EXPECT_EQ(client->user.RubyPoint, 80u);
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{130, 80}}));
}
