/*
 * Hands the furniture slots five plain functions, so the slots work with generic components and
 * need not know the town's character and balloon types. Each function casts back to the type it
 * needs and does nothing for another.
 */
#include "town/npc/furniture_npc_link.h"

#include <glm/gtc/quaternion.hpp>

#include "town/npc/balloon_manager.h"
#include "town/npc/town_npc.h"
#include "town/npc/travel_agency.h"
#include "town/world/character_movement.h"
#include "town/world/town_furniture_links.h"

namespace {

void Sit(platform::Component& npc, platform::GameObject& node, const std::string& action) {
  if (auto* character = dynamic_cast<TownNpc*>(&npc)) character->StartInteracting(node, action);
}

// The order matters: the character is detached from the seat first, joined to the centre and
// placed next, and sent travelling last, from its final position.
void Leave(platform::Component& npc, const std::optional<glm::vec3>& warpTo) {
  auto* character = dynamic_cast<TownNpc*>(&npc);
  if (character == nullptr) return;
  character->StopInteracting();
  if (TouristInfomationCenter* centre = TouristInfomationCenter::Current()) centre->JoinTo(*character);
  if (warpTo) {
    if (TownCharacterMovement* movement = character->Movement()) movement->WarpTo(*warpTo);
    // Detached to the root by StopInteracting, so the local turn is the world's.
    character->GetGameObject().GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  character->GoTravel(false);
}

// Without a balloon manager the slot gets an empty reference.
platform::Ref<platform::Component> Assign(platform::GameObject& follow, std::int32_t markPos) {
  if (!TownBalloonMgr::IsExist()) return {};
  return platform::Ref<platform::Component>(
      TownBalloonMgr::Inst()->AssignFurniture(&follow, static_cast<RedDotPos>(markPos)));
}

void Release(platform::Component& balloon) {
  if (auto* b = dynamic_cast<TownBalloonFurniture*>(&balloon)) b->Realease();
}

void Move(platform::Component& balloon, platform::GameObject& follow) {
  auto* b = dynamic_cast<TownBalloonFurniture*>(&balloon);
  if (b == nullptr) return;
  b->UpdateFollowPos(&follow);
  // Placed at once, so the balloon is already at the new target when this returns.
  b->_updatePosition();
}

}  // namespace

void TownFurnitureNpcLink::Install() { TownFurnitureLinks::Install({Sit, Leave, Assign, Release, Move}); }
