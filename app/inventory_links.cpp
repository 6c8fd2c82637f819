#include "app/inventory_links.h"

#include "collections/inventory/town_inventory_assistant.h"
#include "framework/app/core/opal_app.h"
#include "shop/clothes_pass.h"

void InstallInventoryLinks() {
  InventoryClothesPassHooks::__IsOpen = [] { return PomeloSeasonPassUI::__IsOpenClothesPassUI(); };
  InventoryClothesPassHooks::__Open = [](VoidDelegate<> onSetup, VoidDelegate<> onPreUnload,
                                         VoidDelegate<> onPostUnload) {
    OpalApp::RunCo(PomeloSeasonPassUI::OpenTownClothesPassUI({}, std::move(onSetup), std::move(onPreUnload),
                                                             std::move(onPostUnload)));
  };
}
