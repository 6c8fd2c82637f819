// Favour missions, the weekly challenge and the ad-paid stage extras on the
// offline server.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using namespace std::chrono_literals;

// The constructor puts the tables in place and SetUp then boots the server. GoogleTest runs them
// in that order, so the favour tables are there before the server is configured.
class FavorMissionOps : public OfflineServerTest {
 protected:
  // The weights 0, 3 and 1 add up to the total of 4. A pick of 0, 1 or 2 falls to CLAY_2 and 3 to
  // CLAY_3, while CLAY_1 with weight 0 is never drawn. A change to a weight has to be carried into
  // `m_total` and into the queued picks of the tests. The four mission objects are empty because
  // the tests look at the entry's index alone.
  FavorMissionOps() {
    // Character 2 on stage 501: 1 or 2 clays from 1000 points, 3 to 4
    // from 5000; clays drawn from weights CLAY_1 0, CLAY_2 3, CLAY_3 1.
    tables["favor"] = Json{
        {"RotationTBL", Json::array({Json{{"m_kind", 2}, {"m_stageID", 501}}})},
        {"MissionTBL", Json::array({Json{{"m_kind", 2}, {"m_datas", Json::array({Json::object(), Json::object(),
                                                                                  Json::object(), Json::object()})}}})},
        {"RewardTBL", Json::array({Json{{"m_kind", 2}, {"m_clays", {0, 3, 1}}, {"m_total", 4}}})},
        {"StageRewardTBL",
         Json::array({Json{{"m_stageUID", 501},
                           {"m_reward", Json::array({Json{{"m_score", 1000}, {"m_min", 1}, {"m_max", 2}},
                                                     Json{{"m_score", 5000}, {"m_min", 3}, {"m_max", 4}}})}}})}};
  }

  // The account is made after the server is configured. A failed ASSERT here keeps the test body
  // from running, which matters because the helpers below name TIRSA.
  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
    ASSERT_EQ(DB().userFavorMission.m_kind, NPCKind::TIRSA);
  }

  // The result starts as FORCE_QUIT_GAME, so a start that never calls back cannot be mistaken for
  // NONE.
  PomeloREQError StartFM() {
    PomeloREQError e = PomeloREQError::FORCE_QUIT_GAME;
    EXPECT_GE(Run(server->StartMatch_FM(NPCKind::TIRSA, [&](PomeloREQError r) { e = r; })), 1);
    return e;
  }

  // The defaults stand for "no answer": an error that no test here expects, no clays and no top
  // score.
  struct Cleared {
    PomeloREQError error = PomeloREQError::FORCE_QUIT_GAME;
    std::vector<PointInfo> clays;
    bool top = false;
  };
  // Sets the score alone and leaves the other play data at its defaults. `play` and `c` are locals
  // that must last until Run returns, since the callback writes into `c`.
  Cleared ClearFM(int score, NPCKind kind = NPCKind::TIRSA) {
    CMatchPlayData play;
    play.m_score = score;
    Cleared c;
    EXPECT_GE(Run(server->ClearMatchTimeScore_FM(kind, play, 0, [&](PomeloREQError e, std::vector<PointInfo> r, bool t) {
                c.error = e;
                c.clays = std::move(r);
                c.top = t;
              })),
              0);
    return c;
  }

  // Returns the answer as it came, the flag that says whether a reward is due and then the band,
  // so that one comparison covers both. The band is filled in even when the flag is false.
  std::pair<bool, FMRankType> Band() {
    std::pair<bool, FMRankType> band{true, FMRankType::FIRST};
    EXPECT_GE(Run(server->CheckFMRankingReward([&](bool due, FMRankType t) { band = {due, t}; })), 1);
    return band;
  }
};

}  // namespace

