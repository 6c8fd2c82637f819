#include "social/avatar_view.h"

#include <algorithm>
#include <string>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"

namespace social_avatar {

void ConnectPicture(CharacterViewCtrl& view, platform::RawImage* picture) {
  auto* camera = view.GetGameObject().GetComponent<platform::Camera>();
  if (camera == nullptr || picture == nullptr) return;
  platform::RenderTexture* texture = camera->TargetTexture();
  if (texture == nullptr) {
    texture = &platform::World::Current()->CreateAsset<platform::RenderTexture>();
    if (const auto* rect = picture->GetGameObject().GetComponent<platform::RectTransform>()) {
      const glm::vec2 size = rect->WorldRect().size;
      texture->SetSize(std::max(16, static_cast<int>(size.x)), std::max(16, static_cast<int>(size.y)));
    }
    camera->SetTargetTexture(texture);
  }
  picture->SetTexture(texture);
}

void ReleasePicture(CharacterViewCtrl* view, platform::RawImage* picture) {
  auto* camera = view != nullptr ? view->GetGameObject().GetComponent<platform::Camera>() : nullptr;
  platform::RenderTexture* texture = camera != nullptr ? camera->TargetTexture() : nullptr;
  if (texture == nullptr && picture != nullptr) texture = picture->Texture();
  if (texture == nullptr) return;
  if (picture != nullptr) picture->SetTexture(nullptr);
  if (camera != nullptr) camera->SetTargetTexture(nullptr);
  platform::World::Current()->DestroyAsset(*texture);
}

PlayerAvatar* Spawn(const TownPlayer& player, CharacterViewCtrl& view, CharViewRotate_UICtrl* rotate,
                    const char* owner) {
  const PlayerAvatar* origin = player.m_avatar.Get();
  platform::GameObject* parent = view.TargetParent();
  if (origin == nullptr || parent == nullptr) {
    OpalLog::Warning(std::string("[Social] ") + owner + ": " +
                     (origin == nullptr ? "the player template carries no avatar" : "the view has no target parent"));
    return nullptr;
  }
  PlayerAvatar* avatar = COpalAutoCore::Inst().InstantiateT<PlayerAvatar>(origin, *parent, false);
  if (avatar == nullptr) return nullptr;
  avatar->GetGameObject().SetName(player.GetGameObject().Name());
  if (rotate != nullptr) rotate->SetChar(&avatar->GetGameObject());
  return avatar;
}

}  // namespace social_avatar
