#pragma once
// Timeline tracks. A director's timeline is the tracks on its object's
// children: a track component on a direct child is a root track; a track on
// a child of an object holding a `TimelineGroupTrack` belongs to that group.
// Each track keeps its clips (timing plus the clip's own data, authored as
// fields) and is its own mixer: while the director's graph lives (from its
// first play until it stops), every evaluation hands each track the time and
// each clip's weight (above 0 while the clip plays, ramped over its ease-in
// and ease-out), and the track acts on the object it is bound to.
//
// Custom tracks derive `TimelineTrackT<Clip>`, where `Clip` is a struct
// with `start` and `duration` (seconds) and optionally `easeIn`, `easeOut`,
// `clipIn` and `clipSpeed`, plus its data fields.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/reflection.h"

namespace platform {

class PlayableDirector;

// The timing of one clip, as every track sees it.
struct TimelineClipTiming {
  double start = 0.0;
  double duration = 0.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  double clipIn = 0.0;
  double timeScale = 1.0;
  double End() const { return start + duration; }
};

// The weight of a clip at `time`: 0 outside [start, end), ramped linearly
// over its ease-in and ease-out, 1 between them.
float ClipWeight(const TimelineClipTiming& clip, double time);
// The clip's own time at the track's `time`.
double ClipLocalTime(const TimelineClipTiming& clip, double time);

class TimelineTrack : public Component {
 public:
  std::string m_trackName;
  bool m_muted = false;

  virtual std::size_t ClipCount() const = 0;
  virtual TimelineClipTiming ClipTiming(std::size_t index) const = 0;
  // Lets a graph change a clip's length as it is built (fixed-length clips).
  virtual void SetClipDuration(std::size_t index, double duration) = 0;

  // The graph's life: built at the first play, destroyed when the director
  // stops. `ProcessFrame` runs at every evaluation in between.
  virtual void OnGraphStart(PlayableDirector&) {}
  virtual void ProcessFrame(PlayableDirector& director, double time, std::span<const float> weights) = 0;
  virtual void OnGraphStop(PlayableDirector&) {}

  // A data-only track of another kind answers false: it is not run.
  virtual bool IsMixerTrack() const { return true; }
};

template <class Clip>
class TimelineTrackT : public TimelineTrack {
 public:
  std::vector<Clip> m_clips;

  std::size_t ClipCount() const override { return m_clips.size(); }
  TimelineClipTiming ClipTiming(std::size_t index) const override {
    const Clip& c = m_clips[index];
    TimelineClipTiming t;
    t.start = c.start;
    t.duration = c.duration;
    if constexpr (requires { c.easeIn; }) t.easeIn = c.easeIn;
    if constexpr (requires { c.easeOut; }) t.easeOut = c.easeOut;
    if constexpr (requires { c.clipIn; }) t.clipIn = c.clipIn;
    if constexpr (requires { c.clipSpeed; }) t.timeScale = c.clipSpeed;
    return t;
  }
  void SetClipDuration(std::size_t index, double duration) override {
    if (index < m_clips.size()) m_clips[index].duration = duration;
  }
};

// Groups root tracks on its children; plays nothing itself.
class TimelineGroupTrack : public Component {
 public:
  std::string m_trackName;
  FIELDS(m_trackName)
};

// Receives the signals of a signal track by name.
class SignalReceiver : public Component {
 public:
  using Reaction = std::function<void(const std::string& signal)>;
  void AddReaction(const std::string& signal, Reaction reaction) { m_reactions[signal].push_back(std::move(reaction)); }
  void Receive(const std::string& signal);
  int ReceivedCount() const { return m_received; }

 private:
  std::map<std::string, std::vector<Reaction>> m_reactions;
  int m_received = 0;
};

struct SignalMarker {
  double time = 0.0;
  std::string signal;
  FIELDS(time, signal)
};

// Sends each marker's signal to the bound receiver once the timeline's time
// passes it while playing forward; a jump over markers sends each of them,
// in time order.
class SignalTrack : public TimelineTrack {
 public:
  std::vector<SignalMarker> m_markers;
  Ref<SignalReceiver> m_binding;
  FIELDS(m_trackName, m_muted, m_markers, m_binding)

  std::size_t ClipCount() const override { return 0; }
  TimelineClipTiming ClipTiming(std::size_t) const override { return {}; }
  void SetClipDuration(std::size_t, double) override {}
  void OnGraphStart(PlayableDirector& director) override;
  void ProcessFrame(PlayableDirector& director, double time, std::span<const float> weights) override;

 private:
  double m_lastTime = -1.0;
};

}  // namespace platform
