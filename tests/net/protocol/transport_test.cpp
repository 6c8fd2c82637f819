// The envelope's attempt loop, retry decision, fatal path and error log.
#include <gtest/gtest.h>

#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "tests/net/protocol/fixture.h"
#include "tests/platform/net/raw_reply_server.h"

namespace {

using E = PomeloREQError;
using test_net::Reply;
using test_net::ScriptedServer;

// Sends single protocol requests through the envelope and checks what follows when the transport
// or the reply fails. A failure takes one of two ways: a retry, silent at first and then behind
// the Retry box, or the fatal path, which shows the System box and leaves the caller's callback
// uncalled. A test picks its peer first, a loopback server for real sockets or a fake client whose
// last answer repeats, then makes the call and steps the runtime, because retries wait on its
// clock. Loops that run several cases close the boxes and reset APIServer between passes, so that
// nothing carries over.
class Transport : public ProtocolTest {
 protected:
  CPomeloProtocolWithServer protocol;
};

TEST_F(Transport, TwoNetworkFailuresTheFirstRetryIsSilentTheSecondAsks) {
  int port = 0;
  {
    // The probe only finds a free port. Once it closes, nothing listens there, so the request
    // fails as a network failure.
    ScriptedServer probe;
    port = probe.Port();
  }
  UseServer("http://127.0.0.1:" + std::to_string(port));
  std::optional<std::string> version;
  CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string v, PomeloREQError e) {
    EXPECT_EQ(e, E::NONE);
    version = v;
  }));
  // The first failure retries by itself after 2 s; the second asks.
  ASSERT_TRUE(StepUntil([] { return OpenBoxes(BoxKind::Retry, "#ID_ERROR_NETWORK") == 1; }));
  EXPECT_GE(platform::Time::RealtimeSinceStartup(), 2.0);
  EXPECT_EQ(OpenCount(), 1u);
  StepSeconds(5);  // it waits for the button
  EXPECT_EQ(OpenCount(), 1u);
  EXPECT_FALSE(version);

  // The new server must take the very port the request was sent to, since the pending retry still
  // aims at it.
  ScriptedServer server(nullptr, port);
  ASSERT_EQ(server.Port(), port);
  server.Default(Reply{200, R"({"patch_ver":"1.2.3"})"});
  ASSERT_TRUE(Press(BoxKind::Retry));
  ASSERT_TRUE(StepUntil([&] { return version.has_value(); }));
  EXPECT_EQ(*version, "1.2.3");
  // The two failed attempts met no listener, so this server sees just the one sent by the button.
  EXPECT_EQ(server.Count(), 1u);
}

// A reply whose head said 200 but whose body never came whole did not
// complete: it takes the network retries, never "game data does not match".
TEST_F(Transport, AReplyCutShortOrStalledAfterItsHeadIsRetriedAsANetworkFailure) {
  using test_net::RawReplyServer;
  for (const RawReplyServer::After after : {RawReplyServer::After::Close, RawReplyServer::After::Stall}) {
    const char* what = after == RawReplyServer::After::Close ? "cut short" : "stalled";
    CloseAllBoxes();
    APIServer::__Reset();
    // The text sent breaks off inside the version string, so what did arrive is not valid JSON
    // either. Judged as a finished reply it would end in the fatal box.
    RawReplyServer server(RawReplyServer::Head(40, R"({"patch_ver":"1.)"), after);
    UseServer(server.BaseUrl());
    bool called = false;
    CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string, PomeloREQError) { called = true; }));
    // The first retry goes by itself (a stall lasts the request's whole
    // time-out of 10 s, so only that one is waited for when stalling).
    ASSERT_TRUE(StepUntil([&] { return server.Count() == 2; }, 10000000, 30.0)) << what;
    EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 0) << what;
    if (after == RawReplyServer::After::Close) {
      // The second failure asks the player.
      ASSERT_TRUE(StepUntil([] { return OpenBoxes(BoxKind::Retry, "#ID_ERROR_NETWORK") == 1; })) << what;
      EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 0) << what;
    }
    EXPECT_FALSE(log.Contains("RetryPost")) << what;
    // Each broken transfer is one line that names its cause.
    EXPECT_GE(log.Count("[Pomelo] APIServer: the transfer broke off ("), 1) << what;
    EXPECT_FALSE(called) << what;
  }
}

