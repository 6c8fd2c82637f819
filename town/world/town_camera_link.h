#pragma once
// What the town's manager asks of the town camera: place it over an area
// and hand it the drag and pinch gestures. The camera registers itself with
// the manager when it starts (`TownManager::RegisterTownCamera`).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class ITownCamera {
 public:
  virtual ~ITownCamera() = default;
  virtual void ChangeArea(const glm::vec3& ground) = 0;
  virtual void OnBeginDrag(const glm::vec2& pos) = 0;
  virtual void OnDragged(const glm::vec2& pos) = 0;
  virtual void OnEndDrag(const glm::vec2& pos) = 0;
  virtual void OnBeginZoom(const glm::vec2& centre) = 0;
  virtual void OnZoom(const glm::vec2& centre, float delta) = 0;
  virtual void OnEndZoom() = 0;
  // Where the camera stands, for the player to face it.
  virtual glm::vec3 CameraPosition() const = 0;
};
