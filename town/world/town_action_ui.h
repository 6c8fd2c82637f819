#pragma once
// The town's action overlay as the touch routing uses it: the hold ring
// that fills over a held furniture slot while the hold runs. A tutorial
// step drives the same ring.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"

// Placed at the screen point of a world position when it starts; fills in
// game time and hides itself once full.
// Screen pixels, origin at the lower left, of a world point seen by the
// town's camera (the main camera before the town camera is up); false
// without a camera or for a point behind it.
bool TownWorldToScreen(const glm::vec3& world, glm::vec2& screen);

class TownUI_HoldRing final : public platform::Component {
 public:
  platform::Ref<platform::Image> FillImg;
  float m_elapsedTime = 0.0f;
  float m_lapTime = 1.0f;
  FIELDS(FillImg)

  void Play(const glm::vec3& worldPosition, float holdTime);
  void Stop();
  bool IsShown() const { return GetGameObject().ActiveSelf(); }
  void Update() override;
};

class TownAction_UICtrl final : public OpalComponent {
 public:
  platform::Ref<TownUI_HoldRing> m_holdRing;
  FIELDS(m_holdRing)

  void PlayHoldRing(const glm::vec3& worldPosition, float holdTime);
  void StopHoldRing();
};
