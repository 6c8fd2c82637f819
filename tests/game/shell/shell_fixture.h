#pragma once
// A runtime with the shipped content (or a test's own), a fresh data folder,
// and the game root on the framework object, set up as at boot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/user_activity_trigger.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "tests/support/log_recorder.h"

inline std::filesystem::path ShippedContent() { return std::filesystem::path(POMELO_SOURCE_DIR) / "content"; }

// A folder of its own per test, removed when the test ends.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    static int s_count = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("pomelo_shell_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// The data files as the queued saves leave them: the save queue writes
// them, so both wait until it has.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  platform::SaveQueue::Shared().Drain();
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  platform::SaveQueue::Shared().Drain();
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShellTest : public ::testing::Test {
 protected:
  explicit ShellTest(std::filesystem::path content = ShippedContent())
      : m_data("data"), m_runtime(Options(std::move(content))) {
    platform::Storage::SetDataDir(m_data.Path());
    RegisterFrameworkTypes();
    RegisterShellTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
  }
  ~ShellTest() override {
    CPomeloUserActivityTrigger::__ResetInstance();
    CPomeloRedDot::__Reset();
    LocalizationSystemCore::SavedLanguage = platform::SystemLanguage::Unknown;
    platform::Storage::ClearDataDirOverride();
  }

  // The framework object with the game root, activated and set up.
  PomeloGame& Boot() {
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    PomeloGame& game = world().AddComponent<PomeloGame>(o);
    o.SetActive(true);
    m_runtime.Step(2);
    return game;
  }

  // Runs the configuration pass to its end; false when it did not end in
  // `maxFrames`.
  bool Configure(int maxFrames = 120) {
    const IOpalAsyncPtr pass = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
    for (int i = 0; i < maxFrames && !pass->IsDone(); ++i) m_runtime.Step(1);
    return pass->IsDone();
  }

  // Steps until the routine has ended.
  bool RunToEnd(PomeloGame& game, platform::Routine routine, int maxFrames = 60) {
    const platform::RoutineHandle handle = platform::StartRoutine(game, std::move(routine));
    for (int i = 0; i < maxFrames && !platform::RoutineScheduler::Current()->IsDone(handle); ++i) m_runtime.Step(1);
    return platform::RoutineScheduler::Current()->IsDone(handle);
  }

  platform::World& world() { return m_runtime.GetWorld(); }
  const std::filesystem::path& DataDir() const { return m_data.Path(); }

  LogRecorder log;

 private:
  static platform::RuntimeOptions Options(std::filesystem::path content) {
    platform::RuntimeOptions options;
    options.contentDir = std::move(content);
    return options;
  }

  TempFolder m_data;

 protected:
  platform::Runtime m_runtime;
};
