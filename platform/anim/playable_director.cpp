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
  // Frame steps add up with round-off (thirty 1/60 s steps make a hair
  // under 0.5 s): a time that close to the end is the end.
  constexpr double kEndSlack = 1e-9;
  if (m_time < m_duration - kEndSlack) return;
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