// The three starts differ in one condition each: a point to spend, none left, and a point but a
// new day.
TEST_F(FavorMissionOps, AStartSpendsOnePointAndIsRefusedWithoutOneOrWhenTheDayHasChanged) {
  const std::uint32_t points = DB().userInfo.Point(PointKind::FAVOR_MISSION);
  ASSERT_GT(points, 0u);
  EXPECT_EQ(StartFM(), PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::FAVOR_MISSION), points - 1);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][16], points - 1);
  EXPECT_EQ(server->CurrentFMKind(), NPCKind::TIRSA);  // the stored kind, not the argument

  DB().userInfo.Point(PointKind::FAVOR_MISSION) = 0;
  EXPECT_EQ(StartFM(), PomeloREQError::FM_POINT_LACK);
  // The point is given back so that the refusal below can come from the date and not from a lack
  // of points.
  DB().userInfo.Point(PointKind::FAVOR_MISSION) = 1;
  // Exactly the stamp, not a moment later: reaching it already counts as a changed day.
  clock->now = DB().userInfo.ChangeDateStamp;
  EXPECT_EQ(StartFM(), PomeloREQError::REQUIRE_CHANGE_DATE);
  // The refused start must leave the point unspent.
  EXPECT_EQ(DB().userInfo.Point(PointKind::FAVOR_MISSION), 1u);
}

TEST_F(FavorMissionOps, AClearDrawsClaysByScoreAndItsFirstScoreRanksAgainstTheMadeUpRankers) {
  // A clear needs a started mission of the same kind; without this it would be answered with
  // Unknown.
  ASSERT_EQ(StartFM(), PomeloREQError::NONE);
  // 150000 points reach the 5000 threshold: 3 or 4 draws (the queued 0
  // keeps to the low end, 3), then the picks 0 -> CLAY_2, 3 -> CLAY_3,
  // 1 -> CLAY_2.
  random->queue = {0, 0, 3, 1};
  const Cleared cleared = ClearFM(150000);
  ASSERT_EQ(cleared.error, PomeloREQError::NONE);
  // Three draws but two entries, since equal kinds are added together: CLAY_2 twice and CLAY_3
  // once.
  ASSERT_EQ(cleared.clays.size(), 2u);
  EXPECT_EQ(cleared.clays[0].Kind, PointKind::CLAY_2);
  EXPECT_EQ(cleared.clays[0].Count, 2u);
  EXPECT_EQ(cleared.clays[1].Kind, PointKind::CLAY_3);
  EXPECT_EQ(cleared.clays[1].Count, 1u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::CLAY_2), 100u + 2u);  // the preset's 100
  EXPECT_TRUE(cleared.top);
  // 105 made-up rankers from 200100 down in steps of 50: 150000 is 106th,
  // past the 100 rows kept.
  EXPECT_EQ(DB().userFavorMission.m_ranking, 106);
  // The lowest made-up score is 200100 - 104 * 50 = 194900, still above 150000. The list is cut to
  // 100 rows, so the player is not in it, and the rank of 106 is kept on the player's own record.
  EXPECT_EQ(DB().favorMissionRankings.m_rankings.size(), 100u);
  EXPECT_EQ(FileJson()["userFavorMission"]["m_ranking"], 106);
  ASSERT_TRUE(client->favorMission);
  EXPECT_TRUE(client->favorMission->m_isClear);
  EXPECT_EQ(Band(), std::make_pair(true, FMRankType::ETC));
  // The accepted clear moves the mission entry on from 0 to 1.
  EXPECT_EQ(DB().userFavorMission.NPC[2].m_index, 1);

  // A lower score is no top score; a score below every threshold draws none.
  const Cleared second = ClearFM(999);
  // No new start comes before this clear: the kind that was started stays valid after a clear, and
  // is dropped by a failure, as the next test shows. A score of 999 is accepted although it earns
  // nothing.
  EXPECT_EQ(second.error, PomeloREQError::NONE);
  EXPECT_TRUE(second.clays.empty());
  EXPECT_FALSE(second.top);
  // The lower score leaves the best one standing, yet the mission entry still moves on.
  EXPECT_EQ(DB().userFavorMission.m_topScore, 150000);
  EXPECT_EQ(DB().userFavorMission.NPC[2].m_index, 2);

  // A best score ranks first.
  EXPECT_TRUE(ClearFM(300000).top);
  // 300000 beats the highest made-up score of 200100, so the player now has a row and heads the
  // list.
  EXPECT_EQ(DB().userFavorMission.m_ranking, 1);
  EXPECT_EQ(DB().favorMissionRankings.m_rankings.front().m_nickname, "Mina");
  EXPECT_EQ(Band(), std::make_pair(true, FMRankType::FIRST));
  // Mission entries run 0, 1, 2, then back to 2 before the last.
  EXPECT_EQ(DB().userFavorMission.NPC[2].m_index, 2);
}

