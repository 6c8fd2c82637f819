#pragma once
// A runtime whose content holds the server destination asset, with the
// framework object carrying the protocol facade.
#include <filesystem>
#include <fstream>
#include <optional>

#include "framework/app/core/opal_framework.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "tests/net/protocol/fixture.h"

class FacadeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    rt.reset();
    ProtocolTest_Reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

  static void ProtocolTest_Reset() {
    APIConfig::__Reset();
    APIServer::__Reset();
    PendingModal::__Reset();
    PendingPomeloGame::__Reset();
    PendingManagers::__Reset();
    PendingLocalAuth::SetDeviceId("local-device");
    PendingLocalAuth::SetStartupFails(false);
  }

  // Boots with the destination asset holding `server` (nothing: no asset),
  // then the framework object with the facade.
  void Boot(std::optional<std::string> server) {
    ProtocolTest_Reset();
    m_dir = std::filesystem::temp_directory_path() /
            ("pomelo_facade_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(m_dir);
    std::ofstream(m_dir / "catalog.json")
        << (server ? R"({"entries":[{"address":"ScriptObjects/ServerDestinationObject","type":"ScriptObject","file":"server_destination.json"}]})"
                   : R"({"entries":[]})");
    if (server) std::ofstream(m_dir / "server_destination.json") << "{\"server\":" << *server << "}";
    rt.emplace(platform::RuntimeOptions{.contentDir = m_dir});
    RegisterFrameworkTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& world = rt->GetWorld();
    platform::GameObject& o = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(o);
    world.AddComponent<PomeloRPC>(o);
    world.SetActive(o, true);
    rt->Step(5);
  }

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

  LogRecorder log;
  std::optional<platform::Runtime> rt;
  std::filesystem::path m_dir;
};
