#include "progression/progression_types.h"

#include "platform/object/component_registry.h"
#include "progression/missions/mission_popup.h"
#include "progression/missions/pomelo_mission.h"

void RegisterProgressionTypes() {
  platform::ComponentRegistry::Register<PomeloMission>("PomeloMission");
  RegisterMissionPopupTypes();
}
