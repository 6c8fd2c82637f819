#pragma once
// The skill cut-in players and the control of a skeletal figure on a
// screen. Every cut-in borrows the one figure the main view loaded; only
// one plays at a time across the process, a request while one plays is
// dropped. The skeleton timeline track applies each clip's skin and
// animation once, when the clip becomes active.
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/timeline.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/rect_transform.h"

class MatchSkeletonUICtrl : public OpalComponent {
 public:
  float m_scale = 1.0f;
  FIELDS(m_scale)

  void SetSkeletonView(platform::GameObject& parent, platform::SkeletonAnimation* view);
  void ApplySkin(const std::string& skinName);
  void SetAnimation(const std::string& animation, bool loop);
  platform::SkeletonAnimation* SkeletonView() const { return m_skeletonView.Get(); }

 private:
  platform::Ref<platform::SkeletonAnimation> m_skeletonView;
};

// One clip's data on the skeleton track.
struct MatchSkeletonUIBehaviour {
  std::string SkinName;
  std::string AnimationName;
  bool IsLoop = false;
  double Duration = std::numeric_limits<double>::infinity();
  FIELDS(SkinName, AnimationName, IsLoop, Duration)
};

// The track's mixer: applies the first weighted clip when it becomes the
// active one, never again while it stays so.
class MatchSkeletonUIMixerBehaviour {
 public:
  // `weights[i]` is input i's weight this frame, `clips[i]` its data (none
  // for an input without a clip).
  void ProcessFrame(MatchSkeletonUICtrl* bound, const std::vector<float>& weights,
                    const std::vector<const MatchSkeletonUIBehaviour*>& clips);
  int OldIndex() const { return m_oldIndex; }

 private:
  int m_oldIndex = -1;
};

// A clip of the skeleton track: where it starts and the behaviour it is
// made from; it lasts the behaviour's `Duration`.
struct MatchSkeletonUIClip {
  double start = 0.0;
  MatchSkeletonUIBehaviour m_template;
  FIELDS(start, m_template)
};
// The cut-in timelines' clips add nothing of their own.
using MatchSkillSkeletonUIClip = MatchSkeletonUIClip;

// Drives the bound figure control from its clips while the timeline plays:
// each clip's skin and animation are applied once, when it becomes the
// active clip (the lowest weighted input).
class MatchSkeletonUITrack : public platform::TimelineTrack {
 public:
  std::vector<MatchSkeletonUIClip> m_clips;
  platform::Ref<MatchSkeletonUICtrl> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)

  std::size_t ClipCount() const override { return m_clips.size(); }
  platform::TimelineClipTiming ClipTiming(std::size_t index) const override;
  void SetClipDuration(std::size_t index, double duration) override;
  void OnGraphStart(platform::PlayableDirector&) override;
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
  void OnGraphStop(platform::PlayableDirector&) override { m_instances.clear(); }

  const MatchSkeletonUIMixerBehaviour& Mixer() const { return m_mixer; }

 private:
  // The clips' behaviours of this play, each a copy of its template.
  std::vector<MatchSkeletonUIBehaviour> m_instances;
  std::vector<const MatchSkeletonUIBehaviour*> m_inputs;
  std::vector<float> m_weights;
  MatchSkeletonUIMixerBehaviour m_mixer;
};

class MatchSkillCutCtrl : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> m_skeletonRoot;
  platform::Ref<platform::PlayableDirector> m_director;
  platform::Ref<MatchSkeletonUICtrl> m_skeletonUI;
  FIELDS(m_skeletonRoot, m_director, m_skeletonUI)

  // The cut-in with the borrowed figure; started by the main view, which
  // does not wait on it.
  platform::Routine ShowSkillCut(platform::Ref<platform::GameObject> figure,
                                 platform::Ref<platform::SkeletonAnimation> skeletonView);

  static bool IsPlaying() { return s_isPlaying; }
  // The stage scene went: a cut-in cut short by it must not block the next
  // stage's.
  static void __ResetPlaying() { s_isPlaying = false; }

  void OnDestroy() override;

 private:
  static inline bool s_isPlaying = false;
  bool m_playing = false;
};
