#pragma once
// One run of the engine. Everything the game touches hangs off it; the
// static facades (`Time`, `World::Current()`, ...) answer for the runtime
// alive now, so each test makes its own and starts from nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/catalog.h"
#include "platform/content/content_service.h"
#include "platform/core/clock.h"
#include "platform/core/listeners.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"

namespace platform {

struct RuntimeOptions {
  double fixedDelta = 1.0 / 60.0;
  std::filesystem::path contentDir;  // empty: no catalogue
  std::optional<std::uint64_t> seed;  // none: $POMELO_SEED, else unseeded
  int sceneLoadFrames = 1;            // frames a scene load or unload takes (0: inside the call)
  // Whether each frame first waits for the saves queued before it to reach
  // the device, so what a frame sees never depends on how fast the disk or
  // the machine is (headless and offscreen runs, tests). A window keeps
  // the real clock and never waits on the disk.
  bool settleWrites = true;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current() { return m__current; }

  // Hooks that run once, in registration order, before the first scene.
  void AddStartupHook(std::function<void()> hook);
  // Runs the start-up hooks, then loads the first scene (the catalogue's
  // "firstScene" when `address` is empty). Answers false when the scene
  // could not be loaded; the error is logged.
  bool Boot(const std::string& address = {});

  // Runs `frames` whole frames of the fixed delta.
  void Step(int frames = 1);
  // One frame with the given unscaled delta (windowed runs feed the
  // measured delta, capped).
  void StepWithDelta(double delta);

  // Hooks that run when the runtime goes, after every object: systems with
  // process-wide state reset it here, so the next runtime starts clean.
  void AddShutdownHook(std::function<void()> hook);

  void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
  // See `RuntimeOptions::settleWrites`.
  void SetSettleWrites(bool settle) { m_options.settleWrites = settle; }
  bool SettlesWrites() const { return m_options.settleWrites; }
  int TargetFrameRate() const { return m_targetFrameRate; }

  void Pause(bool paused);
  // Quit hooks of every live component, then every object is destroyed.
  void Quit();
  bool HasQuit() const { return m_quit; }

  // Game code of the input, post-step and draw phases.
  ListenerList<>& OnInput() { return m_input; }
  ListenerList<>& OnPostStep() { return m_postStep; }
  ListenerList<>& OnDraw() { return m_draw; }

  FrameClock& Clock() { return m_clock; }
  World& GetWorld() { return m_world; }
  RoutineScheduler& Routines() { return m_routines; }
  ContentCatalog& Catalog() { return m_catalog; }
  ContentService& Content() { return m_content; }
  SceneManager& Scenes() { return m_scenes; }
  double FixedDelta() const { return m_options.fixedDelta; }

 private:
  void RunFrame();

  void MakeCurrent();

  static inline Runtime* m__current = nullptr;
  // A runtime made while another lives (a test inside a fixture) hands the
  // static facades back to it when it goes.
  Runtime* m_previous = nullptr;
  RuntimeOptions m_options;
  FrameClock m_clock;
  ContentCatalog m_catalog;
  RoutineScheduler m_routines;
  World m_world;
  ContentService m_content;
  SceneManager m_scenes;
  ListenerList<> m_input;
  ListenerList<> m_postStep;
  ListenerList<> m_draw;
  std::vector<std::function<void()>> m_startupHooks;
  std::vector<std::function<void()>> m_shutdownHooks;
  int m_targetFrameRate = 60;
  bool m_booted = false;
  bool m_quit = false;
};

}  // namespace platform
