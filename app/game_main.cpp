#include "app/game_main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/modal/modal_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/log.h"
#include "platform/render/render_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"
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

// A screenshot draws offscreen; else a window when a display is there and
// headless was not asked for.
platform::BackendKind ChooseMode(const CommandLine& cl) {
  if (!cl.screenshot.empty()) return platform::BackendKind::Offscreen;
  if (cl.headless || !platform::DisplayPresent()) return platform::BackendKind::Headless;
  return platform::BackendKind::Window;
}

bool StartSceneFailed() {
  const PomeloStartup* startup = PomeloStartup::FW();
  return startup != nullptr && startup->StartSceneFailed();
}

constexpr const char* kUnreadableSaveText = "#ID_ERROR_SAVE_UNREADABLE";
constexpr const char* kSaveFailedText = "#ID_ERROR_SAVE_FAILED";

// What a run holds in the storage layer: a fault and the notice of a failed
// save belong to one run.
class StorageRun {
 public:
  StorageRun() { platform::StorageFault::Clear(); }
  ~StorageRun() {
    platform::SaveQueue::Shared().SetFailureNotice(nullptr);
    platform::StorageFault::Clear();
  }
  StorageRun(const StorageRun&) = delete;
  StorageRun& operator=(const StorageRun&) = delete;

  // Once booted, a save that fails shows the player one box; the queue keeps
  // the text and tries again.
  static void NoticeFailedSaves() {
    platform::SaveQueue::Shared().SetFailureNotice([](const std::string&) {
      ModalSystem::RetryPostMsgBox(kSaveFailedText, VoidDelegate<>([] {}));
    });
  }
  // Whether the run must stop over a file it cannot read: at once when
  // nothing is drawn or there is no box to show; else the box is shown (a
  // window quits after its button, a screenshot run draws it in its last
  // frame and then stops).
  bool MustStop(bool drawn) {
    if (!platform::StorageFault::Raised()) return false;
    if (!drawn || ModalSystem::FW() == nullptr) return true;
    if (!m_boxShown) ModalSystem::SystemErrorMsg(kUnreadableSaveText, VoidDelegate<>([] {}));
    m_boxShown = true;
    return false;
  }

 private:
  bool m_boxShown = false;
};

}  // namespace

int RunGame(const std::vector<std::string>& args, const GameDevices& devices) {
  std::string error;
  const auto cl = ParseCommandLine(args, &error);
  if (!cl) {
    // The error quotes the argument (or $POMELO_SEED) as given: it goes
    // through the log, whose escaping keeps it one line, never raw.
    platform::Log::Error("pomelo: " + error);
    std::fputs(CommandLineHelp(), stderr);
    return kExitBadCommandLine;
  }
  if (cl->help) {
    std::fputs(CommandLineHelp(), stdout);
    return kExitOk;
  }
  const DataDirOverride dataDir(cl->dataDir);
  const platform::SkeletonRecordingOff quietSkeletons;
  StorageRun storage;
  // Two instances on one folder would overwrite each other's saves: the
  // folder is held for the whole run and a second instance stops here.
  const std::filesystem::path dir = platform::Storage::DataDir();
  const std::optional<platform::DataDirLock> lock = platform::DataDirLock::Acquire(dir, &error);
  if (!lock) {
    platform::Log::Error("[Pomelo] " + error + "; not starting");
    return kExitFailed;
  }
  // A folder that cannot be written would lose the whole session.
  if (!platform::Storage::CanWriteIn(dir, &error)) {
    platform::Log::Error("[Pomelo] the data folder " + dir.string() + " cannot be written (" + error +
                         "); not starting");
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
  PomeloStartup::StageName = cl->stage;
  RegisterFrameworkStartupHooks();
  if (devices.openSound) devices.openSound();
  if (devices.openPages) devices.openPages();
  // The backend exists before boot, so the first scene already sees the
  // window's screen size.
  platform::BackendOptions render;
  render.mode = ChooseMode(*cl);
  const std::unique_ptr<platform::RenderBackend> backend = platform::CreateRenderBackend(render);
  runtime.OnInput().Add([&backend] { backend->PollEvents(); });
  runtime.OnDraw().Add([&backend] { backend->DrawFrame(); });
  if (!runtime.Boot()) {
    platform::Log::Error("[Pomelo] the first scene did not load; not starting");
    return kExitFailed;
  }
  StorageRun::NoticeFailedSaves();
  const bool windowed = backend->Kind() == platform::BackendKind::Window;
  bool screenshotTaken = false;
  if (windowed) {
    // The real clock, paced by the display's refresh; a long stall (a
    // dragged window) counts as a quarter of a second at most.
    if (backend->RefreshRate() > 0) runtime.SetTargetFrameRate(backend->RefreshRate());
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0;
         !backend->CloseRequested() && !runtime.HasQuit() && !StartSceneFailed() && !storage.MustStop(windowed);
         ++frame) {
      if (cl->framesGiven && frame >= cl->frames) break;
      const auto now = std::chrono::steady_clock::now();
      const double delta = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
      last = now;
      runtime.StepWithDelta(frame == 0 ? runtime.FixedDelta() : delta);
    }
  } else {
    const bool drawn = !cl->screenshot.empty();
    const int frames = drawn ? cl->frames - 1 : cl->frames;
    bool stoppedEarly = false;
    for (int i = 0; i < frames && !StartSceneFailed(); ++i) {
      if (storage.MustStop(drawn)) {
        stoppedEarly = true;
        break;
      }
      runtime.Step();
    }
    if (drawn && !StartSceneFailed() && !stoppedEarly) {
      backend->RequestScreenshot(cl->screenshot);
      runtime.Step(1);
      screenshotTaken = true;
    }
  }
  const bool failed = StartSceneFailed();
  if (failed) {
    const std::string scene = cl->stage.empty() ? PomeloStartLoader::kStartScene : "of the stage " + cl->stage;
    platform::Log::Error("[Pomelo] the start scene " + scene + " did not load; quitting");
  }
  // Quitting saves nothing after a fault: the storage refuses every write.
  const bool stopped = platform::StorageFault::Raised();
  runtime.Quit();
  if (failed) return kExitFailed;
  // A run stopped by a file it cannot read still writes the screenshot of
  // its box, and exits 1 all the same.
  if (screenshotTaken) {
    if (!backend->ScreenshotError().empty()) {
      platform::Log::Error("[Pomelo] screenshot: " + backend->ScreenshotError());
      return kExitFailed;
    }
    platform::Log::Info("[Pomelo] screenshot of frame " + std::to_string(cl->frames) + " written to " + cl->screenshot);
  }
  return stopped ? kExitFailed : kExitOk;
}
