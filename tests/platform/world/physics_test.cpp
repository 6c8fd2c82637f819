// Ray casts find the nearest solid collider on the asked layers; planes
// answer where a ray meets them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/runtime.h"
#include "platform/world/camera.h"
#include "platform/world/physics.h"

using platform::BoxCollider;
using platform::Physics;
using platform::Plane;
using platform::PlaneCollider;
using platform::Ray;
using platform::RaycastHit;
using platform::SphereCollider;

namespace {

struct PhysicsFixture : ::testing::Test {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();

  template <class T>
  T& Add(const char* name, glm::vec3 position, int layer = 0) {
    // Created without a parent, so the local position is also the world position.
    platform::GameObject& o = world.CreateObject(name);
    o.GetTransform().localPosition = position;
    o.SetLayer(layer);
    return world.AddComponent<T>(o);
  }
};

// The direction has length 1, so hit distances read directly as world units.
Ray Down(glm::vec3 from) { return Ray{from, {0.0f, -1.0f, 0.0f}}; }

}  // namespace

TEST_F(PhysicsFixture, TheNearestSolidColliderOnTheMaskIsHit) {
  // Only the ground is on layer 8; the others stay on layer 0, so a mask of 1u << 8 leaves the
  // ground alone to be hit.
  auto& ground = Add<PlaneCollider>("Ground", {0.0f, 0.0f, 0.0f}, 8);
  auto& box = Add<BoxCollider>("Box", {0.0f, 1.0f, 0.0f});
  // Two units high around y = 1, the box spans 0 to 2 and stands on the ground.
  box.SetSize({2.0f, 2.0f, 2.0f});
  auto& ball = Add<SphereCollider>("Ball", {5.0f, 3.0f, 0.0f});
  ball.SetRadius(1.0f);
  // Hangs in the path of the downward rays at x = 0, above the box's top, so it would be the
  // nearer hit if triggers counted.
  auto& trigger = Add<SphereCollider>("Trigger", {0.0f, 5.0f, 0.0f});
  trigger.SetTrigger(true);
  runtime.Step(1);

  struct Case {
    const char* what;
    Ray ray;
    std::uint32_t mask;
    float maxDistance;
    const platform::Collider* want;
    float distance;
    glm::vec3 normal;
  };
  // Distances follow from the shapes: the box top at y = 2 is 8 below the start at 10, which is
  // why a limit of 7.5 misses; the ball's top is at 3 + 1 = 4, so 6; the box's side at x = -1 is 9
  // from -10. The ray from below starts at x = 9, clear of the box, and would cross the ground
  // after 5 units, but the plane is hit only from its upper side.
  const Case cases[] = {
      {"box top over the ground, trigger ignored", Down({0, 10, 0}), platform::kAllLayers, 100, &box, 8, {0, 1, 0}},
      {"only the ground's layer", Down({0, 10, 0}), 1u << 8, 100, &ground, 10, {0, 1, 0}},
      {"sphere from above", Down({5, 10, 0}), platform::kAllLayers, 100, &ball, 6, {0, 1, 0}},
      {"box side", Ray{{-10, 1, 0}, {1, 0, 0}}, platform::kAllLayers, 100, &box, 9, {-1, 0, 0}},
      {"too short", Down({0, 10, 0}), platform::kAllLayers, 7.5f, nullptr, 0, {}},
      {"no layer", Down({0, 10, 0}), 1u << 3, 100, nullptr, 0, {}},
      {"ground seen from below", Ray{{9, -5, 0}, {0, 1, 0}}, 1u << 8, 100, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.ray, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.want != nullptr);
    // For a miss the distance and normal in the table are only fillers.
    if (!found) continue;
    EXPECT_EQ(hit.collider.Get(), c.want);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.point, c.ray.GetPoint(c.distance)), 0.0f, 1e-4f);
  }
}

