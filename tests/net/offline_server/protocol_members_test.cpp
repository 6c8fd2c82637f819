// Every operation of the protocol contract ends and answers once, so no
// routine of the client waits for ever on the offline server.
#include "game/shell/weekly_report.h"
#include "tests/net/offline_server/offline_fixture.h"

namespace {

// Runs the operations of the protocol against the offline server and counts how often each one
// calls its callback. A table row pairs a name with a lambda that starts one operation and hands
// it a callback raising a shared counter; the routine is run, the runtime is stepped a little
// further, and the counter must then read 1. The rows of a test share one server and one database,
// so each row meets the state left by the rows before it. Account withdrawal and the weekly
// information are checked apart, since neither gives an answer.
class ProtocolMembers : public OfflineServerTest {
 protected:
  // Runs one operation through the contract and counts its answers.
  void ExpectOneAnswer(const char* name, const std::function<platform::Routine(IPomeloProtocol&, int&)>& start) {
    // The callbacks hold a reference to this local counter, so a fresh one per call keeps the
    // answers of different operations apart.
    int answers = 0;
    // A negative result from Run is read as a routine that did not end. Any other result passes,
    // because only the ending matters here.
    EXPECT_GE(Run(start(*server, answers)), 0) << name << " never ended";
    // The count is compared after some further steps, so a second answer that arrives after the
    // routine has ended is still caught.
    runtime->Step(2);
    EXPECT_EQ(answers, 1) << name;
  }
};

}  // namespace

// No account is created beforehand: HasAccount is asked while there is none, then the CreateUser
// row makes one for the rows that follow.
TEST_F(ProtocolMembers, EveryOperationEndsWithOneAnswer) {
  BootAndConfigure();
  using P = IPomeloProtocol;
  // Each callback has its own signature, so each lambda adapts it to the counter and drops the
  // arguments. A refusal therefore passes as well as a success, as long as it is given once.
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
  // The file is compared as a whole, so a withdrawal that saved any change at all would fail here.
  EXPECT_EQ(FileJson(), before);
}

