// The game, headless: boots the framework, runs the frames asked for, quits.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "platform/audio/sdl/sdl_mixer_backend.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"

namespace {

std::filesystem::path BesideBinary(const char* name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(name) : exe.parent_path() / name;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!cl) {
    std::fprintf(stderr, "pomelo: %s\n%s", error.c_str(), CommandLineHelp());
    return 2;
  }
  if (cl->help) {
    std::fputs(CommandLineHelp(), stdout);
    return 0;
  }
  if (!cl->dataDir.empty()) platform::Storage::SetDataDir(cl->dataDir);

  platform::RuntimeOptions options;
  options.contentDir = cl->contentDir.empty() ? BesideBinary("content") : std::filesystem::path(cl->contentDir);
  options.seed = cl->seed;
  platform::Runtime runtime(options);
  if (runtime.Catalog().Entries().empty()) {
    platform::Log::Error("[Pomelo] no content in " + options.contentDir.string());
    return 1;
  }
  RegisterGameTypes();
  RegisterGameServices();
  RegisterFrameworkStartupHooks();
  // Sound on the device when one opens; the silent backend otherwise.
  platform::UseSoundDevice();
  if (!runtime.Boot()) return 1;
  runtime.Step(cl->frames);
  runtime.Quit();
  return 0;
}
