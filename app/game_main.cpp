#include "app/game_main.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/command_line.h"
#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"

namespace {

std::filesystem::path BesideBinary(const char* name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(name) : exe.parent_path() / name;
}

// The `--data-dir` override holds for one run only.
class DataDirOverride {
 public:
  explicit DataDirOverride(const std::string& dir) : m_set(!dir.empty()) {
    if (m_set) platform::Storage::SetDataDir(dir);
  }
  ~DataDirOverride() {
    if (m_set) platform::Storage::ClearDataDirOverride();
  }
  DataDirOverride(const DataDirOverride&) = delete;
  DataDirOverride& operator=(const DataDirOverride&) = delete;

 private:
  bool m_set;
};

bool StartSceneFailed() {
  const PomeloStartup* startup = PomeloStartup::FW();
  return startup != nullptr && startup->StartSceneFailed();
}

}  // namespace

int RunGame(const std::vector<std::string>& args, const GameDevices& devices) {
  std::string error;
  const auto cl = ParseCommandLine(args, &error);
  if (!cl) {
    std::fprintf(stderr, "pomelo: %s\n%s", error.c_str(), CommandLineHelp());
    return kExitBadCommandLine;
  }
  if (cl->help) {
    std::fputs(CommandLineHelp(), stdout);
    return kExitOk;
  }
  const DataDirOverride dataDir(cl->dataDir);
  // Two instances on one folder would overwrite each other's saves: the
  // folder is held for the whole run and a second instance stops here.
  const std::optional<platform::DataDirLock> lock = platform::DataDirLock::Acquire(platform::Storage::DataDir(), &error);
  if (!lock) {
    platform::Log::Error("[Pomelo] " + error + "; not starting");
    return kExitFailed;
  }

  platform::RuntimeOptions options;
  options.contentDir = cl->contentDir.empty() ? BesideBinary("content") : std::filesystem::path(cl->contentDir);
  options.seed = cl->seed;
  platform::Runtime runtime(options);
  if (runtime.Catalog().Entries().empty()) {
    platform::Log::Error("[Pomelo] no content in " + options.contentDir.string());
    return kExitFailed;
  }
  RegisterGameTypes();
  RegisterGameServices();
  RegisterFrameworkStartupHooks();
  if (devices.openSound) devices.openSound();
  if (!runtime.Boot()) {
    platform::Log::Error("[Pomelo] the first scene did not load; not starting");
    return kExitFailed;
  }
  for (int i = 0; i < cl->frames && !StartSceneFailed(); ++i) runtime.Step();
  const bool failed = StartSceneFailed();
  if (failed) platform::Log::Error(std::string("[Pomelo] the start scene ") + PomeloStartLoader::kStartScene + " did not load; quitting");
  runtime.Quit();
  return failed ? kExitFailed : kExitOk;
}
