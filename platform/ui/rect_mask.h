#pragma once
// Clips the element's subtree to its rectangle: drawing keeps only what lies
// inside, and pointer hits under it count only inside. Masks nest: an
// element is clipped by every live mask at or above it.
#include <optional>

#include "platform/object/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class RectMask : public Component {
 public:
  // The mask's own rectangle in screen pixels (origin lower left); empty
  // without a rectangle transform.
  UiRect ClipRect() const;
};

// The screen rectangle an element is drawn in: the intersection of every
// live mask at or above it; none when no mask clips it. An element whose
// masks do not overlap gets an empty rectangle.
std::optional<UiRect> ClipRectOf(const GameObject& element);

}  // namespace platform
