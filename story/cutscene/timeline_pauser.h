#pragma once
// Pause points of a cut scene's timeline. A pause point is a pause clip on
// a root track named "Pause Track"; the timeline plays up to just before
// the clip and holds there (time frozen, still playing) until the next
// action, then jumps just past it, so the clip's own second never plays.
// A pause-block clip keeps the next action from jumping ahead while it
// plays (a resume at a held pause still works).
#include <cstdint>
#include <span>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/timeline.h"
#include "platform/ui/ui_event.h"

class TimelinePauser : public OpalComponent {
 public:
  static constexpr const char* TrackName = "Pause Track";
  static constexpr double PAUSE_TIMEDISTANCE = 0.00001;

  void Setup(platform::PlayableDirector* director);
  void Clear();
  // Called every frame by the pause track with its current time.
  void Simulate(double time);
  // The next action: resume a held pause, or jump ahead to the next one;
  // past the last one, skip the cut scene to its end.
  void DoNextButton();
  void Block(bool blocked) { isBlocked = blocked; }

  bool IsPaused() const { return m_isPaused; }
  void SetPaused(bool paused) { m_isPaused = paused; }
  bool IsBlocked() const { return isBlocked; }
  double PauseTime() const { return curPauseTime; }
  double ResumeTime() const { return curResumeTime; }
  int PauseIndex() const { return m_curPauseIdx; }
  platform::PlayableDirector* Director() const { return m_director.Get(); }

  platform::UiEvent<>::Id AddOnPause(platform::UiEvent<>::Fn call) { return m_onPauseEvent.AddListener(std::move(call)); }
  void RemoveOnPause(platform::UiEvent<>::Id id) { m_onPauseEvent.RemoveListener(id); }
  platform::UiEvent<>::Id AddOnResume(platform::UiEvent<>::Fn call) { return m_onResumeEvent.AddListener(std::move(call)); }
  void RemoveOnResume(platform::UiEvent<>::Id id) { m_onResumeEvent.RemoveListener(id); }

 private:
  void pause();
  void resume();
  void aimAt(std::size_t index);
  static void skip();

  platform::UiEvent<> m_onPauseEvent;
  platform::UiEvent<> m_onResumeEvent;
  platform::Ref<platform::PlayableDirector> m_director;
  double curPauseTime = 0.0;
  double curResumeTime = 0.0;
  bool isBlocked = false;
  std::vector<platform::TimelineClipTiming> m_pauseClips;
  std::int32_t m_curPauseIdx = 0;
  bool m_isPaused = false;
};

enum class PauseClipKind : std::int32_t { Pause = 0, Block = 1 };

struct PauseClipData {
  double start = 0.0;
  double duration = 1.0;
  PauseClipKind kind = PauseClipKind::Pause;
  FIELDS(start, duration, kind)
};

// The pause points and pause blocks of a timeline, bound to its pauser.
// Pause clips last exactly one second: their length is set when the track
// is read, so the pauser and the played timeline agree on where each ends.
class PauseTrack : public platform::TimelineTrackT<PauseClipData> {
 public:
  platform::Ref<TimelinePauser> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)

  PauseTrack() { m_trackName = TimelinePauser::TrackName; }
  void Awake() override { Normalise(); }
  void Normalise();
  void OnGraphStart(platform::PlayableDirector&) override;
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
  void OnGraphStop(platform::PlayableDirector&) override;

 private:
  std::vector<bool> m_blockPlaying;
};
