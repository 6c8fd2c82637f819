// The shipped town scene in the game's window (SDL's offscreen driver): a
// finger (the mouse's left button) on the ground that no interface element
// covers walks the spawned player there along the mesh, with the marker
// shown, under the town's perspective camera.
#include <optional>

#include "platform/ui/event_system.h"
#include "platform/world/physics.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/world/town_camera.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

// The town's touch layer (the ground, scenery and the player).
constexpr std::uint32_t kTouchMask = 1u << 8;
const glm::vec3 kBody{0.85f, 0.15f, 0.20f};

class TownTapDrawn : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
  }

  // Where a finger lands on the ground itself: no interface element above
  // it but the town's touch area, and the ray meets the ground's collider.
  static std::optional<glm::vec2> GroundPoint(const glm::vec3& near) {
    for (const glm::vec3 step : {glm::vec3(6, 0, 0), glm::vec3(-6, 0, 0), glm::vec3(0, 0, 6), glm::vec3(0, 0, -6),
                                 glm::vec3(8, 0, 6), glm::vec3(-8, 0, 6)}) {
      // The mouse lands on whole pixels.
      const glm::vec2 at = glm::floor(ScreenOf(near + step));
      if (at.x < 0 || at.x >= kWidth || at.y < 0 || at.y >= kHeight) continue;
      const platform::Graphic* ui = platform::UiEvents::Raycast(at);
      if (ui == nullptr || ui->GetGameObject().Name() != "TouchArea") continue;
      platform::RaycastHit hit;
      if (!platform::Physics::Raycast(platform::ScreenPointToRay(Eye(), at, kWidth, kHeight), hit, 1000.0f,
                                      kTouchMask)) {
        continue;
      }
      if (hit.collider.Get() == nullptr || hit.collider->GetGameObject().Name() != "Ground") continue;
      return at;
    }
    return std::nullopt;
  }
  void Tap(glm::vec2 at) { Click(drawn_kit::WindowPoint{static_cast<int>(at.x), kHeight - static_cast<int>(at.y)}); }
  // The drawn colour at a screen point (origin lower left) looks like the
  // colour: shaded faces are darker, never another hue.
  bool Shows(glm::vec2 at, const glm::vec3& colour) const {
    const int x = static_cast<int>(at.x);
    const int y = m_height - 1 - static_cast<int>(at.y);
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) return false;
    return HasHue(PixelAt(x, y), colour, 0.995f);
  }
};

TEST_F(TownTapDrawn, ATapOnTheGroundWalksTheSpawnedPlayerThereUnderThePerspectiveCamera) {
  // The first entry stands the player at the entry point, seen from above
  // at the town camera's floor distance.
  const glm::vec3 start = Player().GetGameObject().WorldPosition();
  EXPECT_NEAR(start.x, -16.0f, 0.05f);
  EXPECT_NEAR(start.z, 4.0f, 0.05f);
  EXPECT_FALSE(Eye().Orthographic());
  const glm::vec3 eye = platform::Camera::Main()->GetGameObject().WorldPosition();
  EXPECT_NEAR(glm::distance(eye, start), 42.0f, 0.5f) << "the camera stands at its floor distance";
  Draw("town_tap_before");
  EXPECT_TRUE(Shows(ScreenOf(start + glm::vec3(0.0f, 0.9f, 0.0f)), kBody)) << "the player is drawn";

  const std::optional<glm::vec2> ground = GroundPoint(start);
  ASSERT_TRUE(ground) << "no uncovered ground near the player";

  Tap(*ground);
  EXPECT_TRUE(Player().IsMoving()) << "the tap walks the player";
  EXPECT_TRUE(TownManager::Inst()->IsMarkerShown());
  const glm::vec3 goal = Player().DestinationPos();
  EXPECT_GT(glm::distance(goal, start), 3.0f);
  ASSERT_TRUE(road.StepUntil([] { return !Player().IsMoving(); }, 600)) << "the walk never ended";
  const glm::vec3 end = Player().GetGameObject().WorldPosition();
  EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(goal.x, goal.z)), 0.5f);
  EXPECT_FALSE(TownManager::Inst()->IsMarkerShown()) << "the marker goes at the goal";
  Draw("town_tap_after");
  EXPECT_TRUE(Shows(ScreenOf(end + glm::vec3(0.0f, 0.9f, 0.0f)), kBody)) << "the player is drawn where it stopped";
}

}  // namespace
