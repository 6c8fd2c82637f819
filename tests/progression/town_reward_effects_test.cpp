// The HUD's flying point icons: the flight along its curves, the fire delay,
// the arrival callbacks in order and once, the arrival effect, and both
// objects gone after their delays.
#include <gtest/gtest.h>

#include "platform/anim/particle_system.h"
#include "platform/object/world.h"
#include "progression/rewards/town_ui_projectile.h"
#include "tests/progression/mission_fixture.h"

namespace {

class TownRewardEffects : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    platform::World& w = runtime.GetWorld();
    platform::GameObject& o = w.CreateObject("Projectiles");
    manager = &w.AddComponent<TownUIProjectileManager>(o);
    platform::GameObject& icon = w.CreateInactiveObject("GoldIcon");
    w.AddComponent<platform::ParticleSystem>(icon);
    manager->m_pfPointGold = &w.AddComponent<TownUIProjectile>(icon);
    platform::GameObject& effect = w.CreateInactiveObject("GoldReached");
    manager->m_reachedPointGold = &w.AddComponent<platform::ParticleSystem>(effect);
    goal = &w.CreateObject("GoldCounter");
    goal->GetTransform().localPosition = glm::vec3(400.0f, 100.0f, 0.0f);
    manager->m_goalPointGold = goal;
    runtime.Step(1);
  }
  // Copies of the arrival effect's template now in the world.
  int ReachedEffects() {
    int n = 0;
    runtime.GetWorld().ForEachRoot([&](platform::GameObject& root) {
      if (root.Name() == "GoldReached" && root.ActiveSelf()) ++n;
    });
    return n;
  }

  TownUIProjectileManager* manager = nullptr;
  platform::GameObject* goal = nullptr;
};

TEST_F(TownRewardEffects, AnIconFliesAlongItsCurvesToItsCounterAndGoesAfterArriving) {
  // Half the way at half the time, lifted to the left by half the distance.
  manager->m_pathCurve = platform::AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
  std::vector<std::string> order;
  TownUIProjectile* icon = manager->LauchPointGold(glm::vec3(100.0f, 100.0f, 0.0f), 1.0f, 0.0f, [&] {
    order.push_back(ReachedEffects() == 0 ? "caller first" : "caller after the effect");
  });
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->GetGameObject().ActiveSelf()) << "no fire delay: shown at once";
  EXPECT_TRUE(icon->GetGameObject().GetComponent<platform::ParticleSystem>()->IsPlaying());
  runtime.Step(30);
  const glm::vec3 mid = icon->Position();
  EXPECT_NEAR(mid.x, 250.0f, 12.0f);
  EXPECT_NEAR(mid.y, 250.0f, 1.0f);
  EXPECT_TRUE(icon->IsMoving());
  const platform::Ref<TownUIProjectile> flying(icon);
  runtime.Step(31);
  ASSERT_NE(flying.Get(), nullptr);
  EXPECT_FALSE(flying->IsMoving());
  EXPECT_EQ(flying->Position(), glm::vec3(400.0f, 100.0f, 0.0f));
  EXPECT_EQ(order, (std::vector<std::string>{"caller first"}));
  EXPECT_EQ(ReachedEffects(), 1);
  runtime.Step(20);  // past the vanish delay of 0.25 s
  EXPECT_EQ(flying.Get(), nullptr);
  runtime.Step(10);  // past the effect's 0.4 s
  EXPECT_EQ(ReachedEffects(), 0);
  EXPECT_EQ(order.size(), 1u) << "the caller is told once";
}

TEST_F(TownRewardEffects, AFireDelayHidesTheIconAndALaunchOntoItsGoalStillArrivesAfterTheLapTime) {
  int arrived = 0;
  TownUIProjectile* icon = manager->LauchPointGold(goal->GetTransform().localPosition, 1.0f, 0.5f, [&] { ++arrived; });
  ASSERT_NE(icon, nullptr);
  const platform::Ref<TownUIProjectile> ref(icon);
  runtime.Step(20);  // 0.33 s
  EXPECT_FALSE(ref->GetGameObject().ActiveSelf());
  runtime.Step(12);  // 0.53 s
  EXPECT_TRUE(ref->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ref->IsMoving());
  runtime.Step(50);
  EXPECT_EQ(arrived, 0) << "the lap time runs from the firing";
  runtime.Step(15);
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(manager->LauchPointWitch(glm::vec3(0.0f), 1.0f, 0.0f, nullptr), nullptr) << "no witch template";
}

}  // namespace
