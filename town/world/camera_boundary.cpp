/*
 * Brings a wanted camera position back into the allowed volume in two steps, height first and
 * rectangle second, since the rectangle depends on the height reached. The rectangle comes from a
 * helper that holds its own copy of the boundary, so a change to the boundary must rebuild the
 * helper, as initialize and SetBoundary do.
 */
#include "town/world/camera_boundary.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

// Where the ray from origin along dir meets the horizontal plane at height
// y, if it meets it ahead of the origin.
bool RayToHeight(const glm::vec3& origin, const glm::vec3& dir, float y, glm::vec3& hit) {
  // A nearly level ray would divide by almost zero and land far away.
  if (std::abs(dir.y) < 1e-6f) return false;
  const float t = (y - origin.y) / dir.y;
  if (t < 0.0f) return false;
  hit = origin + dir * t;
  // Writing the height exactly removes rounding, so the point does not end up just outside the
  // limit.
  hit.y = y;
  return true;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

glm::vec3 CameraForward(const platform::GameObject& object) {
  return glm::normalize(object.WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f));
}

// The base is the corner with the smallest x and z when sizes are positive. The y of a size or
// corner vector runs along world z.
TownCameraBoundary::CXZBoundary::CXZBoundary(const CCameraBoundary& boundary)
    : m_cameraBoundary(boundary),
      m_height(boundary.m_topBase.y - boundary.m_bottomBase.y),
      m_xzTopLB(boundary.m_topBase.x, boundary.m_topBase.z),
      m_xzBottomLB(boundary.m_bottomBase.x, boundary.m_bottomBase.z),
      m_xzTopRT(boundary.m_topBase.x + boundary.m_topSize.x, boundary.m_topBase.z + boundary.m_topSize.y),
      m_xzBottomRT(boundary.m_bottomBase.x + boundary.m_bottomSize.x,
                   boundary.m_bottomBase.z + boundary.m_bottomSize.y) {}

void TownCameraBoundary::CXZBoundary::RectAt(float y, float& minX, float& maxX, float& minZ, float& maxZ) {
  if (y != m_yPos) {
    m_yPos = y;
    // A boundary authored flat (no height between its rectangles) uses the
    // bottom one rather than dividing by zero.
    const float t = m_height > 0.0f
                        ? std::clamp((y - m_cameraBoundary.m_bottomBase.y) / m_height, 0.0f, 1.0f)
                        : 0.0f;
    m_minX = Lerp(m_xzBottomLB.x, m_xzTopLB.x, t);
    m_maxX = Lerp(m_xzBottomRT.x, m_xzTopRT.x, t);
    m_minZ = Lerp(m_xzBottomLB.y, m_xzTopLB.y, t);
    m_maxZ = Lerp(m_xzBottomRT.y, m_xzTopRT.y, t);
  }
  minX = m_minX;
  maxX = m_maxX;
  minZ = m_minZ;
  maxZ = m_maxZ;
}

void TownCameraBoundary::initialize() {
  if (auto* camera = GetGameObject().GetComponent<platform::Camera>()) m_ownerCamera = platform::Ref(camera);
  m_xzBoundary = CXZBoundary(m_boundary);
}

void TownCameraBoundary::SetBoundary(const CCameraBoundary& boundary, float meanSeaLevel) {
  m_boundary = boundary;
  m_meanSeaLevel = meanSeaLevel;
  // A new helper also forgets the cached height; otherwise a camera staying at one height would
  // keep the old rectangle.
  m_xzBoundary = CXZBoundary(m_boundary);
}

glm::vec3 TownCameraBoundary::Forward() const { return CameraForward(GetGameObject()); }

glm::vec3 TownCameraBoundary::CalculateAltitude(const glm::vec3& position) const {
  const glm::vec3 f = Forward();
  glm::vec3 hit;
  if (position.y > m_boundary.m_topBase.y) {
    // From (0, 50, 0) with the top at 40 and forward (0, -0.8, -0.6), t is 12.5 and the camera
    // lands at (0, 40, -7.5). If the ray misses, the position comes back unchanged.
    if (RayToHeight(position, f, m_boundary.m_topBase.y, hit)) return hit;
  } else if (position.y < m_boundary.m_bottomBase.y) {
    if (RayToHeight(position, -f, m_boundary.m_bottomBase.y, hit)) return hit;
  }
  return position;
}

glm::vec3 TownCameraBoundary::CalculatePosition(const glm::vec3& position) {
  glm::vec3 p = CalculateAltitude(position);
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  m_xzBoundary.RectAt(p.y, minX, maxX, minZ, maxZ);
  // std::clamp needs its upper bound not below its lower one, so a rectangle of negative width
  // collapses to minX.
  p.x = std::clamp(p.x, minX, std::max(minX, maxX));
  p.z = std::clamp(p.z, minZ, std::max(minZ, maxZ));
  return p;
}
