/*
 * Ties the progression screens into the rest of the game in two steps: one function registers
 * their component types by name, the other hands the town menu, the town's screen openers and the
 * roulette popup the callbacks that open them. The callbacks hold no screen, so each call finds or
 * opens its own.
 */
#include "progression/progression_types.h"

#include "platform/object/component_registry.h"
#include "progression/album/episode_album_popup.h"
#include "progression/daily/attendance_calendar.h"
#include "progression/daily/attendance_steps.h"
#include "progression/daily/town_ad_popup.h"
#include "progression/missions/mission_popup.h"
#include "progression/missions/pomelo_mission.h"
#include "progression/missions/roulette_mission_panel.h"
#include "progression/rewards/mailbox_popup.h"
#include "progression/rewards/town_point_subtract.h"
#include "progression/rewards/town_ui_projectile.h"
#include "progression/witch_world/witch_reward_pickup.h"
#include "progression/witch_world/witch_world_screens.h"
#include "town/world/town_menu.h"
#include "town/world/town_screen_openers.h"

void RegisterProgressionTypes() {
  // The mission tracker is registered directly here; most of the popups bring their own
  // registering function.
  platform::ComponentRegistry::Register<PomeloMission>("PomeloMission");
  RegisterMissionPopupTypes();
  RegisterRouletteMissionTypes();
  RegisterMailboxTypes();
  RegisterAttendanceTypes();
  RegisterTownAdTypes();
  platform::ComponentRegistry::Register<TownPointSubtract_UICtrl>("TownPointSubtract_UICtrl");
  RegisterWitchWorldTypes();
  RegisterEpisodeAlbumTypes();

  RegisterTownRewardEffectTypes();
}

void InstallProgressionHooks() {
  // The popup carries its own canvas, so it stands at the top of the scene.
  TownMenu_UICtrl::SetScreenOpener("Missions", [](platform::GameObject*) { return TownMission_UICtrl::Open(nullptr); });
  TownMenu_UICtrl::SetScreenOpener("Mail", [](platform::GameObject*) { return TownMail_UICtrl::Open(); });
  // onEnd is moved along to the attendance steps, which take over calling it.
  TownScreenOpeners::__VisitAttendance = [](std::function<void()> onEnd) {
    TownAttendanceSteps::OpenForViewing(std::move(onEnd));
  };
  // The pickup stands in the HUD's layout, hidden until a witch is caught.
  TownScreenOpeners::__ShowTakeWitchReward = [](platform::GameObject& hud, const PointInfo& info, glm::vec2 at,
                                                std::function<void()> onEnd) {
    // The `true` includes inactive children, without which the hidden pickup would not be found.
    const auto pickups = hud.GetComponentsInChildren<TownTakeWitchReward_UICtrl>(true);
    // False tells the caller that nothing was shown. onEnd is dropped uncalled in that case, so
    // the caller cannot wait for it.
    if (pickups.empty()) return false;
    pickups.front()->Show(info, at, std::move(onEnd));
    return true;
  };
  TownMenu_UICtrl::SetScreenOpener("AD", [](platform::GameObject*) { return TownAD_UICtrl::Open(); });
  // The key comes from the album's own constant, so the menu entry and the screen share one title.
  TownMenu_UICtrl::SetScreenOpener(TownEpisodeAlbum_UICtrl::kMenuTitle,
                                    [](platform::GameObject*) { return TownEpisodeAlbum_UICtrl::Open(); });
  TownAttendanceSteps::InstallEnterTownSteps();
  TownMissionRouletteEvent_UICtrl::InstallRouletteHooks();
}
