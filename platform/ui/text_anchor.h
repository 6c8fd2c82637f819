#pragma once
// Where text sits in its rectangle.
#include <cstdint>

namespace platform {

enum class TextAnchor : std::int32_t {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2, MiddleLeft = 3, MiddleCenter = 4,
  MiddleRight = 5, LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

}  // namespace platform
