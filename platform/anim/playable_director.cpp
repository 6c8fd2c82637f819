#include "platform/anim/playable_director.h"

#include <algorithm>

#include "platform/anim/timeline.h"
#include "platform/core/clock.h"

namespace platform {

void PlayableDirector::Awake() {
  if (m_playOnAwake) Play();
}

void PlayableDirector::Update() {
  if (m_state != PlayState::Playing) return;
  m_time += Time::DeltaTime() * m_rootSpeed;
  // Frame steps add up with round-off (thirty 1/60 s steps make a hair
  // under 0.5 s): a time that close to the end is the end.
  constexpr double kEndSlack = 1e-9;
  if (m_time < m_duration - kEndSlack) {
    if (m_graph) Evaluate();
    return;
  }
  // A timeline that reaches its end holds its last pose and stops.
  m_time = m_duration;
  Evaluate();
  m_state = PlayState::Paused;
  const bool hadGraph = m_graph;
  destroyGraph();
  if (hadGraph) m_stopped.Raise(*this);
}

void PlayableDirector::OnDestroy() { destroyGraph(); }

void PlayableDirector::Play() {
  ++m_plays;
  if (m_time >= m_duration) m_time = 0.0;
  if (!m_graph) buildGraph();
  Evaluate();
  // A timeline without length is over as soon as it starts.
  m_state = m_duration > 0.0 ? PlayState::Playing : PlayState::Paused;
}

void PlayableDirector::Pause() { m_state = PlayState::Paused; }

void PlayableDirector::Stop() {
  m_state = PlayState::Paused;
  m_time = 0.0;
  const bool hadGraph = m_graph;
  destroyGraph();
  if (hadGraph) m_stopped.Raise(*this);
}

void PlayableDirector::SetTime(double time) { m_time = std::clamp(time, 0.0, std::max(m_duration, 0.0)); }

void PlayableDirector::Evaluate() {
  ++m_evaluations;
  if (!m_graph) buildGraph();
  // A track may stop the director from inside its frame (a skip), or
  // evaluate it again (a pause jump): the walk ends once the graph is gone,
  // and the list it walks only changes when a new graph is built.
  for (std::size_t t = 0; t < m_trackRefs.size(); ++t) {
    if (!m_graph) return;
    TimelineTrack* track = m_trackRefs[t].Get();
    if (track == nullptr || track->m_muted || !track->IsMixerTrack()) continue;
    const std::size_t count = track->ClipCount();
    // Sized for the largest track when the graph was built, so a nested
    // evaluation never moves the list under an outer track's weights.
    if (m_weights.size() < count) m_weights.resize(count);
    float* weights = m_weights.data();
    for (std::size_t i = 0; i < count; ++i) weights[i] = ClipWeight(track->ClipTiming(i), m_time);
    track->ProcessFrame(*this, m_time, std::span<const float>(weights, count));
  }
}

void PlayableDirector::collectTracks(std::vector<TimelineTrack*>& tracks, std::vector<bool>& roots) const {
  tracks.clear();
  roots.clear();
  for (GameObject* child : GetGameObject().Children()) {
    for (TimelineTrack* track : child->GetComponents<TimelineTrack>()) {
      tracks.push_back(track);
      roots.push_back(true);
    }
    if (child->GetComponent<TimelineGroupTrack>() == nullptr) continue;
    for (GameObject* inner : child->Children()) {
      for (TimelineTrack* track : inner->GetComponents<TimelineTrack>()) {
        tracks.push_back(track);
        roots.push_back(false);
      }
    }
  }
}

std::vector<TimelineTrack*> PlayableDirector::Tracks() const {
  std::vector<TimelineTrack*> tracks;
  std::vector<bool> roots;
  collectTracks(tracks, roots);
  return tracks;
}

std::vector<TimelineTrack*> PlayableDirector::RootTracks() const {
  std::vector<TimelineTrack*> tracks;
  std::vector<bool> roots;
  collectTracks(tracks, roots);
  std::vector<TimelineTrack*> out;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (roots[i]) out.push_back(tracks[i]);
  }
  return out;
}

void PlayableDirector::buildGraph() {
  std::vector<TimelineTrack*> tracks;
  std::vector<bool> roots;
  collectTracks(tracks, roots);
  m_trackRefs.clear();
  std::size_t most = 0;
  for (TimelineTrack* track : tracks) {
    m_trackRefs.emplace_back(track);
    most = std::max(most, track->ClipCount());
  }
  m_weights.assign(most, 0.0f);
  m_graph = true;
  m_rootSpeed = 1.0;
  const std::vector<Ref<TimelineTrack>> started = m_trackRefs;
  for (const Ref<TimelineTrack>& ref : started) {
    if (TimelineTrack* track = ref.Get()) track->OnGraphStart(*this);
  }
}

void PlayableDirector::destroyGraph() {
  if (!m_graph) return;
  m_graph = false;
  const std::vector<Ref<TimelineTrack>> tracks = m_trackRefs;
  for (const Ref<TimelineTrack>& ref : tracks) {
    if (TimelineTrack* track = ref.Get()) track->OnGraphStop(*this);
  }
  m_rootSpeed = 1.0;
}

}  // namespace platform