// These rows take the concrete server class instead of the interface, so they do not fit
// ExpectOneAnswer and the loop below repeats its steps.
TEST_F(ProtocolMembers, EveryStageOperationEndsWithOneAnswerButTheWeeklyInformation) {
  BootAndConfigure();
  CreateAccount();
  using S = CPomeloProtocolWithDummy;
  using Rows = std::vector<CFavorMissionRankingData>;
  // The order follows play: a match is started before it is retried, cleared or failed. A new row
  // should be placed with the state it needs in mind.
  const std::vector<std::pair<const char*, std::function<platform::Routine(S&, int&)>>> operations{
      {"StartMatch", [](S& s, int& n) { return s.StartMatch({}, 0, false, [&n](bool, std::uint32_t) { ++n; }); }},
      {"RetryMatchRegular", [](S& s, int& n) { return s.RetryMatchRegular([&n](PomeloREQError) { ++n; }); }},
      {"ClearMatchRegular",
       [](S& s, int& n) {
         return s.ClearMatchRegular(0, 0, "5/1/2024 1:00:00 PM", 3, CMatchPlayData{},
                                    [&n](PomeloREQError, int, int) { ++n; });
       }},
      {"FailMatch", [](S& s, int& n) { return s.FailMatch(false, "5/1/2024 1:00:00 PM", 3, 1, [&n](bool) { ++n; }); }},
      {"StartMatch_Witch", [](S& s, int& n) { return s.StartMatch_Witch(1, {}, [&n](bool, std::uint32_t) { ++n; }); }},
      {"RetryMatchWitch", [](S& s, int& n) { return s.RetryMatchWitch(1, [&n](PomeloREQError) { ++n; }); }},
      {"ClearMatchRegular_Witch",
       [](S& s, int& n) { return s.ClearMatchRegular_Witch(1, [&n](PomeloREQError) { ++n; }); }},
      {"FailMatch_Witch", [](S& s, int& n) { return s.FailMatch_Witch(false, [&n](bool) { ++n; }); }},
      {"ClearChapter", [](S& s, int& n) { return s.ClearChapter([&n](PomeloREQError) { ++n; }); }},
      {"StartMatch_FM", [](S& s, int& n) { return s.StartMatch_FM(NPCKind::TIRSA, [&n](PomeloREQError) { ++n; }); }},
      {"RetryMatchTimeScore", [](S& s, int& n) { return s.RetryMatchTimeScore([&n](PomeloREQError) { ++n; }); }},
      {"ClearMatchTimeScore_FM",
       [](S& s, int& n) {
         return s.ClearMatchTimeScore_FM(NPCKind::TIRSA, CMatchPlayData{}, 3,
                                         [&n](PomeloREQError, std::vector<PointInfo>, bool) { ++n; });
       }},
      {"ClearMatchRegular_FM",
       [](S& s, int& n) {
         return s.ClearMatchRegular_FM(NPCKind::TIRSA, CMatchPlayData{}, [&n](PomeloREQError) { ++n; });
       }},
      {"FailMatch_FM", [](S& s, int& n) { return s.FailMatch_FM(false, NPCKind::TIRSA, [&n](bool) { ++n; }); }},
      {"RequestFavorMissionRank",
       [](S& s, int& n) {
         return s.RequestFavorMissionRank([&n](bool, const CFavorMissionRankingData*, Rows) { ++n; });
       }},
      {"CheckFMRankingReward", [](S& s, int& n) { return s.CheckFMRankingReward([&n](bool, FMRankType) { ++n; }); }},
      {"StartWeeklyChallengeMatch",
       [](S& s, int& n) {
         return s.StartWeeklyChallengeMatch("gold", {}, [&n](bool, ECODE, std::uint32_t) { ++n; });
       }},
      {"RetryMatchRegularAD", [](S& s, int& n) { return s.RetryMatchRegularAD([&n](PomeloREQError) { ++n; }); }},
      {"StageClearExtraRewardAD",
       [](S& s, int& n) {
         return s.StageClearExtraRewardAD(0, MatchStageDifficulty::NORMAL, 0, CRewardInfo{},
                                          [&n](PomeloREQError) { ++n; });
       }},
  };
  // A routine that waits for ever and one that ends without an answer fail on different lines, and
  // the name tells which operation it was.
  for (const auto& [name, start] : operations) {
    int answers = 0;
    EXPECT_GE(Run(start(*server, answers)), 0) << name << " never ended";
    runtime->Step(2);
    EXPECT_EQ(answers, 1) << name;
  }
  // Silent on purpose: no weekly challenge is kept offline, and its caller
  // goes on with the default record it put in place.
  int answers = 0;
  // The routine must still end although it stays silent, or its caller would hang.
  EXPECT_EQ(Run(server->GetWeeklyChallengeInfo([&](PomeloREQError, const CMyWeeklyChallengeInfo*) { ++answers; })), 1);
  EXPECT_EQ(answers, 0);
  // The log is not cleared between the rows, so this also covers the operations run above.
  EXPECT_FALSE(log.Contains("not served"));
}

// A report is the list of counters followed by one check value, sent along with a total. One
// report that fits is taken, and three that do not are refused.
TEST_F(ProtocolMembers, AWeeklyClearReportIsTakenOnlyWhenItsTotalIsWhatItsCountersAreWorth) {
  BootAndConfigure();
  const Json before = FileJson();
  WeeklyCounters counters{};
  counters[0] = 10;  // BRICK_1 broken
  counters[5] = 1;   // an airplane made
  counters[6] = 1;   // an airplane broken
  std::vector<int> scores(counters.begin(), counters.end());
  // The check value goes last and is computed from the counters together with the total 5200. The
  // second case below cuts it off, and the third keeps it but claims 99999.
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
    // Starts at a value no case expects, so a callback that is not called cannot pass for a right
    // answer.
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
    // Comparing the two conditions checks both directions: a refusal must be logged, and the
    // accepted report must not be. The 7 in the text is the first argument of the call.
    EXPECT_EQ(log.Contains("ClearMatchWeeklyChallenge(7): Reject"), c.answer != PomeloREQError::NONE) << c.total;
  }
  // Taken after all the cases, so the accepted report has left the file unchanged too.
  EXPECT_EQ(FileJson(), before);
}
