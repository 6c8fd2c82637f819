/*
 * Keeps one list of labels that is emptied by the first call in a new frame, whether that call
 * adds or reads, so no separate per-frame clear is needed.
 */
#include "platform/ui/immediate_gui.h"

#include "platform/core/clock.h"

namespace platform {
namespace {

struct GuiFrame {
  std::int64_t frame = -1;
  std::vector<GuiLabel> labels;
};

GuiFrame& Current() {
  static GuiFrame frame;
  if (frame.frame != Time::FrameCount()) {
    frame.labels.clear();
    frame.frame = Time::FrameCount();
  }
  return frame;
}

}  // namespace

void Gui::Label(const ScreenRect& rect, std::string text, const GuiStyle& style) {
  Current().labels.push_back(GuiLabel{rect, std::move(text), style});
}

const std::vector<GuiLabel>& Gui::Labels() { return Current().labels; }

void Gui::Reset() { Current() = GuiFrame{}; }

}  // namespace platform
