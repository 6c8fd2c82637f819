// The front yard's far street, behind the first row of buildings, drawn
// offscreen with the camera over it as it follows a player who walked
// there. The ground is one box from the far street to the near one, so
// from there its near corners lie behind the eye: it must still be drawn
// (it once vanished, leaving the player in an empty sky with nothing to
// tap), and a tap on it walks the player back.
#include "tests/app/drawn_town_fixture.h"
#include "town/world/town_manager.h"
#include "town/world/town_player.h"

namespace {

class TownFarStreet : public drawn_town::DrawnTown {};

TEST_F(TownFarStreet, ThePlayerThereStandsOnDrawnGroundAndATapOnItWalksBack) {
  WaitForPlayer();
  const glm::vec3 farStreet{-27.6f, 1.1f, -34.9f};
  Player().WarpTo(farStreet, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Look(farStreet);
  const glm::vec3 nearCorner{0.0f, 1.0f, 36.0f};
  ASSERT_LT(glm::dot(nearCorner - Eye().GetGameObject().WorldPosition(),
                     Eye().GetGameObject().WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f)),
            0.0f)
      << "the near street is behind the eye";
  Draw("town_far_street");

  // Under the player's feet and a little towards the screen: the street.
  const glm::vec3 street{0.55f, 0.62f, 0.45f};
  const glm::vec2 feet = ScreenOf(farStreet);
  const platform::UiRect below{{feet.x - 60.0f, feet.y - 110.0f}, {120.0f, 100.0f}};
  EXPECT_GT(CountHue(below, street, 0.995f), 9000) << "the ground is drawn round the player";

  // A tap on the street between the player and the buildings walks there.
  const glm::vec2 back = ScreenOf({farStreet.x, 1.0f, -31.0f});
  Click(drawn_kit::WindowPoint{static_cast<int>(back.x), drawn_town::kHeight - static_cast<int>(back.y)});
  ASSERT_TRUE(road.StepUntil([] { return Player().GetGameObject().WorldPosition().z > -32.0f; }, 600))
      << "the tap on the drawn street walked the player back";
}

}  // namespace
