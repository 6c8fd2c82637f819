/*
 * Gives the component registry a name for each of the town population's types: characters,
 * balloons, travel agencies, tour controls, tips and briefing. One call does it all and hands over
 * to RegisterNpcActionTypes for the behaviours.
 */
#include "town/npc/town_npc_types.h"

#include "platform/object/component_registry.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_action.h"
#include "town/npc/npc_manager.h"
#include "town/npc/tour_control.h"
#include "town/npc/town_brief_icon.h"
#include "town/npc/town_briefing_manager.h"
#include "town/npc/town_tip.h"
#include "town/npc/travel_agency.h"
#include "town/npc/witch_tour_control.h"
#include "town/npc/witch_world_timer.h"

// The string is the key under which a scene finds the type, so it has to match what scenes hold
// even if the class is renamed. The call belongs before the loading of any scene that names one of
// these types.
void RegisterTownNpcTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<TownTripControl>("TownTripControl");
  // The character's TownNPCBalloonBehaviour has no entry in this list, because TownNpc::initialize
  // adds it by type in code.
  ComponentRegistry::Register<TownNpc>("TownNpc");
  ComponentRegistry::Register<TownNPCManager>("TownNPCManager");
  ComponentRegistry::Register<TownNPCAvatar>("TownNPCAvatar");
  ComponentRegistry::Register<TownBalloonMgr>("TownBalloonMgr");
  ComponentRegistry::Register<TownBalloonText>("TownBalloonText");
  ComponentRegistry::Register<TownBalloonIcon>("TownBalloonIcon");
  ComponentRegistry::Register<TownBalloonFurniture>("TownBalloonFurniture");
  ComponentRegistry::Register<TownBalloonNPCEmotion>("TownBalloonNPCEmotion");
  ComponentRegistry::Register<TravelAgencySorvelFrontYard>("TravelAgencySorvelFrontYard");
  ComponentRegistry::Register<TravelAgencySorvel>("TravelAgencySorvel");
  ComponentRegistry::Register<TravelAgencyMarket>("TravelAgencyMarket");
  ComponentRegistry::Register<TravelAgencySchool>("TravelAgencySchool");
  ComponentRegistry::Register<TravelAgencyDistrict>("TravelAgencyDistrict");
  // The spelling is part of the key: a scene must name the type with these same letters.
  ComponentRegistry::Register<TouristInfomationCenter>("TouristInfomationCenter");
  ComponentRegistry::Register<SorvelFrontYardTourControl>("SorvelFrontYardTourControl");
  ComponentRegistry::Register<SorvelTourControl>("SorvelTourControl");
  ComponentRegistry::Register<MarketTourControl>("MarketTourControl");
  ComponentRegistry::Register<SchoolTourControl>("SchoolTourControl");
  ComponentRegistry::Register<WitchTourControl>("WitchTourControl");
  ComponentRegistry::Register<TownWitchWorldMgr>("TownWitchWorldMgr");
  ComponentRegistry::Register<TownBriefingManager>("TownBriefingManager");
  ComponentRegistry::Register<FavorMissionMgr>("FavorMissionMgr");
  ComponentRegistry::Register<TownTipManager>("TownTipManager");
  ComponentRegistry::Register<TownTipWitch>("TownTipWitch");
  ComponentRegistry::Register<TownBriefIcon_UICtrl>("TownBriefIcon_UICtrl");
  // The behaviours a character may carry are registered by their own function, so a new one is
  // added there and not to this list.
  RegisterNpcActionTypes();
}
