#pragma once
// Timelines, timing-only: a director plays an authored duration on the game
// clock, holds its time when paused and stops at its end. Screens rewind one
// to show its first pose, play it and wait until it no longer plays; a
// drawing backend reads the time to pose what the timeline animates.
#include "platform/object/object.h"
#include "platform/object/reflection.h"

namespace platform {

enum class PlayState : int { Paused = 0, Playing = 1 };

class PlayableDirector : public Component {
 public:
  double m_duration = 0.0;
  bool m_playOnAwake = false;
  FIELDS(m_duration, m_playOnAwake)

  void Awake() override;
  void Update() override;

  void Play();
  void Pause();
  // Back to the start, not playing.
  void Stop();
  double Time() const { return m_time; }
  void SetTime(double time);
  // Applies the current time's pose.
  void Evaluate() { ++m_evaluations; }
  double Duration() const { return m_duration; }
  PlayState State() const { return m_state; }
  bool IsPlaying() const { return m_state == PlayState::Playing; }

  int PlayCount() const { return m_plays; }
  int EvaluateCount() const { return m_evaluations; }

 private:
  PlayState m_state = PlayState::Paused;
  double m_time = 0.0;
  int m_plays = 0;
  int m_evaluations = 0;
};

}  // namespace platform
