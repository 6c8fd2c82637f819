#pragma once
// The town's action overlay as the touch routing uses it: the hold ring
// that fills over a held furniture slot while the hold runs (a tutorial
// step drives the same ring), and the furniture select mark.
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

// The mark over the furniture slot the indoor screen has selected: after
// every frame's updates it stands at the screen point of what it follows.
class TownFurnitrueSelect_UICtrl final : public platform::Component {
 public:
  void SetUI(bool visible);
  void SetPos(platform::GameObject* follow) { m_follow = platform::Ref<platform::GameObject>(follow); }
  platform::GameObject* Follow() const { return m_follow.Get(); }
  bool IsShown() const { return GetGameObject().ActiveSelf(); }
  void LateUpdate() override;

 private:
  platform::Ref<platform::GameObject> m_follow;
};

class TownAction_UICtrl final : public OpalComponent {
 public:
  platform::Ref<TownUI_HoldRing> m_holdRing;
  platform::Ref<TownFurnitrueSelect_UICtrl> SelectUI;
  FIELDS(m_holdRing, SelectUI)

  void PlayHoldRing(const glm::vec3& worldPosition, float holdTime);
  void StopHoldRing();
  void SetVisibleSelecUI(bool visible);
  void SetPosSelectUI(platform::GameObject* follow);
};
