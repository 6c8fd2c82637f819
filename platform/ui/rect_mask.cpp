/*
 * Walks from an element up to the root and narrows the clip at each live mask; an empty optional
 * means unclipped, which differs from a clip of zero size.
 */
#include "platform/ui/rect_mask.h"

#include <glm/common.hpp>

namespace platform {

UiRect RectMask::ClipRect() const {
  const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
  return rt != nullptr ? rt->WorldRect() : UiRect{};
}

std::optional<UiRect> ClipRectOf(const GameObject& element) {
  std::optional<UiRect> clip;
  for (const GameObject* o = &element; o != nullptr; o = o->Parent()) {
    for (const RectMask* mask : o->GetComponents<RectMask>()) {
      if (!mask->IsLive()) continue;
      const UiRect r = mask->ClipRect();
      if (!clip) {
        clip = r;
        continue;
      }
      const glm::vec2 lo = glm::max(clip->min, r.min);
      const glm::vec2 hi = glm::min(clip->Max(), r.Max());
      // Masks that do not overlap give a negative extent, which is raised to zero here.
      clip = UiRect{lo, glm::max(hi - lo, glm::vec2{0.0f})};
    }
  }
  return clip;
}

}  // namespace platform
