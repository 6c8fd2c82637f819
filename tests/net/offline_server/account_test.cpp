// The frame, the account and login operations, coupons, equipping and the
// point synchronisation.
#include <chrono>

#include "tests/net/offline_server/offline_fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

// The fixture adds nothing of its own. Each test boots the server, hands operations to Run(),
// which returns a frame count, and then compares what the callbacks left in captured locals with
// DB(), the client and the saved file.
class Account : public OfflineServerTest {};

}  // namespace

TEST_F(Account, StartupAnswersInsideTheCallAndOperationsOnALaterFrame) {
  Boot();
  bool started = false;
  // Startup is called without Run(), so no frame passes before the check: the callback must have
  // run inside the call itself.
  server->Startup([&](bool ok) { started = ok; });
  EXPECT_TRUE(started);
  EXPECT_TRUE(server->IsValid());

  // Served before the database is open.
  std::string version;
  PomeloREQError result = PomeloREQError::Unknown;
  EXPECT_EQ(Run(server->GetPatchVersion([&](std::string v, PomeloREQError e) {
              version = std::move(v);
              result = e;
            })),
            1);
  EXPECT_EQ(version, "0.0.1");
  EXPECT_EQ(result, PomeloREQError::NONE);

  // An operation that needs the database refuses before Configuration.
  result = PomeloREQError::NONE;
  // The result starts as NONE, the opposite of the expected error, so a callback that never runs
  // can't pass for a refusal.
  EXPECT_EQ(Run(server->HasAccount([&](PomeloREQError e) { result = e; })), 1);
  EXPECT_EQ(result, PomeloREQError::Unknown);
  EXPECT_TRUE(log.Contains("HasAccount() - Reject, the database is not open"));
}

