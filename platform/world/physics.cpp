/*
 * Answers ray casts and overlap tests against a process-wide list of enabled colliders. OnEnable
 * and OnDisable maintain that list, and Physics::Raycast walks it, asking each eligible collider
 * for its own hit and keeping the nearest. Shapes are computed on demand from the object's
 * transform, so nothing here needs refreshing when an object moves. ScreenPointToRay supplies
 * unit-length rays, which the distance comparisons and the sphere test rely on.
 */
#include "platform/world/physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/world/camera.h"

namespace platform {
namespace {

constexpr float kParallel = 1e-6f;

// Live colliders in enable order; a cast skips entries whose target went.
std::vector<Ref<Collider>>& LiveColliders() {
  // A function-local static is built on first use, so the list exists however early a collider is
  // enabled.
  static std::vector<Ref<Collider>> colliders;
  return colliders;
}

}  // namespace

// Stores the plane as dot(normal, p) + distance = 0. Normal (0,2,0) through point (0,2,0) becomes
// normal (0,1,0) and distance -2.
Plane::Plane(const glm::vec3& inNormal, const glm::vec3& inPoint)
    : normal(glm::normalize(inNormal)), distance(-glm::dot(glm::normalize(inNormal), inPoint)) {}

// With that plane, a ray from y = 5 pointing straight down has along = -1 and from = -3, giving
// enter = 3. A plane behind the origin returns false but leaves a negative enter.
bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = glm::dot(ray.direction, normal);
  const float from = -glm::dot(ray.origin, normal) - distance;
  if (std::abs(along) < kParallel) {
    enter = 0.0f;
    return false;
  }
  enter = from / along;
  return enter > 0.0f;
}

void Collider::OnEnable() { LiveColliders().push_back(Ref<Collider>(this)); }

void Collider::OnDisable() {
  auto& list = LiveColliders();
  const Ref<Collider> self(this);
  // Entries whose target has gone are swept out in the same pass.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<Collider>& c) { return c == self || !c; }),
             list.end());
}

glm::vec3 Collider::WorldScale() const {
  glm::vec3 scale{1.0f};
  // Multiplies local scales up the parent chain, component by component; rotations between levels
  // play no part.
  for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) scale *= o->GetTransform().localScale;
  return scale;
}

glm::vec3 Collider::WorldCenter() const { return GetGameObject().WorldPosition() + m_center * WorldScale(); }

bool Collider::Overlaps(const Collider& other) const {
  glm::vec3 amin, amax, bmin, bmax;
  Bounds(amin, amax);
  other.Bounds(bmin, bmax);
  // Inclusive comparisons, so boxes that merely touch overlap.
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
         bmin.z <= amax.z;
}

void BoxCollider::Bounds(glm::vec3& min, glm::vec3& max) const {
  // Only scale and position enter, so the box stays aligned to the world axes; abs keeps min below
  // max under a negative scale.
  const glm::vec3 half = glm::abs(m_size * WorldScale()) * 0.5f;
  const glm::vec3 c = WorldCenter();
  min = c - half;
  max = c + half;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  glm::vec3 min, max;
  Bounds(min, max);
  // Slabs: the ray is inside the box between the latest entry and the
  // earliest exit over the three axes.
  float tNear = -Physics::kInfinity, tFar = Physics::kInfinity;
  int nearAxis = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this slab never crosses its faces: it misses if it starts outside,
    // otherwise this axis sets no limit. This also avoids dividing by almost zero.
    if (std::abs(d) < kParallel) {
      if (o < min[axis] || o > max[axis]) return false;
      continue;
    }
    float t0 = (min[axis] - o) / d, t1 = (max[axis] - o) / d;
    // A negative direction meets the max face first, so the two distances are swapped into entry
    // and exit.
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) {
      tNear = t0;
      nearAxis = axis;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // A ray that starts inside the box does not hit it (as the engines do).
  if (tNear < 0.0f || tNear > maxDistance) return false;
  hit.distance = tNear;
  hit.point = ray.GetPoint(tNear);
  hit.normal = glm::vec3(0.0f);
  // The face entered is on the axis with the latest entry, and its normal points against the ray.
  hit.normal[nearAxis] = ray.direction[nearAxis] > 0.0f ? -1.0f : 1.0f;
  hit.collider = Ref<Collider>(const_cast<BoxCollider*>(this));
  return true;
}

