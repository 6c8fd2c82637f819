/*
 * Runs one server operation at a time against a scripted local server, so that a test can compare
 * the request sent with the user state left behind. A test scripts a reply, passes the operation's
 * routine to Run, which steps the runtime until the callback has filled an optional, and then
 * reads the recorded form through Sent. The user state lives in globals of PomeloGame, APIServer
 * and CRunningMatchPlay, so tests set what they rely on before running an operation.
 */
#pragma once
// The game server's operations against a scripted server on 127.0.0.1:
// the transport pointed at it, a running helper and the requests it got.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "tests/net/protocol/fixture.h"

namespace server_ops {

using E = PomeloREQError;
using P = CPomeloProtocolWithServer;
using test_net::Reply;
using test_net::ScriptedServer;

inline const std::string kPrefix = "/POMELO_PHP/SVN/Controller/";
inline const std::string kShop = kPrefix + "SHOP/C_PurchaseShop.php";
inline const std::vector<std::string> kTail{"os", "r_key", "answer", "is_dev_access", "dev_pw"};

// Takes the list by value and extends the copy. WithTail({"s_key"}) gives s_key, os, r_key,
// answer, is_dev_access, dev_pw, and the order counts because tests compare whole sequences.
inline std::vector<std::string> WithTail(std::vector<std::string> keys) {
  keys.insert(keys.end(), kTail.begin(), kTail.end());
  return keys;
}

inline platform::UtcStamp At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
  return std::chrono::sys_days{std::chrono::year{y} / m / d} + std::chrono::hours(h) + std::chrono::minutes(min) +
         std::chrono::seconds(s);
}

inline ServerPurchasableReceipt Receipt() { return {"user-9", "seq-41", "token-xyz", "ruby_pack_100"}; }

class ServerOpsTest : public ProtocolTest {
 protected:
  // The transport is redirected before Startup. The key is set last, so a test can tell from
  // "7-old" or "7-new" whether a reply's s_key was taken over.
  void SetUp() override {
    ProtocolTest::SetUp();
    UseServer(server.BaseUrl());
    protocol.Startup({});
    APIServer::S_KEY = "7-old";
  }

  template <class Flag>
  void Run(platform::Routine op, const Flag& answered) {
    CPomeloRPCHelper::Call(std::move(op));
    ASSERT_TRUE(StepUntil([&] { return answered.has_value(); }));
  }
  // The index counts requests to this one path from 0. Past the last one the result is a null
  // json.
  nlohmann::ordered_json Sent(const std::string& path, std::size_t index = 0) {
    const auto requests = server.RequestsTo(path);
    if (index >= requests.size()) return {};
    return FormP(requests[index].body);
  }
  // Clears the map first, so the store holds exactly the given counts.
  static void SetBuyLimits(std::map<std::uint32_t, std::uint32_t> counts) {
    CStoreInfo& store = PomeloGame::MyStoreInfo();
    store.BuyLimitInfos.clear();
    for (const auto& [uid, count] : counts) {
      CBuyLimitInfo info(uid);
      info.Count = count;
      store.BuyLimitInfos[uid] = info;
    }
  }
  static std::map<std::uint32_t, std::uint32_t> BuyLimits() {
    std::map<std::uint32_t, std::uint32_t> out;
    for (const auto& [uid, info] : PomeloGame::MyStoreInfo().BuyLimitInfos) out[uid] = info.Count;
    return out;
  }

  ScriptedServer server;
  CPomeloProtocolWithServer protocol;
};

// The stage operations read the running play's record (a fail sends its
// score), so each test has a fresh one.
class MatchOpsTest : public ServerOpsTest {
 protected:
  void SetUp() override {
    ServerOpsTest::SetUp();
    CRunningMatchPlay::Record = std::make_shared<CMatchPlayData>();
  }
  // The record is static and would otherwise outlive this test.
  void TearDown() override {
    CRunningMatchPlay::Record.reset();
    ServerOpsTest::TearDown();
  }
};

}  // namespace server_ops
