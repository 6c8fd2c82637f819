/*
 * Serves the social screens as a thin layer over the town's character view: the two picture calls
 * forward to character_view, while Spawn checks its inputs and makes the avatar copy itself.
 */
#include "social/avatar_view.h"

#include <string>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"
#include "town/world/character_view_picture.h"

namespace social_avatar {

void ConnectPicture(CharacterViewCtrl& view, platform::RawImage* picture) {
  character_view::ConnectPicture(view, picture);
}

void ReleasePicture(CharacterViewCtrl* view, platform::RawImage* picture) {
  character_view::ReleasePicture(view, picture);
}

PlayerAvatar* Spawn(const TownPlayer& player, CharacterViewCtrl& view, CharViewRotate_UICtrl* rotate,
                    const char* owner) {
  const PlayerAvatar* origin = player.m_avatar.Get();
  platform::GameObject* parent = view.TargetParent();
  // Both are checked before anything is copied, so a refused call leaves the rotate control as it
  // was. When both are missing, the log names the avatar alone.
  if (origin == nullptr || parent == nullptr) {
    OpalLog::Warning(std::string("[Social] ") + owner + ": " +
                     (origin == nullptr ? "the player template carries no avatar" : "the view has no target parent"));
    return nullptr;
  }
  PlayerAvatar* avatar = COpalAutoCore::Inst().InstantiateT<PlayerAvatar>(origin, *parent, false);
  // A failed copy returns null without a log line of its own, so callers must test the result.
  if (avatar == nullptr) return nullptr;
  avatar->GetGameObject().SetName(player.GetGameObject().Name());
  if (rotate != nullptr) rotate->SetChar(&avatar->GetGameObject());
  return avatar;
}

}  // namespace social_avatar