// A redirect is not followed; its empty body is named as the redirect it
// is, not as a reply with no body.
TEST_F(Transport, ARedirectIsOneLineNamingTheRedirect) {
  FakeHttpClient& fake = UseFake();
  // One answer is enough, because a redirect is fatal at once and no second attempt asks for
  // another.
  fake.answers = {{platform::HttpFailure::None, 302, ""}};
  CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
  ASSERT_TRUE(StepUntil([] { return OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA") == 1; }));
  EXPECT_EQ(log.Matching("CatchPostError():"),
            std::vector<std::string>{
                "[Pomelo] APIServer.CatchPostError(): reply: HTTP 302, a redirect, which is not followed"});
  EXPECT_FALSE(log.Contains("no body"));
}

TEST_F(Transport, AnotherRequestMakesTheNextRetryOfAWaitingOneSilentAgain) {
  FakeHttpClient& fake = UseFake();
  const FakeHttpClient::Answer down{platform::HttpFailure::Network, 0, ""};
  const FakeHttpClient::Answer dayChange{platform::HttpFailure::None, 200,
                                         R"({"dt_midnight":"2024-05-02 00:00:00","remain_catch_num":3,"fm_race_ticket":1})"};
  // Requests one and two fail and bring up the box, the third is the date check, and the fourth
  // and fifth fail again, the fifth on the repeated last answer.
  fake.answers = {down, down, dayChange, down};
  CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
  ASSERT_TRUE(StepUntil([] { return OpenBoxes(BoxKind::Retry, "#ID_ERROR_NETWORK") == 1; }));
  bool other = false;
  CPomeloRPCHelper::Call(protocol.CheckChangeDate([&](PomeloREQError) { other = true; }));
  runtime.Step(2);
  EXPECT_TRUE(other);
  ASSERT_TRUE(Press(BoxKind::Retry));
  // A pressed retry waits its 2 s as well. Had it been sent at once, the silent retry 2 s later
  // would already have made the count five here.
  StepSeconds(2.5);
  EXPECT_EQ(fake.requests.size(), 4u);
  EXPECT_EQ(OpenBoxes(BoxKind::Retry, "#ID_ERROR_NETWORK"), 0);  // the third failure went on silently
  StepSeconds(2.5);
  EXPECT_EQ(fake.requests.size(), 5u);
  EXPECT_EQ(OpenBoxes(BoxKind::Retry, "#ID_ERROR_NETWORK"), 1);  // the fourth asks again
}

TEST_F(Transport, Status500ShowsTheFatalBoxAndPostsARedactedCappedErrorLog) {
  ScriptedServer server;
  APIConfig::SetErrorLogAddr(server.BaseUrl() + "/errlog");
  APIServer& api = UseServer(server.BaseUrl());
  APIServer::S_KEY = "4711-secretpart";
  api.DEV_ACCESS("hunter22");
  // The secrets stand at the front of a text longer than the cap. Cutting alone would therefore
  // leave them in, and only the redaction can take them out.
  const std::string body = R"({"s_key":"4711-secretpart","dev_pw":"hunter22","note":")" + std::string(6000, 'x') + "\"}";
  server.On("/POMELO_PHP/SVN/Controller/ACCOUNT/C_GetPatchVersion.php", Reply{500, body});
  bool called = false;
  CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string, PomeloREQError) { called = true; }));
  // The log post is a request of its own that follows the failed one, so the test waits for its
  // arrival before looking at the boxes.
  ASSERT_TRUE(StepUntil([&] { return server.RequestsTo("/errlog").size() == 1; }));
  EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 1);
  EXPECT_EQ(OpenBoxes(BoxKind::Retry, "#ID_ERROR_NETWORK"), 0);
  const test_net::Received logged = server.RequestsTo("/errlog")[0];
  EXPECT_EQ(logged.contentType, "application/json");
  const auto j = nlohmann::ordered_json::parse(logged.body);
  EXPECT_EQ(KeysOfJson(j), (std::vector<std::string>{"eKey", "eLog", "dt"}));
  EXPECT_EQ(j["eKey"], "CatchPostError");
  const std::string eLog = j["eLog"];
  EXPECT_EQ(eLog.find("secretpart"), std::string::npos);
  EXPECT_EQ(eLog.find("hunter22"), std::string::npos);
  // The key stays readable and only its value is starred.
  EXPECT_NE(eLog.find(R"("s_key":"***")"), std::string::npos);
  EXPECT_LE(eLog.size(), 4096u + 16u);  // the cap on a logged text, and room for its cut mark
  EXPECT_TRUE(j["dt"].get<std::string>().ends_with(" +00:00"));
  // The local log lines must be as free of the secrets as the posted text.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("secretpart"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter22"), std::string::npos) << line;
  }
  runtime.Step(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(server.RequestsTo("/POMELO_PHP/SVN/Controller/ACCOUNT/C_GetPatchVersion.php").size(), 1u);
}

