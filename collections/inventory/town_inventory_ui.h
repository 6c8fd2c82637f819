#pragma once
// The inventory scene's root: shows the avatar dress-up panel or the
// assistant skin panel, as the loader that opened the scene asked.
#include "collections/inventory/town_inventory_assistant.h"
#include "collections/inventory/town_inventory_avatar.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "platform/object/ref.h"

class TownInventory_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<TownInventoryAvatar_UICtrl> AvatarUI;
  platform::Ref<TownInventoryAssistant_UICtrl> AssistantUI;
  FIELDS(AvatarUI, AssistantUI)

 protected:
  // When the scene's automatic components initialise: the chosen panel is
  // switched on and set up, the other one stays off.
  void initialize() override;
};
