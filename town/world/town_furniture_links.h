#pragma once
// What a shop-interior furniture slot needs of the town's population, which
// stands above the town world: seating a character at a item and letting
// it go, and the slot's choice balloon. The population installs the hooks
// at start-up; unset, a slot seats nobody and shows no balloon.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/object/object.h"
#include "platform/object/ref.h"

class TownFurnitureLinks {
 public:
  // Attaches the character to the node and plays the action.
  using StartInteracting =
      std::function<void(platform::Component& npc, platform::GameObject& attachNode, const std::string& action)>;
  // Detaches the character, hands it back to its district, warps it to the
  // point when there is one, and sends it walking on.
  using StopInteracting = std::function<void(platform::Component& npc, const std::optional<glm::vec3>& warpTo)>;
  // A furniture balloon following the object, marked with the red-dot
  // position; none when the balloons are not there.
  using AssignBalloon =
      std::function<platform::Ref<platform::Component>(platform::GameObject& follow, std::int32_t markPos)>;
  using ReleaseBalloon = std::function<void(platform::Component& balloon)>;
  // Follows another object, placed at once.
  using MoveBalloon = std::function<void(platform::Component& balloon, platform::GameObject& follow)>;

  struct Hooks {
    StartInteracting startInteracting;
    StopInteracting stopInteracting;
    AssignBalloon assignBalloon;
    ReleaseBalloon releaseBalloon;
    MoveBalloon moveBalloon;
  };

  static void Install(Hooks hooks) { s_hooks = std::move(hooks); }
  static const Hooks& Get() { return s_hooks; }
  static void __Reset() { s_hooks = Hooks{}; }

 private:
  static inline Hooks s_hooks;
};
