// A whole session on the offline server from a fresh data folder, in a
// process of its own: an account is made, stages 1-3 are played and
// cleared, a booster is bought, a mission and a mail are claimed, and the
// process ends. A new launch over the same folder finds every change in the
// database and, after its login, on the client.
#include <sys/wait.h>
#include <unistd.h>

#include "tests/net/offline_server/offline_fixture.h"

namespace {

class EndToEnd : public OfflineServerTest {
 protected:
  void SetUp() override {
    tables["basic"] = Json{{"m_table", Json::array({Json::object(), Json::object(), Json::object()})}};
    tables["regular"] = Json{{"m_data", Json::array({Json{{"m_Star2", 3}, {"m_Star3", 6}}, Json{{"m_Star2", 3}, {"m_Star3", 6}},
                                                     Json{{"m_Star2", 3}, {"m_Star3", 6}}})}};
    Tables(*client);
    Boot();
  }
  // What the game's tables give: a daily mission for one stage started,
  // worth 77 gold, and a booster for 100 gold.
  static void Tables(FakeOfflineClient& c) {
    c.missionDaily = MissionDic<PersistentMissionDaily>{};
    PersistentMissionDaily daily;
    daily.UID = 1;
    daily.Level = 1;
    daily.Condition = 1;  // stages started
    daily.RewardUID = 501;
    (*c.missionDaily)[1][1] = daily;
    c.missionRewards = std::map<std::uint32_t, PersistentMissionReward>{};
    (*c.missionRewards)[501] = PersistentMissionReward{501, {}, {PointInfo(PointKind::GOLD, 77)}, 0};
    c.shop.emplace();
    c.shop->BoosterShopGoodsTbl = {
        PersistentBoosterShopGoods{.UID = 30, .Kind = PointKind::BOOSTER_MIRROR_BALL, .Price = 100, .RewardCount = 2}};
    c.maxStageIndex = 10;
  }
  int Session(CPomeloProtocolWithDummy& server);
};

// The session; the answer is the first step that failed (0: all went
// through), the child's exit code.
int EndToEnd::Session(CPomeloProtocolWithDummy& server) {
  PomeloREQError e = PomeloREQError::FORCE_QUIT_GAME;
  const auto keep = [&e](PomeloREQError r) { e = r; };
  server.Configuration();
  Run(server.CreateUser("Mina", keep));
  if (e != PomeloREQError::NONE) return 1;
  CMatchPlayData play;
  play.RemainLimit = 4;
  for (int stage = 0; stage < 3; ++stage) {
    bool started = false;
    Run(server.StartMatch({}, stage, false, [&](bool ok, std::uint32_t) { started = ok; }));
    if (!started) return 10 + stage;
    e = PomeloREQError::FORCE_QUIT_GAME;
    Run(server.ClearMatchRegular(stage, 0, "", 0, play, [&](PomeloREQError r, int, int) { e = r; }));
    if (e != PomeloREQError::NONE) return 20 + stage;
  }
  Run(server.PurchaseBooster(30, keep));
  if (e != PomeloREQError::NONE) return 30;
  Run(server.TakeDailyReward({1}, keep));
  if (e != PomeloREQError::NONE) return 40;
  Run(server.UseCoupon("SPRING-2024", [&](std::string, PomeloREQError r) { e = r; }));
  if (e != PomeloREQError::NONE) return 50;
  Run(server.TakeMailReward({1}, keep));
  if (e != PomeloREQError::NONE) return 60;
  return 0;
}

}  // namespace

TEST_F(EndToEnd, ASessionsChangesOutliveTheProcessInTheDatabaseAndOnTheClient) {
  ASSERT_FALSE(std::filesystem::exists(DataFile("DummyDB")));
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child plays on its own server and client and ends like a killed
    // game: no clean-up runs.
    auto own = std::make_unique<CPomeloProtocolWithDummy>(client, clock, random);
    ::_exit(Session(*own));
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the session's failed step";

  // This process never played: all it knows comes from the file.
  auto fresh = std::make_shared<FakeOfflineClient>();
  Tables(*fresh);
  client = fresh;
  server = std::make_unique<CPomeloProtocolWithDummy>(client, clock, random);
  server->Configuration();
  const CDummyUserInfo_DB& user = DB().userInfo;
  EXPECT_EQ(user.Nickname, "Mina");
  EXPECT_EQ(user.MatchStage, 3);
  EXPECT_EQ(user.RecvRewardMatchStage, 3);
  // 3000 to start, 14 a clear with 4 turns left, 77 for the mission, 10 in
  // the coupon's mail, less 100 for the boosters; 3 boosters to start and 2
  // bought.
  EXPECT_EQ(user.Point(PointKind::GOLD), 3029u);
  EXPECT_EQ(user.Point(PointKind::BOOSTER_MIRROR_BALL), 5u);
  ASSERT_TRUE(DB().userPomeloMissionInfo.m_dailys);
  EXPECT_TRUE(DB().userPomeloMissionInfo.m_dailys->at(0).m_isReward);
  EXPECT_EQ(DB().userPomeloMissionInfo.m_dailys->at(0).m_value, 3);

  bool loggedIn = false;
  Run(server->Login([&](bool ok) { loggedIn = ok; }));
  ASSERT_TRUE(loggedIn);
  EXPECT_EQ(client->user.Nickname, "Mina");
  EXPECT_EQ(client->user.MatchStage, 3);
  EXPECT_EQ(client->points[PointKind::GOLD], user.Point(PointKind::GOLD));
  EXPECT_EQ(client->points[PointKind::BOOSTER_MIRROR_BALL], user.Point(PointKind::BOOSTER_MIRROR_BALL));
  ASSERT_EQ(client->daily.size(), 1u);
  EXPECT_TRUE(client->daily[0].m_isReward);
}
