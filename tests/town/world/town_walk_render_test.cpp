// The town drawn from its camera on SDL's offscreen driver: the shipped
// walkable ground with placeholder buildings, and the avatar walking to a
// tapped point on the navigation mesh with the camera chasing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/world/nav_geometry.h"
#include "tests/support/drawn_kit.h"
#include "town/world/character_movement.h"
#include "town/world/town_camera.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
// This is a layer's index. The camera's floor mask and the raycast both need it shifted into a
// bit, 1u << 9.
constexpr int kFloorLayer = 9;
// The four colours differ in hue and not just in brightness, because LooksLike ignores brightness
// above a low floor.
const glm::vec4 kStreet{0.55f, 0.62f, 0.45f, 1.0f};
const glm::vec4 kBuilding{0.70f, 0.45f, 0.30f, 1.0f};
const glm::vec4 kBody{0.85f, 0.15f, 0.20f, 1.0f};
const glm::vec4 kHead{0.95f, 0.85f, 0.20f, 1.0f};

struct TownRender : ::testing::Test {
  std::unique_ptr<platform::SdlBackend> backend;
  platform::Runtime runtime;
  // The reference is bound to the runtime above, so it has to stay declared after it.
  platform::World& world = runtime.GetWorld();
  TownCamera* camera = nullptr;
  TownCharacterMovement* player = nullptr;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;

  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    platform::Screen::SetSize(kWidth, kHeight);
    BuildTown();
  }
  void TearDown() override {
    backend.reset();
    platform::Screen::Reset();
  }

  platform::GameObject& Shape(const char* name, glm::vec3 at, glm::vec3 size, glm::vec4 color,
                              platform::GameObject* parent = nullptr,
                              platform::PlaceholderKind kind = platform::PlaceholderKind::Box) {
    platform::GameObject& o = world.CreateObject(name, parent);
    // The position is local, so a shape given a parent moves along with it. The avatar's body and
    // head rely on this.
    o.GetTransform().localPosition = at;
    auto& shape = world.AddComponent<platform::PlaceholderShape>(o);
    shape.SetKind(kind);
    shape.SetSize(size);
    shape.SetColor(color);
    return o;
  }

  void BuildTown() {
    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/town/town_walkable.json");
    std::stringstream text;
    text << in.rdbuf();
    platform::NavGeometry geometry;
    // An empty string means the geometry was read; otherwise the returned text shows up in the
    // failure message.
    ASSERT_EQ(platform::ReadNavGeometry(text.str(), "town_walkable.json", geometry), "");
    platform::GameObject& town = world.CreateObject("Town");
    std::string error;
    ASSERT_TRUE(world.AddComponent<platform::NavMeshSurface>(town).Build(geometry, error)) << error;

    // The plaza, and a building on every block of odd column and row.
    platform::GameObject& ground = Shape("Ground", {0.0f, 0.9f, 0.0f}, {96.0f, 0.2f, 72.0f}, kStreet);
    ground.SetLayer(kFloorLayer);
    auto& floor = world.AddComponent<platform::PlaneCollider>(ground);
    // The collider's centre is 0.1 above the ground object's, which puts the plane on the slab's
    // top at y 1 and lets a ray hit the surface that is drawn.
    floor.SetCenter({0.0f, 0.1f, 0.0f});
    for (int j = 1; j < 6; j += 2) {
      for (int i = 1; i < 8; i += 2) {
        // Blocks are 12 wide and counted from the corner at x -48, z -36. For i 3 and j 3 the
        // centre is x -6, z 6, so the building fills x -11.5 to -0.5 and z 0.5 to 11.5 and leaves
        // half a unit free on each side. Its 6 units of height around y 4 start at the ground, y
        // 1.
        Shape("Building", {-48.0f + 12.0f * i + 6.0f, 4.0f, -36.0f + 12.0f * j + 6.0f}, {11.0f, 6.0f, 11.0f}, kBuilding);
      }
    }

    platform::GameObject& body = world.CreateObject("Player");
    body.GetTransform().localPosition = {-16.0f, 1.0f, 4.0f};
    auto& agent = world.AddComponent<platform::NavMeshAgent>(body);
    agent.SetSpeed(6.0f);
    player = &world.AddComponent<TownCharacterMovement>(body);
    // The body spans 0 to 1.8 above the avatar's origin and the head 1.8 to 2.8. The test samples
    // the centres, 0.9 and 2.3, so these numbers must change together.
    Shape("Body", {0.0f, 0.9f, 0.0f}, {1.0f, 1.8f, 1.0f}, kBody, &body);
    Shape("Head", {0.0f, 2.3f, 0.0f}, {1.0f, 1.0f, 1.0f}, kHead, &body, platform::PlaceholderKind::Billboard);

    platform::GameObject& eye = world.CreateObject("TownCamera");
    eye.SetTag("MainCamera");
    // The negative turn about x tips the view 45 degrees downwards.
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0));
    auto& cam = world.AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(false);
    cam.SetFieldOfView(40.0f);
    cam.SetBackgroundColor({0.45f, 0.65f, 0.90f, 1.0f});
    auto& boundary = world.AddComponent<TownCameraBoundary>(eye);
    CCameraBoundary band;
    band.m_bottomBase = {-60.0f, 8.0f, -40.0f};
    band.m_bottomSize = {120.0f, 100.0f};
    band.m_topBase = {-40.0f, 40.0f, -20.0f};
    band.m_topSize = {80.0f, 80.0f};
    boundary.SetBoundary(band);
    camera = &world.AddComponent<TownCamera>(eye);
    camera->SetFloorMask(1u << kFloorLayer);
    runtime.Step(1);
    camera->ChangeArea(body.WorldPosition());
  }

  // The world point's pixel in the read picture (rows from the top).
  glm::ivec2 PixelOf(const glm::vec3& p) const {
    const glm::vec4 clip = camera->MainCamera()->ViewProjection(kWidth, kHeight) * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // The y axis is flipped because rows count from the top. A point in the middle of the view, 0
    // on both axes, gives pixel 135, 240.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
  }
  glm::vec4 ColourAt(glm::ivec2 px) const {
    // The pixel must lie inside the picture, and Draw must have filled the buffer first.
    const std::size_t i = (static_cast<std::size_t>(px.y) * width + px.x) * 4;
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], 255) / 255.0f;
  }
  // Shaded faces are darker than their colour, never another hue.
  static bool LooksLike(const glm::vec4& got, const glm::vec4& colour) {
    // Normalising leaves only the mix of the channels, so a red at half its brightness still
    // matches. The limit of 0.995 allows an angle of about 5.7 degrees, and the length check turns
    // away near-black pixels, whose hue says little.
    const glm::vec3 a = glm::normalize(glm::vec3(got)), b = glm::normalize(glm::vec3(colour));
    return glm::dot(a, b) > 0.995f && glm::length(glm::vec3(got)) > 0.2f;
  }
  // The buffer and its size are replaced here, so ColourAt reads the latest picture drawn.
  void Draw(const char* name) { drawn_kit::DrawAndKeep(*backend, name, pixels, width, height); }
};

}  // namespace

