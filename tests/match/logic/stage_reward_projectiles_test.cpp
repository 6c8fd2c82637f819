// The end-of-stage flights: the reward's arc bends to a side fixed by the
// direction, both land on the fixed clock and go their end delay later.
#include <gtest/gtest.h>

#include "match/logic/stage_reward_projectiles.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

TEST(StageRewardArc, TheSideFollowsTheAngleToTheXAxis) {
  struct Case {
    glm::vec3 target;
    bool coin;
    float sign;
  };
  const glm::vec3 start{1.0f, 0.0f, 1.0f};
  const Case cases[] = {
      {{5.0f, 0.0f, 1.0f}, true, -1.0f},    // straight along +x: always the same side
      {{5.0f, 0.0f, 1.0f}, false, -1.0f},
      {{1.0f, 0.0f, 5.0f}, false, 1.0f},    // at 90 degrees: always the other side
      {{1.0f, 0.0f, -5.0f}, true, 1.0f},
      {{5.0f, 0.0f, 2.0f}, true, 1.0f},     // about 14 degrees: the coin decides
      {{5.0f, 0.0f, 2.0f}, false, -1.0f},
      {{1.0f, 0.0f, 1.0f}, true, -1.0f},    // no length at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchStageRewardProjectile::ArcSign(start, c.target, c.coin), c.sign) << c.target.x << "," << c.target.z;
  }
}

namespace {
class StageFlights : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
  }
  template <class T>
  T& spawn() {
    platform::GameObject& object = s.world.CreateObject("Flight");
    object.GetTransform().localPosition = {0.0f, 3.0f, 0.0f};
    return s.world.AddComponent<T>(object);
  }
  CPomeloStage s;
};
}  // namespace

TEST_F(StageFlights, AResultFlightLandsAfterItsLapAndGoesItsEndDelayLater) {
  auto& flight = spawn<MatchStageRewardResultProjectile>();
  platform::GameObject& shown = s.world.CreateObject("Shown", &flight.GetGameObject());
  flight.m_projectile = &shown;
  const platform::Ref<MatchStageRewardResultProjectile> ref(&flight);
  flight.Launch({0.0f, 99.0f, 0.0f}, glm::vec3{6.0f, 99.0f, 0.0f}, 1.0f, 0.0f, 0.3f);
  EXPECT_EQ(flight.TargetPos().y, 3.0f) << "the given heights are ignored";
  const double launchedAt = platform::Time::GameTime();
  s.runtime.Step(31);  // half the lap
  EXPECT_TRUE(flight.IsMoving());
  EXPECT_NEAR(flight.GetGameObject().WorldPosition().x, 3.0f, 0.11f) << "a straight line at an even pace";
  EXPECT_TRUE(shown.ActiveSelf());
  double landedAt = -1.0;
  for (int i = 0; i < 120 && ref.Get() != nullptr; ++i) {
    s.runtime.Step(1);
    if (landedAt < 0.0 && ref.Get() != nullptr && !ref.Get()->IsMoving()) landedAt = platform::Time::GameTime();
  }
  // Moving starts with the start delay's call (a frame later for a delay
  // of 0), and a float sum of frame times may need one frame more.
  EXPECT_NEAR(landedAt - launchedAt, 1.0, 2.5 / 60.0);
  EXPECT_EQ(ref.Get(), nullptr) << "destroyed after its end delay";
}

TEST_F(StageFlights, ARewardFlightOfNoLengthStaysPutAndLandsAfterItsLap) {
  auto& flight = spawn<MatchStageRewardProjectile>();
  const platform::Ref<MatchStageRewardProjectile> ref(&flight);
  flight.Launch({2.0f, 0.0f, 2.0f}, glm::vec3{2.0f, 0.0f, 2.0f}, 0.5f, 0.2f, 0.1f);
  for (int i = 0; i < 20; ++i) {
    s.runtime.Step(1);
    if (ref.Get() == nullptr) break;
    const glm::vec3 p = ref.Get()->GetGameObject().WorldPosition();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 2.0f, 1e-5f);
  }
  for (int i = 0; i < 60 && ref.Get() != nullptr; ++i) s.runtime.Step(1);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(StageFlights, ARewardFlightGoesWhenTheStageQuits) {
  auto& flight = spawn<MatchStageRewardProjectile>();
  const platform::Ref<MatchStageRewardProjectile> ref(&flight);
  flight.Launch({0.0f, 0.0f, 0.0f}, glm::vec3{4.0f, 0.0f, 4.0f}, 5.0f, 0.0f, 0.1f);
  s.runtime.Step(2);
  ASSERT_NE(ref.Get(), nullptr);
  __LOGIC_::Quit();
  s.runtime.Step(2);
  EXPECT_EQ(ref.Get(), nullptr);
}
