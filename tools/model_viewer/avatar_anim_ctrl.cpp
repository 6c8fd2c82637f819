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
    if (std::find(names.begin(), names.end(), clip.name) == names.end()) names.push_back(clip.name);
  }
  return names;
}
