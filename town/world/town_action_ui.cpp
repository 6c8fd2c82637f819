/*
 * Places the hold ring and the select mark over points of the town, both through the same
 * world-to-screen conversion. The ring is placed once when it starts and then counts its own time,
 * while the mark is moved again each late update. The controller only passes calls on, and does
 * nothing for a widget that is not set.
 */
#include "town/world/town_action_ui.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/clock.h"
#include "platform/input/screen.h"
#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"
#include "town/world/town_camera.h"

bool TownWorldToScreen(const glm::vec3& world, glm::vec2& screen) {
  const TownCamera* town = TownCamera::Current();
  const platform::Camera* camera = town != nullptr ? town->MainCamera() : nullptr;
  if (camera == nullptr) camera = platform::Camera::Main();
  if (camera == nullptr) return false;
  const float w = static_cast<float>(platform::Screen::Width());
  const float h = static_cast<float>(platform::Screen::Height());
  const glm::vec4 clip = camera->ViewProjection(w, h) * glm::vec4(world, 1.0f);
  // At or behind the camera plane the division below would fail or mirror the point.
  if (clip.w <= 0.0f) return false;
  const platform::ViewportRect vp = camera->Viewport();
  // Maps -1..1 to the viewport, then to pixels: a centred point gives 0.5, which is pixel 960 on a
  // full viewport 1920 wide.
  screen.x = (vp.x + (clip.x / clip.w * 0.5f + 0.5f) * vp.width) * w;
  screen.y = (vp.y + (clip.y / clip.w * 0.5f + 0.5f) * vp.height) * h;
  return true;
}

void TownUI_HoldRing::Play(const glm::vec3& worldPosition, float holdTime) {
  m_elapsedTime = 0.0f;
  m_lapTime = holdTime;
  if (platform::Image* fill = FillImg.Get()) fill->SetFillAmount(0.0f);
  // Shown before the placing, so a point that has no screen position still runs the ring where it
  // last stood.
  platform::World::Current()->SetActive(GetGameObject(), true);
  glm::vec2 screen(0.0f);
  if (!TownWorldToScreen(worldPosition, screen)) return;
  if (auto* rect = GetGameObject().GetComponent<platform::RectTransform>()) rect->SetWorldPosition(screen);
}

void TownUI_HoldRing::Stop() { platform::World::Current()->SetActive(GetGameObject(), false); }

void TownUI_HoldRing::Update() {
  m_elapsedTime += static_cast<float>(platform::Time::DeltaTime());
  // Also guards the division: a hold time of zero goes straight to Stop. At 0.5 s of 2 s the fill
  // is 0.25.
  if (m_lapTime > m_elapsedTime) {
    if (platform::Image* fill = FillImg.Get()) fill->SetFillAmount(m_elapsedTime / m_lapTime);
    return;
  }
  Stop();
}

void TownAction_UICtrl::PlayHoldRing(const glm::vec3& worldPosition, float holdTime) {
  if (TownUI_HoldRing* ring = m_holdRing.Get()) ring->Play(worldPosition, holdTime);
}

void TownAction_UICtrl::StopHoldRing() {
  if (TownUI_HoldRing* ring = m_holdRing.Get()) ring->Stop();
}

void TownFurnitrueSelect_UICtrl::SetUI(bool visible) { platform::World::Current()->SetActive(GetGameObject(), visible); }

void TownFurnitrueSelect_UICtrl::LateUpdate() {
  const platform::GameObject* follow = m_follow.Get();
  if (follow == nullptr) return;
  glm::vec2 screen(0.0f);
  // A point behind the camera leaves the mark at its last place.
  if (!TownWorldToScreen(follow->WorldPosition(), screen)) return;
  if (auto* rect = GetGameObject().GetComponent<platform::RectTransform>()) rect->SetWorldPosition(screen);
}

void TownAction_UICtrl::SetVisibleSelecUI(bool visible) {
  if (TownFurnitrueSelect_UICtrl* mark = SelectUI.Get()) mark->SetUI(visible);
}

void TownAction_UICtrl::SetPosSelectUI(platform::GameObject* follow) {
  if (TownFurnitrueSelect_UICtrl* mark = SelectUI.Get()) mark->SetPos(follow);
}
