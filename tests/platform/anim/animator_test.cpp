// The animator: states advance on the game clock and change on their
// transitions' conditions.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

using platform::Animator;
using platform::AnimatorConditionMode;
using platform::AnimatorParameterType;

namespace {

// Runs the animator on one small controller and checks which state it is in after parameters
// change and time passes. The bool moves between Idle and the close state and back; the transition
// with an empty source leads to Shake once Poke is set and Level is above 2, and Shake returns to
// Idle at its exit time. Time comes either from the runtime's steps or from direct calls to
// Advance.
platform::AnimatorController BoxController() {
  platform::AnimatorController c;
  c.parameters = {{"is Closed?", AnimatorParameterType::Bool}, {"Poke", AnimatorParameterType::Trigger},
                  {"Level", AnimatorParameterType::Int}};
  platform::AnimatorLayer base;
  base.name = "Base";
  base.defaultState = "Idle";
  base.states = {{"Open", "", "Ani_Msg_Open", 0.5f}, {"Idle", "rest", "Ani_Msg_Idle", 1.0f, 1.0f, true},
                 {"Ani_Msg_Close", "closing", "Ani_Msg_Close", 0.25f}, {"Shake", "", "", 1.0f}};
  base.transitions = {{"Idle", "Ani_Msg_Close", {{"is Closed?", AnimatorConditionMode::If}}},
                      {"Ani_Msg_Close", "Idle", {{"is Closed?", AnimatorConditionMode::IfNot}}},
                      {"", "Shake", {{"Poke", AnimatorConditionMode::If}, {"Level", AnimatorConditionMode::Greater, 2}}},
                      {"Shake", "Idle", {}, true, 1.0f}};
  c.layers = {base};
  return c;
}

}  // namespace

class AnimatorTest : public ::testing::Test {
 protected:
  // The default state is entered when the controller is set, so a test may read Idle before the
  // first step.
  Animator& Make() {
    auto& a = runtime.GetWorld().AddComponent<Animator>(runtime.GetWorld().CreateObject("Box"));
    a.SetController(BoxController());
    return a;
  }
  LogRecorder log;
  platform::Runtime runtime;
};

TEST_F(AnimatorTest, BoolParameterDrivesTheCloseStateOnTheClock) {
  Animator& a = Make();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsTag("rest"));
  a.SetBool("is Closed?", true);
  runtime.Step();  // leaves Idle at the step
  auto info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Ani_Msg_Close"));
  // The step that takes the transition adds no time to the new state. That is why exactly 15
  // frames of 1/60 s bring it to 1.0 below.
  EXPECT_EQ(info.normalizedTime, 0.0f);
  runtime.Step(15);  // 0.25 s of a 0.25 s clip
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
  runtime.Step(15);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-4f);  // keeps growing
  a.SetBool("is Closed?", false);
  runtime.Step();
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, TriggersAreConsumedAndExitTimesWait) {
  Animator& a = Make();
  a.SetTrigger("Poke");
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // Level too low: trigger waits
  a.SetInteger("Level", 3);
  // Poke was set before Level was high enough and is still pending, so raising Level is all that
  // was missing.
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shake"));
  // Were Poke still set, the transition with no source could enter Shake again and start its
  // second over.
  a.Advance(0.5f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shake"));  // consumed; exit time not reached
  a.Advance(0.5f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ClipsUnknownParametersAndPlay) {
  Animator& a = Make();
  // Four states give three clips, as Shake names none; they come in the order of the states.
  ASSERT_EQ(a.Clips().size(), 3u);
  EXPECT_EQ(a.Clips()[2].name, "Ani_Msg_Close");
  EXPECT_EQ(a.Clips()[2].length, 0.25f);

  a.SetBool("missing", true);
  a.SetFloat("Level", 1.0f);  // wrong type
  EXPECT_EQ(log.Count("does not exist"), 2);
  // A set of the wrong type is refused and leaves the value at its 0.
  EXPECT_EQ(a.GetInteger("Level"), 0);

  EXPECT_TRUE(a.Play("Open", 0, 0.5f));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FALSE(a.Play("Nowhere"));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(3).name, "");  // no such layer
}
