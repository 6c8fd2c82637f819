#pragma once
// The rich-text tags labels take (see `Text` in graphic.h), read one at a
// time by whoever walks a label's characters: the drawing and the
// measuring walk keep the same state, so both see the same sizes.
#include <cstddef>
#include <string_view>

#include <glm/vec4.hpp>

namespace platform {

struct RichState {
  glm::vec4 colors[8];
  int colorDepth = 0;
  int sizes[8];
  int sizeDepth = 0;
  int bold = 0;
  int italic = 0;
  int Size(int base) const { return sizeDepth > 0 ? sizes[sizeDepth - 1] : base; }
};

// The length of the tag at the start of `s` (applied to `state`; a size
// tag's pixels are multiplied by `scale`), or 0 when it is no tag and
// stands as text.
std::size_t ReadRichTag(std::string_view s, RichState& state, float scale);

}  // namespace platform
