#pragma once
// A runtime over the test's content with the game's framework object set up
// and configured (game root, modal system and what it stands on) and every
// process-wide state of the protocol reset, the transport spawned and
// pointed at the entry a test chooses; helpers to step frames until
// something holds and to read and press the boxes shown.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/protocol/api_config.h"
#include "net/protocol/api_server.h"
#include "net/protocol/pending_auth.h"
#include "platform/runtime/runtime.h"
#include "tests/net/protocol/game_framework.h"
#include "tests/platform/net/scripted_server.h"
#include "tests/support/log_recorder.h"

// A client at the platform boundary: records every request and answers
// from a queue (the last answer repeats), at once.
class FakeHttpClient final : public platform::IHttpClient {
 public:
  struct Answer {
    platform::HttpFailure failure = platform::HttpFailure::None;
    long status = 200;
    std::string body = "{}";
  };
  platform::HttpTransferPtr Post(platform::HttpRequest request) override {
    requests.push_back(std::move(request));
    const Answer a = answers.empty() ? Answer{} : answers.front();
    if (answers.size() > 1) answers.pop_front();
    if (a.failure != platform::HttpFailure::None) return platform::HttpTransfer::Failed(a.failure, "fake failure");
    return platform::HttpTransfer::Completed(a.status, a.body);
  }
  void Poll() override {}

  std::vector<platform::HttpRequest> requests;
  std::deque<Answer> answers;
};

// The `p` field of a recorded form, parsed keeping key order.
inline nlohmann::ordered_json FormP(const std::string& form) {
  return nlohmann::ordered_json::parse(test_net::DecodeForm(form).at("p"));
}

inline std::vector<std::string> KeysOfJson(const nlohmann::ordered_json& j) {
  std::vector<std::string> out;
  for (const auto& [k, v] : j.items()) out.push_back(k);
  return out;
}

using game_framework::BoxKind;

class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll(&content);
    ASSERT_TRUE(game_framework::Boot(runtime));
  }
  void TearDown() override { ResetAll(nullptr); }

  static void ResetAll(const ProtocolContent* content) {
    APIConfig::__Reset();
    APIServer::__Reset();
    game_framework::ResetProcessState(content);
    PendingLocalAuth::SetDeviceId("local-device");
    PendingLocalAuth::SetStartupFails(false);
  }

  // Points the Local entry at `base` and spawns the transport.
  APIServer& UseServer(const std::string& base) {
    APIConfig::Id = ServerID::Local;
    APIConfig::SetAddr(ServerID::Local, base);
    APIServer* s = APIServer::__SelfSpawn("APIServer");
    return *s;
  }
  // The transport with a fake client.
  FakeHttpClient& UseFake() {
    APIServer& s = UseServer("http://127.0.0.1:9");
    auto fake = std::make_unique<FakeHttpClient>();
    FakeHttpClient& ref = *fake;
    s.SetHttpClient(std::move(fake));
    return ref;
  }

  // Steps frames (sleeping a little so a real server can answer) until the
  // predicate holds; false when it never did within the bounds.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000, double maxSeconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    for (int i = 0; i < maxFrames && !done(); ++i) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime.Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  void StepSeconds(double seconds) { runtime.Step(static_cast<int>(seconds / runtime.FixedDelta()) + 1); }

  static int OpenBoxes(BoxKind kind, const std::string& message, const LocArgs& args = {}) {
    return game_framework::OpenBoxes(kind, message, args);
  }
  static std::size_t OpenCount() { return game_framework::OpenCount(); }
  bool Press(BoxKind kind) { return game_framework::Press(runtime, kind); }
  void CloseAllBoxes() { game_framework::CloseAll(runtime); }
  static int QuitCount() { return game_framework::QuitCount(); }

  LogRecorder log;
  ProtocolContent content;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = content.Content()}};
};
