#pragma once
// The volume the town camera may move in: between a bottom and a top height,
// and at each height inside a horizontal rectangle blended between a bottom
// and a top rectangle. The camera never rotates, so heights are enforced by
// sliding along its own viewing axis; only then are x and z clamped.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/world/camera.h"

struct CCameraBoundary {
  glm::vec3 m_topBase{0.0f};
  glm::vec2 m_topSize{0.0f};
  glm::vec3 m_bottomBase{0.0f};
  glm::vec2 m_bottomSize{0.0f};
  float m_minZoomDistance = 15.0f;
  float m_zoomDistance = 42.0f;
  FIELDS(m_topBase, m_topSize, m_bottomBase, m_bottomSize, m_minZoomDistance, m_zoomDistance)
};

class TownCameraBoundary : public OpalComponent {
 public:
  // Caches the rectangle of the last height asked for: a camera that pans
  // at one height pays no interpolation.
  class CXZBoundary {
   public:
    CXZBoundary() : CXZBoundary(CCameraBoundary{}) {}
    explicit CXZBoundary(const CCameraBoundary& boundary);

    // The rectangle at height y: (minX, maxX, minZ, maxZ).
    void RectAt(float y, float& minX, float& maxX, float& minZ, float& maxZ);
    float CachedHeight() const { return m_yPos; }

   private:
    float m_yPos = -9999.0f;
    float m_minX = 0.0f;
    float m_maxX = 0.0f;
    float m_minZ = 0.0f;
    float m_maxZ = 0.0f;
    CCameraBoundary m_cameraBoundary;
    float m_height = 0.0f;
    glm::vec2 m_xzTopLB{0.0f};
    glm::vec2 m_xzBottomLB{0.0f};
    glm::vec2 m_xzTopRT{0.0f};
    glm::vec2 m_xzBottomRT{0.0f};
  };

  float ZoomDistance() const { return m_boundary.m_zoomDistance; }
  float MinZoomDistance() const { return m_boundary.m_minZoomDistance; }
  float MSL() const { return m_meanSeaLevel; }

  // Height clamp along the camera's forward axis, then the rectangle of the
  // resulting height.
  glm::vec3 CalculatePosition(const glm::vec3& position);
  // Height clamp only.
  glm::vec3 CalculateAltitude(const glm::vec3& position) const;

  // Scene set-up from code (content sets the fields); rebuilds the cache.
  void SetBoundary(const CCameraBoundary& boundary, float meanSeaLevel = 1.0f);
  const CXZBoundary& XZBoundary() const { return m_xzBoundary; }

 protected:
  void initialize() override;

 private:
  glm::vec3 Forward() const;

  CCameraBoundary m_boundary;
  float m_meanSeaLevel = 1.0f;
  platform::Ref<platform::Camera> m_ownerCamera;
  CXZBoundary m_xzBoundary;

 public:
  FIELDS(m_boundary, m_meanSeaLevel)
};

// The forward (viewing) axis of a camera object: cameras look down their
// object's -Z.
glm::vec3 CameraForward(const platform::GameObject& object);
