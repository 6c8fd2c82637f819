/*
 * Plays the opening timeline once and then asks for the patch scene; enable poses the timeline and
 * starts the routine that waits for it.
 */
#include "game/boot/ci_logic.h"

#include "game/boot/boot_scene_loaders.h"
#include "platform/routine/scheduler.h"
#include <utility>

void CILogic::initialize() {}

void CILogic::enable() {
  // Evaluating at time 0 shows the opening's first pose before the routine plays it.
  if (platform::PlayableDirector* pd = m_openPD.Get()) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  // A later enable must not start a second routine, which would load the patch scene again.
  if (m_started) return;
  m_started = true;
  platform::StartRoutine(*this, co_logo());
}

platform::Routine CILogic::co_logo() {
  // The scene's job has ended once the first frame runs.
  co_yield platform::WaitNextFrame{};
  if (platform::PlayableDirector* pd = m_openPD.Get()) pd->Play();
  platform::WaitUntil ended{[this] {
    // With no director the wait ends at once, so the patch scene still loads.
    const platform::PlayableDirector* pd = m_openPD.Get();
    return pd == nullptr || !pd->IsPlaying();
  }};
  co_yield std::move(ended);
  CPatchSceneLoader::__Load();
}

void CILogic::play() { CPatchSceneLoader::__Load(); }
