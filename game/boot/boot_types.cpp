/*
 * Ties each boot component class to the string content files use for it, so this has to run before
 * content naming one of them is loaded.
 */
#include "game/boot/boot_types.h"

#include "game/boot/ci_logic.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/game_service_manager.h"
#include "game/boot/loading_mini_game.h"
#include "game/boot/patch_logic.h"
#include "game/boot/pomelo_patch_system.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "platform/object/component_registry.h"

void RegisterBootTypes() {
  // The string is the key, separate from the C++ class: if a class is renamed, its string must
  // stay, or existing content no longer finds the type.
  platform::ComponentRegistry::Register<CILogic>("CILogic");
  platform::ComponentRegistry::Register<PatchLogic>("PatchLogic");
  platform::ComponentRegistry::Register<GameServiceManager>("GameServiceManager");
  platform::ComponentRegistry::Register<PomeloPatchSystem>("PomeloPatchSystem");
  platform::ComponentRegistry::Register<TitleLogic>("TitleLogic");
  platform::ComponentRegistry::Register<CreateUserLogic>("CreateUserLogic");
  platform::ComponentRegistry::Register<TownLogic>("TownLogic");
  RegisterMiniGameTypes();
}
