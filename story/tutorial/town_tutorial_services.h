#pragma once
// What the town's tutorial steps ask of the running town. The town stands
// above this library, so the game installs an implementation that asks the
// town loaded at the time; while none is installed or no town is loaded,
// every question answers "nothing there" and every request does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/shell/town_district.h"

namespace platform {
class GameObject;
}

class ITownTutorialServices {
 public:
  using Done = std::function<void()>;
  virtual ~ITownTutorialServices() = default;

  // Leaves the district for another, arriving at a warp point.
  virtual void ChangeToDistrict(TownDistrictID district, std::int32_t toWarpID) = 0;
  // Where a player arriving through a warp point stands.
  virtual std::optional<glm::vec3> WarpSpawnPosition(std::int32_t warpID) const = 0;
  // Camera moves: a framed shot, a move at the current zoom, a jump.
  virtual void FullShot(const glm::vec3& ground, float lapTime, Done done) = 0;
  virtual void Moving(const glm::vec3& ground, float lapTime, Done done) = 0;
  virtual void WarpTo(const glm::vec3& ground) = 0;
  virtual void FollowZoomIn(const platform::GameObject& target) = 0;
  // A world point on the screen, through the town camera (pixels, y up).
  virtual std::optional<glm::vec2> WorldToScreen(const glm::vec3& world) const = 0;
  // The shop interior's furniture slot of an item kind (50..80).
  virtual std::optional<glm::vec3> FurnitureSlotPosition(std::int32_t kind) const = 0;
  // The town's hold ring over a world point, filling over `holdTime`.
  virtual void PlayHoldRing(const glm::vec3& world, float holdTime) = 0;
  virtual void StopHoldRing() = 0;
  virtual void OpenIndoorUI(std::int32_t kind) = 0;
  // The character of the current favour mission, when it is in the
  // district: its feet and its balloon anchor.
  struct Npc {
    glm::vec3 position{0.0f};
    glm::vec3 balloon{0.0f};
  };
  virtual std::optional<Npc> FavorNpc() const = 0;
  // Stops the favour character and turns it to the camera.
  virtual void HoldFavorNpc() = 0;
  // Walks the player up to the favour character; false when it is not in
  // the district (`onReached` is then never called).
  virtual bool TouchFavorNpc(Done onReached) = 0;

  static ITownTutorialServices* Get() { return s_current.get(); }
  static void Set(std::unique_ptr<ITownTutorialServices> services) { s_current = std::move(services); }

 private:
  static inline std::unique_ptr<ITownTutorialServices> s_current;
};
