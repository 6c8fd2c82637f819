#include "platform/anim/playable_director.h"

#include <algorithm>

#include "platform/core/clock.h"

namespace platform {

void PlayableDirector::Awake() {
  if (m_playOnAwake) Play();
}

void PlayableDirector::Update() {
  if (m_state != PlayState::Playing) return;
  m_time += Time::DeltaTime();
  // Summed frame steps fall a rounding error short of a duration they
  // should reach exactly (30 steps of 1/60 s give 0.49999999999999994).
  constexpr double kEndTolerance = 1e-9;
  if (m_time < m_duration - kEndTolerance) return;
  // A timeline that reaches its end holds its last pose and stops.
  m_time = m_duration;
  Evaluate();
  m_state = PlayState::Paused;
}

void PlayableDirector::Play() {
  ++m_plays;
  if (m_time >= m_duration) m_time = 0.0;
  Evaluate();
  // A timeline without length is over as soon as it starts.
  m_state = m_duration > 0.0 ? PlayState::Playing : PlayState::Paused;
}

void PlayableDirector::Pause() { m_state = PlayState::Paused; }

void PlayableDirector::Stop() {
  m_state = PlayState::Paused;
  m_time = 0.0;
}

void PlayableDirector::SetTime(double time) { m_time = std::clamp(time, 0.0, std::max(m_duration, 0.0)); }

}  // namespace platform
