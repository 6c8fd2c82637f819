/*
 * Joins the town to the rest of the game at start-up. One function registers the town's component
 * types by name; the other gives the scene loaders and the entry sequence their callbacks into the
 * town manager, and gives the manager its way to load a district. The callbacks look the manager
 * up when they run, so they can be installed before any town exists.
 */
#include "town/world/town_world_types.h"

#include "game/boot/boot_scene_loaders.h"
#include "game/boot/town_logic.h"
#include "match/screens/match_screens.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "platform/object/component_registry.h"
#include "town/world/assistant_model.h"
#include "town/world/camera_boundary.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_scroll_view_button.h"
#include "town/world/character_movement.h"
#include "town/world/player_avatar.h"
#include "town/world/screen_effects.h"
#include "town/world/smr_avatar.h"
#include "town/world/town_camera.h"
#include "town/world/town_action_ui.h"
#include "town/world/town_activity_hooks.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_light.h"
#include "town/world/town_issue_cards.h"
#include "town/world/town_mail_manager.h"
#include "town/world/town_manager.h"
#include "town/world/town_news.h"
#include "town/world/town_menu.h"
#include "town/world/town_menu_badges.h"
#include "town/world/town_player.h"
#include "town/world/town_ready_popup.h"
#include "town/world/town_touch.h"
#include "town/world/town_walkable_surface.h"
#include "town/world/town_warp.h"

// The string is the key a type is registered under and is separate from the class name: renaming a
// class leaves its key as it was until the string is edited too.
void RegisterTownWorldTypes() {
  using platform::ComponentRegistry;
  RegisterReadyScreens();
  ComponentRegistry::Register<TownCameraBoundary>("TownCameraBoundary");
  ComponentRegistry::Register<TownCamera>("TownCamera");
  ComponentRegistry::Register<TownCharacterMovement>("TownCharacterMovement");
  ComponentRegistry::Register<SMREquipment>("SMREquipment");
  ComponentRegistry::Register<SMRBone>("SMRBone");
  ComponentRegistry::Register<SMRAvatar>("SMRAvatar");
  ComponentRegistry::Register<PlayerAvatar>("PlayerAvatar");
  ComponentRegistry::Register<TownManager>("TownManager");
  ComponentRegistry::Register<TownTouchInput>("TownTouchInput");
  ComponentRegistry::Register<TownGround>("TownGround");
  ComponentRegistry::Register<TownFloor>("TownFloor");
  // TownBaseObject, the shared base of these touchable types, has no entry of its own; plain
  // scenery is registered as TownObject.
  ComponentRegistry::Register<TownObject>("TownObject");
  ComponentRegistry::Register<TownPlayer>("TownPlayer");
  // The warp registry has no entry here, because TownWarpObjectManager::Get adds it by type when
  // the first warp wakes.
  ComponentRegistry::Register<TownWarpObject>("TownWarpObject");
  ComponentRegistry::Register<TownIndoorFurnitureArea>("TownIndoorFurnitureArea");
  ComponentRegistry::Register<TownIndoorFurnitureAreaMgr>("TownIndoorFurnitureAreaMgr");
  ComponentRegistry::Register<TownIndoorFurniture>("TownIndoorFurniture");
  // The key repeats the class's own spelling, Furnitrue, so a lookup by name has to use that
  // spelling as well.
  ComponentRegistry::Register<TownFurnitrueSelect_UICtrl>("TownFurnitrueSelect_UICtrl");
  ComponentRegistry::Register<TownMenu_UICtrl>("TownMenu_UICtrl");
  ComponentRegistry::Register<TownMainUI>("TownMainUI");
  ComponentRegistry::Register<TownMenuBadges_UICtrl>("TownMenuBadges_UICtrl");
  ComponentRegistry::Register<TownUI_HoldRing>("TownUI_HoldRing");
  ComponentRegistry::Register<TownAction_UICtrl>("TownAction_UICtrl");
  ComponentRegistry::Register<TownLight>("TownLight");
  ComponentRegistry::Register<TownWalkableSurface>("TownWalkableSurface");
  ComponentRegistry::Register<TownMailManager>("TownMailManager");
  ComponentRegistry::Register<TownNewsManager>("TownNewsManager");
  ComponentRegistry::Register<TownIssueTownBox_UICtrl>("TownIssueTownBox_UICtrl");
  ComponentRegistry::Register<TownIssueFavor_UICtrl>("TownIssueFavor_UICtrl");
  ComponentRegistry::Register<TownIssueWitch_UICtrl>("TownIssueWitch_UICtrl");
  ComponentRegistry::Register<TownIssueCraft_UICtrl>("TownIssueCraft_UICtrl");
  ComponentRegistry::Register<CharacterViewCtrl>("CharacterViewCtrl");
  ComponentRegistry::Register<InventoryManager>("InventoryManager");
  ComponentRegistry::Register<TownScrollViewButton_UICtrl>("TownScrollViewButton_UICtrl");
  ComponentRegistry::Register<CharViewRotate_UICtrl>("CharViewRotate_UICtrl");
  ComponentRegistry::Register<ShockwaveEffect>("ShockwaveEffect");
  ComponentRegistry::Register<Firewave>("Firewave");
  ComponentRegistry::Register<S_Assistant_Effect>("S_Assistant_Effect");
}

