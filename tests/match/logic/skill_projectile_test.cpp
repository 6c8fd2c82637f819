// The flights of the straight projectiles on their own clock: the
// mirror-ball shot ends exactly on its target when a frame overshoots, the
// assist shot lands on the cell's centre and stays unsettled through its end
// delay, the tower shot and the curved shot of the turtle costume.
#include <gtest/gtest.h>

#include "match/logic/damage_fx.h"
#include "match/logic/skill_projectiles.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"

namespace {

class Flight : public ::testing::Test {
 protected:
  // A step that does not divide the laps: frames overshoot them.
  Flight() : runtime(Options()) { __LOGIC_::Reset(); }
  ~Flight() override { __LOGIC_::Reset(); }

  static platform::RuntimeOptions Options() {
    platform::RuntimeOptions o;
    o.fixedDelta = 0.1;
    return o;
  }

  template <class T>
  T& Make(const char* name) {
    platform::GameObject& object = world.CreateObject(name);
    platform::GameObject& visual = world.CreateObject("Visual", &object);
    auto& projectile = world.AddComponent<T>(object);
    if constexpr (requires { projectile.m_projectile; }) projectile.m_projectile = &visual;
    if constexpr (requires { projectile.m_skeletonObj; }) projectile.m_skeletonObj = &visual;
    return projectile;
  }

  // Whether the board counted as busy in the last frame.
  bool Unsettled() {
    __LOGIC_::InStabilization = true;
    runtime.Step(1);
    return !__LOGIC_::InStabilization;
  }

  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
};

}  // namespace

TEST_F(Flight, AMirrorBallShotEndsExactlyOnItsTargetWhenAFrameOvershoots) {
  auto& shot = Make<MatchMirrorBallProjectile>("Shot");
  platform::Ref<platform::GameObject> object(&shot.GetGameObject());
  const glm::vec3 start(1.0f, 50.0f, 2.0f);
  const glm::vec3 target(4.0f, 50.0f, -1.0f);
  shot.Launch(start, (target - start) / 0.15f, 0.15f, 0.0f, 0.2f);
  runtime.Step(1);  // the fire call
  EXPECT_TRUE(shot.IsMoving());
  runtime.Step(2);  // 0.1 s, then 0.2 s: past the lap
  EXPECT_FALSE(shot.IsMoving());
  const glm::vec3 at = shot.GetGameObject().WorldPosition();
  EXPECT_NEAR(at.x, target.x, 1e-4f);
  EXPECT_NEAR(at.z, target.z, 1e-4f);
  EXPECT_FALSE(shot.m_projectile->ActiveSelf()) << "the visual hides on arrival";
  EXPECT_TRUE(Unsettled()) << "unsettled through its destroy delay";
  runtime.Step(3);
  EXPECT_EQ(object.Get(), nullptr) << "no pool: destroyed";
}

TEST_F(Flight, StraightShotsArriveOnTheirCellCentreAfterTheirLap) {
  auto& assist = Make<MatchAssistProjectile>("Assist");
  const CPoint cell{3, 5};
  assist.Launch({0.0f, 50.0f, 0.0f}, cell, 0.3f, 0.0f, 0.5f);
  runtime.Step(1);
  EXPECT_TRUE(assist.IsMoving());
  runtime.Step(2);
  EXPECT_TRUE(assist.IsMoving()) << "0.2 s of 0.3";
  runtime.Step(1);
  EXPECT_FALSE(assist.IsMoving());
  const glm::vec3 centre = CellCenter(cell, 50.0f);
  EXPECT_NEAR(assist.GetGameObject().WorldPosition().x, centre.x, 1e-5f);
  EXPECT_NEAR(assist.GetGameObject().WorldPosition().z, centre.z, 1e-5f);
  EXPECT_TRUE(Unsettled());
  EXPECT_TRUE(Unsettled()) << "still within its end delay";
  runtime.Step(5);
  EXPECT_FALSE(Unsettled());

  auto& tower = Make<MatchTowerProjectile>("Tower");
  tower.Launch({0, 0}, {0, 3}, 1.0f, 0.2f, 0.3f);
  runtime.Step(3);
  EXPECT_TRUE(tower.IsMoving());
  runtime.Step(10);
  EXPECT_FALSE(tower.IsMoving());
  EXPECT_NEAR(tower.GetGameObject().WorldPosition().x, CellCenter({0, 3}, 50.0f).x, 1e-5f);
}

TEST_F(Flight, TheTurtleShotBulgesLeftOfItsFlightByItsPathCurve) {
  struct Case {
    float path;
    float expectedZ;  // at half time, flying +x over 10 units
  };
  const Case cases[] = {{0.0f, 0.0f}, {0.5f, 5.0f}};
  for (const Case& c : cases) {
    auto& shot = Make<MatchAssistRangerProjectile>("Turtle");
    shot.Init(platform::AnimationCurve::Constant(0.0f, 1.0f, c.path), platform::AnimationCurve::Linear(0, 0, 1, 1));
    shot.Launch({0.0f, 410.0f, 0.0f}, {10.0f, 410.0f, 0.0f}, 1.0f, 1.0f, 0.0f, 0.3f);
    runtime.Step(5);
    const glm::vec3 at = shot.GetGameObject().WorldPosition();
    EXPECT_NEAR(at.x, 5.0f, 1e-4f) << c.path;
    EXPECT_NEAR(at.z, c.expectedZ, 1e-4f) << c.path;
    EXPECT_FLOAT_EQ(at.y, 410.0f);
    runtime.Step(6);
    EXPECT_FALSE(shot.IsMoving());
    EXPECT_NEAR(shot.GetGameObject().WorldPosition().x, 10.0f, 1e-5f);
  }
}

TEST_F(Flight, TheAssistBreakEffectPlaysOnlyWhileTheStagePlays) {
  int asked = 0;
  CAssistDamageFX::__SetMagicBreakSource([&asked]() -> MatchFXControlBase* {
    ++asked;
    return nullptr;
  });
  CGrid cell;
  CAssistDamageFX::__Make()->DoFX(&cell);
  EXPECT_EQ(asked, 0) << "not playing";
  __LOGIC_::Play();
  CAssistDamageFX::__Make()->DoFX(&cell);
  EXPECT_EQ(asked, 1);
  CAssistDamageFX::__SetMagicBreakSource(nullptr);
}
