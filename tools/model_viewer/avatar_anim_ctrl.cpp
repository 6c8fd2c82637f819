/*
 * Lists the clips of an avatar's animator and keeps one chosen clip showing on its base layer.
 * PlayAnimClip finds the state that plays a clip and stores its name, hash and loop flag; Update
 * then reads those fields and restarts the state if it does not loop. Until a clip has been found,
 * Update has nothing to replay.
 */
#include "tools/model_viewer/avatar_anim_ctrl.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "platform/anim/animator.h"

std::optional<std::vector<std::string>> AvatarAnimCtrl::GetAnimClipNames() const {
  const PlayerAvatar* a = avatar.Get();
  if (a == nullptr) {
    OpalLog::Error("avatar is null.");
    return std::nullopt;
  }
  const platform::Animator* anim = a->Anim.Get();
  if (anim == nullptr) {
    OpalLog::Error("avatar.anim is null.");
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const platform::AnimationClipInfo& clip : anim->Clips()) {
    // The linear search keeps the animator's order: walk, run, walk gives walk, run.
    if (std::find(names.begin(), names.end(), clip.name) == names.end()) names.push_back(clip.name);
  }
  return names;
}

std::int32_t AvatarAnimCtrl::StateNameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Without the cast, a byte such as 0xE9 would be sign-extended where char is signed and give
    // another hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

void AvatarAnimCtrl::PlayAnimClip(const std::string& clipName) {
  PlayerAvatar* a = avatar.Get();
  platform::Animator* anim = a != nullptr ? a->Anim.Get() : nullptr;
  if (anim == nullptr || anim->LayerCount() == 0) {
    OpalLog::Error("[Viewer] no animator plays the clip " + clipName);
    return;
  }
  const auto& states = anim->Controller().layers[0].states;
  const auto state = std::find_if(states.begin(), states.end(),
                                  [&](const platform::AnimatorStateData& s) { return !s.clip.empty() && s.clip == clipName; });
  if (state == states.end()) {
    OpalLog::Error("[Viewer] no state of the avatar's animator plays the clip " + clipName);
    return;
  }
  // Stored only once a state is found, so a failed request leaves the previous clip being
  // replayed.
  m_animStateName = state->name;
  animStateNameHash = StateNameHash(state->name);
  animIsLooping = state->loop;
  hasAnimState = true;
  anim->Play(m_animStateName, 0, 0.0f);
}

void AvatarAnimCtrl::Update() {
  if (animIsLooping || !hasAnimState) return;
  PlayerAvatar* a = avatar.Get();
  platform::Animator* anim = a != nullptr ? a->Anim.Get() : nullptr;
  if (anim == nullptr) return;
  const platform::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  // A normalized time of 1.0 is one full pass: 0.98 is left to run, 1.02 starts over.
  if (info.normalizedTime >= 1.0f || StateNameHash(info.name) != animStateNameHash) anim->Play(m_animStateName, 0, 0.0f);
}
