#pragma once
// Immediate-mode overlay labels, drawn during the draw phase. Headless runs
// draw nothing and keep the labels of the current frame for tests.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/input/screen.h"
#include "platform/ui/text_anchor.h"

namespace platform {

struct GuiStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;
  glm::vec4 textColor{1.0f};
};

struct GuiLabel {
  ScreenRect rect;
  std::string text;
  GuiStyle style;
};

class Gui {
 public:
  static void Label(const ScreenRect& rect, std::string text, const GuiStyle& style);
  // The labels drawn in the current frame.
  static const std::vector<GuiLabel>& Labels();
  static void Reset();
};

}  // namespace platform
