/*
 * Ties the collections' screens to the rest of the game in two steps: one makes their component
 * classes known to the registry by name, the other gives the town menu the functions that open
 * them. The openers are callbacks without captures, so installing them creates no screen; a screen
 * is asked for when the menu calls one.
 */
#include "collections/collections_types.h"

#include "collections/book/collection_book_ui.h"
#include "collections/craft/town_craft_manager.h"
#include "collections/craft/town_craft_screen.h"
#include "collections/indoor/town_indoor.h"
#include "collections/indoor/town_indoor_bgm.h"
#include "collections/indoor/town_indoor_quick_open.h"
#include "collections/inventory/assistant_info.h"
#include "collections/inventory/town_inventory_assistant.h"
#include "collections/inventory/town_inventory_avatar.h"
#include "collections/inventory/town_inventory_cells.h"
#include "collections/inventory/town_inventory_ui.h"
#include "platform/object/component_registry.h"
#include "town/world/town_menu.h"

// Each class listed here is registered under its own name as a string. Nothing ties the two
// together at compile time, so renaming a class leaves the string as it was.
void RegisterCollectionsTypes() {
  platform::ComponentRegistry::Register<TownCraftManager>("TownCraftManager");
  RegisterCollectionBookTypes();

  platform::ComponentRegistry::Register<TownInventoryAvatar_UICtrl>("TownInventoryAvatar_UICtrl");
  platform::ComponentRegistry::Register<TownInventoryAvatarItemPiece_UICtrl>("TownInventoryAvatarItemPiece_UICtrl");
  platform::ComponentRegistry::Register<TownInventoryAvatarItemSlot_UICtrl>("TownInventoryAvatarItemSlot_UICtrl");
  platform::ComponentRegistry::Register<TownInventoryTab_UICtrl>("TownInventoryTab_UICtrl");
  platform::ComponentRegistry::Register<TownInventory_UICtrl>("TownInventory_UICtrl");
  platform::ComponentRegistry::Register<AssistantInfo_UICtrl>("AssistantInfo_UICtrl");
  platform::ComponentRegistry::Register<TownInventoryAssistantPiece_UICtrl>("TownInventoryAssistantPiece_UICtrl");
  platform::ComponentRegistry::Register<TownInventoryAssistantTab_UICtrl>("TownInventoryAssistantTab_UICtrl");
  platform::ComponentRegistry::Register<TownIndoorBgm_UICtrl>("TownIndoorBgm_UICtrl");
  platform::ComponentRegistry::Register<TownIndoorBgmPiece_UICtrl>("TownIndoorBgmPiece_UICtrl");
  platform::ComponentRegistry::Register<TownIndoor_UICtrl>("TownIndoor_UICtrl");
  platform::ComponentRegistry::Register<TownIndoorPanelPiece_UICtrl>("TownIndoorPanelPiece_UICtrl");
  platform::ComponentRegistry::Register<TownInventoryAssistant_UICtrl>("TownInventoryAssistant_UICtrl");
  platform::ComponentRegistry::Register<TownIndoorQuickOpen_UICtrl>("TownIndoorQuickOpen_UICtrl");

  RegisterCraftScreenTypes();
}

void InstallCollectionsHooks() {
  TownMenu_UICtrl::SetScreenOpener("Craft", [](platform::GameObject*) { return TownCraft_UICtrl::Open(); });
  TownMenu_UICtrl::SetScreenOpener("CollectionBook", [](platform::GameObject*) { return TownCollectionBook_UICtrl::Open(); });
  // Craft and the book take no callback, whereas this screen is handed one that reopens the town
  // menu; it tests for TownMainUI when it runs, since the town may be gone by then.
  TownMenu_UICtrl::SetScreenOpener("Bgm", [](platform::GameObject*) {
    return TownIndoorBgm_UICtrl::Open(nullptr, [] {
      if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
    });
  });
  // Unlike the named openers, which ignore the object they are given, this one passes its parent
  // and kind on to the screen.
  TownMenu_UICtrl::SetIndoorOpener([](platform::GameObject* parent, std::int32_t kind) {
    return TownIndoor_UICtrl::Open(parent, kind, [] {
      if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
    });
  });
}
