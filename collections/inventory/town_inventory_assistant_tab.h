#pragma once
// A tab of the assistant skin panel: one assistant, or a placeholder for
// assistants still to come. It shows whether its assistant is the current
// one, whether it is locked (no skin of it owned) and shown, and its new
// mark follows the assistant's red-dot position while it is enabled.
#include <functional>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/red_dot.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"

class TownInventoryAssistantTab_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> ApplyPanel;
  platform::Ref<platform::GameObject> LockPanel;
  platform::Ref<platform::GameObject> AssistantPanel;
  platform::Ref<platform::GameObject> SelectedPanel;
  platform::Ref<platform::GameObject> NewPanel;
  platform::Ref<platform::Text> LockText;
  FIELDS(ApplyPanel, LockPanel, AssistantPanel, SelectedPanel, NewPanel, LockText)

  // An assistant's tab: the click is bound only when unlocked; with a row,
  // the lock text names the assistant and the new mark follows its
  // position.
  void Setup(bool unlocked, const PersistentMatchAssist* row, std::function<void()> click);
  // A placeholder: the click answers, every panel but the button is off.
  void SetupLock(std::function<void()> click);
  void SetApply(bool on);
  void Select();
  void Unselect();
  bool IsLocked() const;
  RedDotPos PosKind() const { return m_posKind; }
  // The tab's own button (on the tab's object).
  void Click();

 protected:
  void initialize() override;
  // The mark listens again when the inventory gets its focus back.
  void enable() override;
  void disable() override;

 private:
  void bind();
  void unbind();

  RedDotPos m_posKind = RedDotPos::Inv_Assistant_POMELO;
  std::function<void()> m_click;
  VoidDelegate<int> m_redDot;
  bool m_hasRow = false;
  bool m_bound = false;
};
