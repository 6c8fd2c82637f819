#include "collections/collections_types.h"

#include "collections/book/collection_book_ui.h"
#include "collections/craft/town_craft_manager.h"
#include "platform/object/component_registry.h"

void RegisterCollectionsTypes() {
  platform::ComponentRegistry::Register<TownCraftManager>("TownCraftManager");
  RegisterCollectionBookTypes();
}
