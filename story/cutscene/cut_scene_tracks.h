#pragma once
// The other custom tracks of a cut scene: background music started and
// stopped by clips, one-shot interface sounds, skeletal figures set by skin
// and animation (simply, or by state with mixing), and the timeline's own
// speed. Each track acts on the first clip that weighs (the lowest index)
// only when that clip changes, so a held pause never repeats a sound.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/timeline.h"
#include "platform/audio/audio.h"

// The lowest input with a weight above 0; -1 when none weighs.
int FirstWeighted(std::span<const float> weights);

struct PomeloBGMSoundClip {
  double start = 0.0;
  double duration = 1.0;
  double clipIn = 0.0;
  double clipSpeed = 1.0;
  platform::Ref<platform::AudioClip> clip;
  bool IsEndStop = false;
  FIELDS(start, duration, clipIn, clipSpeed, clip, IsEndStop)
};

// Music starts when a clip begins and goes on after it, unless that clip
// stops it at its end.
class PomeloBGMSoundTrack : public platform::TimelineTrackT<PomeloBGMSoundClip> {
 public:
  FIELDS(m_trackName, m_muted, m_clips)
  void OnGraphStart(platform::PlayableDirector&) override { m_oldIdx = -1; }
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;

 private:
  int m_oldIdx = -1;
};

struct PomeloUISoundClip {
  double start = 0.0;
  double duration = 0.1;
  platform::Ref<platform::AudioClip> clip;
  FIELDS(start, duration, clip)
};

// Each clip sounds once as it begins; every clip lasts 0.1 s.
class PomeloUISoundTrack : public platform::TimelineTrackT<PomeloUISoundClip> {
 public:
  static constexpr float kClipSeconds = 0.1f;
  FIELDS(m_trackName, m_muted, m_clips)
  void OnGraphStart(platform::PlayableDirector&) override;
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;

 private:
  int m_oldIdx = -1;
};

// A skeletal figure shown in the interface.
class PomeloSkeletonUICtrl : public platform::Component {
 public:
  platform::Ref<platform::SkeletonAnimation> m_skeletonGraphic;
  FIELDS(m_skeletonGraphic)

  void ApplySkin(const std::string& skin);
  void SetAnimation(const std::string& animation, bool loop, float timeScale);
  void SetEmpty();
};

struct PomeloSkeletonUIClip {
  double start = 0.0;
  double duration = 1.0;
  double clipIn = 0.0;
  double clipSpeed = 1.0;
  std::string SkinName;
  std::string newAnimationReferenceAsset;
  bool IsLoop = false;
  FIELDS(start, duration, clipIn, clipSpeed, SkinName, newAnimationReferenceAsset, IsLoop)
};

class PomeloSkeletonUITrack : public platform::TimelineTrackT<PomeloSkeletonUIClip> {
 public:
  platform::Ref<PomeloSkeletonUICtrl> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)
  void OnGraphStart(platform::PlayableDirector&) override { m_oldIdx = -1; }
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;

 private:
  int m_oldIdx = -1;
};

struct PomeloTimelineSpeedClip {
  double start = 0.0;
  double duration = 1.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  float timeScale = 1.0f;
  FIELDS(start, duration, easeIn, easeOut, timeScale)
};

// The timeline runs at the weighted blend of the playing clips' speeds,
// and at `defaultTimeScale` outside them.
class PomeloTimelineSpeedTrack : public platform::TimelineTrackT<PomeloTimelineSpeedClip> {
 public:
  float defaultTimeScale = 1.0f;
  FIELDS(m_trackName, m_muted, m_clips, defaultTimeScale)
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
  void OnGraphStop(platform::PlayableDirector& director) override;
};

struct SkeletonStateClip {
  double start = 0.0;
  double duration = 1.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  double clipIn = 0.0;
  double clipSpeed = 1.0;
  // An animation of the skeleton by name; empty: no reference (the track
  // fades to its empty animation).
  std::string animationReference;
  bool loop = true;
  bool customDuration = false;
  bool useBlendDuration = true;
  float mixDuration = 0.1f;
  float attachmentThreshold = 0.5f;
  float eventThreshold = 0.5f;
  float drawOrderThreshold = 0.5f;
  FIELDS(start, duration, easeIn, easeOut, clipIn, clipSpeed, animationReference, loop, customDuration,
         useBlendDuration, mixDuration, attachmentThreshold, eventThreshold, drawOrderThreshold)
};

class SkeletonStateTrack : public platform::TimelineTrackT<SkeletonStateClip> {
 public:
  std::int32_t trackIndex = 0;
  platform::Ref<platform::SkeletonAnimation> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, trackIndex, m_binding)
  void OnGraphStart(platform::PlayableDirector&) override { lastInputWeights.clear(); }
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;

 private:
  std::vector<float> lastInputWeights;
};

void RegisterCutSceneTrackTypes();