TEST_F(Transport, TheErrorLogHasItsOwnTimeOutAndNoRetries) {
  FakeHttpClient& fake = UseFake();
  APIConfig::SetErrorLogAddr("https://log.example/err");
  fake.answers = {{platform::HttpFailure::None, 404, "missing"}};
  CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
  runtime.Step(10);
  // The repeated 404 answers the log post too. Two requests in all show that a failed log post
  // neither retries nor logs its own failure.
  ASSERT_EQ(fake.requests.size(), 2u);
  EXPECT_EQ(fake.requests[1].url, "https://log.example/err");
  EXPECT_EQ(fake.requests[1].contentType, "application/json");
  EXPECT_EQ(fake.requests[1].timeoutSeconds, 10.0);
  EXPECT_EQ(nlohmann::json::parse(fake.requests[1].body)["eLog"], "missing");
}

TEST_F(Transport, MoreThanAHundredRetriesOfStatus102EndThroughTheFatalPath) {
  FakeHttpClient& fake = UseFake();
  fake.answers = {{platform::HttpFailure::None, 102, ""}};
  bool called = false;
  CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string, PomeloREQError) { called = true; }));
  int presses = 0;
  // A hundred waits of 2 s take about 12000 frames at 60 a second, so the bound only stops a run
  // that never reaches the fatal box.
  for (int frame = 0; frame < 40000 && OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA") == 0;
       ++frame) {
    runtime.Step(1);
    if (Press(BoxKind::Retry)) ++presses;
  }
  EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 1);
  // The first attempt, one silent retry and 99 pressed ones make 101 requests. The hundredth press
  // asks for retry 101, which is over the limit, so it leads to the fatal box without sending
  // anything.
  EXPECT_EQ(fake.requests.size(), 101u);
  EXPECT_EQ(presses, 100);  // the first retry went silently
  EXPECT_TRUE(log.Contains("more than 100 retries"));
  EXPECT_FALSE(called);
}

TEST_F(Transport, ANetworkFailureAfterAHundredRetriesIsFatalToo) {
  FakeHttpClient& fake = UseFake();
  fake.answers = {{platform::HttpFailure::Network, 0, ""}};
  for (int frame = 0; frame < 40000 && OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA") == 0;
       ++frame) {
    if (frame == 0) CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
    runtime.Step(1);
    Press(BoxKind::Retry);
  }
  EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 1);
  EXPECT_EQ(fake.requests.size(), 101u);
}

TEST_F(Transport, ATlsFailureOrARefusedAddressIsFatalAtOnce) {
  for (const auto failure : {platform::HttpFailure::Tls, platform::HttpFailure::Refused}) {
    CloseAllBoxes();
    APIServer::__Reset();
    FakeHttpClient& fake = UseFake();
    fake.answers = {{failure, 0, ""}};
    CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
    // Three frames are far less than the 2 s before a silent retry, so the System box showing by
    // then means no retry was tried first.
    runtime.Step(3);
    EXPECT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 1);
  }
}

TEST_F(Transport, AReplyThatIsNotItsRecordOrHasNoBodyIsFatal) {
  // The cases are no body, text that is not JSON, a field of the wrong type, the field missing,
  // the field missing beside a zero err_code, and a null field.
  for (const char* body : {"", "not json", R"({"patch_ver":5})", "{}", R"({"err_code":0})", R"({"patch_ver":null})"}) {
    CloseAllBoxes();
    APIServer::__Reset();
    FakeHttpClient& fake = UseFake();
    fake.answers = {{platform::HttpFailure::None, 200, body}};
    bool called = false;
    CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string, PomeloREQError) { called = true; }));
    runtime.Step(3);
    EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 1) << body;
    EXPECT_FALSE(called) << body;
  }
}

TEST_F(Transport, PlainHttpToAHostThatIsNotLoopbackIsNeverSent) {
  APIConfig::Id = ServerID::Local;
  APIConfig::SetAddr(ServerID::Local, "http://game.example.com");
  // APIServer is spawned here on the configured address, without UseServer or UseFake, so the
  // check on the address itself is what stops the request.
  APIServer::__SelfSpawn("APIServer");
  CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
  runtime.Step(3);
  EXPECT_TRUE(log.Contains("plain http is refused"));
  EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"), 1);
}

}  // namespace