void SphereCollider::Bounds(glm::vec3& min, glm::vec3& max) const {
  const glm::vec3 s = glm::abs(WorldScale());
  const float r = m_radius * std::max({s.x, s.y, s.z});
  const glm::vec3 c = WorldCenter();
  min = c - glm::vec3(r);
  max = c + glm::vec3(r);
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const glm::vec3 s = glm::abs(WorldScale());
  const float r = m_radius * std::max({s.x, s.y, s.z});
  const glm::vec3 c = WorldCenter();
  const glm::vec3 oc = ray.origin - c;
  const float b = glm::dot(oc, ray.direction);
  const float q = glm::dot(oc, oc) - r * r;
  // Solves t*t + 2bt + q = 0, which holds only for a unit direction. For radius 1 and a ray
  // starting 5 units away aimed at the centre, b = -5, q = 24 and disc = 1, so t = 4. Only the
  // nearer root is used, so a start inside the sphere gives a negative t and no hit.
  const float disc = b * b - q;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = glm::normalize(hit.point - c);
  hit.collider = Ref<Collider>(const_cast<SphereCollider*>(this));
  return true;
}

void PlaneCollider::Bounds(glm::vec3& min, glm::vec3& max) const {
  min = glm::vec3(-Physics::kInfinity);
  max = glm::vec3(Physics::kInfinity);
}

bool PlaneCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const glm::vec3 up = GetGameObject().WorldRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  const Plane plane(up, WorldCenter());
  float enter = 0.0f;
  // One-sided: seen from below, the ground is not hit.
  if (glm::dot(ray.direction, plane.normal) >= 0.0f) return false;
  if (!plane.Raycast(ray, enter) || enter > maxDistance) return false;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  hit.normal = plane.normal;
  hit.collider = Ref<Collider>(const_cast<PlaneCollider*>(this));
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  bool found = false;
  float best = maxDistance;
  for (const Ref<Collider>& ref : LiveColliders()) {
    const Collider* c = ref.Get();
    if (c == nullptr || !c->IsLive() || c->IsTrigger()) continue;
    const int layer = c->GetGameObject().Layer();
    // The range check comes before the shift, because shifting a 32-bit value by 32 or more, or by
    // a negative count, is undefined.
    if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) continue;
    RaycastHit candidate;
    // Passing best as the limit lets later colliders reject farther hits themselves. On a tie the
    // earlier enabled collider stays, and hit is untouched when nothing is found.
    if (c->Raycast(ray, best, candidate) && (!found || candidate.distance < best)) {
      hit = candidate;
      best = candidate.distance;
      found = true;
    }
  }
  return found;
}

std::size_t Physics::LiveColliderCount() {
  std::size_t n = 0;
  for (const Ref<Collider>& ref : LiveColliders()) n += ref.Get() != nullptr ? 1 : 0;
  return n;
}

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPoint, float screenWidth, float screenHeight) {
  const ViewportRect vp = camera.Viewport();
  const float w = screenWidth * vp.width, h = screenHeight * vp.height;
  // Maps pixels within the viewport to -1..1: x = 600 in a full 800-wide viewport gives 0.5. An
  // empty viewport falls back to the centre instead of dividing by zero.
  const float ndcX = w > 0.0f ? ((screenPoint.x - screenWidth * vp.x) / w) * 2.0f - 1.0f : 0.0f;
  const float ndcY = h > 0.0f ? ((screenPoint.y - screenHeight * vp.y) / h) * 2.0f - 1.0f : 0.0f;
  const glm::mat4 inverse = glm::inverse(camera.ViewProjection(screenWidth, screenHeight));
  glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
  // Unprojected points are homogeneous; dividing by w restores world positions before they are
  // subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
  return ray;
}

}  // namespace platform
