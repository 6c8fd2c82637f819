// The login road against a scripted server on 127.0.0.1: patch version,
// account check, login with the whole user state, then the stage list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/protocol/content_version.h"
#include "net/protocol/protocol_with_server.h"
#include "net/protocol/request_auth.h"
#include "tests/net/protocol/facade_fixture.h"

namespace {

using E = PomeloREQError;
using test_net::Reply;
using test_net::ScriptedServer;

const std::string kPrefix = "/POMELO_PHP/SVN/Controller/";

std::string LoginReply() {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/net/protocol/data/login_reply.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string MatchPage(int stages) {
  nlohmann::json j;
  j["cur_match_stage"] = 150;
  j["current_page"] = 2;
  j["total_page"] = 3;
  j["total_star"] = 321;
  j["matches"] = nlohmann::json::array();
  for (int i = 0; i < stages; ++i) j["matches"].push_back({{"match_stage", 100 + i}, {"star", 3}});
  return j.dump();
}

class LoginRoad : public FacadeTest {
 protected:
  void BootAgainst(ScriptedServer& server) {
    APIConfig::SetAddr(ServerID::Local, server.BaseUrl());
    Boot("\"Local\"");
    APIConfig::SetAddr(ServerID::Local, server.BaseUrl());
    PendingLocalAuth::SetDeviceId("auth-123");
    rt->Clock().SetUtcNow(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours(12));
    ASSERT_TRUE(StartUp());
  }
};

TEST_F(LoginRoad, PatchVersionAccountCheckAndLoginFillTheUserStateThenReadTheStageList) {
  ScriptedServer server;
  server.On(kPrefix + "ACCOUNT/C_GetPatchVersion.php", Reply{200, R"({"err_code":0,"patch_ver":"1.0.4"})"});
  server.On(kPrefix + "ACCOUNT/C_HasAccount.php", Reply{200, R"({"err_code":0})"});
  server.On(kPrefix + "ACCOUNT/C_Login.php", Reply{200, LoginReply()});
  server.On(kPrefix + "MATCH/C_GetMatchList.php", Reply{200, MatchPage(50)});
  BootAgainst(server);
  IPomeloProtocol& req = *PomeloRPC::REQ();

  std::optional<std::pair<std::string, PomeloREQError>> patch;
  CPomeloRPCHelper::Call(req.GetPatchVersion([&](std::string v, PomeloREQError e) { patch.emplace(v, e); }));
  ASSERT_TRUE(StepUntil([&] { return patch.has_value(); }));
  EXPECT_EQ(patch->first, "1.0.4");
  EXPECT_EQ(patch->second, E::NONE);

  std::optional<PomeloREQError> has;
  CPomeloRPCHelper::Call(req.HasAccount([&](PomeloREQError e) { has = e; }));
  ASSERT_TRUE(StepUntil([&] { return has.has_value(); }));
  EXPECT_EQ(*has, E::NONE);

  std::optional<bool> login;
  CPomeloRPCHelper::Call(req.Login([&](bool ok) { login = ok; }));
  ASSERT_TRUE(StepUntil([&] { return login.has_value(); }));
  EXPECT_TRUE(*login);

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].path, kPrefix + "ACCOUNT/C_GetPatchVersion.php");
  EXPECT_EQ(requests[1].path, kPrefix + "ACCOUNT/C_HasAccount.php");
  EXPECT_EQ(requests[2].path, kPrefix + "ACCOUNT/C_Login.php");
  EXPECT_EQ(requests[3].path, kPrefix + "MATCH/C_GetMatchList.php");
  for (const auto& r : requests) {
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(r.form.size(), 1u);  // the one field p
  }
  EXPECT_EQ(test_net::DecodeForm(requests[0].body).at("p"),
            R"({"os":1,"r_key":"","answer":"","is_dev_access":0,"dev_pw":""})");
  const std::string accountCall = R"({"id_auth":"auth-123","os":1,"r_key":"","answer":"","is_dev_access":0,"dev_pw":""})";
  EXPECT_EQ(test_net::DecodeForm(requests[1].body).at("p"), accountCall);
  EXPECT_EQ(test_net::DecodeForm(requests[2].body).at("p"), accountCall);