TEST_F(PhysicsFixture, DisabledAndDestroyedCollidersAreNotHit) {
  auto& box = Add<BoxCollider>("Box", {0.0f, 0.0f, 0.0f});
  runtime.Step(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Down({0, 10, 0}), hit));
  // No frame is stepped between switching the collider and casting, so both changes must show at
  // once; the destroyed box is asked about after a step.
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Down({0, 10, 0}), hit));
  box.SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast(Down({0, 10, 0}), hit));
  world.Destroy(box.GetGameObject());
  runtime.Step(1);
  EXPECT_FALSE(Physics::Raycast(Down({0, 10, 0}), hit));
  // The count is static, and the box was this test's only collider, so one left registered
  // anywhere would show here.
  EXPECT_EQ(Physics::LiveColliderCount(), 0u);
}

TEST_F(PhysicsFixture, BoxesScaleWithTheirObjectsAndOverlapByTheirBounds) {
  auto& a = Add<BoxCollider>("A", {0.0f, 0.0f, 0.0f});
  // The scale, not the size, widens the box: 4 along x puts its faces at -2 and 2. No frame is
  // stepped, so the overlap has to use the transforms as they are now.
  a.GetGameObject().GetTransform().localScale = {4.0f, 1.0f, 1.0f};
  auto& b = Add<SphereCollider>("B", {2.2f, 0.0f, 0.0f});
  b.SetRadius(0.5f);
  auto& c = Add<SphereCollider>("C", {3.0f, 0.0f, 0.0f});
  c.SetRadius(0.5f);
  EXPECT_TRUE(a.Overlaps(b));   // the box reaches x = 2, the sphere from 1.7
  EXPECT_FALSE(a.Overlaps(c));  // the sphere starts at 2.5
}

TEST(PlaneTest, RaycastAnswersTheDistanceAlongTheRay) {
  // Normal first, then a point on the plane: this ground lies at y = 1, not 0.
  const Plane ground({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  float enter = -1.0f;
  EXPECT_TRUE(ground.Raycast(Ray{{0, 5, 0}, glm::normalize(glm::vec3(0, -1, 1))}, enter));
  // The ray drops 4 units, from 5 to 1, at 45 degrees, so it travels 4 x 1.414, about 5.66.
  EXPECT_NEAR(enter, 4.0f * std::sqrt(2.0f), 1e-4f);
  EXPECT_FALSE(ground.Raycast(Ray{{0, 5, 0}, {1, 0, 0}}, enter));
  // The call before left about 5.66 here, so the zero is written by the failing call itself.
  EXPECT_EQ(enter, 0.0f);  // parallel
  // A plane behind the start counts as a miss, yet the signed distance is still given.
  EXPECT_FALSE(ground.Raycast(Ray{{0, 5, 0}, {0, 1, 0}}, enter));
  EXPECT_NEAR(enter, -4.0f, 1e-4f);  // behind
}

TEST_F(PhysicsFixture, AScreenPointsRayPassesThroughWhatIsDrawnThere) {
  platform::GameObject& eye = world.CreateObject("Eye");
  eye.GetTransform().localPosition = {0.0f, 10.0f, 10.0f};
  // Tilts the view from straight along -z to halfway down, so from (0, 10, 10) it points at the
  // origin.
  eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
  auto& camera = world.AddComponent<platform::Camera>(eye);
  // Perspective is needed for the last two checks: orthographic rays would all share one
  // direction.
  camera.SetOrthographic(false);
  // (400, 300) is the middle of the 800 x 600 screen, so the ray must run along the camera's own
  // view direction.
  const Ray centre = platform::ScreenPointToRay(camera, {400.0f, 300.0f}, 800.0f, 600.0f);
  EXPECT_NEAR(glm::distance(centre.direction, glm::normalize(glm::vec3(0, -1, -1))), 0.0f, 1e-4f);
  // The centre ray meets the ground at the origin.
  float enter = 0.0f;
  ASSERT_TRUE(Plane({0, 1, 0}, {0, 0, 0}).Raycast(centre, enter));
  EXPECT_NEAR(glm::length(centre.GetPoint(enter)), 0.0f, 1e-3f);
  // A point right of the centre looks right of it.
  EXPECT_GT(platform::ScreenPointToRay(camera, {700.0f, 300.0f}, 800.0f, 600.0f).direction.x, 0.1f);
  // Screen y grows upwards: 550 lies above the middle, so its ray points less steeply down.
  EXPECT_GT(platform::ScreenPointToRay(camera, {400.0f, 550.0f}, 800.0f, 600.0f).direction.y, centre.direction.y);
}
