/*
 * Drives music, interface sounds, skeletal figures and the timeline's speed from the clip weights
 * of each frame. The sound and figure tracks reduce the weights to one clip index and act only
 * when it differs from the index kept in `m_oldIdx`, so a clip starts once and not on every frame.
 * The skeleton state track instead compares each clip's weight with its last one and starts the
 * clip as it rises from 0. The speed track keeps no clip index: it blends the speeds anew on each
 * frame, unless the timeline is held.
 */
#include "story/cutscene/cut_scene_tracks.h"

#include "framework/app/media/opal_sound_manager.h"
#include "platform/anim/playable_director.h"
#include "platform/object/component_registry.h"

namespace {

// Null while there is no sound manager; the tracks then stay silent but still follow their clips.
OpalSoundManagerCore* Sound() { return OpalSoundManagerCore::IsExist() ? OpalSoundManagerCore::DInst() : nullptr; }

constexpr float kEmptyMix = 0.5f;

}  // namespace

// Where clips overlap, the earlier one in the list counts until its weight is 0: {0, 0.3, 0.7}
// gives 1. The result is -1 when no weight is positive.
int FirstWeighted(std::span<const float> weights) {
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0.0f) return static_cast<int>(i);
  }
  return -1;
}

// --- music --------------------------------------------------------------

void PomeloBGMSoundTrack::ProcessFrame(platform::PlayableDirector&, double, std::span<const float> weights) {
  const int idx = FirstWeighted(weights);
  // Without this the music would be started again on every frame of its clip.
  if (idx == m_oldIdx) return;
  OpalSoundManagerCore* sound = Sound();
  if (idx >= 0) {
    if (sound != nullptr) sound->PlayAudioByMusic(m_clips[static_cast<std::size_t>(idx)].clip.Get());
  } else if (m_oldIdx >= 0 && static_cast<std::size_t>(m_oldIdx) < m_clips.size() &&
             m_clips[static_cast<std::size_t>(m_oldIdx)].IsEndStop) {
    // Reached only when the music runs into a gap and the clip just left asks for a stop;
    // otherwise the music plays on through the gap. Going straight from one clip to the next makes
    // no stop call.
    if (sound != nullptr) sound->StopAudio(OpalAudioType::Music);
  }
  // Recorded even without a sound manager, so a manager that appears in mid-clip does not start
  // that clip late.
  m_oldIdx = idx;
}

// --- interface sounds ---------------------------------------------------

void PomeloUISoundTrack::OnGraphStart(platform::PlayableDirector&) {
  // Clearing the index lets a replay sound its first clip even if the last run ended in that same
  // clip. The loop below gives every clip the same fixed length, whatever its data said.
  m_oldIdx = -1;
  for (PomeloUISoundClip& clip : m_clips) clip.duration = static_cast<double>(kClipSeconds);
}

void PomeloUISoundTrack::ProcessFrame(platform::PlayableDirector&, double, std::span<const float> weights) {
  const int idx = FirstWeighted(weights);
  if (idx == m_oldIdx) return;
  // Leaving a clip stops nothing, so the sound plays out. A gap sets the index to -1, and coming
  // back to the same clip therefore sounds it again.
  if (idx >= 0) {
    if (OpalSoundManagerCore* sound = Sound()) sound->PlayAudioByUI(m_clips[static_cast<std::size_t>(idx)].clip.Get());
  }
  m_oldIdx = idx;
}

// --- skeletal figures ---------------------------------------------------

void PomeloSkeletonUICtrl::ApplySkin(const std::string& skin) {
  platform::SkeletonAnimation* graphic = m_skeletonGraphic.Get();
  platform::Skeleton* skeleton = graphic != nullptr ? graphic->GetSkeleton() : nullptr;
  if (skeleton == nullptr) return;
  // The order matters: the slots go back to their setup pose so that they take their attachments
  // from the new skin, and applying the animation state afterwards puts the current pose back over
  // that reset.
  skeleton->SetSkin(skin);
  skeleton->SetSlotsToSetupPose();
  if (platform::AnimationState* state = graphic->GetAnimationState()) state->Apply(*skeleton);
}

void PomeloSkeletonUICtrl::SetAnimation(const std::string& animation, bool loop, float timeScale) {
  platform::SkeletonAnimation* graphic = m_skeletonGraphic.Get();
  if (graphic == nullptr) return;
  // The speed is set on the whole figure, not on the one animation, so it stays in force until the
  // next call, also while `SetEmpty` fades the figure out.
  graphic->SetTimeScale(timeScale);
  if (platform::AnimationState* state = graphic->GetAnimationState()) state->SetAnimation(0, animation, loop);
}

void PomeloSkeletonUICtrl::SetEmpty() {
  platform::SkeletonAnimation* graphic = m_skeletonGraphic.Get();
  platform::AnimationState* state = graphic != nullptr ? graphic->GetAnimationState() : nullptr;
  if (state == nullptr) return;
  // The figure blends to no animation over `kEmptyMix`, and the empty entry is given that same
  // length.
  if (platform::TrackEntryPtr entry = state->SetEmptyAnimation(0, kEmptyMix)) entry->SetAnimationEnd(kEmptyMix);
}

