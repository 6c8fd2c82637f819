/*
 * Plays the skill cut-in and swaps the figure's skin and animation in step with a timeline.
 * ShowSkillCut hands the borrowed figure to the figure control, plays the director and waits for
 * it to end. While a graph runs, the track passes each frame's weights to its mixer, which calls
 * ApplySkin and then SetAnimation on the bound control. A process-wide flag keeps cut-ins from
 * overlapping, and m_playing records which player holds it.
 */
#include "match/screens/hud/match_skill_cut.h"

#include "platform/object/world.h"

void MatchSkeletonUICtrl::SetSkeletonView(platform::GameObject& parent, platform::SkeletonAnimation* view) {
  m_skeletonView = view;
  parent.GetTransform().localScale = {m_scale, m_scale, 1.0f};
}

// Slots go back to the setup pose so that they take the new skin's attachments instead of keeping
// the earlier skin's. Applying the animation state afterwards restores the running animation's
// pose within the same call.
void MatchSkeletonUICtrl::ApplySkin(const std::string& skinName) {
  platform::SkeletonAnimation* view = m_skeletonView.Get();
  if (view == nullptr || view->GetSkeleton() == nullptr) return;
  platform::Skeleton& skeleton = *view->GetSkeleton();
  skeleton.SetSkin(skinName);
  skeleton.SetSlotsToSetupPose();
  if (platform::AnimationState* state = view->GetAnimationState()) state->Apply(skeleton);
}

void MatchSkeletonUICtrl::SetAnimation(const std::string& animation, bool loop) {
  platform::SkeletonAnimation* view = m_skeletonView.Get();
  if (view == nullptr || view->GetAnimationState() == nullptr) return;
  view->GetAnimationState()->SetAnimation(0, animation, loop);
}

// The lowest index with a positive weight wins, even in a cross-fade: weights {0, 0.3, 0.7} select
// input 1. A gap with no weight, or an input without a clip, leaves m_oldIndex alone, so coming
// back to the same clip does not restart it.
void MatchSkeletonUIMixerBehaviour::ProcessFrame(MatchSkeletonUICtrl* bound, const std::vector<float>& weights,
                                                 const std::vector<const MatchSkeletonUIBehaviour*>& clips) {
  if (bound == nullptr || bound->IsDestroyed()) return;
  int active = -1;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0.0f) {
      active = static_cast<int>(i);
      break;
    }
  }
  if (active == m_oldIndex) return;
  const MatchSkeletonUIBehaviour* clip =
      active >= 0 && static_cast<std::size_t>(active) < clips.size() ? clips[static_cast<std::size_t>(active)] : nullptr;
  if (clip == nullptr) return;
  bound->ApplySkin(clip->SkinName);
  bound->SetAnimation(clip->AnimationName, clip->IsLoop);
  m_oldIndex = active;
}

platform::TimelineClipTiming MatchSkeletonUITrack::ClipTiming(std::size_t index) const {
  platform::TimelineClipTiming t;
  t.start = m_clips[index].start;
  t.duration = m_clips[index].m_template.Duration;
  return t;
}

void MatchSkeletonUITrack::SetClipDuration(std::size_t index, double duration) {
  if (index < m_clips.size()) m_clips[index].m_template.Duration = duration;
}

// A new graph: a new mixer (so the first active clip is always applied)
// and fresh copies of the clips' behaviours.
void MatchSkeletonUITrack::OnGraphStart(platform::PlayableDirector&) {
  m_mixer = MatchSkeletonUIMixerBehaviour{};
  m_instances.clear();
  for (const MatchSkeletonUIClip& clip : m_clips) m_instances.push_back(clip.m_template);
  m_inputs.clear();
  // The pointers are taken in a second pass, once m_instances has its final size; growing the
  // vector while collecting them could move the elements and leave earlier pointers dangling.
  for (const MatchSkeletonUIBehaviour& behaviour : m_instances) m_inputs.push_back(&behaviour);
}

void MatchSkeletonUITrack::ProcessFrame(platform::PlayableDirector&, double, std::span<const float> weights) {
  // Clips added or removed since the graph started have no matching copies, so the frame is
  // skipped.
  if (m_inputs.size() != m_clips.size()) return;
  m_weights.assign(weights.begin(), weights.end());
  m_mixer.ProcessFrame(m_binding.Get(), m_weights, m_inputs);
}

platform::Routine MatchSkillCutCtrl::ShowSkillCut(platform::Ref<platform::GameObject> figure,
                                                  platform::Ref<platform::SkeletonAnimation> skeletonView) {
  // One cut-in at a time across every player: a request while one plays
  // is dropped, not queued.
  if (s_isPlaying) co_return;
  // The shared flag shuts out other players, while m_playing lets OnDestroy release that flag only
  // if this player took it.
  s_isPlaying = true;
  m_playing = true;
  platform::World& world = *platform::World::Current();
  if (platform::GameObject* f = figure.Get()) {
    f->GetTransform().localPosition = glm::vec3(0.0f);
    f->GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (platform::RectTransform* root = m_skeletonRoot.Get()) world.SetParent(*f, &root->GetGameObject(), false);
    f->SetActive(true);
    if (MatchSkeletonUICtrl* ui = m_skeletonUI.Get()) ui->SetSkeletonView(*f, skeletonView.Get());
  }
  GetGameObject().SetActive(true);
  platform::Ref<platform::PlayableDirector> director = m_director;
  if (platform::PlayableDirector* d = director.Get()) d->Play();
  while (director.Get() != nullptr && director.Get()->IsPlaying()) co_yield platform::WaitNextFrame{};
  GetGameObject().SetActive(false);
  // Looked up again because the figure may have been destroyed during the wait.
  if (platform::GameObject* f = figure.Get()) {
    f->SetActive(false);
    world.SetParent(*f, nullptr, true);
  }
  m_playing = false;
  s_isPlaying = false;
}

// A cut-in cut short (its scene unloaded, or the view hosting its routine
// went) must not block the cut-ins of the next stage.
void MatchSkillCutCtrl::OnDestroy() {
  if (m_playing) s_isPlaying = false;
  m_playing = false;
}
