#include "town/world/town_light.h"

#include "town/world/town_manager.h"

void TownLight::initialize() { TownManager::RegisterTownLight(*this); }

void TownLight::onDestroy() { TownManager::UnregisterTownLight(*this); }
