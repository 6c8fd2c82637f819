// Every operation of the protocol contract ends and answers once, so no
// routine of the client waits for ever on the offline server.
#include "game/shell/weekly_report.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

class ProtocolMembers : public OfflineServerTest {
 protected:
  // Runs one operation through the contract and counts its answers.
  void ExpectOneAnswer(const char* name, const std::function<platform::Routine(IPomeloProtocol&, int&)>& start) {
    int answers = 0;
    EXPECT_GE(Run(start(*server, answers)), 0) << name << " never ended";
    runtime->Step(2);
    EXPECT_EQ(answers, 1) << name;
  }
};

}  // namespace

TEST_F(ProtocolMembers, EveryOperationEndsWithOneAnswer) {
  BootAndConfigure();
  using P = IPomeloProtocol;
  const std::vector<std::pair<const char*, std::function<platform::Routine(P&, int&)>>> operations{
      {"HasAccount", [](P& p, int& n) { return p.HasAccount([&n](PomeloREQError) { ++n; }); }},
      {"CreateUser", [](P& p, int& n) { return p.CreateUser("Mina", [&n](PomeloREQError) { ++n; }); }},
      {"Login", [](P& p, int& n) { return p.Login([&n](bool) { ++n; }); }},
      {"GetUserPublic", [](P& p, int& n) { return p.GetUserPublic("", [&n](bool, const UserPB_DB*) { ++n; }); }},
      {"GetUserPrivate", [](P& p, int& n) { return p.GetUserPrivate("", [&n](bool, const UserPP_DB*) { ++n; }); }},
      {"GetUserItems", [](P& p, int& n) { return p.GetUserItems("", [&n](bool, std::vector<ItemInfo>) { ++n; }); }},
      {"GetUserItem", [](P& p, int& n) { return p.GetUserItem("", 1, [&n](bool, const Item_DB*) { ++n; }); }},
      {"SyncPoints", [](P& p, int& n) { return p.SyncPoints([&n](bool) { ++n; }); }},
      {"CheckAttendanceBasic", [](P& p, int& n) { return p.CheckAttendanceBasic([&n](PomeloREQError) { ++n; }); }},
      {"CheckAttendanceEvent", [](P& p, int& n) { return p.CheckAttendanceEvent(3, [&n](PomeloREQError) { ++n; }); }},
      {"CheckChangeDate", [](P& p, int& n) { return p.CheckChangeDate([&n](PomeloREQError) { ++n; }); }},
      {"GetPatchVersion", [](P& p, int& n) { return p.GetPatchVersion([&n](std::string, PomeloREQError) { ++n; }); }},
      {"SyncMagicSpheres",
       [](P& p, int& n) { return p.SyncMagicSpheres("5/1/2024 1:00:00 PM", 3, 1, [&n](PomeloREQError) { ++n; }); }},
      {"GetMatchList", [](P& p, int& n) { return p.GetMatchList(1, [&n](PomeloREQError, CMatchListData) { ++n; }); }},
  };
  for (const auto& [name, start] : operations) ExpectOneAnswer(name, start);

  // WithdrawAccount has no callback: it ends and leaves the database alone.
  const Json before = FileJson();
  EXPECT_EQ(Run(server->WithdrawAccount()), 1);
  EXPECT_EQ(FileJson(), before);
}

TEST_F(ProtocolMembers, OperationsNotServedYetEndOnTheNextFrameWithTheirFailure) {
  BootAndConfigure();
  using S = CPomeloProtocolWithDummy;
  const std::vector<std::pair<const char*, std::function<platform::Routine(S&, int&)>>> operations{
      {"StartMatch",
       [](S& s, int& n) {
         return s.StartMatch({}, 0, false, [&n](bool ok, std::uint32_t bits) { n += !ok && bits == 0; });
       }},
      {"PurchaseRuby",
       [](S& s, int& n) {
         return s.PurchaseRuby(
             1, {}, [&n](std::string t, PomeloREQError e) { n += t.empty() && e == PomeloREQError::Unknown; });
       }},
      {"CraftReward",
       [](S& s, int& n) {
         return s.CraftReward(
             1, [&n](const CRewardInfo* r, PomeloREQError e) { n += r == nullptr && e == PomeloREQError::Unknown; });
       }},
      {"GetWeeklyChallengeInfo",
       [](S& s, int& n) {
         return s.GetWeeklyChallengeInfo(
             [&n](PomeloREQError e, const CMyWeeklyChallengeInfo* info) { n += e == PomeloREQError::Unknown && info == nullptr; });
       }},
      {"RecommendClubList",
       [](S& s, int& n) {
         return s.RecommendClubList([&n](std::vector<CClubSimpleInfo> l, PomeloREQError e) {
           n += l.empty() && e == PomeloREQError::Unknown;
         });
       }},
      {"GetClubEventRankReward",
       [](S& s, int& n) {
         return s.GetClubEventRankReward(
             [&n](ClubEventRankType t, PomeloREQError) { n += t == ClubEventRankType::COUNT; });
       }},
      {"GetFriendDetailInfo",
       [](S& s, int& n) {
         return s.GetFriendDetailInfo(4, [&n](PomeloREQError, const DoFriendDetailInfo* d) { n += d == nullptr; });
       }},
      {"RequestWitchWorldTime", [](S& s, int& n) { return s.RequestWitchWorldTime([&n](bool ok) { n += !ok; }); }},
  };
  const Json before = FileJson();
  for (const auto& [name, start] : operations) {
    int answers = 0;
    EXPECT_EQ(Run(start(*server, answers)), 1) << name;
    EXPECT_EQ(answers, 1) << name;
    EXPECT_TRUE(log.Contains(std::string(name) + "() - not served offline yet")) << name;
  }
  EXPECT_EQ(FileJson(), before);
}

