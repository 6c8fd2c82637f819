#include "platform/runtime/runtime.h"

#include "platform/audio/audio.h"
#include "platform/content/content_cache.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/save_settle.h"

namespace platform {

Runtime::Runtime(RuntimeOptions options)
    : m_options(std::move(options)), m_world(), m_content(m_world, m_catalog), m_scenes(m_world, m_catalog) {
  m_previous = m__current;
  MakeCurrent();
  m_scenes.SetLoadFrames(m_options.sceneLoadFrames);
  SetSaveSettling(m_options.settleWrites);
  if (m_options.seed) {
    Random::Seed(*m_options.seed);
  } else {
    Random::SeedFromEnvironment();
  }
  if (!m_options.contentDir.empty()) {
    std::string error;
    if (!m_catalog.Load(m_options.contentDir, &error)) Log::Error("[Platform] Content: " + error);
  }
}

Runtime::~Runtime() {
  // Objects go first, while the scheduler and the clock still answer their
  // destroy hooks; routines after them.
  m_world.DestroyAll();
  m_routines.Clear();
  for (auto it = m_shutdownHooks.rbegin(); it != m_shutdownHooks.rend(); ++it) (*it)();
  // What the destroy and shutdown hooks saved is on the device before the
  // runtime is gone.
  SaveQueue::Shared().Drain();
  SetSaveSettling(m_previous != nullptr && m_previous->m_options.settleWrites);
  if (m_previous != nullptr) {
    m_previous->MakeCurrent();
  } else {
    m__current = nullptr;
    FrameClock::SetCurrent(nullptr);
    World::SetCurrent(nullptr);
    RoutineScheduler::SetCurrent(nullptr);
    SceneManager::SetCurrent(nullptr);
    ContentService::SetCurrent(nullptr);
  }
}

void Runtime::MakeCurrent() {
  m__current = this;
  FrameClock::SetCurrent(&m_clock);
  World::SetCurrent(&m_world);
  RoutineScheduler::SetCurrent(&m_routines);
  SceneManager::SetCurrent(&m_scenes);
  ContentService::SetCurrent(&m_content);
}

void Runtime::AddShutdownHook(std::function<void()> hook) { m_shutdownHooks.push_back(std::move(hook)); }

void Runtime::AddStartupHook(std::function<void()> hook) { m_startupHooks.push_back(std::move(hook)); }

bool Runtime::Boot(const std::string& address) {
  if (m_booted) {
    Log::Error("[Platform] Runtime.Boot(): already booted");
    return false;
  }
  m_booted = true;
  const ContentCache::Pass reads;
  for (auto& hook : m_startupHooks) hook();
  const std::string first = address.empty() ? m_catalog.FirstScene() : address;
  if (first.empty()) {
    Log::Error("[Platform] Runtime.Boot(): no first scene");
    return false;
  }
  return m_scenes.LoadNow(first, LoadSceneMode::Single).has_value();
}

void Runtime::Step(int frames) {
  for (int i = 0; i < frames && !m_quit; ++i) StepWithDelta(m_options.fixedDelta);
}

void Runtime::StepWithDelta(double delta) {
  if (m_quit) return;
  m_clock.BeginFrame(delta);
  RunFrame();
}

// The frame, phase by phase. This is the only place that fixes their order.
void Runtime::RunFrame() {
  // The content read in one frame takes in the files' changes once.
  const ContentCache::Pass reads;
  m_clock.SetPhase(FramePhase::Input);
  // The one point of the frame where the save writer's work is settled:
  // every save queued by the frames before is on the device (or failed)
  // now, so an answer that waits for one comes on the same frame on any
  // machine and under any load.
  SetSaveSettling(m_options.settleWrites);
  if (m_options.settleWrites) SaveQueue::Shared().Drain();
  // Loads and downloads that finished since the last frame complete first,
  // so the frame's routines already see them done.
  m_content.Poll();
  SaveQueue::Shared().LogFailures();
  m_input.Raise();
  m_clock.SetPhase(FramePhase::FirstFrame);
  m_world.RunFirstFrame();
  m_clock.SetPhase(FramePhase::Update);
  m_world.RunUpdate();
  m_clock.SetPhase(FramePhase::Routines);
  m_routines.RunRoutines();
  m_clock.SetPhase(FramePhase::LateUpdate);
  m_world.RunLateUpdate();
  m_clock.SetPhase(FramePhase::PostStep);
  m_postStep.Raise();
  m_clock.SetPhase(FramePhase::Draw);
  m_draw.Raise();
  Audio::Backend().Update();
  m_clock.SetPhase(FramePhase::EndOfFrame);
  m_routines.RunEndOfFrame();
  m_clock.SetPhase(FramePhase::DeferredDestroy);
  m_world.RunDeferredDestroy();
  m_clock.SetPhase(FramePhase::SceneEvents);
  m_scenes.RunSceneEvents();
  m_clock.SetPhase(FramePhase::Idle);
}

void Runtime::Pause(bool paused) {
  m_world.Pause(paused);
  Audio::Backend().SetPaused(paused);
}

void Runtime::Quit() {
  if (m_quit) return;
  m_quit = true;
  m_world.Quit();
  // The quit hooks save: nothing queued may be lost when the process ends.
  SaveQueue::Shared().Drain();
}

}  // namespace platform
