// The hold ring on its own, the town's light, the follow zoom and the
// player's walk feedback (the run particles and the animator's speed).
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_action_ui.h"
#include "town/world/town_camera.h"
#include "town/world/town_light.h"

namespace {

using town_test::TownTest;

// The names the player's code and its template share: "Speed", the
// "StopExtraTrigger" that ends an extra state, and one extra state.
platform::AnimatorController PlayerController() {
  platform::AnimatorController c;
  c.parameters = {{"Speed", platform::AnimatorParameterType::Float},
                  {"StopExtraTrigger", platform::AnimatorParameterType::Trigger}};
  platform::AnimatorLayer base;
  base.name = "Base";
  base.defaultState = "Locomotion";
  base.states = {{"Locomotion", "", "", 1.0f, 1.0f, true}, {"Wave", "", "", 2.0f, 1.0f, true}};
  // Nothing in the controller leads from Locomotion into Wave, so the player's code has to start
  // the extra state itself. The way back is a transition that needs "StopExtraTrigger"; without it
  // a test could not tell a stopped extra animation from one still held.
  base.transitions = {{"Wave", "Locomotion", {{"StopExtraTrigger", platform::AnimatorConditionMode::If}}}};
  c.layers = {base};
  return c;
}

// Gives each test a booted framework and a town already made, in that order, so a test body can
// ask for Town() and add objects to world() straight away.
class TownActionTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
    MakeTown();
  }
};

TEST_F(TownActionTest, TheHoldRingStandsOverItsWorldPointFillsInGameTimeAndHidesWhenFull) {
  platform::Screen::SetSize(720, 1280);
  platform::GameObject& cam = world().CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.SetWorldPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  platform::Camera& camera = world().AddComponent<platform::Camera>(cam);
  camera.SetOrthographic(true);
  // Half the view's height is 6.4, and on 720 × 1280 its half-width is 6.4 x 720 / 1280 = 3.6. The
  // point played below, (1.8, 3.2), lies halfway to both edges, which is where 540 and 960 pixels
  // come from.
  camera.SetOrthographicSize(6.4f);
  platform::GameObject& o = world().CreateObject("HoldRing");
  world().AddComponent<platform::RectTransform>(o);
  TownUI_HoldRing& ring = world().AddComponent<TownUI_HoldRing>(o);
  ring.FillImg = platform::Ref<platform::Image>(&world().AddComponent<platform::Image>(o));
  // The ring starts switched off, so being shown afterwards has to be the work of Play.
  world().SetActive(o, false);

  // Half of the view's half-width and half-height: three quarters across
  // and up a screen of 720 × 1280.
  ring.Play(glm::vec3(1.8f, 3.2f, 0.0f), 1.0f);
  const glm::vec2 at = o.GetComponent<platform::RectTransform>()->WorldPosition();
  EXPECT_NEAR(at.x, 540.0f, 0.5f);
  EXPECT_NEAR(at.y, 960.0f, 0.5f);
  EXPECT_TRUE(ring.IsShown());
  EXPECT_FLOAT_EQ(ring.FillImg->FillAmount(), 0.0f);
  // Three quarter-second steps of a one-second hold give 0.75. A quarter is exact in binary, so
  // the fourth step lands on the full second with no rounding left over to keep the ring up.
  for (int i = 0; i < 3; ++i) m_runtime.StepWithDelta(0.25);
  EXPECT_NEAR(ring.FillImg->FillAmount(), 0.75f, 1e-4f);
  m_runtime.StepWithDelta(0.25);
  EXPECT_FALSE(ring.IsShown());

  // A second play starts empty again.
  ring.Play(glm::vec3(0.0f), 2.0f);
  // The first play ended full, so a zero here means that Play wipes both the fill and the elapsed
  // time instead of carrying them over.
  EXPECT_FLOAT_EQ(ring.FillImg->FillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(ring.m_elapsedTime, 0.0f);
  ring.Stop();
  EXPECT_FALSE(ring.IsShown());
}

TEST_F(TownActionTest, TheLightRegistersWhileItLivesAndIsSwitchedThroughTheManager) {
  TownManager::LightOFF();  // none registered: nothing happens
  platform::GameObject& o = world().CreateObject("TownLight");
  TownLight& light = world().AddComponent<TownLight>(o);
  // The light is looked for after a frame has passed, which gives it the chance to register itself
  // with the manager.
  Frames(1);
  ASSERT_EQ(Town().Light(), &light);
  TownManager::LightOFF();
  EXPECT_FALSE(o.ActiveSelf());
  // LightON has to find a light whose object is inactive. Switching off must therefore keep the
  // registration, and the destruction below is what ends it.
  TownManager::LightON();
  EXPECT_TRUE(o.ActiveSelf());
  world().Destroy(o);
  Frames(1);
  EXPECT_EQ(Town().Light(), nullptr);
  // With the light gone this call has nothing to switch; the test passes by getting through it
  // without touching the destroyed object.
  TownManager::LightOFF();
}

TEST_F(TownActionTest, ThePlayersWalkPlaysTheRunParticlesAndSetsTheSpeedUntilItEnds) {
  Town().EnterTown();
  TownPlayer& player = *Town().GetPlayer();
  platform::GameObject& fx = world().CreateObject("RunFx");
  platform::ParticleSystem& run = world().AddComponent<platform::ParticleSystem>(fx);
  // The player's references to its particles and avatar are filled in by hand, because the walk
  // drives both and the test reads the results from them directly.
  player.m_runParticle = platform::Ref<platform::ParticleSystem>(&run);
  platform::GameObject& avatarObject = world().CreateObject("Avatar");
  PlayerAvatar& avatar = world().AddComponent<PlayerAvatar>(avatarObject);
  platform::Animator& animator = world().AddComponent<platform::Animator>(avatarObject);
  animator.SetController(PlayerController());
  avatar.Anim = platform::Ref<platform::Animator>(&animator);
  player.m_avatar = platform::Ref<PlayerAvatar>(&avatar);
  // The walk starts from a known place: the origin, with the identity rotation (glm takes w
  // first).
  player.WarpTo(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  ASSERT_TRUE(player.MoveTo(glm::vec3(2.0f, 0.0f, 0.0f), nullptr));
  // No frame has run since MoveTo, so particles and speed must be set within the call itself and
  // not on the next update.
  EXPECT_TRUE(run.IsPlaying());
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), player.m_maxSpeed);
  // Two seconds are ample for a walk of two units, so the player arrives and the end of the walk
  // does the clearing.
  Frames(120);
  EXPECT_FALSE(player.IsMoving());
  EXPECT_FALSE(run.IsPlaying()) << "the goal stops the particles";
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);

  ASSERT_TRUE(player.MoveTo(glm::vec3(-2.0f, 0.0f, 0.0f), nullptr));
  EXPECT_TRUE(run.IsPlaying());
  // The second walk is broken off before a single frame, which checks that Stop clears the same
  // feedback as an arrival does.
  player.Stop();
  EXPECT_FALSE(run.IsPlaying());
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);

  player.PlayExtraAnimation("Wave");
  // State changes are read a couple of frames after they are asked for, since the animator applies
  // them as it updates.
  Frames(2);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Wave"));
  player.StopExtraAnimation();
  Frames(2);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
}

}  // namespace
