#include "town/world/town_world_types.h"

#include "platform/object/component_registry.h"
#include "town/world/camera_boundary.h"
#include "town/world/character_movement.h"
#include "town/world/player_avatar.h"
#include "town/world/smr_avatar.h"
#include "town/world/town_camera.h"

void RegisterTownWorldTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<TownCameraBoundary>("TownCameraBoundary");
  ComponentRegistry::Register<TownCamera>("TownCamera");
  ComponentRegistry::Register<TownCharacterMovement>("TownCharacterMovement");
  ComponentRegistry::Register<SMREquipment>("SMREquipment");
  ComponentRegistry::Register<SMRBone>("SMRBone");
  ComponentRegistry::Register<SMRAvatar>("SMRAvatar");
  ComponentRegistry::Register<PlayerAvatar>("PlayerAvatar");
}
