#pragma once
// The friends screen's tab bar: three tabs, each button showing its page
// and then running the callback the screen set for it, and a delayed press
// behind a blocking background, so a page reloads a moment after a change.
#include <functional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class TownFriendsList_TabControl : public OpalComponent {
 public:
  enum Tab : int { Main = 0, Request = 1, Recommend = 2 };

  std::vector<platform::Ref<platform::Button>> tabButtons;
  std::vector<platform::Ref<platform::Text>> tabButtonTexts;
  std::vector<platform::Ref<platform::GameObject>> tabs;
  platform::Ref<platform::GameObject> blockBG;
  FIELDS(tabButtons, tabButtonTexts, tabs, blockBG)

  // Read when a tab is pressed, so the screen may set them after binding.
  std::function<void()> mainPageCallBack;
  std::function<void()> requestPageCallBack;
  std::function<void()> recommedPageCallBack;

  void Initial();
  // Selects and shows a tab, then runs `callback` (not the tab's own).
  void ToTab(int tab, const std::function<void()>& callback);
  void SetSelectedTabButton(int tab);
  void ShowTab(int tab);
  // Presses the tab's button after `seconds` of game time, behind the
  // blocking background.
  void WaitSwitchTab(int tab, double seconds);
  platform::Routine DoWaitSwitchTab(int tab, double seconds);
  int ShownTab() const { return m_shown; }

 private:
  void press(int tab);
  int m_shown = -1;
};

