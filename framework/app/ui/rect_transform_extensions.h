#pragma once
#include "platform/ui/rect_transform.h"

class RectTransformExtensions {
 public:
  // Stretches the rectangle over its parent exactly.
  static void FullStretch(platform::RectTransform& rect) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
  }
};
