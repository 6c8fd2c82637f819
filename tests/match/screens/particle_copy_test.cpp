// The end of a spawned particle copy: it goes once its systems stop
// emitting, and a copy without any system goes after the time-out.
#include <gtest/gtest.h>

#include "match/screens/hud/particle_copy.h"
#include "platform/anim/particle_system.h"
#include "platform/core/clock.h"
#include "tests/match/screens/screens_kit.h"

using screens_kit::CScreenStage;

namespace {

// Seconds of game time until `copy` is gone (a bound of 10 s when never).
double SecondsUntilGone(CScreenStage& s, const platform::Ref<platform::GameObject>& copy) {
  double seconds = 0.0;
  while (copy.Get() != nullptr && seconds < 10.0) {
    s.play.stage.runtime.Step(1);
    seconds += platform::Time::DeltaTime();
  }
  return seconds;
}

platform::ParticleSystem& System(CScreenStage& s, platform::GameObject& object, float seconds, bool loop) {
  auto& system = s.World().AddComponent<platform::ParticleSystem>(object);
  system.SetDuration(seconds);
  system.SetLoop(loop);
  system.Play(false);
  return system;
}

TEST(ParticleCopy, GoesWhenTheRootAndItsChildrenStopEmittingOrAfterTheTimeOutWithoutASystem) {
  const struct Case {
    const char* name;
    bool withSystems;
    double gone;  // seconds after the routine starts
  } cases[] = {
      // A looping root plays its last lap; the child outlasts it by 0.5 s.
      {"looping root, longer child", true, 1.5},
      {"no particle system", false, kParticleCopyTimeout},
  };
  for (const Case& c : cases) {
    CScreenStage s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}));
    ASSERT_TRUE(s.LoadStage());
    auto& host = s.Element<platform::RectTransform>("ResultUI");
    platform::GameObject& copy = s.World().CreateObject("GainParticle(Clone)");
    platform::GameObject& child = s.World().CreateObject("Sparks");
    s.World().SetParent(child, &copy, false);
    platform::ParticleSystem* root = nullptr;
    if (c.withSystems) {
      root = &System(s, copy, 1.0f, true);
      System(s, child, 1.5f, false);
    }
    const platform::Ref<platform::GameObject> ref(&copy);
    platform::StartRoutine(host, Co_DestroyParticle(ref));
    if (root != nullptr) {
      EXPECT_FALSE(root->Loop()) << c.name << ": the root stops looping";
    }
    EXPECT_NEAR(SecondsUntilGone(s, ref), c.gone, 0.05) << c.name;
    EXPECT_EQ(ref.Get(), nullptr) << c.name;
  }
}

TEST(ParticleCopy, ACopyAlreadyDestroyedIsLeftAlone) {
  CScreenStage s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})}));
  ASSERT_TRUE(s.LoadStage());
  auto& host = s.Element<platform::RectTransform>("ResultUI");
  for (const bool withSystem : {true, false}) {
    platform::GameObject& copy = s.World().CreateObject("GainParticle(Clone)");
    if (withSystem) System(s, copy, 5.0f, true);
    const platform::Ref<platform::GameObject> ref(&copy);
    const platform::RoutineHandle end = platform::StartRoutine(host, Co_DestroyParticle(ref));
    s.play.stage.runtime.Step(2);
    s.World().Destroy(copy);
    s.play.stage.runtime.Step(200);
    EXPECT_TRUE(platform::RoutineScheduler::Current()->IsDone(end)) << (withSystem ? "with" : "without") << " a system";
  }
}

}  // namespace
