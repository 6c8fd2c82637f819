/*
 * Carries one viewer run from arguments to exit status in a fixed order: options, runtime over the
 * content directory, type registration, render backend, item table, scene, frames, shutdown. The
 * backend hangs on the runtime's input and draw events, so stepping the runtime is what drives it.
 * The item table comes back through a callback, so the runtime is stepped until that has run, and
 * the scene is built only after the table was read. A window run follows the clock; the other two
 * modes run a counted number of steps.
 */
#include "tools/model_viewer/viewer_main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_res.h"
#include "platform/anim/anim_types.h"
#include "platform/content/assets.h"
#include "platform/core/log.h"
#include "platform/render/render_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/world/tilemap.h"
#include "tools/model_viewer/mv_main.h"
#include "tools/model_viewer/viewer_scene.h"
#include "town/world/town_world_types.h"

namespace {

constexpr const char* kHelp =
    "usage: pomelo-viewer [--headless] [--frames N] [--screenshot FILE] [--content DIR]\n";

struct ViewerLine {
  bool headless = false;
  bool help = false;
  // Tells a typed --frames from the default of 120: a window run stops at the count only when it
  // was typed, while the other modes count either way.
  bool framesGiven = false;
  int frames = 120;
  std::string screenshot;
  std::string contentDir;
};

// One pass over the arguments, where an option with a value takes the next argument through ++i.
// The first bad argument fills `error` and ends the pass; a repeated option overwrites its earlier
// value. --help does not end the pass, so a bad option after it is still an error.
std::optional<ViewerLine> Parse(const std::vector<std::string>& args, std::string& error) {
  ViewerLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--headless") {
      line.headless = true;
    } else if (a == "--help") {
      line.help = true;
    } else if ((a == "--frames" || a == "--screenshot" || a == "--content") && !hasValue) {
      // Caught ahead of the branches below, which read args[++i] without a range test of their
      // own.
      error = a + " needs a value";
      return std::nullopt;
    } else if (a == "--frames") {
      const std::string& v = args[++i];
      // The length limit comes before stoi, so the largest number is 9999999 and stoi cannot
      // overflow. "000" passes the digit test and fails at the `< 1`.
      if (v.empty() || v.size() > 7 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
          std::stoi(v) < 1) {
        error = "--frames takes a whole number from 1";
        return std::nullopt;
      }
      line.frames = std::stoi(v);
      line.framesGiven = true;
    } else if (a == "--screenshot" || a == "--content") {
      const std::string& v = args[++i];
      // An empty string later means "not given", so it cannot be taken as a value.
      if (v.empty()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      (a == "--screenshot" ? line.screenshot : line.contentDir) = v;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return line;
}

// Follows the link to the running binary, so the result does not depend on the working directory.
// When the link cannot be read, the bare name is returned and is relative to that directory.
std::filesystem::path BesideBinary(const char* name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(name) : exe.parent_path() / name;
}

}  // namespace

int RunModelViewer(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<ViewerLine> line = Parse(args, error);
  if (!line) {
    std::fprintf(stderr, "pomelo-viewer: %s\n%s", error.c_str(), kHelp);
    return 2;
  }
  if (line->help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  platform::RuntimeOptions options;
  options.contentDir = line->contentDir.empty() ? BesideBinary("content") : std::filesystem::path(line->contentDir);
  platform::Runtime runtime(options);
  if (runtime.Catalog().Entries().empty()) {
    platform::Log::Error("[Viewer] no content in " + options.contentDir.string());
    return 1;
  }
  RegisterFrameworkTypes();
  platform::RegisterAnimTypes();
  platform::RegisterWorldTypes();
  RegisterTownWorldTypes();
  RegisterModelViewerTypes();
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();

  platform::BackendOptions render;
  // A screenshot path wins over --headless. Without one, a machine with no display runs headless
  // even when that was not asked for.
  render.mode = !line->screenshot.empty()                      ? platform::BackendKind::Offscreen
                : line->headless || !platform::DisplayPresent() ? platform::BackendKind::Headless
                                                                : platform::BackendKind::Window;
  render.width = 1280;
  render.height = 720;
  const std::unique_ptr<platform::RenderBackend> backend = platform::CreateRenderBackend(render);
  runtime.OnInput().Add([&backend] { backend->PollEvents(); });
  runtime.OnDraw().Add([&backend] { backend->DrawFrame(); });

  // The table arrives through the catalogue like any asset.
  bool tableDone = false;
  // Kept apart from tableDone so that a missing or unreadable table ends the wait at once instead
  // of using up all its steps.
  bool tableRead = false;
  OpalRes::DisposableAssetT<platform::TextAsset>(
      MVMain::kItemTable, VoidDelegate<COpalAssetT<platform::TextAsset>&>([&](COpalAssetT<platform::TextAsset>& h) {
        tableDone = true;
        const platform::TextAsset* text = h.AssetT();
        if (text == nullptr) {
          platform::Log::Error(std::string(".co_persistent() : Not found, ") + MVMain::kItemTable);
          return;
        }
        tableRead = MVMain::LoadItemTable(text->Text());
      }));
  // At most 600 steps. Running out leaves tableRead false, which ends the run the same way as a
  // missing table.
  for (int i = 0; i < 600 && !tableDone; ++i) runtime.Step();
  if (!tableRead) {
    runtime.Quit();
    return 1;
  }
  const ModelViewerScene scene = BuildModelViewer(runtime.GetWorld());
  MVMain::LoadItemIcons(*scene.viewport.Get());

  if (backend->Kind() == platform::BackendKind::Window) {
    if (backend->RefreshRate() > 0) runtime.SetTargetFrameRate(backend->RefreshRate());
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; !backend->CloseRequested() && !runtime.HasQuit(); ++frame) {
      if (line->framesGiven && frame >= line->frames) break;
      const auto now = std::chrono::steady_clock::now();
      // A long stall counts as a quarter second at most: after a 2 s pause the world moves on by
      // 0.25 s.
      const double delta = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
      last = now;
      // The first frame has no earlier one to measure from, so it takes the fixed step.
      runtime.StepWithDelta(frame == 0 ? runtime.FixedDelta() : delta);
    }
  } else {
    // One step is held back for the screenshot: --frames 120 runs 119 steps, then asks for the
    // shot and runs the last one with the request pending.
    const int frames = line->screenshot.empty() ? line->frames : line->frames - 1;
    for (int i = 0; i < frames; ++i) runtime.Step();
    if (!line->screenshot.empty()) {
      backend->RequestScreenshot(line->screenshot);
      runtime.Step(1);
    }
  }
  runtime.Quit();
  MVMain::__Reset();
  if (!line->screenshot.empty()) {
    if (!backend->ScreenshotError().empty()) {
      platform::Log::Error("[Viewer] screenshot: " + backend->ScreenshotError());
      return 1;
    }
    platform::Log::Info("[Viewer] screenshot written to " + line->screenshot);
  }
  return 0;
}
