#pragma once
// Added to the viewer's avatar copy: lists the clips of the avatar's
// animator for the controls' dropdown. Playing a chosen clip is a hook
// the viewer calls after each equip and unequip; it plays nothing yet.
#include <optional>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "town/world/player_avatar.h"

class AvatarAnimCtrl final : public platform::Component {
 public:
  platform::Ref<PlayerAvatar> avatar;

  void Awake() override { avatar = platform::Ref<PlayerAvatar>(GetGameObject().GetComponent<PlayerAvatar>()); }
  // The controller's clip names in its order, each once; none (and one
  // error line) without an avatar or without its animator.
  std::optional<std::vector<std::string>> GetAnimClipNames() const;
  void PlayAnimClip(const std::string& clipName) { (void)clipName; }
};
