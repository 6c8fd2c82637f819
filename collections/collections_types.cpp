#include "collections/collections_types.h"

#include "collections/craft/town_craft_manager.h"
#include "collections/craft/town_craft_screen.h"
#include "platform/object/component_registry.h"
#include "town/world/town_menu.h"

void RegisterCollectionsTypes() {
  platform::ComponentRegistry::Register<TownCraftManager>("TownCraftManager");
  RegisterCraftScreenTypes();
}

void InstallCollectionsHooks() {
  TownMenu_UICtrl::SetScreenOpener("Craft", [](platform::GameObject*) { return TownCraft_UICtrl::Open(); });
}
