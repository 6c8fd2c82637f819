// Server selection, start-up of sign-in and protocol, and the shared
// helpers of the facade.
#include <gtest/gtest.h>

#include "net/protocol/auth_protocol_with_game_service.h"
#include "net/protocol/protocol_with_server.h"
#include "tests/net/protocol/facade_fixture.h"

namespace {

TEST(APIConfigTable, TheEntriesCarryTheirKindsAndOnlyLoopbackIsPlainHttp) {
  // The selected server is static, so an earlier test could have left another one behind.
  APIConfig::__Reset();
  EXPECT_EQ(APIConfig::Id, ServerID::Dev);  // before Init
  struct Case {
    ServerID id;
    int auth;
    int api;
    bool live;
  };
  // The number 42 stands for an id without an entry: it must behave like Dummy, with no sign-in,
  // no protocol and not live. GameService differs from the live servers only in its sign-in kind,
  // 2 instead of 1.
  const Case cases[] = {{ServerID::Dummy, 0, 0, false},  {ServerID::Local, 1, 1, false}, {ServerID::Dev, 1, 1, false},
                        {ServerID::QA, 1, 1, false},     {ServerID::Preview, 1, 1, false}, {ServerID::Live, 1, 1, true},
                        {ServerID::Live1, 1, 1, true},   {ServerID::Live5, 1, 1, true},   {ServerID::GameService, 2, 1, true},
                        {static_cast<ServerID>(42), 0, 0, false}};
  for (const Case& c : cases) {
    APIConfig::Id = c.id;
    EXPECT_EQ(APIConfig::GetAuth(), c.auth) << static_cast<int>(c.id);
    EXPECT_EQ(APIConfig::GetApi(), c.api) << static_cast<int>(c.id);
    EXPECT_EQ(APIConfig::GetLive(), c.live) << static_cast<int>(c.id);
    const std::string addr = APIConfig::GetAddr();
    if (c.id == ServerID::Local) {
      EXPECT_TRUE(addr.starts_with("http://127.0.0.1")) << addr;
    } else if (ServerAttributeOf(c.id) && c.id != ServerID::Dummy) {
      EXPECT_TRUE(addr.starts_with("https://")) << addr;
    }
  }
  APIConfig::Id = static_cast<ServerID>(42);
  EXPECT_EQ(APIConfig::GetAddr(), "unknown");
  APIConfig::Id = ServerID::Dummy;
  EXPECT_EQ(APIConfig::GetAddr(), "");
  APIConfig::Id = ServerID::GameService;
  // The address of this entry can be replaced at run time, and GetAddr must return the new one
  // unchanged.
  APIConfig::SetGameServiceAddr("https://from-sdk.example");
  EXPECT_EQ(APIConfig::GetAddr(), "https://from-sdk.example");
  // Puts back the id and the address, which would otherwise leak into later tests of the same
  // process.
  APIConfig::__Reset();
}

TEST(CPomeloSharedFormulas, RewardsFollowTheirFormulas) {
  // The results fit a base plus a count times a rate: 100 + 3 * 20 = 160, then 50 + 0 * 7 = 50 and
  // 10 + 2 * 5 = 20. The story reward is 1 whatever remains, even for a negative number.
  EXPECT_EQ(CPomeloShared::CalcMatchRegularGold(3, 100, 20), 160u);
  EXPECT_EQ(CPomeloShared::CalcMatchTimeScoreGold(0, 50, 7), 50u);
  EXPECT_EQ(CPomeloShared::CalcMatchRegularAssistExp(2, 10, 5), 20u);
  for (const int remain : {0, -3, 17}) EXPECT_EQ(CPomeloShared::CalcMatchRegularStory(remain), 1u);
}

class Facade : public FacadeTest {};

TEST_F(Facade, TheDestinationPicksSignInAndProtocol) {
  struct Case {
    std::optional<std::string> server;
    ServerID id;
    bool httpProtocol;
    const char* account;
  };
  // The asset may name the server in quotes or give its number, where 5 is Live; with no asset the
  // choice falls to Dummy.
  const Case cases[] = {
      {std::nullopt, ServerID::Dummy, false, "DummyUserID"},
      {"\"Dummy\"", ServerID::Dummy, false, "DummyUserID"},
      {"\"Local\"", ServerID::Local, true, "device-7"},
      {"5", ServerID::Live, true, "device-7"},
      // The game service's sign-in knows nobody until a sign-in.
      {"\"GameService\"", ServerID::GameService, true, nullptr},
  };
  for (const Case& c : cases) {
    Boot(c.server);
    // Has to follow Boot, whose reset puts local-device back, and precede StartUp, after which the
    // signed-in account must carry this id.
    PendingLocalAuth::SetDeviceId("device-7");
    EXPECT_EQ(APIConfig::Id, c.id);
    ASSERT_NE(PomeloRPC::REQ(), nullptr);
    EXPECT_EQ(dynamic_cast<CPomeloProtocolWithServer*>(PomeloRPC::REQ()) != nullptr, c.httpProtocol);
    EXPECT_EQ(dynamic_cast<test_support::PendingOfflineProtocol*>(PomeloRPC::REQ()) != nullptr, !c.httpProtocol);
    if (c.account != nullptr) {
      // AUTH and HAuth may return different interface types, so both sides are compared as plain
      // addresses. The cast gives null for a sign-in of another class, which makes the comparison
      // fail.
      EXPECT_EQ(static_cast<void*>(PomeloRPC::AUTH()),
                static_cast<void*>(dynamic_cast<PendingLocalAuth*>(PomeloRPC::HAuth())));
    } else {
      EXPECT_EQ(static_cast<void*>(PomeloRPC::AUTH()),
                static_cast<void*>(dynamic_cast<CAuthProtocolWithGameService*>(PomeloRPC::HAuth())));
    }
    ASSERT_NE(PomeloRPC::STORAGE(), nullptr);
    // Start-up succeeds for the game service too, although nobody is signed in yet.
    ASSERT_TRUE(StartUp());
    if (c.account != nullptr) {
      ASSERT_NE(PomeloRPC::HAuth()->CurrentUser(), nullptr);
      EXPECT_EQ(PomeloRPC::HAuth()->CurrentUser()->AuthID, c.account);
    } else {
      EXPECT_EQ(PomeloRPC::HAuth()->CurrentUser(), nullptr);
    }
    EXPECT_EQ(APIServer::DInst() != nullptr, c.httpProtocol);
    // Called by hand so each destination begins without the previous runtime or server object;
    // GoogleTest calls it once more at the end.
    TearDown();
  }
}

// The library holds no stand-in for the offline server: without the
// game's factory the offline entry has no protocol, says so in one line,
// and its start-up fails.
TEST_F(Facade, WithoutAnOfflineServerTheOfflineEntryHasNoProtocol) {
  // Repeats the steps of Boot by hand, because the factory must be removed after the reset and
  // before the facade is added.
  m_content = std::make_unique<ProtocolContent>(std::nullopt);
  ProtocolTest_Reset(m_content.get());
  PomeloRPC::SetOfflineProtocolFactory(nullptr);
  rt.emplace(platform::RuntimeOptions{.contentDir = m_content->Content()});
  ASSERT_TRUE(game_framework::Boot(*rt, [](platform::World& w, platform::GameObject& o) { w.AddComponent<PomeloRPC>(o); }));
  EXPECT_EQ(PomeloRPC::REQ(), nullptr);
  EXPECT_EQ(log.Count("[Pomelo] PomeloRPC: no offline server is installed; the offline entry has no protocol"), 1);
  EXPECT_FALSE(StartUp());
}

TEST_F(Facade, AFailedSignInCallsBackOnceAndNeverStartsTheProtocol) {
  Boot("\"Local\"");
  // Set after Boot, since its reset clears the flag.
  PendingLocalAuth::SetStartupFails(true);
  int calls = 0;
  // Starts as true, so the false below must come from the callback.
  bool result = true;
  CPomeloRPCHelper::Call(PomeloRPC::FW()->Co_Startup([&](bool ok) {
    ++calls;
    result = ok;
  }));
  // Steps a fixed number of frames instead of stopping at the first answer, so a second call would
  // be counted.
  rt->Step(10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
  EXPECT_FALSE(PomeloRPC::REQ()->IsValid());
  EXPECT_EQ(APIServer::DInst(), nullptr);
}

TEST_F(Facade, TheStorageStubAnswersFalseAfterItsLatency) {
  Boot(std::nullopt);
  IStorageProtocol* storage = PomeloRPC::STORAGE();
  EXPECT_FALSE(storage->IsValid());
  storage->Startup({});
  EXPECT_TRUE(storage->IsValid());
  std::optional<bool> got;
  CPomeloRPCHelper::Call(storage->DownloadToFile("a", "b", [&](bool ok) { got = ok; }));
  // No answer may come within 30 frames and one must have come by 70, which pins the delay without
  // fixing its exact length.
  rt->Step(30);
  EXPECT_FALSE(got.has_value());
  rt->Step(40);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(*got);
}

TEST_F(Facade, TheOfflineDatabaseReadsAreRefusedByTheServerProtocol) {
  CPomeloProtocolWithServer protocol;
  // The exception leaves the call itself, so no routine has to be run and no runtime is booted.
  EXPECT_THROW((void)protocol.GetUserPublic("x", {}), std::logic_error);
  EXPECT_THROW((void)protocol.GetUserItem("x", 1, {}), std::logic_error);
}

}  // namespace
