#pragma once
// Town screens whose popups belong to the stage screens above the town:
// the owner of those screens installs the openers at start-up. The weekly
// challenge's popup opens after the menu has stored the week; a favour
// mission's popup opens with the mission a character hands out. Unset, the
// menu logs the missing screen and comes back.
#include "platform/core/hook_slot.h"
#include <functional>

#include <glm/vec2.hpp>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_enums.h"
#include "platform/object/object.h"

struct TownScreenOpeners {
  static inline platform::HookSlot<std::function<void()>> __OpenWeeklyChallengeReady{"TownScreenOpeners::__OpenWeeklyChallengeReady"};
  // (character, mission, stage, cleared before, told whether a match started when the popup goes)
  static inline platform::HookSlot<std::function<void(NPCKind, CPersistentFavorMissionData, CMatchStageDataPtr, bool,
                                   std::function<void(bool started)>)>>
      __OpenFavorMissionReady{"TownScreenOpeners::__OpenFavorMissionReady"};
  // The attendance visit over the open menu: the basic calendar, then each
  // event's; `onEnd` runs once the last has closed.
  static inline platform::HookSlot<std::function<void(std::function<void()> onEnd)>> __VisitAttendance{"TownScreenOpeners::__VisitAttendance"};
  // The HUD's pickup of a caught witch's points, found under the HUD's
  // root `hud`, at the screen point `screenPos`; false when the HUD has none.
  static inline platform::HookSlot<std::function<bool(platform::GameObject& hud, const PointInfo& info, glm::vec2 screenPos,
                                   std::function<void()> onEnd)>>
      __ShowTakeWitchReward{"TownScreenOpeners::__ShowTakeWitchReward"};
};