TEST_F(FavorMissionOps, AClearOfAnotherKindOrAfterAFailIsRefusedAndChangesNothing) {
  EXPECT_EQ(ClearFM(5000).error, PomeloREQError::Unknown);  // nothing started
  EXPECT_TRUE(log.Contains("CPomeloProtocolWithDummy.ClearMatchTimeScore_FM() - Invalid Kind - cur[28], kind[TIRSA]"));
  ASSERT_EQ(StartFM(), PomeloREQError::NONE);
  // Taken after the start, which spends a point and saves it; an earlier snapshot would differ for
  // that reason alone.
  const Json before = FileJson();
  EXPECT_EQ(ClearFM(5000, NPCKind::BELVA).error, PomeloREQError::Unknown);
  // Despite its name this holds the callback's success flag: true means that the server took the
  // report of the failure.
  bool failed = false;
  ASSERT_GE(Run(server->FailMatch_FM(false, NPCKind::TIRSA, [&](bool ok) { failed = ok; })), 1);
  EXPECT_TRUE(failed);
  // The same kind and score as a valid clear, refused because the failure ended the started
  // mission.
  EXPECT_EQ(ClearFM(5000).error, PomeloREQError::Unknown);
  // Covers both refused clears and the failure report: none of them changes the saved file.
  EXPECT_EQ(FileJson(), before);
  // With no clear stored, no reward is due.
  EXPECT_EQ(Band(), std::make_pair(false, static_cast<FMRankType>(9)));

  // No regular clear is built for a favour mission.
  PomeloREQError regular = PomeloREQError::NONE;
  // The kind matches the default one, so the refusal comes from the member itself and not from a
  // wrong kind.
  ASSERT_EQ(Run(server->ClearMatchRegular_FM(NPCKind::TIRSA, CMatchPlayData{}, [&](PomeloREQError e) { regular = e; })), 1);
  EXPECT_EQ(regular, PomeloREQError::Unknown);
  EXPECT_TRUE(log.Contains("ClearMatchRegular_FM() - Reject"));
}

TEST_F(FavorMissionOps, AThursdayClearOfAWednesdayStartPaysClaysAndTellsTheClientButStoresNeitherTheClearNorTheScore) {
  ASSERT_EQ(StartFM(), PomeloREQError::NONE);  // Wednesday 10:00
  // Five past midnight on the next date, between the start and the clear. The start was allowed on
  // Wednesday; the clear is judged by the time at which it arrives.
  clock->now = At(2024, 5, 2, 0, 5, 0);
  random->queue = {0, 1};  // one draw, CLAY_2
  // 1000 is exactly the lowest threshold, which therefore counts as reached.
  const Cleared cleared = ClearFM(1000);
  EXPECT_EQ(cleared.error, PomeloREQError::NONE);
  EXPECT_EQ(cleared.clays.size(), 1u);
  // It would be the first score of all, but it is not stored and so is no top score.
  EXPECT_FALSE(cleared.top);
  EXPECT_FALSE(DB().userFavorMission.m_isClear);
  EXPECT_EQ(DB().userFavorMission.m_ranking, 0);
  // The client is told of the clear all the same.
  ASSERT_TRUE(client->favorMission);
  // Client and stored record differ here on purpose of the check above: `m_isClear` is true in one
  // and false in the other.
  EXPECT_TRUE(client->favorMission->m_isClear);
}

TEST_F(FavorMissionOps, TheRankingAnswersAtMostOncePerDelay) {
  // Gives back whether the request was served and how many rows came. `ok` needs both the flag and
  // a row of the player's own, so a refusal and a missing answer both read as false.
  const auto request = [this] {
    bool ok = false;
    std::size_t rows = 0;
    EXPECT_GE(Run(server->RequestFavorMissionRank(
                  [&](bool answer, const CFavorMissionRankingData* mine, std::vector<CFavorMissionRankingData> list) {
                    ok = answer && mine != nullptr;
                    rows = list.size();
                    // A refused request is a normal outcome here, so the pointer is checked before
                    // it is read.
                    if (mine != nullptr) {
                      EXPECT_EQ(mine->m_name, client->user.Nickname);
                    }
                    // Guards the index for the refused case, whose list is empty. Ranks count from
                    // 1, so index 3 holds rank 4.
                    if (list.size() > 3) {
                      EXPECT_EQ(list[3].m_rank, 4);
                    }
                  })),
              1);
    return std::make_pair(ok, rows);
  };
  EXPECT_EQ(request(), std::make_pair(true, std::size_t{100}));
  // One second short of the delay, and the request is refused.
  clock->now += 59s;
  EXPECT_EQ(request(), std::make_pair(false, std::size_t{0}));
  // Now 60 seconds after the first answer but 1 second after the refusal. That this is served
  // shows that a refused request does not start the delay again.
  clock->now += 1s;
  EXPECT_EQ(request().first, true);
}

