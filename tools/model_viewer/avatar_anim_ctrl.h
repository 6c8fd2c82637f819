#pragma once
// Added to the viewer's avatar copy: lists the clips of the avatar's
// animator for the controls' dropdown, and plays a chosen clip through that
// animator (the one the town drives), which the viewer asks for after each
// equip and unequip. A clip that does not loop is played again each time it
// has played through or the animator has left its state, so the chosen
// clip stays on show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "town/world/player_avatar.h"

class AvatarAnimCtrl final : public platform::Component {
 public:
  platform::Ref<PlayerAvatar> avatar;
  bool hasAnimState = false;
  std::int32_t animStateNameHash = 0;
  bool animIsLooping = false;

  void Awake() override { avatar = platform::Ref<PlayerAvatar>(GetGameObject().GetComponent<PlayerAvatar>()); }
  void Update() override;
  // The controller's clip names in its order, each once; none (and one
  // error line) without an avatar or without its animator.
  std::optional<std::vector<std::string>> GetAnimClipNames() const;
  // Plays the first base-layer state that plays the clip, from its start;
  // a name no state plays logs one error line and changes nothing.
  void PlayAnimClip(const std::string& clipName);

  // The 32-bit hash a state's name is kept by (FNV-1a).
  static std::int32_t StateNameHash(std::string_view name);

 private:
  std::string m_animStateName;
};
