/*
 * Chooses one of the two inventory panels from `TownGame::InventoryKind` and initialises only that
 * one.
 */
#include "collections/inventory/town_inventory_ui.h"

#include "game/shell/town_game.h"
#include "platform/object/world.h"

void TownInventory_UICtrl::initialize() {
  const bool player = TownGame::InventoryKind == InventoryKind::PLAYER;
  platform::World& world = *platform::World::Current();
  TownInventoryAvatar_UICtrl* avatar = AvatarUI.Get();
  TownInventoryAssistant_UICtrl* assistant = AssistantUI.Get();
  if (avatar != nullptr) world.SetActive(avatar->GetGameObject(), player);
  if (assistant != nullptr) world.SetActive(assistant->GetGameObject(), !player);
  // Runs after both switches, so the chosen panel is already on and the other off.
  if (player && avatar != nullptr) avatar->Init();
  if (!player && assistant != nullptr) assistant->Init();
}
