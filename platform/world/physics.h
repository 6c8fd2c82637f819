#pragma once
// Ray casts against simple colliders: boxes, spheres and infinite planes on
// objects, and the plain `Plane` the camera measures gestures on. Layers are
// the object's layer; a layer mask has bit `1 << layer` set for each layer
// that counts. Colliders are in a list of their own while live, so a cast
// walks only colliders, never the whole world.
#include <cstdint>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object/object.h"

namespace platform {

class Camera;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane by its unit normal and its signed distance: points p with
// dot(normal, p) + distance == 0.
struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  Plane(const glm::vec3& inNormal, const glm::vec3& inPoint);
  // True when the ray meets the plane ahead of its origin; `enter` is the
  // distance along the ray: 0 when the ray runs parallel, negative when the
  // plane lies behind the origin (the answer is false then).
  bool Raycast(const Ray& ray, float& enter) const;
};

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;
};

// A trigger takes part in overlaps but not in ray casts.
class Collider : public Component {
 public:
  bool IsTrigger() const { return m_isTrigger; }
  void SetTrigger(bool trigger) { m_isTrigger = trigger; }
  glm::vec3 Center() const { return m_center; }
  void SetCenter(const glm::vec3& center) { m_center = center; }

  // Distance along the ray to the first hit within maxDistance.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  // World-space box around the collider (a plane's is unbounded).
  virtual void Bounds(glm::vec3& min, glm::vec3& max) const = 0;
  // Whether the two colliders' world boxes overlap.
  bool Overlaps(const Collider& other) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The collider's centre and scale in world space (rotation is not applied:
  // town colliders stand upright).
  glm::vec3 WorldCenter() const;
  glm::vec3 WorldScale() const;

  glm::vec3 m_center{0.0f};
  bool m_isTrigger = false;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 Size() const { return m_size; }
  void SetSize(const glm::vec3& size) { m_size = size; }
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void Bounds(glm::vec3& min, glm::vec3& max) const override;

 private:
  glm::vec3 m_size{1.0f};

 public:
  FIELDS(m_center, m_isTrigger, m_size)
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius) { m_radius = radius; }
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void Bounds(glm::vec3& min, glm::vec3& max) const override;

 private:
  float m_radius = 0.5f;

 public:
  FIELDS(m_center, m_isTrigger, m_radius)
};

// An infinite plane through the collider's centre, facing its object's up.
class PlaneCollider : public Collider {
 public:
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  void Bounds(glm::vec3& min, glm::vec3& max) const override;

  FIELDS(m_center, m_isTrigger)
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The nearest non-trigger collider on a layer of the mask.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kAllLayers);
  static std::size_t LiveColliderCount();
};

// The ray from the camera through a screen point (pixels, origin lower left)
// of a screen of that size.
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint, float screenWidth, float screenHeight);

}  // namespace platform
