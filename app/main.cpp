// The game: boots the framework, then runs frames in a window on the real
// clock until the window is closed, or headless (or offscreen for a
// screenshot) for the frames asked for, and quits through the same path.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "platform/core/log.h"
#include "platform/render/render_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"

namespace {

// A screenshot draws offscreen; else a window when a display is there and
// headless was not asked for.
platform::BackendKind ChooseMode(const CommandLine& cl) {
  if (!cl.screenshot.empty()) return platform::BackendKind::Offscreen;
  if (cl.headless || !platform::DisplayPresent()) return platform::BackendKind::Headless;
  return platform::BackendKind::Window;
}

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
  // The backend exists before boot, so the first scene already sees the
  // window's screen size.
  platform::BackendOptions render;
  render.mode = ChooseMode(*cl);
  const std::unique_ptr<platform::RenderBackend> backend = platform::CreateRenderBackend(render);
  runtime.OnInput().Add([&backend] { backend->PollEvents(); });
  runtime.OnDraw().Add([&backend] { backend->DrawFrame(); });
  if (!runtime.Boot()) return 1;
  if (backend->Kind() == platform::BackendKind::Window) {
    // The real clock, paced by the display's refresh; a long stall (a
    // dragged window) counts as a quarter of a second at most.
    if (backend->RefreshRate() > 0) runtime.SetTargetFrameRate(backend->RefreshRate());
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; !backend->CloseRequested() && !runtime.HasQuit(); ++frame) {
      if (cl->framesGiven && frame >= cl->frames) break;
      const auto now = std::chrono::steady_clock::now();
      const double delta = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
      last = now;
      runtime.StepWithDelta(frame == 0 ? runtime.FixedDelta() : delta);
    }
  } else if (!cl->screenshot.empty()) {
    runtime.Step(cl->frames - 1);
    backend->RequestScreenshot(cl->screenshot);
    runtime.Step(1);
  } else {
    runtime.Step(cl->frames);
  }
  runtime.Quit();
  if (!cl->screenshot.empty()) {
    if (!backend->ScreenshotError().empty()) {
      platform::Log::Error("[Pomelo] screenshot: " + backend->ScreenshotError());
      return 1;
    }
    platform::Log::Info("[Pomelo] screenshot of frame " + std::to_string(cl->frames) + " written to " + cl->screenshot);
  }
  return 0;
}