TEST_F(TownRender, ATappedPointIsWalkedToAlongTheMeshUnderAChasingCamera) {
  Draw("town_walk_start");
  ASSERT_EQ(width, kWidth);
  const glm::vec3 start = player->GetGameObject().WorldPosition();
  EXPECT_TRUE(LooksLike(ColourAt(PixelOf(start + glm::vec3(0.0f, 0.9f, 0.0f))), kBody));
  EXPECT_TRUE(LooksLike(ColourAt(PixelOf(start + glm::vec3(0.0f, 2.3f, 0.0f))), kHead));
  // This point is 4 units to the avatar's side, on the same street and at ground height.
  EXPECT_TRUE(LooksLike(ColourAt(PixelOf({-20.0f, 1.0f, 4.0f})), kStreet));

  // A tap on the street in front of the building on x -12..0, z 0..12,
  // whose corner stands in the straight way: the ray from the screen point
  // meets the floor, and the avatar walks there around the building.
  const glm::vec3 goal{-10.0f, 1.0f, 14.0f};
  const glm::ivec2 tap = PixelOf(goal);
  ASSERT_TRUE(tap.x > 0 && tap.x < kWidth && tap.y > 0 && tap.y < kHeight) << "the tap is on screen";
  EXPECT_TRUE(LooksLike(ColourAt(tap), kStreet));
  const platform::Ray ray = platform::ScreenPointToRay(*camera->MainCamera(),
                                                       {static_cast<float>(tap.x), static_cast<float>(kHeight - tap.y)},
                                                       kWidth, kHeight);
  platform::RaycastHit hit;
  ASSERT_TRUE(platform::Physics::Raycast(ray, hit, 1000.0f, 1u << kFloorLayer));
  // The tap was cut to whole pixels, so the hit lies near the goal and not exactly on it.
  EXPECT_LT(glm::distance(hit.point, goal), 0.5f);
  ASSERT_TRUE(player->MoveTo(hit.point));
  camera->Chasing(&player->GetGameObject(), 0.5f);
  float farthestFromLine = 0.0f;
  // The frame limit turns a walk that never arrives into a failed check below instead of an
  // endless loop.
  for (int frame = 0; frame < 900 && player->IsGoing(); ++frame) {
    runtime.Step(1);
    // How far the walk strays from the straight line through the building.
    const glm::vec3 at = player->GetGameObject().WorldPosition();
    const glm::vec2 d = glm::normalize(glm::vec2(goal.x - start.x, goal.z - start.z));
    // With d of length one, this cross product is the distance from the line on the ground. From x
    // -16, z 4 to x -10, z 14, d is about (0.51, 0.86), so a walker at x -16, z 14 would be about
    // 5.1 off.
    farthestFromLine = std::max(farthestFromLine, std::abs(d.x * (at.z - start.z) - d.y * (at.x - start.x)));
  }
  ASSERT_FALSE(player->IsGoing());
  const glm::vec3 end = player->GetGameObject().WorldPosition();
  // Height is left out, so only the place on the ground counts.
  EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(goal.x, goal.z)), 0.4f);
  // The straight line reaches the block's side, x -12, at z 10.7, short of its end at z 12, so a
  // walk along the line would enter the block.
  EXPECT_GT(farthestFromLine, 1.0f) << "the straight line cuts the building's corner";

  // The avatar and the camera have both moved, so the scene is drawn again before colours are
  // sampled.
  Draw("town_walk_end");
  EXPECT_TRUE(LooksLike(ColourAt(PixelOf(end + glm::vec3(0.0f, 0.9f, 0.0f))), kBody));
  const glm::ivec2 centre = PixelOf(end);
  // Only the sideways position is checked: the avatar must be in columns 128 to 142 of 270.
  EXPECT_LT(std::abs(centre.x - kWidth / 2), 8) << "the camera chased the avatar";
}
