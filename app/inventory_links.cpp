#include "app/inventory_links.h"

#include "collections/book/collection_book_pages.h"
#include "collections/inventory/town_inventory_assistant.h"
#include "framework/app/core/opal_app.h"
#include "game/shell/pomelo_game.h"
#include "shop/clothes_pass.h"
#include "town/world/player_avatar.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_manager.h"
#include "town/world/town_player.h"

namespace {

// The avatar the town's player wears, or null outside the town.
PlayerAvatar* TownAvatar() {
  if (!TownManager::IsExist()) return nullptr;
  TownPlayer* player = TownManager::Inst()->GetPlayer();
  return player != nullptr ? player->Avatar() : nullptr;
}

}  // namespace

void InstallInventoryLinks() {
  InventoryClothesPassHooks::__IsOpen = [] { return PomeloSeasonPassUI::__IsOpenClothesPassUI(); };
  InventoryClothesPassHooks::__Open = [](VoidDelegate<> onSetup, VoidDelegate<> onPreUnload,
                                         VoidDelegate<> onPostUnload) {
    OpalApp::RunCo(PomeloSeasonPassUI::OpenTownClothesPassUI({}, std::move(onSetup), std::move(onPreUnload),
                                                             std::move(onPostUnload)));
  };
  // The saved loadout already holds the set once the server took it (and
  // the old clothes when it refused): the town avatar wears what it holds.
  CollectionBookHooks::__RedressTownAvatar = [] {
    PlayerAvatar* avatar = TownAvatar();
    if (avatar == nullptr) return;
    avatar->UnequipAllItem();
    WearTownLoadout(*avatar, PomeloGame::MyUserInfo().Loadout);
  };
  CollectionBookHooks::__TownAvatarLoading = [] {
    const PlayerAvatar* avatar = TownAvatar();
    return avatar != nullptr && avatar->IsLoad();
  };
  // Outside the shop interior its furniture areas are not loaded: the set
  // stands in the saved loadout and is placed when the interior loads.
  CollectionBookHooks::__PlaceFurniture = [](ItemKind kind, std::uint32_t itemUID) {
    if (!TownIndoorFurnitureAreaMgr::IsExist()) return;
    TownIndoorFurnitureAreaMgr::Inst()->ChangeFurniture(static_cast<std::int32_t>(kind), itemUID);
  };
}
