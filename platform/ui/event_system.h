#pragma once
// Pointer routing. A hit test walks the live root canvases that carry a
// raycaster from the top layer down, and inside a canvas from the last
// drawn element back: the first live raycast-target graphic whose rectangle
// holds the point, and whose canvas groups do not block it, is the target.
//
// Down, up and click go to the handlers found from the target of the down;
// a drag begins once the pointer has moved the drag threshold from where it
// went down and goes to the drag handler found then. A click is owed when
// the pointer goes up over the same click handler it went down on and no
// other object took a drag meanwhile.
//
// The selected object is the one the last pointer went down on (none when
// it hit nothing); code may set it too. A live rect mask clips hits: what
// lies under it is hit only inside its rectangle. A live touch filter
// (`IRaycastFilter`) on a graphic's object decides, point by point, whether
// that object's graphics take the hit or let it through.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class IRaycastFilter {
 public:
  virtual ~IRaycastFilter() = default;
  // `screenPoint` in screen pixels; false lets the touch pass beneath.
  virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const = 0;
};

class UiEvents {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;

  // Every hit graphic under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screenPosition);
  static Graphic* Raycast(glm::vec2 screenPosition);

  static void PointerDown(std::int32_t pointerId, glm::vec2 position);
  static void PointerMove(std::int32_t pointerId, glm::vec2 position);
  static void PointerUp(std::int32_t pointerId, glm::vec2 position);
  // Ends a pointer without a click (a cancelled touch).
  static void PointerCancel(std::int32_t pointerId, glm::vec2 position);
  // Down and up at one place.
  static void Click(glm::vec2 position);
  // A wheel turn at a place: goes to the scroll handler found from the
  // graphic hit there.
  static void Scroll(glm::vec2 position, glm::vec2 delta);

  static GameObject* SelectedObject();
  static void SetSelectedObject(GameObject* object);

  static float DragThreshold();
  static void SetDragThreshold(float pixels);

  // Forgets pointers in progress and the selection.
  static void Reset();
};

// Feeds the touch list and the mouse wheel to the pointer routing once a
// frame.
class EventSystem : public Component {
 public:
  void Update() override;
};

}  // namespace platform
