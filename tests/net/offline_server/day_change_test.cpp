// The day change, the weekly mission reset, the club-event day and the two
// attendances.
#include <chrono>

#include "tests/net/offline_server/offline_fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

// There are two ways in. CheckChangeDate goes by the clock and answers NOT_YET_CHANGE_DATE before
// the boundary; RunDayChange calls the reset itself, so a test can run it several times at one
// moment. Each callback writes a local that starts as a failure, so a call that never answers
// doesn't read as success.
class DayChange : public OfflineServerTest {
 protected:
  static Json Schedule(int uid, DummyTime start, DummyTime end) {
    return Json{{"m_uid", uid}, {"m_start", Text(start)}, {"m_end", Text(end)}};
  }
  // `days` rows of event `uid`, day d paying d x 10 gold.
  static void AddEventDays(Json& attendance, int uid, int days) {
    for (int d = 1; d <= days; ++d) {
      attendance["m_eventTable"].push_back(
          Json{{"m_uid", uid}, {"m_day", d}, {"m_point", {{"Kind", 0}, {"Count", 10 * d}}}});
    }
  }
  PomeloREQError CheckChangeDate() {
    PomeloREQError result = PomeloREQError::Unknown;
    Run(server->CheckChangeDate([&](PomeloREQError e) { result = e; }));
    return result;
  }
  bool RunDayChange() {
    bool ok = false;
    Run(server->_procChangedDate([&](bool b) { ok = b; }));
    return ok;
  }
  // Two missions of level 1 that differ in Condition. The first test finds the row at index 0 with
  // one count, made by the login, and the row at index 1 with none. Call this before the database
  // missions are made, since those are built from this table.
  void SetDailyMissions() {
    client->missionDaily = MissionDic<PersistentMissionDaily>{};
    for (std::uint32_t uid : {101u, 102u}) {
      PersistentMissionDaily row;
      row.UID = uid;
      row.Level = 1;
      row.Condition = uid == 101 ? 32 : 1;
      row.RewardUID = uid + 1000;
      (*client->missionDaily)[uid][1] = row;
    }
  }
};

}  // namespace

TEST_F(DayChange, CheckChangeDateWaitsForTheBoundaryThenResetsTheDay) {
  BootAndConfigure();
  SetDailyMissions();
  DB().userPomeloMissionInfo = server->__dummuInitUserMission_DB();
  CreateAccount();
  (*DB().userPomeloMissionInfo.m_dailys)[1].m_value = 7;
  (*DB().userPomeloMissionInfo.m_dailys)[1].m_isReward = true;
  // Row 1 has just been given progress 7 and a taken reward. Saving that first makes it part of
  // the snapshot, so the refused check must leave it as it is, and the reset later has something
  // to clear.
  server->DummyDB()->Save();
  const Json before = FileJson();
  // Put to the minimum so that the stamp seen after the refusal must have been sent by it: a check
  // that comes too early changes no saved data but still tells the client the next boundary, 2 May
  // 00:00.
  client->user.ChangeDateStamp = platform::kMinStamp;

  EXPECT_EQ(CheckChangeDate(), PomeloREQError::NOT_YET_CHANGE_DATE);
  EXPECT_EQ(FileJson(), before);
  EXPECT_EQ(client->user.ChangeDateStamp, ToUtcStamp(At(2024, 5, 2)));

  // The boundary itself belongs to the new day, so a stamp equal to the clock lets the change run,
  // and the stamp moves one day on to 3 May.
  clock->now = At(2024, 5, 2, 0, 0, 0);  // exactly the boundary
  EXPECT_EQ(CheckChangeDate(), PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.ChangeDateStamp, At(2024, 5, 3));
  EXPECT_EQ(client->user.ChangeDateStamp, ToUtcStamp(At(2024, 5, 3)));
  const auto& dailys = *DB().userPomeloMissionInfo.m_dailys;
  ASSERT_EQ(dailys.size(), 2u);
  EXPECT_EQ(dailys[0].m_value, 1);  // the login counted once, after the reset
  EXPECT_EQ(dailys[1].m_value, 0);
  EXPECT_FALSE(dailys[1].m_isReward);
  EXPECT_EQ(client->resetDaily, 1);
  EXPECT_EQ(client->resetWeek, 1);  // Thursday 00:00 reached
  EXPECT_EQ(client->resetEventDaily, 1);
  EXPECT_EQ(client->everydayResets, 1);
  EXPECT_TRUE(client->user.AttendanceBasic.m_checkable);
  EXPECT_EQ(DB().userInfo.AttendanceBasic.m_day, 3);
  EXPECT_EQ(FileJson()["userPomeloMissionInfo"]["m_dailys"][0]["m_value"], 1);
}

