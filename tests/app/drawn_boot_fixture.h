#pragma once
// The shipped game booted on SDL's offscreen window (720 x 1280, a phone
// held upright) over a fresh data folder of the test's own, for the tests
// that read the boot screens' pixels back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "tests/support/log_recorder.h"

class DrawnBoot : public ::testing::Test {
 protected:
  // The data folder is `folderName` and the process's id in the temporary
  // folder: the tests of one binary run side by side as processes of their
  // own, and one clearing or signing in to another's folder broke it.
  explicit DrawnBoot(std::string folderName) : m_folderName(std::move(folderName)) {}

  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::GameServiceLaunch::Reset();
    dir = std::filesystem::temp_directory_path() / (m_folderName + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::Storage::SetDataDir(dir);
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    runtime = std::make_unique<platform::Runtime>(
        platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
    RegisterGameTypes();
    RegisterGameServices();
    RegisterFrameworkStartupHooks();
    ASSERT_TRUE(runtime->Boot());
  }
  void TearDown() override {
    runtime.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
    backend.reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(dir);
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }

  bool Loaded(const char* name) const {
    const platform::SceneInfo* scene = runtime->Scenes().FindByName(name);
    return scene != nullptr && scene->isLoaded && !OpalSceneSYS::IsLoading();
  }
  // A pixel of the frame read back last, rows counted from the top.
  const std::uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }

  LogRecorder log;
  std::filesystem::path dir;
  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;

 private:
  std::string m_folderName;
};