// Needs no server, because FMRankBand works on its two arguments alone.
TEST(FMRankBands, BandsFollowTheRankAndTheNumberRanked) {
  // The rows sit on both sides of each limit. Ranks up to 100 go by fixed bands whatever the
  // number ranked: 100 of 106 is UNDER_100. Beyond that the share decides, and the limit itself is
  // outside: of 2000, 10 percent is 200, so 199 is UNDER_10P and 200 is UNDER_30P; likewise 600
  // and 1200 open the next bands.
  const struct {
    int rank;
    std::size_t ranked;
    FMRankType band;
  } cases[] = {
      {1, 106, FMRankType::FIRST},        {2, 106, FMRankType::SECOND},     {3, 106, FMRankType::THIRD},
      {4, 106, FMRankType::UNDER_50},     {50, 106, FMRankType::UNDER_50},  {51, 106, FMRankType::UNDER_100},
      {100, 106, FMRankType::UNDER_100},  {106, 106, FMRankType::ETC},      {101, 2000, FMRankType::UNDER_10P},
      {199, 2000, FMRankType::UNDER_10P}, {200, 2000, FMRankType::UNDER_30P}, {599, 2000, FMRankType::UNDER_30P},
      {600, 2000, FMRankType::UNDER_60P}, {1199, 2000, FMRankType::UNDER_60P}, {1200, 2000, FMRankType::ETC},
  };
  for (const auto& c : cases) EXPECT_EQ(FMRankBand(c.rank, c.ranked), c.band) << c.rank << " of " << c.ranked;
}

namespace {

// Boots and makes an account, without adding tables of its own.
class WeeklyAndAdOps : public OfflineServerTest {
 protected:
  void SetUp() override {
    BootAndConfigure();
    CreateAccount();
  }
};

}  // namespace

TEST_F(WeeklyAndAdOps, TheWeeklyStartAnswersAtOnceAndTakesNothingAndItsInfoIsLeftUnanswered) {
  DB().userInfo.Point(PointKind::BOOSTER_AIRPLANE) = 1;
  DB().userInfo.Point(PointKind::BOOSTER_MIRROR_BALL) = 1;
  // The boosters were set in memory, not through a server call. If the weekly start saved
  // anything, those amounts would reach the file and the comparison at the end would fail.
  const Json before = FileJson();
  std::vector<std::tuple<bool, ECODE, std::uint32_t>> answers;
  EXPECT_EQ(Run(server->StartWeeklyChallengeMatch(
                "gold", {PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_MIRROR_BALL, PointKind::BOOSTER_SWAP},
                [&](bool ok, ECODE code, std::uint32_t bits) { answers.emplace_back(ok, code, bits); })),
            1);
  // Fatal, because the next line reads the first answer and would run past the end of an empty
  // list.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_tuple(true, ECODE::HEART_LACK, 24u));
  // The booster was asked for and is still there, so the start spends nothing.
  EXPECT_EQ(DB().userInfo.Point(PointKind::BOOSTER_AIRPLANE), 1u);

  int infoAnswers = 0;
  EXPECT_EQ(Run(server->GetWeeklyChallengeInfo([&](PomeloREQError, const CMyWeeklyChallengeInfo*) { ++infoAnswers; })),
            1);
  // Leaves time for a late callback before the zero is checked.
  runtime->Step(2);
  EXPECT_EQ(infoAnswers, 0);
  EXPECT_EQ(FileJson(), before);
}

