/*
 * Finds the cameras that draw and computes their view-projection matrices. Both searches walk the
 * current World's roots depth first, an object's own components before its children. A target
 * texture divides them: Main passes over cameras that have one, TakeTextureCameras collects only
 * those.
 */
#include "platform/world/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/world.h"

namespace platform {
namespace {

bool IsScreenCamera(const Camera* camera) {
  return camera != nullptr && camera->IsLive() && camera->TargetTexture() == nullptr;
}

Camera* FirstLiveCamera(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  for (Component* c : object.Components()) {
    if (auto* camera = dynamic_cast<Camera*>(c); IsScreenCamera(camera)) return camera;
  }
  for (const GameObject* child : object.Children()) {
    if (Camera* found = FirstLiveCamera(*child)) return found;
  }
  return nullptr;
}

void CollectTextureCameras(const GameObject& object, bool everywhere, std::vector<Camera*>& out) {
  // While a request is outstanding, inactive objects are entered too, since the camera asked to
  // render may sit on one; then only a destroyed object ends its branch.
  if (everywhere ? object.IsDestroyed() : !object.ActiveInHierarchy()) return;
  for (Component* c : object.Components()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (camera == nullptr || camera->IsDestroyed() || camera->TargetTexture() == nullptr) continue;
    if (camera->IsLive() || camera->RenderRequested()) out.push_back(camera);
  }
  for (const GameObject* child : object.Children()) CollectTextureCameras(*child, everywhere, out);
}

}  // namespace

void Camera::TakeTextureCameras(std::vector<Camera*>& out) {
  out.clear();
  World* world = World::Current();
  if (world == nullptr) return;
  // Without a request only the active hierarchy can hold one to draw.
  const bool requests = s_renderRequests > 0;
  world->ForEachRoot([&](const GameObject& root) { CollectTextureCameras(root, requests, out); });
  for (Camera* camera : out) camera->ClearRenderRequest();
  s_renderRequests = 0;
}

glm::mat4 Camera::ViewProjection(float screenWidth, float screenHeight) const {
  const GameObject& o = GetGameObject();
  // Scale is left out, so a scaled object does not stretch its camera's view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), o.WorldPosition()) * glm::mat4_cast(o.WorldRotation());
  const glm::mat4 view = glm::inverse(world);
  const float w = screenWidth * m_viewport.width;
  const float h = screenHeight * m_viewport.height;
  // A viewport without height would divide by zero. On a 1920 by 1080 screen, a viewport of width
  // 0.5 gives 960 / 1080 = 0.89, so an orthographic size of 5 sees about 4.44 units to each side.
  const float aspect = h > 0.0f ? w / h : 1.0f;
  glm::mat4 projection;
  if (m_orthographic) {
    const float half = m_orthographicSize;
    projection = glm::ortho(-half * aspect, half * aspect, -half, half, m_nearClipPlane, m_farClipPlane);
  } else {
    projection = glm::perspective(glm::radians(m_fieldOfView), aspect, m_nearClipPlane, m_farClipPlane);
  }
  return projection * view;
}

Camera* Camera::Main() {
  World* world = World::Current();
  if (world == nullptr) return nullptr;
  if (const GameObject* tagged = world->FindWithTag("MainCamera")) {
    // A tagged object without a live screen camera is no failure: the search over the roots below
    // takes over.
    for (Component* c : tagged->Components()) {
      if (auto* camera = dynamic_cast<Camera*>(c); IsScreenCamera(camera)) return camera;
    }
  }
  Camera* found = nullptr;
  world->ForEachRoot([&](const GameObject& root) {
    if (found == nullptr) found = FirstLiveCamera(root);
  });
  return found;
}

}  // namespace platform