  const auto list = FormP(requests[3].body);
  EXPECT_EQ(KeysOfJson(list),
            (std::vector<std::string>{"s_key", "page", "os", "r_key", "answer", "is_dev_access", "dev_pw"}));
  EXPECT_EQ(list["s_key"], "4711-q8ZkLm2PwX");
  EXPECT_EQ(list["page"], 2);  // stage 150 lies on page 2
  EXPECT_TRUE(RequestAuth::Check("4711-q8ZkLm2PwX", list["r_key"].get<std::string>(), list["answer"].get<std::string>(),
                                 std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow())));

  const CMyUserInfo& me = PomeloGame::MyUserInfo();
  EXPECT_EQ(me.AuthID, std::optional<std::string>("90210"));  // the server's user number, not the sign-in id
  EXPECT_EQ(me.Nickname, "Mina");
  EXPECT_EQ(me.Loadout.Player[static_cast<int>(LoadoutPosPlayer::FRAME)], 601u);
  EXPECT_EQ(me.MatchStage, 150);
  EXPECT_EQ(me.CurrentMatchStage, 150);
  EXPECT_EQ(me.CompletedMatchStage, 149);  // 150 mod 100 = 50 and the page holds 50 stages
  EXPECT_EQ(me.RubyPoint, 120u);
  EXPECT_EQ(me.FreeRubyPoint, 35u);
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 3000u);
  EXPECT_EQ(me.Items.size(), 7u);
  EXPECT_EQ(APIServer::S_KEY, "4711-q8ZkLm2PwX");
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("q8ZkLm2PwX"), std::string::npos) << line;
}

TEST_F(LoginRoad, APageWithMoreStagesLeavesTheCurrentStageUncompleted) {
  ScriptedServer server;
  server.On(kPrefix + "ACCOUNT/C_Login.php", Reply{200, LoginReply()});
  server.On(kPrefix + "MATCH/C_GetMatchList.php", Reply{200, MatchPage(60)});
  BootAgainst(server);
  std::optional<bool> login;
  CPomeloRPCHelper::Call(PomeloRPC::REQ()->Login([&](bool ok) { login = ok; }));
  ASSERT_TRUE(StepUntil([&] { return login.has_value(); }));
  EXPECT_TRUE(*login);
  EXPECT_EQ(PomeloGame::MyUserInfo().CompletedMatchStage, 150);
}

TEST_F(LoginRoad, AStageListErrorIsShownAndTheLoginReportsFailureOnceConfirmed) {
  ScriptedServer server;
  server.On(kPrefix + "ACCOUNT/C_Login.php", Reply{200, LoginReply()});
  server.On(kPrefix + "MATCH/C_GetMatchList.php", Reply{200, R"({"err_code":1003})"});
  BootAgainst(server);
  std::optional<bool> login;
  CPomeloRPCHelper::Call(PomeloRPC::REQ()->Login([&](bool ok) { login = ok; }));
  ASSERT_TRUE(StepUntil([] { return OpenCount() == 1; }));
  // The stage list maps every code to Unknown without the shared dialogs.
  EXPECT_EQ(OpenBoxes(BoxKind::Message, "#ID_MSG_SYSTEM_ERR", {"Unknown"}), 1);
  rt->Step(30);
  EXPECT_FALSE(login.has_value());
  ASSERT_TRUE(Press(BoxKind::Message));
  ASSERT_TRUE(StepUntil([&] { return login.has_value(); }));
  EXPECT_FALSE(*login);
}