TEST_F(Account, CreatingAnAccountRunsADayChangeAndOutlivesARestart) {
  BootAndConfigure();
  PomeloREQError result = PomeloREQError::Unknown;
  const int frames = Run(server->CreateUser("Mina", [&](PomeloREQError e) { result = e; }));
  EXPECT_GE(frames, 1);
  EXPECT_EQ(result, PomeloREQError::NONE);

  const CDummyUserInfo_DB& user = DB().userInfo;
  EXPECT_EQ(user.Nickname, "Mina");
  EXPECT_EQ(user.AttendanceBasic.m_day, 2);
  EXPECT_TRUE(user.AttendanceBasic.m_checkable);
  // The clock stands at 2024-05-01 10:00, so the next day change is the following midnight. The
  // week stamp falls on the same midnight here.
  EXPECT_EQ(user.ChangeDateStamp, At(2024, 5, 2));
  EXPECT_EQ(user.ChangeWeekMissionStamp, At(2024, 5, 2));  // 2024-05-02 is a Thursday
  EXPECT_EQ(DB().userFavorMission.m_kind, NPCKind::TIRSA);
  EXPECT_EQ(DB().userFavorMission.m_stageUID, 501u);

  EXPECT_EQ(client->user.Nickname, "Mina");
  // The database keeps plain times while the client gets them as UTC stamps, so a comparison
  // between the two has to go through ToUtcStamp().
  EXPECT_EQ(client->user.ChangeDateStamp, ToUtcStamp(At(2024, 5, 2)));
  // Other tests build on these starting amounts: 3000 gold is the limit in the point sync test,
  // and 5 hearts is the full charge.
  EXPECT_EQ(client->points[PointKind::GOLD], 3000u);
  EXPECT_EQ(client->points[PointKind::HEART], 5u);
  // Each counter must be exactly one. A creation that handed the same state over twice would fail
  // here although the values were right.
  EXPECT_EQ(client->heartInits, 1);
  EXPECT_EQ(client->passiveInits, 1);
  EXPECT_EQ(client->fullSetInits, 1);
  ASSERT_TRUE(client->favorMission);
  EXPECT_EQ(client->favorMission->m_kind, NPCKind::TIRSA);
  EXPECT_EQ(client->witch.State, WitchState::CLOSE);  // 10:00 UTC: opens at 18:00
  EXPECT_EQ(client->witch.m_remainStamp, ToUtcStamp(At(2024, 5, 1, 18)));

  Relaunch();
  // Reset so that the NONE left by CreateUser() can't stand in for an answer from the relaunched
  // server.
  result = PomeloREQError::Unknown;
  Run(server->HasAccount([&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::NONE);
  // Still day 2: finding the account again on the same day must not count as another day of
  // attendance.
  EXPECT_EQ(DB().userInfo.AttendanceBasic.m_day, 2);
}

TEST_F(Account, CreatingAnAccountFillsChargesWhateverTheDatabaseHeld) {
  BootAndConfigure();
  // The charges are spoiled before the account exists: 1 heart with a recharge of two hours, no
  // spheres with one of nine hours, no favor missions. Creation has to overwrite both the amounts
  // and the stamps.
  DB().userInfo.Point(PointKind::HEART) = 1;
  DB().userInfo.HeartStamp = clock->now + std::chrono::hours(2);
  DB().userInfo.Point(PointKind::MAGIC_SPHERE) = 0;
  DB().userInfo.MagicSphereStamp = clock->now + std::chrono::hours(9);
  DB().userInfo.Point(PointKind::FAVOR_MISSION) = 0;
  CreateAccount();
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 5u);
  // A full charge goes with the year-one stamp. A later stamp would mean that a recharge is still
  // running.
  EXPECT_EQ(DB().userInfo.HeartStamp, kYearOne);
  EXPECT_EQ(DB().userInfo.Point(PointKind::MAGIC_SPHERE), 10u);
  EXPECT_EQ(DB().userInfo.MagicSphereStamp, kYearOne);
  EXPECT_EQ(DB().userInfo.Point(PointKind::FAVOR_MISSION), 3u);
  EXPECT_EQ(client->points[PointKind::MAGIC_SPHERE], 10u);
}

TEST_F(Account, ANicknameIsCheckedAsData) {
  BootAndConfigure();
  // In order: empty, one letter, nine letters, a line break, a broken UTF-8 sequence (0xC3 needs a
  // continuation byte, which 0x28 is not), and the reserved default name.
  for (const std::string& nickname :
       {std::string(), std::string("A"), std::string("ABCDEFGHI"), std::string("Mi\nna"), std::string("\xC3\x28x"),
        std::string(CPomeloProtocolWithDummy::kDefaultNickname)}) {
    PomeloREQError result = PomeloREQError::NONE;
    Run(server->CreateUser(nickname, [&](PomeloREQError e) { result = e; }));
    EXPECT_EQ(result, PomeloREQError::INVALID_DATA) << nickname;
    // A refused name must not reach the database, which keeps the placeholder it had before the
    // call.
    EXPECT_EQ(DB().userInfo.Nickname, "#offline-new-user#");
  }
  PomeloREQError result = PomeloREQError::Unknown;
  // Four Hangul syllables take twelve bytes in UTF-8, more than the nine-letter name refused
  // above, so the length limit is not a count of bytes.
  Run(server->CreateUser("미나미나", [&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::NONE);
}

TEST_F(Account, AFailedDayChangeFailsTheCreationAndLeavesTheClientAlone) {
  // The rotation table is emptied before the server is configured, so the day change that creation
  // runs has no favor mission to pick.
  tables["favor"] = Json{{"RotationTBL", Json::array()}};
  BootAndConfigure();
  PomeloREQError result = PomeloREQError::NONE;
  Run(server->CreateUser("Mina", [&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::Unknown);
  EXPECT_TRUE(log.Contains("._procChangedDate() - Faild Pick Favor Mission"));
  // The day stamp stays at year one, so the failed day change is not recorded as done. The
  // client's user stays empty as well.
  EXPECT_EQ(DB().userInfo.ChangeDateStamp, kYearOne);
  EXPECT_TRUE(client->user.Nickname.empty());
}

TEST_F(Account, LoginRechargesHeartsAndKeepsOnlyRunningPassives) {
  BootAndConfigure();
  CreateAccount();
  CDummyUserInfo_DB& user = DB().userInfo;
  user.Point(PointKind::HEART) = 1;
  // HeartStamp is the moment when the hearts are full again. With 60 minutes left two of the five
  // are still missing, so login raises the count from 1 to 5 - 2 = 3 and leaves the stamp alone.
  user.HeartStamp = clock->now + std::chrono::minutes(60);
  // Passive 1 still has five minutes to run and passive 2 ended five minutes ago, so login must
  // keep the first and reset the second.
  user.PassiveItemStamps[1] = clock->now + std::chrono::minutes(5);
  user.PassiveItemStamps[2] = clock->now - std::chrono::minutes(5);
  // The edits above bypass the server's operations, so they are saved by hand before the relaunch
  // reads the account back.
  server->DummyDB()->Save();
  Relaunch();
  // Cleared after the relaunch, so that the exact list compared below holds only the stamps that
  // login hands over.
  client->heartStamps.clear();

  bool ok = false;
  EXPECT_GE(Run(server->Login([&](bool b) { ok = b; })), 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 3u);
  EXPECT_EQ(client->points[PointKind::HEART], 3u);
  EXPECT_EQ(client->heartStamps, std::vector<platform::UtcStamp>{ToUtcStamp(clock->now + std::chrono::minutes(60))});
  EXPECT_EQ(client->passiveEnds.size(), 1u);
  EXPECT_TRUE(client->passiveEnds.contains(PassiveItemType::BOOSTER_AIRPLANE));
  EXPECT_EQ(DB().userInfo.PassiveItemStamps[2], kYearOne);
  // The reset must also be in the saved file, not just in memory, or the ended passive would come
  // back with the next load.
  EXPECT_EQ(FileJson()["userInfo"]["SavePassiveItemStamp"][2], MinStampText());

  // After the stamp has passed: full, and the stamp is cleared.
  clock->now += std::chrono::minutes(61);
  Run(server->Login([&](bool b) { ok = b; }));
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 5u);
  EXPECT_EQ(DB().userInfo.HeartStamp, kYearOne);
}

TEST_F(Account, LoginBuildsTheEventStatesFromTheTableWindows) {
  const auto schedule = [](int group, const char* start, const char* end) {
    return Json{{"m_groupID", group}, {"m_start", start}, {"m_end", end}};
  };
  tables["exchange"] = Json::object();
  // At 2024-05-01 group 1 is over, while groups 2 and 3 both run. The overlap is deliberate: it
  // shows which schedule wins when several are open.
  tables["exchange"]["ExchangeEventScheduleTbl"] =
      Json::array({schedule(1, "4/1/2024 12:00:00 AM", "4/30/2024 12:00:00 AM"),
                   schedule(2, "4/20/2024 12:00:00 AM", "5/20/2024 12:00:00 AM"),
                   schedule(3, "4/25/2024 12:00:00 AM", "5/25/2024 12:00:00 AM")});
  // Each group has its own uid and limit, so the result {21, 4} shows that only rows of the chosen
  // group are taken.
  tables["exchange"]["ExchangeEventTbl"] = Json::array({Json{{"m_groupID", 2}, {"m_uid", 21}, {"m_exchangeLimit", 4}},
                                                        Json{{"m_groupID", 3}, {"m_uid", 31}, {"m_exchangeLimit", 9}}});
  tables["everyday"] = Json::object();
  tables["everyday"]["EverydayEventScheduleTbl"] =
      Json::array({schedule(7, "4/1/2024 12:00:00 AM", "6/1/2024 12:00:00 AM"),
                   schedule(8, "4/2/2024 12:00:00 AM", "6/1/2024 12:00:00 AM")});
  // The rows stand in the opposite order to their schedules. They have to be matched by group id,
  // since matching by position would pick event 70 for group 8.
  tables["everyday"]["EverydayEventTbl"] =
      Json::array({Json{{"m_groupID", 8}, {"m_uid", 80}, {"m_start", "09:30"}, {"m_end", "9:xx"}},
                   Json{{"m_groupID", 7}, {"m_uid", 70}, {"m_start", "1:00"}, {"m_end", "2:00"}}});
  BootAndConfigure();
  client->shop.emplace();
  // The windows include their start and exclude their end. Package 3 has a start that can't be
  // read as a date, and it is left out rather than treated as open.
  client->shop->CashPackageGoodsTbl = {
      PersistentCashPackageGoods{.UID = 1, .Start = "4/1/2024 12:00:00 AM", .End = Text(clock->now)},
      PersistentCashPackageGoods{.UID = 2, .Start = Text(clock->now), .End = "6/1/2024 12:00:00 AM"},
      PersistentCashPackageGoods{.UID = 3, .Start = "not a date", .End = "6/1/2024 12:00:00 AM"}};
  // The shop rows are set before this call because the cash packages checked below are built from
  // them.
  CreateAccount();

  EXPECT_EQ(client->exchange.m_groupID, 2u);  // the first running schedule
  EXPECT_EQ(client->exchange.m_exchangeLimitInfos, (std::map<std::uint32_t, std::uint32_t>{{21, 4}}));
  EXPECT_EQ(client->everyday.m_groupID, 8u);  // the last running schedule
  // Stops the test if the event is missing, since at() below would throw.
  ASSERT_TRUE(client->everyday.m_events.contains(80));
  EXPECT_EQ(client->everyday.m_events.at(80).m_start, std::chrono::hours(9) + std::chrono::minutes(30));
  // The end was given as "9:xx": the hour is kept and the unreadable minutes count as zero.
  EXPECT_EQ(client->everyday.m_events.at(80).m_end, std::chrono::hours(9));
  EXPECT_EQ(client->cashback.m_startStamp, ToUtcStamp(At(2024, 5, 1)));
  EXPECT_EQ(client->roulette.m_endStamp, ToUtcStamp(At(2024, 6, 1)));
  ASSERT_EQ(client->cashPackages.size(), 1u);  // the one whose start is now; the one ending now is over
  EXPECT_EQ(client->cashPackages[0].m_uid, 2u);
}

TEST_F(Account, SyncPointsTakesOverLocalChangesButNeverRaisedGold) {
  BootAndConfigure();
  CreateAccount();
  // One more than the 3000 the database holds. Raised gold refuses the whole sync, so the heart
  // change made along with it is not taken over either.
  client->points.Set(PointKind::GOLD, 3001);
  client->points.Set(PointKind::HEART, 1);
  bool ok = true;
  Run(server->SyncPoints([&](bool b) { ok = b; }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3000u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 5u);

  client->points.Set(PointKind::GOLD, 2500);
  // Hearts may rise, here from 5 to 9 and past the full charge. The ban on raising applies to
  // gold, which goes down to 2500 in this round.
  client->points.Set(PointKind::HEART, 9);
  Run(server->SyncPoints([&](bool b) { ok = b; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 2500u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::HEART), 9u);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][0], 2500);
  EXPECT_NE(client->points.DirtyBits(), 0u);  // the marks are the client's to clear

  client->points.ClearDirty();
  // With no marks left there is nothing to take over, and the sync still answers true.
  Run(server->SyncPoints([&](bool b) { ok = b; }));
  EXPECT_TRUE(ok);
}

TEST_F(Account, EquippingPlayerItemsChecksOwnershipAndSlots) {
  BootAndConfigure();
  CreateAccount();
  bool ok = true;
  EXPECT_EQ(Run(server->EquipPlayerItems({}, [&](bool b) { ok = b; })), 0);  // at once
  EXPECT_FALSE(ok);

  const auto hair = static_cast<int>(LoadoutPosPlayer::HAIR);
  const auto emblem = static_cast<int>(LoadoutPosPlayer::EMBLEM);
  // The first list starts with an item that is accepted further down, so the unowned 99999 after
  // it must undo or prevent that change. The other two name positions outside the slots, and -1 is
  // refused even with item 0.
  for (const std::vector<CChangedPlayerItemInfo>& refused :
       {std::vector<CChangedPlayerItemInfo>{{hair, 202}, {hair, 99999}}, std::vector<CChangedPlayerItemInfo>{{9, 202}},
        std::vector<CChangedPlayerItemInfo>{{-1, 0}}}) {
    ok = true;
    EXPECT_EQ(Run(server->EquipPlayerItems(refused, [&](bool b) { ok = b; })), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DB().userInfo.Loadout.Player[0], 0u);
  }
  // Two entries for one slot are allowed and the later one wins, so 203 replaces 202. Item 0 is
  // accepted for the emblem slot and leaves it empty.
  Run(server->EquipPlayerItems({{hair, 202}, {hair, 203}, {emblem, 0}}, [&](bool b) { ok = b; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(DB().userInfo.Loadout.Player[0], 203u);
  EXPECT_EQ(DB().userInfo.Loadout.Player[4], 0u);
  EXPECT_EQ(client->user.Loadout.Player, DB().userInfo.Loadout.Player);
}

TEST_F(Account, EquipItemsStopsAtTheFirstItemOfAnotherKind) {
  BootAndConfigure();
  client->AddItem(41000, ItemKind::FURNITURE_POS_2);
  client->AddItem(900, ItemKind::PASSIVE);
  client->AddItem(5001, ItemKind::HAIR);
  client->playerSlots[5001] = LoadoutPosPlayer::HAIR;
  // Ownership is a separate matter from the client's item data: all three are owned, so only the
  // kind of item 900 can stop the list.
  for (const std::uint32_t owned : {41000u, 900u, 5001u}) DB().userInfo.Items.push_back(owned);
  bool ok = true;
  // The list is worked through in order. The furniture 41000 is put in place, the passive 900 ends
  // the run, and 5001 is never reached. The answer is false, yet the furniture stays.
  Run(server->EquipItems({41000, 900, 5001}, [&](bool b) { ok = b; }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(DB().userInfo.Loadout.Furniture[1].fullbody, 41000u);
  EXPECT_EQ(DB().userInfo.Loadout.Player[0], 0u);

  // The same hair goes on when it is asked for alone, so its place after the passive was what kept
  // it off above.
  Run(server->EquipItem(5001, [&](bool b) { ok = b; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(DB().userInfo.Loadout.Player[0], 5001u);
  Run(server->EquipItem(123456, [&](bool b) { ok = b; }));
  EXPECT_FALSE(ok);
}

TEST_F(Account, OnlyOwnedItemsAreWornAndOneNotOwnedRefusesTheWholeList) {
  BootAndConfigure();
  client->AddItem(41000, ItemKind::FURNITURE_POS_2);
  client->AddItem(5001, ItemKind::HAIR);
  client->AddItem(5002, ItemKind::HAIR);
  client->playerSlots[5001] = LoadoutPosPlayer::HAIR;
  client->playerSlots[5002] = LoadoutPosPlayer::HAIR;
  DB().userInfo.Items = {41000, 5001};
  // The furniture slot is compared with its value from before, so the test doesn't depend on what
  // a new account has there.
  const std::uint32_t furniture = DB().userInfo.Loadout.Furniture[1].fullbody;
  const Json before = FileJson();
  struct Case {
    std::vector<std::uint32_t> list;  // one item: EquipItem
  } refused[] = {{{5002}}, {{41000, 5001, 5002}}, {{5002, 41000}}};
  // The second list has its unowned item last. It can only leave the furniture untouched if
  // ownership is checked for the whole list before anything is worn, unlike a wrong kind, which
  // stops the list midway.
  for (const Case& c : refused) {
    bool ok = true;
    if (c.list.size() == 1) {
      Run(server->EquipItem(c.list[0], [&](bool b) { ok = b; }));
    } else {
      Run(server->EquipItems(c.list, [&](bool b) { ok = b; }));
    }
    EXPECT_FALSE(ok) << c.list.size();
    EXPECT_EQ(DB().userInfo.Loadout.Player[0], 0u);
    EXPECT_EQ(DB().userInfo.Loadout.Furniture[1].fullbody, furniture);
    EXPECT_EQ(client->user.Loadout.Player[0], 0u);
  }
  // The whole file is compared, so a refusal may not change any other saved value either.
  EXPECT_EQ(FileJson(), before);
  bool ok = false;
  // The two owned items pass once 5002 is gone from the list.
  Run(server->EquipItems({41000, 5001}, [&](bool b) { ok = b; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(DB().userInfo.Loadout.Player[0], 5001u);
  EXPECT_EQ(DB().userInfo.Loadout.Furniture[1].fullbody, 41000u);
}

TEST_F(Account, ACouponOfAnyPlainTextFillsTheMailboxWithOneMail) {
  BootAndConfigure();
  // An old mail under another key. The coupon replaces the mailbox rather than adding to it, so
  // this entry must be gone, and the second round must again end with one mail.
  client->mails[9] = CMailInfo{};
  for (const std::string& code : {std::string("SPRING-2024"), std::string()}) {
    // Starts non-empty, so the empty text checked below has to come from the answer.
    std::string text = "x";
    PomeloREQError result = PomeloREQError::Unknown;
    Run(server->UseCoupon(code, [&](std::string t, PomeloREQError e) {
      text = std::move(t);
      result = e;
    }));
    EXPECT_EQ(result, PomeloREQError::NONE);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(client->mails.size(), 1u);
    const CMailInfo& mail = client->mails.at(1);
    EXPECT_EQ(mail.m_contents, "coupon mail 1.");
    EXPECT_EQ(mail.m_endStamp, ToUtcStamp(clock->now + std::chrono::minutes(80)));
    EXPECT_EQ(mail.m_authStamp, ToUtcStamp(clock->now + std::chrono::minutes(10)));
    EXPECT_EQ(mail.m_points, std::vector<PointInfo>{PointInfo(PointKind::GOLD, 10)});
  }
  client->mails.clear();
  PomeloREQError result = PomeloREQError::NONE;
  // 65 characters are too many for a coupon.
  Run(server->UseCoupon(std::string(65, 'A'), [&](std::string, PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::INVALID_COUPON);
  // The second character is the control code 0x01, so this is not plain text and is refused
  // despite its short length.
  Run(server->UseCoupon("A\x01{0}", [&](std::string, PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::INVALID_COUPON);
  EXPECT_TRUE(client->mails.empty());
}

TEST_F(Account, UserRecordsAndMagicSphereSync) {
  BootAndConfigure();
  CreateAccount();
  std::string nickname;
  std::uint32_t gold = 0;
  Run(server->GetUserPublic("ignored", [&](bool ok, const UserPB_DB* pb) {
    // The record arrives as a pointer, so the field is copied out inside the callback and the
    // pointer is not kept.
    if (ok && pb != nullptr) nickname = pb->Nickname;
  }));
  Run(server->GetUserPrivate("ignored", [&](bool ok, const UserPP_DB* pp) {
    if (ok && pp != nullptr) gold = pp->Points[0];
  }));
  EXPECT_EQ(nickname, "Mina");
  EXPECT_EQ(gold, 3000u);
  bool answered = true;
  // Item lists of users are not served offline: the answer comes, but with false.
  Run(server->GetUserItems("x", [&](bool ok, std::vector<ItemInfo>) { answered = ok; }));
  EXPECT_FALSE(answered);

  PomeloREQError result = PomeloREQError::Unknown;
  // The stamp is passed as text and must come back as the same time in the database. The count
  // falls from 10 to 4.
  Run(server->SyncMagicSpheres(Text(At(2024, 5, 1, 12)), 4, 3, [&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.MagicSphereStamp, At(2024, 5, 1, 12));
  EXPECT_EQ(DB().userInfo.Point(PointKind::MAGIC_SPHERE), 4u);
}
