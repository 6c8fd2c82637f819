/*
 * Holds a shared reference to the latest initialised light, which Current() hands out.
 */
#include "town/world/town_light.h"

#include "town/world/town_manager.h"

namespace {

platform::Ref<TownLight>& CurrentRef() {
  static platform::Ref<TownLight> light;
  return light;
}

}  // namespace

TownLight* TownLight::Current() { return CurrentRef().Get(); }

void TownLight::initialize() {
  CurrentRef() = platform::Ref<TownLight>(this);
  TownManager::RegisterTownLight(*this);
}

void TownLight::onDestroy() {
  // A newer light may already hold the reference; an older one must not clear it.
  if (CurrentRef().Get() == this) CurrentRef().Reset();
  TownManager::UnregisterTownLight(*this);
}