void PomeloSkeletonUITrack::ProcessFrame(platform::PlayableDirector&, double, std::span<const float> weights) {
  PomeloSkeletonUICtrl* figure = m_binding.Get();
  // Returning before `m_oldIdx` changes means that a figure bound later still gets the clip then
  // in force.
  if (figure == nullptr) return;
  const int idx = FirstWeighted(weights);
  if (idx == m_oldIdx) return;
  if (idx >= 0) {
    const PomeloSkeletonUIClip& clip = m_clips[static_cast<std::size_t>(idx)];
    // The skin goes first: `ApplySkin` poses the skeleton with the animation still current, and
    // the clip's animation then takes over on track 0.
    figure->ApplySkin(clip.SkinName);
    figure->SetAnimation(clip.newAnimationReferenceAsset, clip.IsLoop, static_cast<float>(clip.clipSpeed));
  } else if (m_oldIdx >= 0) {
    figure->SetEmpty();
  }
  m_oldIdx = idx;
}

// --- speed --------------------------------------------------------------

void PomeloTimelineSpeedTrack::ProcessFrame(platform::PlayableDirector& director, double, std::span<const float> weights) {
  // A timeline held at a pause point keeps its speed of 0: the pause, not
  // the speed track, decides when it moves again.
  if (director.RootSpeed() == 0.0) return;
  // Whatever weight the clips leave free goes to the default speed. A clip of speed 0.5 at weight
  // 0.4 with a default of 1 gives 0.2 + 0.6 = 0.8; at full weight the default drops out.
  double sum = 0.0;
  double total = 0.0;
  for (std::size_t i = 0; i < weights.size() && i < m_clips.size(); ++i) {
    sum += static_cast<double>(weights[i]) * static_cast<double>(m_clips[i].timeScale);
    total += static_cast<double>(weights[i]);
  }
  if (FirstWeighted(weights) < 0) {
    director.SetRootSpeed(defaultTimeScale);
    return;
  }
  director.SetRootSpeed(sum + (1.0 - total) * static_cast<double>(defaultTimeScale));
}

// Set without the check for a held pause, so a timeline stopped at a pause point does not keep its
// speed of 0.
void PomeloTimelineSpeedTrack::OnGraphStop(platform::PlayableDirector& director) { director.SetRootSpeed(defaultTimeScale); }

// --- skeleton states ----------------------------------------------------

void SkeletonStateTrack::ProcessFrame(platform::PlayableDirector&, double time, std::span<const float> weights) {
  platform::SkeletonAnimation* graphic = m_binding.Get();
  platform::AnimationState* state = graphic != nullptr ? graphic->GetAnimationState() : nullptr;
  if (state == nullptr) return;
  // Growing the list sets all remembered weights to 0, so a clip already weighted on the first
  // frame counts as newly entered.
  if (lastInputWeights.size() < weights.size()) lastInputWeights.assign(weights.size(), 0.0f);
  for (std::size_t i = 0; i < weights.size() && i < m_clips.size(); ++i) {
    const float last = lastInputWeights[i];
    lastInputWeights[i] = weights[i];
    // Only the step from 0 to a positive weight starts a clip: weights of 0, 0.2, 1 and 0 over
    // four frames start it once, at 0.2. The last weight is stored before this test so that it
    // stays current on frames that start nothing.
    if (!(last == 0.0f && weights[i] > 0.0f)) continue;
    const SkeletonStateClip& clip = m_clips[i];
    // A clip without an animation fades the track out, over its own mix time if it has one, else
    // over the skeleton's default, or at once when there is no skeleton data.
    if (clip.animationReference.empty()) {
      const platform::SkeletonData::Ptr& data = graphic->GetSkeletonData();
      const float mix = clip.customDuration ? clip.mixDuration : (data != nullptr ? data->DefaultMix() : 0.0f);
      state->SetEmptyAnimation(trackIndex, mix);
    } else if (platform::TrackEntryPtr entry = state->SetAnimation(trackIndex, clip.animationReference, clip.loop)) {
      const platform::TimelineClipTiming timing = ClipTiming(i);
      const auto speed = static_cast<float>(timing.timeScale);
      entry->SetEventThreshold(clip.eventThreshold);
      entry->SetDrawOrderThreshold(clip.drawOrderThreshold);
      // The entry takes its time from the position inside the clip, so a jump into the middle of a
      // clip does not begin the animation at its first frame.
      entry->SetTrackTime(static_cast<float>(platform::ClipLocalTime(timing, time)) * speed);
      entry->SetTimeScale(speed);
      entry->SetAttachmentThreshold(clip.attachmentThreshold);
      // Without a custom duration the entry keeps the mix time that `SetAnimation` gave it.
      if (clip.customDuration) entry->SetMixDuration(clip.mixDuration);
    }
    // The new pose shows in this frame.
    state->Update(0.0f);
    if (platform::Skeleton* skeleton = graphic->GetSkeleton()) state->Apply(*skeleton);
  }
}

void RegisterCutSceneTrackTypes() {
  platform::ComponentRegistry::Register<PomeloBGMSoundTrack>("PomeloBGMSoundTrack");
  platform::ComponentRegistry::Register<PomeloUISoundTrack>("PomeloUISoundTrack");
  platform::ComponentRegistry::Register<PomeloSkeletonUICtrl>("PomeloSkeletonUICtrl");
  platform::ComponentRegistry::Register<PomeloSkeletonUITrack>("PomeloSkeletonUITrack");
  platform::ComponentRegistry::Register<PomeloTimelineSpeedTrack>("PomeloTimelineSpeedTrack");
  platform::ComponentRegistry::Register<SkeletonStateTrack>("SkeletonStateTrack");
}
