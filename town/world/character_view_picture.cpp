/*
 * Makes a render texture on demand, lets a view's camera draw into it while an interface image
 * shows it, and later takes it from both and destroys it. The camera's target is the only record
 * that a texture exists, so connecting again reuses it.
 */
#include "town/world/character_view_picture.h"

#include <algorithm>

#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"

namespace character_view {

void ConnectPicture(CharacterViewCtrl& view, platform::RawImage* picture) {
  auto* camera = view.GetGameObject().GetComponent<platform::Camera>();
  if (camera == nullptr || picture == nullptr) return;
  platform::RenderTexture* texture = camera->TargetTexture();
  if (texture == nullptr) {
    texture = &platform::World::Current()->CreateAsset<platform::RenderTexture>();
    if (const auto* rect = picture->GetGameObject().GetComponent<platform::RectTransform>()) {
      const glm::vec2 size = rect->WorldRect().size;
      // Fractions are cut off and each side is at least 16, so a 300.7 by 0 rectangle gives 300 by
      // 16. A reused texture keeps its first size.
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
  // Both references are cleared before the texture they point to is destroyed.
  if (picture != nullptr) picture->SetTexture(nullptr);
  if (camera != nullptr) camera->SetTargetTexture(nullptr);
  platform::World::Current()->DestroyAsset(*texture);
}

}  // namespace character_view
