// The end-of-animation tests by state name and by tag.
#include "framework/app/media/animator_extensions.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"

// Puts animator states at chosen times with Play and checks when the end-of-animation queries turn
// true, by state name and by tag. A query looks at the state its layer is playing, so each answer
// depends on the last Play call for that layer and the checks must stay in this order.
TEST(AnimatorExtensions, EndIsAtNinetyNineHundredthsOfTheNamedState) {
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  auto& animator = world.AddComponent<platform::Animator>(world.CreateObject("A"));
  platform::AnimatorController c;
  platform::AnimatorLayer base;
  base.states = {{"Ani_Msg_Close", "closing", "Ani_Msg_Close", 1.0f}, {"Other", "closing", "", 1.0f}};
  platform::AnimatorLayer second;
  second.states = {{"Ani_Msg_Close", "", "", 1.0f}};
  c.layers = {base, second};
  animator.SetController(c);

  struct Case {
    float time;
    bool end;
  };
  // The bound is inclusive: 0.989 is just short of it, 0.99 already counts, and so does 1.5, past
  // one full run.
  for (const Case k : {Case{0.989f, false}, Case{0.99f, true}, Case{1.5f, true}}) {
    animator.Play("Ani_Msg_Close", 0, k.time);
    EXPECT_EQ(AnimatorExtensions::IsEndAnimation(animator, "Ani_Msg_Close"), k.end) << k.time;
    EXPECT_EQ(AnimatorExtensions::IsEndAnimationWithTag(animator, "closing"), k.end) << k.time;
  }
  // Layer 0 still stands at 1.5, so this fails on the name and not on the time.
  EXPECT_FALSE(AnimatorExtensions::IsEndAnimation(animator, "Other"));
  EXPECT_FALSE(AnimatorExtensions::IsEndAnimationWithTag(animator, "open"));
  EXPECT_FALSE(AnimatorExtensions::IsEndAnimation(animator, 1, "Ani_Msg_Close"));  // layer 1 at 0
  animator.Play("Ani_Msg_Close", 1, 2.0f);
  EXPECT_TRUE(AnimatorExtensions::IsEndAnimation(animator, 1, "Ani_Msg_Close"));
  EXPECT_FALSE(AnimatorExtensions::IsEndAnimationWithTag(animator, 1, ""));  // untagged never matches
  animator.Play("Other", 0, 5.0f);
  EXPECT_FALSE(AnimatorExtensions::IsEndAnimation(animator, "Ani_Msg_Close"));
}