TEST_F(WeeklyAndAdOps, AdPaidExtrasPayAndSetTheirCooldowns) {
  PomeloREQError retry = PomeloREQError::FORCE_QUIT_GAME;
  ASSERT_GE(Run(server->RetryMatchRegularAD([&](PomeloREQError e) { retry = e; })), 1);
  EXPECT_EQ(retry, PomeloREQError::NONE);
  // Two hours after the test's 10:00. The end is checked in three places, the server's record, the
  // client's record and the saved text, since each is written in its own form.
  EXPECT_EQ(DB().userADInfo.m_matchBasicEndStamp, At(2024, 5, 1, 12, 0, 0));
  EXPECT_EQ(client->ad.m_matchBasicEndStamp, ToUtcStamp(At(2024, 5, 1, 12, 0, 0)));
  EXPECT_EQ(FileJson()["userADInfo"]["SaveMatchBasicEndStamp"], "5/1/2024 12:00:00 PM");

  // Every item of the reward is given, item UIDs being 101 and up; one not
  // in the item table is passed over.
  client->AddItem(105, ItemKind::HAIR);
  client->AddItem(120, ItemKind::BODY);
  // The gold comes from the running play and not from the reward passed in; without a running play
  // there would be no 25 to pay.
  client->runningPlay = CMatchPlayData{};
  client->runningPlay->m_gainGoldPoint = 25;
  // Gold and rubies are compared with the amounts before the call, so the test does not depend on
  // what a new account starts with.
  const std::uint32_t gold = DB().userInfo.Point(PointKind::GOLD);
  const std::uint32_t rubies = DB().userInfo.FreeRubyPoint;
  // Three items, of which 99999 has no row in the item table, then 2 STORY points and 3 rubies.
  // The unknown item must not stop the rest from being paid.
  CRewardInfo reward{{{105, 1}, {120, 1}, {99999, 1}}, {PointInfo(PointKind::STORY, 2)}, 3};
  PomeloREQError extra = PomeloREQError::FORCE_QUIT_GAME;
  ASSERT_GE(Run(server->StageClearExtraRewardAD(0, MatchStageDifficulty::NORMAL, 3, reward,
                                                [&](PomeloREQError e) { extra = e; })),
            1);
  EXPECT_EQ(extra, PomeloREQError::NONE);
  EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), gold + 25u);
  EXPECT_EQ(DB().userInfo.FreeRubyPoint, rubies + 3u);
  EXPECT_EQ(DB().userInfo.Point(PointKind::STORY), 2u);
  EXPECT_TRUE(DB().userInfo.HasItem(105));
  EXPECT_TRUE(DB().userInfo.HasItem(120));
  EXPECT_FALSE(DB().userInfo.HasItem(99999));
  EXPECT_TRUE(log.Contains("StageClearExtraRewardAD() - Reject, no item[99999] in the item table"));
  // Five minutes after 10:00, a cooldown separate from the two hours of the retry.
  EXPECT_EQ(DB().userADInfo.m_extraRewardEndStamp, At(2024, 5, 1, 10, 5, 0));
  EXPECT_EQ(client->ad.m_extraRewardEndStamp, ToUtcStamp(At(2024, 5, 1, 10, 5, 0)));
  // The client's points have to follow the stored ones, or the next points sync would compare
  // unequal amounts.
  EXPECT_EQ(client->points.Get(PointKind::GOLD), gold + 25u);
  EXPECT_EQ(FileJson()["userInfo"]["Points"][0], gold + 25u);
}

TEST_F(WeeklyAndAdOps, AnAdExtraWhoseSyncIsRefusedChangesNothingAndSetsNoCooldown) {
  // A gold amount raised on the client is refused by the points sync.
  client->points.Set(PointKind::GOLD, DB().userInfo.Point(PointKind::GOLD) + 1000);
  // Taken after the client's gold was raised, which touches the client's record and not the file.
  const Json before = FileJson();
  // Starts as NONE, so the Unknown below can only have come from the callback.
  PomeloREQError retry = PomeloREQError::NONE;
  ASSERT_GE(Run(server->RetryMatchRegularAD([&](PomeloREQError e) { retry = e; })), 1);
  EXPECT_EQ(retry, PomeloREQError::Unknown);
  // Still the minimum time, so the refusal came before any cooldown was set and the player can try
  // again.
  EXPECT_EQ(DB().userADInfo.m_matchBasicEndStamp, kDummyMinTime);
  EXPECT_EQ(FileJson(), before);
}
