// Mission progress and rewards: the record's lists, the counting from the
// operations and from point changes, and the reward operations.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

template <class TRow>
TRow Row(std::uint32_t uid, int level, int cond, std::uint32_t reward) {
  TRow row;
  row.UID = uid;
  row.Level = level;
  row.Condition = cond;
  row.RewardUID = reward;
  return row;
}

class Missions : public OfflineServerTest {
 protected:
  void SetUp() override {
    client->missionDaily = MissionDic<PersistentMissionDaily>{};
    (*client->missionDaily)[1][1] = Row<PersistentMissionDaily>(1, 1, 2, 501);  // boosters used
    (*client->missionDaily)[2][1] = Row<PersistentMissionDaily>(2, 1, 2, 502);
    (*client->missionDaily)[3][1] = Row<PersistentMissionDaily>(3, 1, 3, 503);  // daily rewards taken
    (*client->missionDaily)[4][2] = Row<PersistentMissionDaily>(4, 2, 3, 503);  // no level 1: left out
    client->missionAchievement = MissionDic<PersistentMissionAchievement>{};
    (*client->missionAchievement)[10][1] = Row<PersistentMissionAchievement>(10, 1, 21, 510);
    (*client->missionAchievement)[10][2] = Row<PersistentMissionAchievement>(10, 2, 21, 511);
    (*client->missionAchievement)[11][1] = Row<PersistentMissionAchievement>(11, 1, 9, 512);
    client->missionRewards = std::map<std::uint32_t, PersistentMissionReward>{};
    for (std::uint32_t uid = 501; uid <= 512; ++uid) {
      (*client->missionRewards)[uid] = PersistentMissionReward{uid, {}, {PointInfo(PointKind::GOLD, uid - 500)}, 0};
    }
    (*client->missionRewards)[510].FreeRubyPoint = 10;
    BootAndConfigure();
    CreateAccount();
  }
  CDummyUserPomeloMission_DB& Record() { return DB().userPomeloMissionInfo; }
  int Daily(std::size_t i) { return (*Record().m_dailys)[i].m_value; }
  std::uint32_t Gold() { return DB().userInfo.Point(PointKind::GOLD); }
};

}  // namespace

TEST_F(Missions, ANewRecordHoldsTheLevelOneRows) {
  ASSERT_TRUE(Record().m_dailys);
  ASSERT_EQ(Record().m_dailys->size(), 3u);
  EXPECT_EQ((*Record().m_dailys)[2].m_rewardUID, 503u);
  ASSERT_EQ(Record().m_achievements->size(), 2u);
  ASSERT_EQ(Record().m_achievementConds->size(), 2u);
  EXPECT_FALSE(Record().m_weeks);  // no table: missing, and nothing counts into it
  EXPECT_EQ(client->daily.size(), 3u);
  EXPECT_EQ(client->achievement.size(), 2u);
  EXPECT_EQ(FileJson()["userPomeloMissionInfo"]["m_weeks"], Json::array());
}

TEST_F(Missions, PointChangesCountTheirConditionsOnceEach) {
  client->points.Set(PointKind::BOOSTER_AIRPLANE, 1);  // two used in play
  EXPECT_EQ(Daily(0), 2);
  EXPECT_EQ(Daily(1), 2);  // two missions of one condition both advance
  EXPECT_EQ(Record().AchieveValue(9), 2);
  client->points.SetWithoutDirty(PointKind::BOOSTER_AIRPLANE, 5);  // bought: an increase counts nothing
  EXPECT_EQ(Daily(0), 2);

  // A second login in the same process leaves one set of listeners. (The
  // login's own copy of the stored amounts is a change like any other, so
  // the stored amount is made the client's first.)
  DB().userInfo.Point(PointKind::BOOSTER_AIRPLANE) = 5;
  bool ok = false;
  Run(server->Login([&](bool b) { ok = b; }));
  ASSERT_TRUE(ok);
  client->points.Set(PointKind::BOOSTER_SWAP, 2);
  EXPECT_EQ(Daily(0), 3);
  EXPECT_EQ(FileJson()["userPomeloMissionInfo"]["m_dailys"][0]["m_value"], 3);
}

TEST_F(Missions, TakingDailyRewardsPaysEachAndCountsOnce) {
  (*Record().m_dailys)[0].m_isReward = true;  // taken missions are paid again: nothing is checked
  PomeloREQError result = PomeloREQError::Unknown;
  Run(server->TakeDailyReward({1, 2, 3, 99}, [&](PomeloREQError e) { result = e; }));
  EXPECT_EQ(result, PomeloREQError::NONE);
  EXPECT_EQ(Gold(), 3000u + 1 + 2 + 3);
  EXPECT_EQ(Daily(2), 1);  // "daily rewards taken" counted once
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE((*Record().m_dailys)[i].m_isReward);
  EXPECT_EQ(Daily(0), 0);  // gold rising counts nothing here
  client->points.Set(PointKind::BOOSTER_ONE_HIT, 0);
  EXPECT_EQ(Daily(0), 3);  // a taken mission still counts
}

