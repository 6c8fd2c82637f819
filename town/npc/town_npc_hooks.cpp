#include "town/npc/town_npc_hooks.h"

#include "town/npc/favor_mission_mgr.h"
#include "town/npc/town_briefing_manager.h"
#include "town/npc/town_tip.h"
#include "town/world/town_activity_hooks.h"

void StartTownNpcActivities() {
  if (TownTipManager::IsExist()) TownTipManager::Ext()->InitTip();
  if (FavorMissionMgr::IsExist()) FavorMissionMgr::Ext()->InitFM();
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->InitBriefing();
}

void InstallTownNpcHooks() { TownActivityHooks::__OnEnterFinished = [] { StartTownNpcActivities(); }; }