// The lambdas capture nothing and test IsExist on each call, so they hold no pointer to a town
// that has gone, and a call made between towns does nothing to the manager.
void InstallTownWorldHooks() {
  CTownSceneLoader::__SetOnEnterTown([] {
    if (TownManager::IsExist()) TownManager::Inst()->EnterTown();
  });
  // The two hooks form a pair, lock first and unlock second. Both are plain functions without
  // arguments, so swapping them would still compile.
  CEnterTownSequence::SetMainActionHooks(
      [] {
        if (TownManager::IsExist()) TownManager::Inst()->LockMainAction();
      },
      [] {
        if (TownManager::IsExist()) TownManager::Inst()->UnlockMainAction();
      });
  // The manager and the scene loader are joined in both directions: the manager reaches the loader
  // through this function, and the loader reaches the manager through the district hooks set next.
  TownManager::SetDistrictLoader([](TownDistrictID target) { CTownSceneLoader::__ChangeDistrict(target); });
  // The order is the meaning here: the first hook locks the news and hides the balloons, the
  // second moves the manager to the district, and the third undoes the first.
  CTownSceneLoader::__SetDistrictHooks({[] {
                                          // Returning early skips the balloons as well, so with no
                                          // town neither half of the pair has any effect.
                                          if (!TownManager::IsExist()) return;
                                          TownManager::Inst()->TownNewsLock();
                                          TownContracts::Balloons().HideBalloon();
                                        },
                                        [](TownDistrictID district) {
                                          if (TownManager::IsExist()) TownManager::Inst()->ChangeToDistrict(district);
                                        },
                                        [] {
                                          if (!TownManager::IsExist()) return;
                                          // The steps run in the reverse order of the first hook:
                                          // the balloons are back before the news is let go.
                                          TownContracts::Balloons().ShowBalloon();
                                          TownManager::Inst()->TownNewsUnlock();
                                        }});

  // What runs while the player is in the town starts once the entry's
  // sequence has handed it over.
  CEnterTownSequence::SetOnFinished([] {
    // The date check starts first, then the activity hook runs, and the news is set up last. The
    // three tests are independent, so a missing manager does not stop the other two steps.
    if (TownManager::IsExist()) TownManager::Inst()->StartCheckChangeDate();
    // This slot may be empty, and it is tested before the call because calling an empty function
    // would throw.
    if (TownActivityHooks::__OnEnterFinished) TownActivityHooks::__OnEnterFinished();
    if (TownNewsManager::IsExist()) TownNewsManager::Ext()->InitNews();
  });
  // The counterpart of the enter hook above. The ready popup's LoadMatch goes through this same
  // loader, and this hook is how the manager is told to exit the town.
  CMatchSceneLoader::__SetOnLeaveTown([] {
    if (TownManager::IsExist()) TownManager::Inst()->ExitTown();
  });
}
