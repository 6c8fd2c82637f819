#pragma once
// The component on every shop-interior furniture template: where its
// balloon sits, its animator (triggers "Create", "Remove", "Touch",
// "StopInteract", state "Interact", boolean "IsSelect"), and whether and
// where a town character may use it.
#include <cstdint>
#include <string>

#include "platform/anim/animator.h"
#include "platform/object/ref.h"
#include "town/world/town_touch.h"

class TownIndoorFurniture final : public TownBaseObject {
 public:
  platform::Ref<platform::GameObject> BalloonPos;
  platform::Ref<platform::Animator> Anim;
  bool AvailableInteract = false;
  platform::Ref<platform::GameObject> InteractionSlot;
  std::string InteractionAction;
  // Bits of the character kinds that may use it (bit n: kind n).
  std::uint32_t InteractiveNpcMask = 0;
  FIELDS(BalloonPos, Anim, AvailableInteract, InteractionSlot, InteractionAction, InteractiveNpcMask)
};