TEST_F(Missions, AchievementsWalkUpTheirLevels) {
  std::optional<std::vector<CPomeloMissionInfo>> advanced;
  Record().updateValueAchievement(21, 4);
  Run(server->TakeAchievementReward({10}, [&](auto list, PomeloREQError) { advanced = std::move(list); }));
  ASSERT_TRUE(advanced);
  ASSERT_EQ(advanced->size(), 1u);
  EXPECT_EQ((*advanced)[0].m_level, 2);
  EXPECT_EQ((*advanced)[0].m_value, 4 + 10);  // the progress stays, and the 10 free rubies counted
  EXPECT_EQ(DB().userInfo.FreeRubyPoint, 10u);

  Run(server->TakeAchievementReward({10}, [&](auto list, PomeloREQError) { advanced = std::move(list); }));
  ASSERT_TRUE(advanced);
  EXPECT_TRUE(advanced->empty());  // the last level: taken
  EXPECT_TRUE((*Record().m_achievements)[0].m_isReward);

  // The first has no record: the second is paid but neither advances.
  const std::uint32_t gold = Gold();
  Run(server->TakeAchievementReward({77, 11}, [&](auto list, PomeloREQError) { advanced = std::move(list); }));
  EXPECT_EQ(Gold(), gold + 12);
  EXPECT_EQ((*Record().m_achievements)[1].m_level, 1);
}

TEST_F(Missions, EventDailysLeaveOutRowsNoLongerInTheTable) {
  CDummyUserPomeloMission_DB record;
  record.m_eventDailys = std::vector<CDummyPMEventDailyData>(2);
  (*record.m_eventDailys)[0].m_uid = 5;
  (*record.m_eventDailys)[1].m_uid = 6;
  MissionDic<PersistentMissionEventDaily> table;
  table[5][1] = PersistentMissionEventDaily{5, 1, 0, "", 0, 0, PomeloMissionEventType::Roulette};
  const auto lists = record.GetEventDailys(table);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists.at(PomeloMissionEventType::Roulette).size(), 1u);
  EXPECT_EQ(lists.at(PomeloMissionEventType::Roulette)[0].m_uid, 5u);
  EXPECT_TRUE(record.GetEventDailys(std::nullopt).empty());
  // Missing lists read empty and count nothing.
  CDummyUserPomeloMission_DB missing;
  missing.updateValueAchievement(3, 5);
  EXPECT_TRUE(missing.GetAchieves().empty());
  EXPECT_FALSE(missing.UpdateRewardStateAchieves({1}, std::nullopt));
}

TEST_F(Missions, ANonPositiveAmountCountsNothingAndDoesNotSave) {
  const Json before = FileJson();
  server->__update_ValueByCondID(2, 0);
  server->__update_ValueByCondID(2, -4);
  EXPECT_EQ(FileJson(), before);
  EXPECT_EQ(Daily(0), 0);
}

TEST_F(Missions, AClearedStageCountsItsMadeSpecialsAndBrokenBricks) {
  struct Case {
    const char* name;
    CMatchPlayData playData;
    std::map<int, int> expected;  // condition -> progress after the clear
  };
  auto play = [](auto fill) {
    CMatchPlayData data;
    fill(data);
    return data;
  };
  const std::vector<Case> cases{
      {"every counter, each to its own condition",
       play([](CMatchPlayData& d) {
         d.m_madeSkillAirplane = 1;
         d.m_madeSkillBomb = 2;
         d.m_madeSkillMissile = 3;
         d.m_madeSkillMirrorBall = 4;
         d.m_madeSkillFusion = 5;
         d.m_brokenBrickPink = 11;
         d.m_brokenBrickOrange = 12;
         d.m_brokenBrickBlue = 13;
         d.m_brokenBrickRed = 14;
         d.m_brokenBrickPurple = 15;
       }),
       {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {15, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}}},
      {"what the clear does not feed counts nothing",
       play([](CMatchPlayData& d) {
         d.m_brokenBrickBlue = 7;
         d.m_brokenSkillAirplane = 9;    // broken specials feed no condition
         d.m_brokenFusionBomb_Missile = 9;
         d.m_score = 5000;
         d.m_madeSkillBomb = -3;          // a negative counter counts nothing
       }),
       {{4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {15, 0}, {16, 0}, {17, 7}, {18, 0}, {19, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record() = server->__dummuInitUserMission_DB();
    server->__UPDATE_PM_MatchClearPlayData(c.playData);
    for (const auto& [cond, value] : c.expected) EXPECT_EQ(Record().AchieveValue(cond), value) << "condition " << cond;
    EXPECT_EQ(Record().AchieveValue(9), 0);
    EXPECT_EQ(Record().AchieveValue(21), 0);
  }
}

TEST_F(Missions, TwoClearsAddUpAndReachTheDailyMissionsOfTheirCondition) {
  (*Record().m_dailys)[0].m_cond = 17;  // a daily "blue bricks broken" mission
  CMatchPlayData first;
  first.m_brokenBrickBlue = 20;
  first.m_madeSkillFusion = 1;
  CMatchPlayData second;
  second.m_brokenBrickBlue = 6;
  server->__UPDATE_PM_MatchClearPlayData(first);
  server->__UPDATE_PM_MatchClearPlayData(second);
  EXPECT_EQ(Daily(0), 26);
  EXPECT_EQ(Daily(1), 0);  // condition 2: untouched
  EXPECT_EQ(Record().AchieveValue(17), 26);
  EXPECT_EQ(Record().AchieveValue(8), 1);
  EXPECT_EQ(FileJson()["userPomeloMissionInfo"]["m_dailys"][0]["m_value"], 26);
}