// A success code alone is no login: the reply cannot be used, so it takes
// the fatal path and the user state stays as it was.
TEST_F(LoginRoad, ALoginReplyWithOnlyItsCodeIsFatalAndLogsNobodyIn) {
  ScriptedServer server;
  server.On(kPrefix + "ACCOUNT/C_Login.php", Reply{200, R"({"err_code":0})"});
  BootAgainst(server);
  PomeloGame::MyUserInfo().Nickname = "before";
  std::optional<bool> login;
  CPomeloRPCHelper::Call(PomeloRPC::REQ()->Login([&](bool ok) { login = ok; }));
  ASSERT_TRUE(StepUntil([] { return OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA") == 1; }));
  EXPECT_TRUE(log.Contains("reply.s_key: missing, the reply cannot be used"));
  rt->Step(30);
  EXPECT_FALSE(login.has_value());
  EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, "before");
  EXPECT_EQ(server.RequestsTo(kPrefix + "MATCH/C_GetMatchList.php").size(), 0u);
}

// The version goes into every content address: one that would climb out
// of the version's folder is refused like a malformed reply, so it never
// reaches the caller that stores it.
TEST_F(LoginRoad, APatchVersionThatIsNotNumbersAndDotsIsFatalAndNeverHandedOn) {
  ScriptedServer server;
  server.On(kPrefix + "ACCOUNT/C_GetPatchVersion.php", Reply{200, R"({"err_code":0,"patch_ver":"../../../elsewhere/x"})"});
  BootAgainst(server);
  std::optional<std::string> version;
  CPomeloRPCHelper::Call(PomeloRPC::REQ()->GetPatchVersion([&](std::string v, PomeloREQError) { version = v; }));
  ASSERT_TRUE(StepUntil([] { return OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA") == 1; }));
  EXPECT_TRUE(log.Contains("reply.patch_ver: not a version (numbers and dots), the reply cannot be used"));
  rt->Step(30);
  EXPECT_FALSE(version.has_value());
}

TEST(ContentVersion, OnlyNumbersJoinedByDotsAreAVersion) {
  for (const char* text : {"", "0.0.1", "12", "1.0.4", "2024.05.01"}) EXPECT_TRUE(IsContentVersion(text)) << text;
  for (const char* text : {"../../../elsewhere/x", "1/2", "1..2", "1.", ".1", "%2e%2e", "1\n2", "1\t", "1.0a", " 1",
                           "1.0\x7f"}) {
    EXPECT_FALSE(IsContentVersion(text)) << text;
  }
}

TEST_F(LoginRoad, WithoutASignedInUserTheAccountCallsSendNothing) {
  ScriptedServer server;
  BootAgainst(server);
  // A provider account (a guest cannot sign out) signs in, then out.
  std::optional<bool> signedIn;
  PomeloRPC::AUTH()->SignIn(SignInParam::Builder()
                                .setProvider(AuthProviderType::APT_GPGS)
                                .setCallback([&](bool ok, std::string) { signedIn = ok; })
                                .Build());
  rt->Step(2);
  ASSERT_EQ(signedIn, std::optional<bool>(true));
  std::optional<bool> signedOut;
  PomeloRPC::AUTH()->SignOut([&](bool ok) { signedOut = ok; });
  rt->Step(2);
  ASSERT_EQ(signedOut, std::optional<bool>(true));
  ASSERT_EQ(PomeloRPC::HAuth()->CurrentUser(), nullptr);
  std::vector<PomeloREQError> errors;
  std::optional<bool> login;
  IPomeloProtocol& req = *PomeloRPC::REQ();
  CPomeloRPCHelper::Call(req.HasAccount([&](PomeloREQError e) { errors.push_back(e); }));
  CPomeloRPCHelper::Call(req.CreateUser("Mina", [&](PomeloREQError e) { errors.push_back(e); }));
  CPomeloRPCHelper::Call(req.Login([&](bool ok) { login = ok; }));
  rt->Step(5);
  EXPECT_EQ(errors, (std::vector<PomeloREQError>{E::Unknown, E::Unknown}));
  EXPECT_EQ(login, std::optional<bool>(false));
  EXPECT_EQ(server.Count(), 0u);
}

TEST_F(LoginRoad, ADuplicateNicknameReportsItselfAndChangesNothing) {
  ScriptedServer server;
  server.On(kPrefix + "ACCOUNT/C_CreateUser.php", Reply{200, R"({"err_code":10})"});
  BootAgainst(server);
  std::optional<PomeloREQError> got;
  CPomeloRPCHelper::Call(PomeloRPC::REQ()->CreateUser("Mina", [&](PomeloREQError e) { got = e; }));
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, E::DUP_NICKNAME);
  EXPECT_EQ(APIServer::S_KEY, "");
  EXPECT_EQ(PomeloGame::MyUserInfo().Nickname, "");
  EXPECT_EQ(OpenCount(), 0u);
  const auto p = FormP(server.Requests().at(0).body);
  EXPECT_EQ(KeysOfJson(p), (std::vector<std::string>{"id_auth", "nickname", "os", "r_key", "answer", "is_dev_access",
                                                     "dev_pw"}));
}

TEST_F(LoginRoad, SyncPointsReportsTrueWithoutARequest) {
  ScriptedServer server;
  BootAgainst(server);
  std::optional<bool> ok;
  CPomeloRPCHelper::Call(PomeloRPC::REQ()->SyncPoints([&](bool b) { ok = b; }));
  EXPECT_EQ(ok, std::optional<bool>(true));
  EXPECT_EQ(server.Count(), 0u);
}

TEST(MatchListPage, PagesHoldAHundredStagesNumberedFromOne) {
  struct Case {
    int matchStage;
    int page;
  };
  const Case cases[] = {{0, 1}, {98, 1}, {99, 1}, {100, 2}, {150, 2}, {199, 2}, {200, 3}, {-5, 1}};
  for (const Case& c : cases) EXPECT_EQ(CPomeloProtocolWithServer::MatchListPage(c.matchStage), c.page) << c.matchStage;
}

}  // namespace
