#pragma once
// Cameras and the stand-ins drawn for 3D objects that have no art yet.
//
// A camera looks down its object's -Z axis with +Y up (its object's world
// position and rotation place it). Orthographic cameras see
// `OrthographicSize` world units from the centre to the top edge;
// perspective ones a vertical field of view in degrees. The viewport is the
// part of the screen drawn into, as fractions (origin lower left). The
// scene's camera is the live camera on the object tagged "MainCamera", else
// the first live camera found.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/material.h"
#include "platform/content/render_texture.h"
#include "platform/object/object.h"

namespace platform {

struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  FIELDS(x, y, width, height)
};

class Camera : public Component {
 public:
  bool Orthographic() const { return m_orthographic; }
  void SetOrthographic(bool ortho) { m_orthographic = ortho; }
  float OrthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  float FieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  float NearClipPlane() const { return m_nearClipPlane; }
  void SetNearClipPlane(float near) { m_nearClipPlane = near; }
  float FarClipPlane() const { return m_farClipPlane; }
  void SetFarClipPlane(float far) { m_farClipPlane = far; }
  ViewportRect Viewport() const { return m_viewport; }
  void SetViewport(ViewportRect rect) { m_viewport = rect; }
  glm::vec4 BackgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(glm::vec4 color) { m_backgroundColor = color; }

  // A camera with a target texture draws into it, never to the screen:
  // every frame while it is live, and once more for each `Render` asked
  // while it is not (a view kept switched off between pictures).
  RenderTexture* TargetTexture() const { return m_targetTexture.Get(); }
  void SetTargetTexture(RenderTexture* texture) { m_targetTexture = texture; }
  void Render() {
    m_renderRequested = true;
    ++s_renderRequests;
  }
  bool RenderRequested() const { return m_renderRequested; }
  void ClearRenderRequest() { m_renderRequested = false; }
  // The cameras with a target texture to draw this frame (live ones, and
  // those asked to render), in hierarchy order; clears the requests.
  static void TakeTextureCameras(std::vector<Camera*>& out);

  // World to clip space for a screen of this size in pixels.
  glm::mat4 ViewProjection(float screenWidth, float screenHeight) const;

  // The scene's camera (see above); none when no camera is live.
  static Camera* Main();

 private:
  bool m_orthographic = true;
  float m_orthographicSize = 5.0f;
  float m_fieldOfView = 60.0f;
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  ViewportRect m_viewport;
  glm::vec4 m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Ref<RenderTexture> m_targetTexture;
  bool m_renderRequested = false;
  // Requests not yet served: only then are switched-off views looked for.
  static inline int s_renderRequests = 0;

 public:
  FIELDS(m_orthographic, m_orthographicSize, m_fieldOfView, m_nearClipPlane, m_farClipPlane, m_viewport,
         m_backgroundColor, m_targetTexture)
};

// Drawn in place of a 3D model until the object has art: a box shaded by a
// fixed light, or a billboard (a quad that always faces the camera), of
// `Size` world units at the object's transform.
enum class PlaceholderKind : std::int32_t { Box = 0, Billboard = 1 };

class PlaceholderShape : public Component {
 public:
  PlaceholderKind Kind() const { return m_kind; }
  void SetKind(PlaceholderKind kind) { m_kind = kind; }
  glm::vec3 Size() const { return m_size; }
  void SetSize(glm::vec3 size) { m_size = size; }
  glm::vec4 Color() const { return m_color; }
  void SetColor(glm::vec4 color) { m_color = color; }
  std::int32_t SortingLayer() const { return m_sortingLayer; }
  void SetSortingLayer(std::int32_t layer) { m_sortingLayer = layer; }
  std::int32_t SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(std::int32_t order) { m_sortingOrder = order; }
  // Drawn in the material's blend mode and tinted by it, when it has one.
  Material* SharedMaterial() const { return m_sharedMaterial.Get(); }
  void SetSharedMaterial(Material* material) { m_sharedMaterial = material; }

 private:
  Ref<Material> m_sharedMaterial;
  PlaceholderKind m_kind = PlaceholderKind::Box;
  glm::vec3 m_size{1.0f};
  glm::vec4 m_color{0.8f, 0.8f, 0.8f, 1.0f};
  std::int32_t m_sortingLayer = 0;
  std::int32_t m_sortingOrder = 0;

 public:
  FIELDS(m_kind, m_size, m_color, m_sortingLayer, m_sortingOrder)
};

}  // namespace platform