TEST_F(ProtocolMembers, StageOperationsTheOfflineServerInheritsAnswerTheirNeutralValueOnTheNextFrame) {
  BootAndConfigure();
  using P = IPomeloProtocol;
  using Rows = std::vector<CFavorMissionRankingData>;
  const std::vector<std::pair<const char*, std::function<platform::Routine(P&, int&)>>> operations{
      {"ClearMatchRegular",
       [](P& p, int& n) {
         return p.ClearMatchRegular(1, 0, "", 0, CMatchPlayData{}, [&n](PomeloREQError e, int box, int star) {
           n += e == PomeloREQError::Unknown && box == 0 && star == 0;
         });
       }},
      {"ClearMatchTimeScore_FM",
       [](P& p, int& n) {
         return p.ClearMatchTimeScore_FM(NPCKind::TIRSA, CMatchPlayData{}, 3,
                                         [&n](PomeloREQError e, std::vector<PointInfo> r, bool top) {
                                           n += e == PomeloREQError::Unknown && r.empty() && !top;
                                         });
       }},
      {"RequestFavorMissionRank",
       [](P& p, int& n) {
         return p.RequestFavorMissionRank([&n](bool ok, const CFavorMissionRankingData* mine, Rows rows) {
           n += !ok && mine == nullptr && rows.empty();
         });
       }},
      {"CheckFMRankingReward",
       [](P& p, int& n) {
         return p.CheckFMRankingReward([&n](bool taken, FMRankType t) { n += !taken && t == FMRankType::ETC; });
       }},
  };
  const Json before = FileJson();
  for (const auto& [name, start] : operations) {
    int answers = 0;
    EXPECT_EQ(Run(start(*server, answers)), 1) << name;
    EXPECT_EQ(answers, 1) << name;
    EXPECT_TRUE(log.Contains(std::string("IPomeloProtocol.") + name + "() - not served by this protocol")) << name;
  }
  EXPECT_EQ(FileJson(), before);
}

TEST_F(ProtocolMembers, AWeeklyClearReportIsTakenOnlyWhenItsTotalIsWhatItsCountersAreWorth) {
  BootAndConfigure();
  const Json before = FileJson();
  WeeklyCounters counters{};
  counters[0] = 10;  // BRICK_1 broken
  counters[5] = 1;   // an airplane made
  counters[6] = 1;   // an airplane broken
  std::vector<int> scores(counters.begin(), counters.end());
  scores.push_back(WeeklyCheckValue(counters, 5200));
  struct Case {
    int total;
    std::vector<int> scores;
    PomeloREQError answer;
  } cases[] = {
      {5200, scores, PomeloREQError::NONE},
      {200, std::vector<int>(scores.begin(), scores.end() - 1), PomeloREQError::Unknown},
      {99999, scores, PomeloREQError::Unknown},
      {2, {3}, PomeloREQError::Unknown},
  };
  for (const Case& c : cases) {
    log.Clear();
    int answers = 0;
    PomeloREQError answer = PomeloREQError::FORCE_QUIT_GAME;
    EXPECT_EQ(Run(server->ClearMatchWeeklyChallenge(7, c.total, c.scores,
                                                    [&](PomeloREQError e) {
                                                      ++answers;
                                                      answer = e;
                                                    })),
              1)
        << c.total;
    EXPECT_EQ(answers, 1) << c.total;
    EXPECT_EQ(answer, c.answer) << c.total;
    EXPECT_EQ(log.Contains("ClearMatchWeeklyChallenge(7): Reject"), c.answer != PomeloREQError::NONE) << c.total;
  }
  EXPECT_EQ(FileJson(), before);
}
