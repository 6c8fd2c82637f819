/*
 * Weighs clips and delivers signals: each frame the signal track collects the markers after the
 * last evaluated time, up to the present one, and hands their signals to the bound receiver, which
 * runs the reactions kept under that name.
 */
#include "platform/anim/timeline.h"

#include "platform/anim/playable_director.h"

namespace platform {

float ClipWeight(const TimelineClipTiming& clip, double time) {
  if (clip.duration <= 0.0 || time < clip.start || time >= clip.End()) return 0.0f;
  double weight = 1.0;
  // With start 2 and easeIn 1, time 2.25 weighs 0.25.
  if (clip.easeIn > 0.0 && time < clip.start + clip.easeIn) weight = (time - clip.start) / clip.easeIn;
  if (clip.easeOut > 0.0 && time > clip.End() - clip.easeOut) {
    weight = std::min(weight, (clip.End() - time) / clip.easeOut);
  }
  // A clip that has begun always weighs something, so "is it playing"
  // reads from its weight alone.
  return std::max(static_cast<float>(weight), 1e-6f);
}

double ClipLocalTime(const TimelineClipTiming& clip, double time) {
  return (time - clip.start) * clip.timeScale + clip.clipIn;
}

void SignalReceiver::Receive(const std::string& signal) {
  ++m_received;
  const auto it = m_reactions.find(signal);
  if (it == m_reactions.end()) return;
  // Copied, since a reaction may add to this list while it is walked.
  const std::vector<Reaction> reactions = it->second;
  for (const Reaction& reaction : reactions) reaction(signal);
}

// Just under the start time, so a marker exactly there is still sent.
void SignalTrack::OnGraphStart(PlayableDirector& director) { m_lastTime = director.Time() - 1e-9; }

void SignalTrack::ProcessFrame(PlayableDirector&, double time, std::span<const float>) {
  SignalReceiver* receiver = m_binding.Get();
  // Standing still or going back sends nothing; markers ahead become due again.
  if (time <= m_lastTime) {
    m_lastTime = time;
    return;
  }
  std::vector<const SignalMarker*> due;
  for (const SignalMarker& marker : m_markers) {
    if (marker.time > m_lastTime && marker.time <= time) due.push_back(&marker);
  }
  std::stable_sort(due.begin(), due.end(), [](const SignalMarker* a, const SignalMarker* b) { return a->time < b->time; });
  m_lastTime = time;
  if (receiver == nullptr) return;
  // Names are copied first: a reaction may change m_markers, which `due` points into.
  std::vector<std::string> signals;
  for (const SignalMarker* marker : due) signals.push_back(marker->signal);
  for (const std::string& signal : signals) receiver->Receive(signal);
}

}  // namespace platform
