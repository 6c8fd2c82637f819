#pragma once
// Timelines: a director plays an authored duration on the game clock, holds
// its time when paused and stops at its end. Screens rewind one to show its
// first pose, play it and wait until it no longer plays; a drawing backend
// reads the time to pose what the timeline animates.
//
// The tracks of the timeline (timeline.h) live on the director's children.
// Its graph is built at the first play or evaluation and lives until the
// director stops; each evaluation runs every track with the clips' weights.
// The graph's root speed scales how fast time runs while playing (0 holds
// the timeline without leaving the playing state).
#include <vector>

#include "platform/core/listeners.h"
#include "platform/object/object.h"
#include "platform/object/reflection.h"

namespace platform {

class TimelineTrack;

enum class PlayState : int { Paused = 0, Playing = 1 };

class PlayableDirector : public Component {
 public:
  double m_duration = 0.0;
  bool m_playOnAwake = false;
  FIELDS(m_duration, m_playOnAwake)

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Play();
  void Pause();
  // Back to the start, not playing; the graph is destroyed and, when one
  // was built, the stopped event is raised.
  void Stop();
  double Time() const { return m_time; }
  void SetTime(double time);
  // Applies the current time's pose: every track runs at the current time.
  void Evaluate();
  double Duration() const { return m_duration; }
  PlayState State() const { return m_state; }
  bool IsPlaying() const { return m_state == PlayState::Playing; }

  bool HasGraph() const { return m_graph; }
  double RootSpeed() const { return m_rootSpeed; }
  void SetRootSpeed(double speed) { m_rootSpeed = speed; }
  // Tracks on the director's children, in child order (groups' tracks
  // after their group's place); the root tracks are those not in a group.
  std::vector<TimelineTrack*> Tracks() const;
  std::vector<TimelineTrack*> RootTracks() const;
  // Raised when the director stops: at its end, or by `Stop`.
  ListenerList<PlayableDirector&>& Stopped() { return m_stopped; }

  int PlayCount() const { return m_plays; }
  int EvaluateCount() const { return m_evaluations; }

 private:
  void buildGraph();
  void destroyGraph();
  void collectTracks(std::vector<TimelineTrack*>& tracks, std::vector<bool>& roots) const;

  PlayState m_state = PlayState::Paused;
  double m_time = 0.0;
  double m_rootSpeed = 1.0;
  bool m_graph = false;
  int m_plays = 0;
  int m_evaluations = 0;
  std::vector<Ref<TimelineTrack>> m_trackRefs;
  std::vector<float> m_weights;
  ListenerList<PlayableDirector&> m_stopped;
};

}  // namespace platform