TEST_F(DayChange, TheBasicAttendancePaysItsRowOnceAndWrapsAfterTheLastDay) {
  BootAndConfigure();
  CreateAccount();  // day 2 of 7, open
  PomeloREQError result = PomeloREQError::Unknown;
  Run(server->CheckAttendanceBasic([&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3200u);
  EXPECT_FALSE(DB().userInfo.AttendanceBasic.m_checkable);
  EXPECT_EQ(client->user.AttendanceBasic.m_day, 2);
  EXPECT_FALSE(client->user.AttendanceBasic.m_checkable);

  // `result` still holds NONE from the first check, so Unknown can only come from this one. The
  // cleared m_checkable is what refuses it, until a day change sets it again.
  Run(server->CheckAttendanceBasic([&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::Unknown);
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.CheckAttendanceBasic() - Reject, m_checkable is false"));
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3200u);

  DB().userInfo.AttendanceBasic.m_day = 7;
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(DB().userInfo.AttendanceBasic.m_day, 1);
  EXPECT_TRUE(DB().userInfo.AttendanceBasic.m_checkable);
  ASSERT_TRUE(RunDayChange());  // a day not checked is passed over
  EXPECT_EQ(DB().userInfo.AttendanceBasic.m_day, 2);
}

TEST_F(DayChange, TwoBasicChecksStartedTogetherPayOnce) {
  BootAndConfigure();
  CreateAccount();
  std::vector<PomeloREQError> results;
  // Only started here; the frames that Run steps for the second check carry this one along, so
  // both are under way together. Which of them is paid isn't fixed, only that one NONE and one
  // payment of 200 result. Taking the day must therefore close it before the other check can read
  // it as open.
  const platform::RoutineHandle first =
      runtime->Routines().Start(*host, server->CheckAttendanceBasic([&](PomeloREQError e) { results.push_back(e); }));
  Run(server->CheckAttendanceBasic([&](PomeloREQError e) { results.push_back(e); }));
  runtime->Step(3);
  EXPECT_TRUE(first.IsDone());
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(std::count(results.begin(), results.end(), PomeloREQError::NONE), 1);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3200u);
}

TEST_F(DayChange, EventAttendanceFollowsTheRunningSchedules) {
  const DummyTime now = At(2024, 5, 1, 10);
  Json attendance = DefaultAttendance();
  attendance["m_eventScheduleTable"] =
      Json::array({Schedule(1, now - std::chrono::hours(1), now + std::chrono::hours(10)),
                   Schedule(2, now - std::chrono::hours(1), now + std::chrono::hours(30)),
                   Schedule(3, now + std::chrono::hours(1), now + std::chrono::hours(50)),
                   Schedule(4, now - std::chrono::hours(1), now + std::chrono::hours(50))});
  AddEventDays(attendance, 1, 5);
  AddEventDays(attendance, 2, 1);
  AddEventDays(attendance, 3, 3);     // not begun
  tables["attendance"] = attendance;  // event 4 has no rows
  BootAndConfigure();
  ASSERT_TRUE(RunDayChange());
  auto& events = DB().userInfo.AttendanceEvents;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].m_uid, 1);
  EXPECT_EQ(events[0].m_day, 1);
  EXPECT_EQ(events[0].m_dayCount, 5);
  EXPECT_TRUE(events[0].m_checkable);
  // Days left are rounded up: 10 hours count as 1 day, 30 hours as 2.
  EXPECT_EQ(events[0].m_remainDay, 1);  // 10 hours left
  EXPECT_EQ(events[1].m_uid, 2);
  EXPECT_FALSE(events[1].m_checkable);  // a single-row event
  EXPECT_EQ(events[1].m_remainDay, 2);  // 30 hours left

  PomeloREQError result = PomeloREQError::Unknown;
  client->user.AttendanceEvents[1] = CUserAttendanceEventInfo{1, 1, 1, true};
  Run(server->CheckAttendanceEvent(1, [&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 3010u);
  EXPECT_FALSE(DB().userInfo.AttendanceEvents[0].m_checkable);
  EXPECT_FALSE(client->user.AttendanceEvents[1].m_checkable);

  // Three refusals with the same answer: 1 has been taken already, 2 was never open and 9 has no
  // entry. Only the log tells them apart, with two lines for a closed day and one for the missing
  // event.
  for (const int uid : {1, 2, 9}) {
    Run(server->CheckAttendanceEvent(uid, [&](PomeloREQError e) { result = e; }));
    EXPECT_EQ(result, PomeloREQError::Unknown) << uid;
  }
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy.CheckAttendanceEvent() - Reject, no event open id[9]"));
  EXPECT_EQ(log.Count("CheckAttendanceEvent() - Reject, m_checkable is false"), 2);

  // At the last day the entry keeps it, closed.
  DB().userInfo.AttendanceEvents[0].m_day = 5;
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(DB().userInfo.AttendanceEvents[0].m_day, 5);
  EXPECT_FALSE(DB().userInfo.AttendanceEvents[0].m_checkable);
  DB().userInfo.AttendanceEvents[0].m_day = 3;
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(DB().userInfo.AttendanceEvents[0].m_day, 4);
  EXPECT_TRUE(DB().userInfo.AttendanceEvents[0].m_checkable);

  // Once a schedule ends its entry goes; one that began comes in.
  clock->now = now + std::chrono::hours(11);
  // Eleven hours on, event 1 ended an hour ago, 3 began ten hours ago and 2 has 19 hours left. The
  // entry that stays moves up to the front, and the new one stands behind it with day 1.
  ASSERT_TRUE(RunDayChange());
  ASSERT_EQ(DB().userInfo.AttendanceEvents.size(), 2u);
  EXPECT_EQ(DB().userInfo.AttendanceEvents[0].m_uid, 2);
  EXPECT_EQ(DB().userInfo.AttendanceEvents[1].m_uid, 3);
  EXPECT_EQ(DB().userInfo.AttendanceEvents[1].m_day, 1);
}

TEST_F(DayChange, TheWeeklyResetFallsOnThursdayByTheLocalDate) {
  BootAndConfigure();
  client->missionWeek = MissionDic<PersistentMissionWeek>{};
  PersistentMissionWeek row;
  row.UID = 7;
  row.Level = 1;
  row.Condition = 1;
  (*client->missionWeek)[7][1] = row;
  DB().userPomeloMissionInfo = server->__dummuInitUserMission_DB();
  // Fetches the row again at each use, since the reset may replace the list and a kept reference
  // would then dangle.
  auto progress = [&]() -> int& { return (*DB().userPomeloMissionInfo.m_weeks)[0].m_value; };

  struct Case {
    const char* what;
    DummyTime now;
    std::chrono::seconds offset;
    DummyTime lastStamp;
    bool resets;
    DummyTime nextStamp;
  };
  // The two moments are judged by different clocks. The reset is due once UTC reaches the stamp:
  // in the last row it is 3:00 on 2 May, past the stamp, though local time is still 22:00 on 1
  // May. The next stamp is the Thursday after the local date: in the third row 20:00 plus 9 hours
  // is 5:00 on Thursday 2 May, so 9 May follows, while in the last row the local Wednesday gives 2
  // May.
  const std::vector<Case> cases{
      {"Wednesday, stamp on Thursday", At(2024, 5, 1, 9), {}, At(2024, 5, 2), false, At(2024, 5, 2)},
      {"Thursday 00:30 after last week's reset", At(2024, 5, 2, 0, 30), {}, At(2024, 5, 2), true, At(2024, 5, 9)},
      {"local date already Thursday", At(2024, 5, 1, 20), std::chrono::hours(9), At(2024, 5, 1), true, At(2024, 5, 9)},
      {"west of UTC, local still Wednesday", At(2024, 5, 2, 3), -std::chrono::hours(5), At(2024, 5, 2), true,
       At(2024, 5, 2)},
  };
  for (const Case& c : cases) {
    clock->now = c.now;
    clock->offset = c.offset;
    DB().userInfo.ChangeWeekMissionStamp = c.lastStamp;
    progress() = 4;
    ASSERT_TRUE(RunDayChange()) << c.what;
    EXPECT_EQ(progress(), c.resets ? 0 : 4) << c.what;
    EXPECT_EQ(DB().userInfo.ChangeWeekMissionStamp, c.nextStamp) << c.what;
  }
}

TEST_F(DayChange, ItRefillsTheDailyAmountsAndRenewsThePasses) {
  const DummyTime now = At(2024, 5, 1, 10);
  tables["season"] = Json{
      {"m_seasonPassTable", Json::array({Json{{"m_uid", 3},
                                              {"m_start", Text(now - std::chrono::hours(48))},
                                              {"m_end", Text(now - std::chrono::hours(1))}},
                                         Json{{"m_uid", 4},
                                              {"m_start", Text(now - std::chrono::hours(1))},
                                              {"m_end", Text(now + std::chrono::hours(100))}}})},
      {"m_clothesPassScheduleTable",
       Json::array({Json{{"m_groupID", 9}, {"m_start", Text(now)}, {"m_end", Text(now + std::chrono::hours(5))}}})}};
  BootAndConfigure();
  CDummyDB& db = DB();
  db.userInfo.RemainWitchCount = 1;
  db.userInfo.Point(PointKind::FAVOR_MISSION) = 0;
  db.userADInfo.m_townViewCount = 0;
  db.userRouletteEventInfo.m_lastIndex = 3;
  // The pass is renewed by group: the user's group is still the running one, so its uid 55 and
  // score 12 stay, although the season pass changes in the same reset.
  db.userClothesPassInfo.m_groupID = 9;
  db.userClothesPassInfo.m_uid = 55;  // the running group: kept
  db.userClothesPassInfo.m_score = 12;
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(db.userInfo.RemainWitchCount, 100);
  EXPECT_EQ(db.userInfo.Point(PointKind::FAVOR_MISSION), 3u);
  EXPECT_EQ(db.userADInfo.m_townViewCount, 3);
  EXPECT_EQ(db.userRouletteEventInfo.m_lastIndex, 0);
  EXPECT_EQ(db.userSeasonPassInfo.m_uid, 4u);
  EXPECT_EQ(db.userSeasonPassInfo.m_endStamp, now + std::chrono::hours(100));
  EXPECT_EQ(db.userSeasonPassInfo.m_basicScore, -1);
  EXPECT_EQ(db.userClothesPassInfo.m_uid, 55u);
  EXPECT_EQ(db.userClothesPassInfo.m_score, 12);
}

TEST_F(DayChange, TheClubEventDayOnlyTouchesAUserWithAClub) {
  BootAndConfigure();
  CDummyDB& db = DB();
  // The score of 50 shows what each run did. It stays without a club, stays when the user's club
  // event stamp lies inside the window that opened an hour ago, and goes to 0 when that stamp is
  // the minimum time, before the window.
  db.userUserClubEventInfo.m_myClubEventScore = 50;
  db.userInfo.ChangeClubEventStartStamp = clock->now - std::chrono::hours(1);
  db.userInfo.ChangeClubEventEndStamp = clock->now + std::chrono::hours(24);
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(db.userUserClubEventInfo.m_myClubEventScore, 50u);  // no club

  db.userClubInfo.ClubID = 10000;
  db.userInfo.JoinClubEventStamp = clock->now - std::chrono::minutes(30);  // scored inside the window
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(db.userUserClubEventInfo.m_myClubEventScore, 50u);
  db.userInfo.JoinClubEventStamp = kDummyMinTime;
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(db.userUserClubEventInfo.m_myClubEventScore, 0u);

  // The window ended: a new schedule, Friday to Sunday of this week (the
  // reset runs on Wednesday 2024-05-01 10:00).
  db.userInfo.ChangeClubEventEndStamp = clock->now;
  ASSERT_TRUE(RunDayChange());
  EXPECT_EQ(db.userInfo.ChangeClubEventStartStamp, At(2024, 5, 3, 10));
  EXPECT_EQ(db.userInfo.ChangeClubEventEndStamp, At(2024, 5, 5, 10));
  EXPECT_EQ(db.userClubEventScheduleInfo.m_uid, 1u);
  EXPECT_EQ(db.userClubEventScheduleInfo.m_cond, ClubEventRankCondition::Airplane_Use);

  // The conditions cycle over the four that exist.
  for (const ClubEventRankCondition expected :
       {ClubEventRankCondition::Missile_Use, ClubEventRankCondition::MatchStage_Clear,
        ClubEventRankCondition::AssistSkill_Use, ClubEventRankCondition::Airplane_Use}) {
    // Called directly, so each step is one turn of the cycle. It starts behind Airplane_Use from
    // the reset above, and the fourth turn comes back to it.
    server->__dummuResetClubEventScheduleInfo();
    EXPECT_EQ(db.userClubEventScheduleInfo.m_cond, expected);
  }
}

TEST_F(DayChange, AFailedFavourMissionPickGivesUpTheDayChange) {
  // An empty rotation leaves nothing to pick. No account is created here; the names are set by
  // hand, and both change stamps are expected to be at year one still after the check.
  tables["favor"] = Json{{"RotationTBL", Json::array()}};
  BootAndConfigure();
  DB().userInfo.Nickname = "Mina";
  client->user.Nickname = "Mina";
  EXPECT_EQ(CheckChangeDate(), PomeloREQError::INVALID_CHANGE_DATE);
  EXPECT_TRUE(log.Contains("[Pomelo] CPomeloProtocolWithDummy._procChangedDate() - Faild Pick Favor Mission"));
  EXPECT_EQ(DB().userInfo.ChangeDateStamp, kYearOne);  // the next check runs it all again
  EXPECT_EQ(client->user.ChangeDateStamp, kYearOne);
  EXPECT_EQ(client->resetDaily, 0);
}

namespace {

// Read from the source tree and not from a test copy, so an edit of a shipped table is tested at
// once. A missing file leaves a stream with nothing to parse, and the parse then throws and fails
// the test.
Json ShippedRemoteTable(const std::string& file) {
  std::ifstream in(std::filesystem::path(POMELO_SOURCE_DIR) / "content/tables/remote" / file);
  return Json::parse(in);
}

}  // namespace

// Every pass and timed event a player sees shows the time left in a window
// of weeks, and the next one follows it on the day the last one ends: day
// after day over half a year, through a change of season, with the tables
// that ship.
TEST_F(DayChange, TheShippedCalendarAlwaysRunsAPassAndAnEventOfWeeksAndRenewsThemAsTheyEnd) {
  tables["season"] = ShippedRemoteTable("season_pass_table.json");
  tables["attendance"] = ShippedRemoteTable("attendance_table.json");
  tables["exchange"] = ShippedRemoteTable("exchange_event_table.json");
  tables["everyday"] = ShippedRemoteTable("everyday_event_table.json");
  clock->now = At(2026, 12, 1);
  BootAndConfigure();
  CDummyDB& db = DB();
  using Days = std::chrono::days;
  const auto within = [](DummyTime now, DummyTime end, Days most) { return now < end && end <= now + most; };

  // Zero stands for nothing seen yet, so the first day counts as a change and the totals at the
  // end include the season, group and event that were already running.
  std::uint32_t season = 0, group = 0;
  int attendance = 0, seasonsSeen = 0, groupsSeen = 0, eventsSeen = 0;
  for (DummyTime day = At(2026, 12, 1); day < At(2027, 6, 1); day += Days(1)) {
    // Five minutes past midnight, a window that ended at midnight is over, so a gap before the
    // next one would show. The loop covers 182 days, 1 December to 31 May.
    clock->now = day + std::chrono::minutes(5);
    const std::string when = Text(clock->now);
    ASSERT_TRUE(RunDayChange()) << when;

    const CDummySeasonPassInfo_DB& pass = db.userSeasonPassInfo;
    EXPECT_TRUE(within(clock->now, pass.m_endStamp, Days(62))) << when;
    // Each pass through the loop leaves a score of 7 behind, so a season change that kept the old
    // progress would show 7 here.
    if (pass.m_uid != season) {
      ++seasonsSeen;
      EXPECT_EQ(pass.m_score, 0) << when;  // a new season starts from nothing
    }
    season = pass.m_uid;
    EXPECT_TRUE(within(clock->now, db.userClothesPassInfo.m_endStamp, Days(62))) << when;
    if (db.userClothesPassInfo.m_groupID != group) ++groupsSeen;
    group = db.userClothesPassInfo.m_groupID;

    ASSERT_EQ(db.userInfo.AttendanceEvents.size(), 1u) << when;
    const CDummyUserAttendanceEventInfo_DB& event = db.userInfo.AttendanceEvents.front();
    EXPECT_GE(event.m_remainDay, 1) << when;
    EXPECT_LE(event.m_remainDay, 14) << when;
    if (event.m_uid != attendance) {
      ++eventsSeen;
      EXPECT_EQ(event.m_day, 1) << when;  // the next event starts at its first day
      EXPECT_TRUE(event.m_checkable) << when;  // and its calendar opens by itself
    }
    attendance = event.m_uid;

    Run(server->co_setExchangeEventInfo());
    EXPECT_TRUE(within(clock->now, ToDummyTime(client->exchange.m_endStamp), Days(31))) << when;
    EXPECT_NE(client->exchange.m_groupID, 0u) << when;
    Run(server->co_setEverydayEventScheduleInfo());
    EXPECT_TRUE(within(clock->now, ToDummyTime(client->everyday.m_endStamp), Days(31))) << when;
    db.userSeasonPassInfo.m_score = 7;  // progress that a new season must not carry over
  }
  // December, then three two-month seasons from January.
  EXPECT_EQ(seasonsSeen, 4);
  EXPECT_EQ(groupsSeen, 4);
  // No event shows more than 14 days left, so 182 days need at least 13 of them.
  EXPECT_GE(eventsSeen, 13);
}
