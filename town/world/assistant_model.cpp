/*
 * Switches the view's object on and off through the current world, and counts each picture request
 * even when the object has no camera.
 */
#include "town/world/assistant_model.h"

#include "platform/world/camera.h"

#include "platform/object/world.h"

void CharacterViewCtrl::On() { platform::World::Current()->SetActive(GetGameObject(), true); }
void CharacterViewCtrl::Off() { platform::World::Current()->SetActive(GetGameObject(), false); }

void CharacterViewCtrl::UpdateRender() {
  ++m_renderRequests;
  if (auto* camera = GetGameObject().GetComponent<platform::Camera>()) camera->Render();
}
