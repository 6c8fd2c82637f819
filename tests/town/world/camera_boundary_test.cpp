// The camera boundary slides a position along the camera's axis into the
// height band, then clamps it to the rectangle of its height.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "town/world/camera_boundary.h"
#include "town/world/town_camera.h"

namespace {

// Top rectangle x 0..20, z 0..10 at height 30; bottom x -20..40, z -10..30
// at height 10.
CCameraBoundary Band() {
  CCameraBoundary b;
  b.m_topBase = {0.0f, 30.0f, 0.0f};
  b.m_topSize = {20.0f, 10.0f};
  b.m_bottomBase = {-20.0f, 10.0f, -10.0f};
  b.m_bottomSize = {60.0f, 40.0f};
  return b;
}

struct BoundaryFixture : ::testing::Test {
  platform::Runtime runtime;
  platform::GameObject& object = runtime.GetWorld().CreateObject("Camera");
  TownCameraBoundary* boundary = nullptr;

  void SetUp() override {
    // Looking down 45 degrees towards -Z.
    object.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    runtime.GetWorld().AddComponent<platform::Camera>(object);
    boundary = &runtime.GetWorld().AddComponent<TownCameraBoundary>(object);
    boundary->SetBoundary(Band());
  }
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

TEST_F(BoundaryFixture, PositionsAreSlidAlongTheAxisThenClampedToTheirHeightsRectangle) {
  struct Case {
    const char* what;
    glm::vec3 in;
    glm::vec3 want;
  };
  const Case cases[] = {
      // 10 above the top: 10 forward along the 45-degree axis is 10 lower
      // and 10 further along -Z, then x is clamped to the top's 0..20.
      {"above the top", {25.0f, 40.0f, 15.0f}, {20.0f, 30.0f, 5.0f}},
      // 5 below the bottom: back along the axis is up and towards +Z, then
      // z is clamped to the bottom's -10..30.
      {"below the bottom", {0.0f, 5.0f, 28.0f}, {0.0f, 10.0f, 30.0f}},
      // Halfway up: x -10..30, z -5..20.
      {"between the heights", {-15.0f, 20.0f, 25.0f}, {-10.0f, 20.0f, 20.0f}},
      {"at the bottom height", {-30.0f, 10.0f, -30.0f}, {-20.0f, 10.0f, -10.0f}},
      {"at the top height", {-30.0f, 30.0f, 30.0f}, {0.0f, 30.0f, 10.0f}},
      {"inside", {5.0f, 25.0f, 5.0f}, {5.0f, 25.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(boundary->CalculatePosition(c.in), c.want);
  }
}

TEST_F(BoundaryFixture, AltitudeOnlyMovesAlongTheViewAxis) {
  ExpectNear(boundary->CalculateAltitude({100.0f, 40.0f, 100.0f}), {100.0f, 30.0f, 90.0f});
  ExpectNear(boundary->CalculateAltitude({-100.0f, 0.0f, -100.0f}), {-100.0f, 10.0f, -90.0f});
  ExpectNear(boundary->CalculateAltitude({100.0f, 20.0f, 100.0f}), {100.0f, 20.0f, 100.0f});
}

TEST_F(BoundaryFixture, TheRectangleIsRecomputedOnlyAtANewHeight) {
  boundary->CalculatePosition({0.0f, 20.0f, 0.0f});
  EXPECT_EQ(boundary->XZBoundary().CachedHeight(), 20.0f);
  boundary->CalculatePosition({1.0f, 20.0f, 1.0f});
  EXPECT_EQ(boundary->XZBoundary().CachedHeight(), 20.0f);
  boundary->CalculatePosition({1.0f, 25.0f, 1.0f});
  EXPECT_EQ(boundary->XZBoundary().CachedHeight(), 25.0f);
}

// The boundary's zoom distances and sea level are what the town camera
// frames by: a district from the zoom distance, measured to the sea-level
// plane where no floor lies under it, and a pinch held at the minimum
// distance. The defaults first, then a boundary authored otherwise.
TEST(CameraBoundaryZoom, TheTownCameraFramesFromTheBoundarysDistancesAndSeaLevel) {
  struct Case {
    const char* what;
    std::optional<float> zoom, minZoom, seaLevel;
    float wantZoom, wantMinZoom, wantSeaLevel;
  };
  const Case cases[] = {
      {"defaults", std::nullopt, std::nullopt, std::nullopt, 42.0f, 15.0f, 1.0f},
      {"authored", 30.0f, 10.0f, 3.0f, 30.0f, 10.0f, 3.0f},
  };
  const glm::vec3 forward = glm::normalize(glm::vec3(0.0f, -1.0f, -1.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Screen::SetSize(800, 600);
    platform::Runtime runtime;
    platform::World& world = runtime.GetWorld();
    platform::GameObject& eye = world.CreateObject("TownCamera");
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    world.AddComponent<platform::Camera>(eye).SetOrthographic(false);
    auto& boundary = world.AddComponent<TownCameraBoundary>(eye);
    // A band far wider and taller than any framing here: nothing is clamped.
    CCameraBoundary band;
    band.m_bottomBase = {-500.0f, -100.0f, -500.0f};
    band.m_bottomSize = {1000.0f, 1000.0f};
    band.m_topBase = {-500.0f, 200.0f, -500.0f};
    band.m_topSize = {1000.0f, 1000.0f};
    if (c.zoom) band.m_zoomDistance = *c.zoom;
    if (c.minZoom) band.m_minZoomDistance = *c.minZoom;
    if (c.seaLevel) {
      boundary.SetBoundary(band, *c.seaLevel);
    } else {
      boundary.SetBoundary(band);
    }
    auto& camera = world.AddComponent<TownCamera>(eye);
    runtime.Step(1);

    const glm::vec3 ground{4.0f, c.wantSeaLevel, -6.0f};
    camera.ChangeArea(ground);
    ExpectNear(eye.WorldPosition(), ground - forward * c.wantZoom);
    EXPECT_NEAR(camera.CurrentZoomDistance(), c.wantZoom, 1e-3f) << "to the sea-level plane";

    const glm::vec2 centre{400.0f, 300.0f};
    camera.OnBeginZoom(centre);
    camera.OnZoom(centre, 5000.0f);
    EXPECT_NEAR(eye.WorldPosition().y, c.wantSeaLevel + c.wantMinZoom / std::sqrt(2.0f), 1e-3f) << "held at the minimum";
    camera.OnEndZoom();
    platform::Screen::Reset();
  }
}
