#pragma once
// Town screens whose popups belong to the stage screens above the town:
// the owner of those screens installs the openers at start-up. The weekly
// challenge's popup opens after the menu has stored the week; a favour
// mission's popup opens with the mission a character hands out. Unset, the
// menu opens its stand-in screen.
#include <functional>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"

struct TownScreenOpeners {
  static inline std::function<void()> __OpenWeeklyChallengeReady;
  // (character, mission, stage, cleared before, told whether a match started when the popup goes)
  static inline std::function<void(NPCKind, CPersistentFavorMissionData, CMatchStageDataPtr, bool,
                                   std::function<void(bool started)>)>
      __OpenFavorMissionReady;
};
