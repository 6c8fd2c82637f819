/*
 * A click on the tab runs the callback that the last Setup or SetupLock stored, and the tab's
 * state is shown by switching panels on and off. Setup with a row also ties the new mark to a
 * red-dot position; after that, enabling binds the listener and disabling unbinds it, with m_bound
 * keeping the two paired. The locked state has no field of its own and is read back from the lock
 * panel.
 */
#include "collections/inventory/town_inventory_assistant_tab.h"

#include <string>

#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/ui/selectable.h"
#include "ui/common/screen_ops.h"

namespace {

void Show(const platform::Ref<platform::GameObject>& ref, bool on) {
  if (platform::GameObject* o = ref.Get()) platform::World::Current()->SetActive(*o, on);
}

}  // namespace

void TownInventoryAssistantTab_UICtrl::initialize() {
  platform::Button* button = GetGameObject().GetComponent<platform::Button>();
  if (button == nullptr) return;
  const platform::Ref<TownInventoryAssistantTab_UICtrl> self(this);
  button->OnClick().AddListener([self] {
    if (TownInventoryAssistantTab_UICtrl* tab = self.Get()) tab->Click();
  });
}

void TownInventoryAssistantTab_UICtrl::Click() {
  if (m_click) m_click();
}

void TownInventoryAssistantTab_UICtrl::Setup(bool unlocked, const PersistentMatchAssist* row,
                                            std::function<void()> click) {
  // A locked tab stores an empty callback, which Click tests for before it calls.
  m_click = unlocked ? std::move(click) : nullptr;
  Show(LockPanel, !unlocked);
  Show(AssistantPanel, true);
  if (row == nullptr) return;
  pomelo_screen::SetLabel(LockText.Get(), "#ID_INVENTORY_UNLOCK_" + platform::EnumToString(row->Assistant));
  // Unbind needs the position and delegate that were used to bind, so it has to run before both
  // are replaced below.
  unbind();
  m_posKind = CRedDotGameItem::AssistToPos(row->Assistant);
  const platform::Ref<TownInventoryAssistantTab_UICtrl> self(this);
  m_redDot = VoidDelegate<int>([self](int count) {
    if (TownInventoryAssistantTab_UICtrl* tab = self.Get()) Show(tab->NewPanel, count > 0);
  });
  m_hasRow = true;
  bind();
}

void TownInventoryAssistantTab_UICtrl::bind() {
  // Enabling may come before Setup has given a row; nothing is bound then, and Setup binds by
  // itself later.
  if (m_bound || !m_hasRow) return;
  m_bound = true;
  CPomeloRedDot::__GameItem().Bind(m_posKind, m_redDot);
}

void TownInventoryAssistantTab_UICtrl::SetupLock(std::function<void()> click) {
  m_click = std::move(click);
  Show(ApplyPanel, false);
  Show(LockPanel, false);
  Show(AssistantPanel, false);
  Show(SelectedPanel, false);
  if (platform::Text* text = LockText.Get()) platform::World::Current()->SetActive(text->GetGameObject(), false);
}

void TownInventoryAssistantTab_UICtrl::SetApply(bool on) { Show(ApplyPanel, on); }
void TownInventoryAssistantTab_UICtrl::Select() { Show(SelectedPanel, true); }
void TownInventoryAssistantTab_UICtrl::Unselect() { Show(SelectedPanel, false); }

bool TownInventoryAssistantTab_UICtrl::IsLocked() const {
  // A tab without a lock panel counts as unlocked.
  const platform::GameObject* lock = LockPanel.Get();
  return lock != nullptr && lock->ActiveSelf();
}

void TownInventoryAssistantTab_UICtrl::unbind() {
  if (!m_bound) return;
  m_bound = false;
  CPomeloRedDot::__GameItem().Unbind(m_posKind, m_redDot);
}

void TownInventoryAssistantTab_UICtrl::enable() { bind(); }
void TownInventoryAssistantTab_UICtrl::disable() { unbind(); }
