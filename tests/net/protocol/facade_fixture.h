/*
 * Boots a runtime from a temporary choice of server destination and drives the protocol facade
 * through it. Boot resets the process-wide state, builds the content and runtime, then adds the
 * facade to the framework object. StartUp runs the facade's start routine by stepping frames until
 * its callback answers. Tests that change the static settings must do so after Boot, which would
 * otherwise overwrite them.
 */
#pragma once
// A runtime whose content holds the server destination asset, with the
// game's framework object carrying the protocol facade.
#include <memory>
#include <optional>

#include "framework/app/core/opal_framework.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "tests/net/protocol/fixture.h"

class FacadeTest : public ::testing::Test {
 protected:
  // The runtime goes first and the content last, after the process state has let go of its
  // pointer. A second call finds empty holders and does no harm.
  void TearDown() override {
    rt.reset();
    ProtocolTest_Reset(nullptr);
    m_content.reset();
  }

  static void ProtocolTest_Reset(const ProtocolContent* content) {
    APIConfig::__Reset();
    APIServer::__Reset();
    game_framework::ResetProcessState(content);
    PendingLocalAuth::SetDeviceId("local-device");
    PendingLocalAuth::SetStartupFails(false);
  }

  // Boots with the destination asset holding `server` (nothing: no asset),
  // then the framework object with the facade.
  void Boot(std::optional<std::string> server) {
    rt.reset();
    m_content = std::make_unique<ProtocolContent>(server);
    ProtocolTest_Reset(m_content.get());
    rt.emplace(platform::RuntimeOptions{.contentDir = m_content->Content()});
    const auto withFacade = [](platform::World& w, platform::GameObject& o) { w.AddComponent<PomeloRPC>(o); };
    ASSERT_TRUE(game_framework::Boot(*rt, withFacade));
  }

  // The short sleep gives work outside the frame loop real time to finish; both the frame count
  // and the clock bound the wait.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000, double maxSeconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    for (int i = 0; i < maxFrames && !done(); ++i) {
      if (std::chrono::steady_clock::now() > end) return false;
      rt->Step(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  bool StartUp() {
    std::optional<bool> ok;
    CPomeloRPCHelper::Call(PomeloRPC::FW()->Co_Startup([&](bool b) { ok = b; }));
    return StepUntil([&] { return ok.has_value(); }) && *ok;
  }

  static std::size_t OpenCount() { return game_framework::OpenCount(); }
  static int OpenBoxes(BoxKind kind, const std::string& message, const LocArgs& args = {}) {
    return game_framework::OpenBoxes(kind, message, args);
  }
  bool Press(BoxKind kind) { return game_framework::Press(*rt, kind); }

  LogRecorder log;
  std::unique_ptr<ProtocolContent> m_content;
  std::optional<platform::Runtime> rt;
};
