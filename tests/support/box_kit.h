#pragma once
// Reading and answering the message boxes up now, by their shown text.
#include <string>
#include <vector>

#include "tests/net/protocol/game_framework.h"

namespace box_kit {

// The text of each box up now, in the order of OpenBoxList.
inline std::vector<std::string> OpenBoxTexts() {
  std::vector<std::string> out;
  for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
  return out;
}

// Clicks button `index` of the shown button group of the box reading
// `text`; false when no such box or button is up. The caller steps on.
inline bool ClickOpenBox(const std::string& text, std::size_t index) {
  for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
    if (b.text != text) continue;
    for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
      if (!group.Root || !group.Root->ActiveSelf() || group.Buttons.size() <= index) continue;
      group.Buttons[index]->OnClick().Invoke();
      return true;
    }
  }
  return false;
}

}  // namespace box_kit
