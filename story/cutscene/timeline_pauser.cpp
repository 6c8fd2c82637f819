/*
 * Holds a timeline at its pause clips and moves it on by request. Setup collects and sorts the
 * clips, and aimAt keeps the pause and resume times of the current one. While the graph plays,
 * PauseTrack passes block changes and then the time to the pauser, whose Simulate starts a hold;
 * DoNextButton resumes, jumps ahead or skips.
 */
#include "story/cutscene/timeline_pauser.h"

#include <algorithm>

#include "story/cutscene/cut_scene_mgr.h"

void TimelinePauser::Setup(platform::PlayableDirector* director) {
  if (director == nullptr) return;
  m_director = director;
  m_isPaused = false;
  m_pauseClips.clear();
  m_curPauseIdx = 0;
  for (platform::TimelineTrack* track : director->RootTracks()) {
    auto* pauses = dynamic_cast<PauseTrack*>(track);
    if (pauses == nullptr || track->m_trackName != TrackName) continue;
    pauses->Normalise();
    for (std::size_t i = 0; i < pauses->m_clips.size(); ++i) {
      if (pauses->m_clips[i].kind == PauseClipKind::Pause) m_pauseClips.push_back(pauses->ClipTiming(i));
    }
  }
  // The index walks forward only, so the clips must be in time order, even when they come from
  // several tracks.
  std::stable_sort(m_pauseClips.begin(), m_pauseClips.end(),
                   [](const platform::TimelineClipTiming& a, const platform::TimelineClipTiming& b) { return a.start < b.start; });
  aimAt(0);
}

void TimelinePauser::aimAt(std::size_t index) {
  platform::PlayableDirector* director = m_director.Get();
  if (index < m_pauseClips.size()) {
    // A clip from 5.0 to 6.0 pauses at 4.99999 and resumes at 6.00001, so neither time falls
    // inside the clip.
    curPauseTime = m_pauseClips[index].start - PAUSE_TIMEDISTANCE;
    curResumeTime = m_pauseClips[index].End() + PAUSE_TIMEDISTANCE;
  } else {
    // Past the last clip both times equal the duration, which makes DoNextButton choose skip.
    curPauseTime = curResumeTime = director != nullptr ? director->Duration() : 0.0;
  }
}

void TimelinePauser::Clear() {
  m_director = nullptr;
  isBlocked = false;
  m_isPaused = false;
}

void TimelinePauser::Simulate(double time) {
  if (m_director.Get() == nullptr || m_isPaused) return;
  if (m_curPauseIdx >= static_cast<std::int32_t>(m_pauseClips.size())) return;
  if (time > curPauseTime) pause();
}

void TimelinePauser::pause() {
  platform::PlayableDirector* director = m_director.Get();
  if (director == nullptr) return;
  // Set before Evaluate, because evaluating can reach Simulate again through the track, and the
  // flag stops a second pause.
  m_isPaused = true;
  director->SetTime(curPauseTime);
  director->Evaluate();
  director->SetRootSpeed(0.0);
  m_onPauseEvent.Invoke();
}

void TimelinePauser::resume() {
  platform::PlayableDirector* director = m_director.Get();
  if (director == nullptr) return;
  director->SetTime(curResumeTime);
  m_isPaused = false;
  // The aim moves to the next clip before Evaluate. The time now lies past the old pause time, so
  // Simulate would otherwise pause at the same clip again.
  ++m_curPauseIdx;
  aimAt(static_cast<std::size_t>(m_curPauseIdx));
  director->Evaluate();
  director->SetRootSpeed(1.0);
  m_onResumeEvent.Invoke();
}

void TimelinePauser::skip() {
  if (CutSceneMgr::IsExist()) CutSceneMgr::Inst()->Skip();
}

void TimelinePauser::DoNextButton() {
  platform::PlayableDirector* director = m_director.Get();
  if (director == nullptr) return;
  const double duration = director->Duration();
  if (m_isPaused) {
    // A pause clip that ends with the timeline has nothing after it: ending at 10.0 of 10.0, it
    // would resume at 10.00001, so the cut scene is skipped instead.
    if (curResumeTime < duration) {
      resume();
    } else {
      skip();
    }
    return;
  }
  if (isBlocked) return;
  if (curPauseTime < duration) {
    // Jump ahead: every track shows its state at the next pause point.
    pause();
  } else {
    skip();
  }
}

void PauseTrack::Normalise() {
  for (PauseClipData& clip : m_clips) {
    if (clip.kind == PauseClipKind::Pause) clip.duration = 1.0;
  }
}

void PauseTrack::OnGraphStart(platform::PlayableDirector&) {
  Normalise();
  m_blockPlaying.assign(m_clips.size(), false);
}

void PauseTrack::ProcessFrame(platform::PlayableDirector&, double time, std::span<const float> weights) {
  TimelinePauser* pauser = m_binding.Get();
  if (pauser == nullptr) return;
  m_blockPlaying.resize(m_clips.size(), false);
  for (std::size_t i = 0; i < m_clips.size() && i < weights.size(); ++i) {
    if (m_clips[i].kind != PauseClipKind::Block) continue;
    const bool playing = weights[i] > 0.0f;
    // Block is called on changes only, when a clip begins or ends, and not on every frame.
    if (playing && !m_blockPlaying[i]) pauser->Block(true);
    if (!playing && m_blockPlaying[i]) pauser->Block(false);
    m_blockPlaying[i] = playing;
  }
  pauser->Simulate(time);
}

void PauseTrack::OnGraphStop(platform::PlayableDirector&) {
  TimelinePauser* pauser = m_binding.Get();
  for (std::size_t i = 0; i < m_blockPlaying.size(); ++i) {
    // A graph stopped inside a block clip gets no later frame to end it, so the block is lifted
    // here.
    if (m_blockPlaying[i] && pauser != nullptr) pauser->Block(false);
  }
  m_blockPlaying.assign(m_clips.size(), false);
}
