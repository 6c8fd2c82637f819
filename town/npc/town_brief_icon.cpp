/*
 * Subscribes to the briefing manager while enabled and shows or hides the icon object with each
 * state reported.
 */
#include "town/npc/town_brief_icon.h"

#include "platform/object/world.h"
#include "town/npc/town_briefing_manager.h"

void TownBriefIcon_UICtrl::enable() {
  // Without a manager m_listening stays false, so disable has nothing to undo and a later enable
  // tries again.
  if (m_listening || !TownBriefingManager::IsExist()) return;
  const platform::Ref<TownBriefIcon_UICtrl> self(this);
  m_listener = [self](bool isNew) {
    if (TownBriefIcon_UICtrl* icon = self.Get()) icon->onChangeState(isNew);
  };
  TownBriefingManager::Ext()->AddChangeState(m_listener);
  m_listening = true;
}

void TownBriefIcon_UICtrl::disable() {
  if (!m_listening) return;
  m_listening = false;
  // The manager may already be gone.
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->RemoveChangeState(m_listener);
}

void TownBriefIcon_UICtrl::onChangeState(bool isNew) {
  if (platform::GameObject* icon = m_canDoIcon.Get()) platform::World::Current()->SetActive(*icon, isNew);
}
