// The character beside the board: one reaction at a time, the result poses
// lock it until a retry, and it starts thinking five seconds after the
// board settled with no input.
#include <gtest/gtest.h>

#include "match/logic/match_npc.h"
#include "tests/match/logic/pomelo_stage_kit.h"

using pomelo_stage::CPomeloStage;

namespace {

// Builds a one-layer controller from the reaction names in `MatchNPC::TriggerName`, so a name
// added there gets its state here too. Idle and Think follow a Bool; each other name gets a
// trigger, a state, and transitions in and out.
platform::AnimatorController CharacterController() {
  using namespace platform;
  AnimatorController c;
  c.parameters.push_back({"IsThink", AnimatorParameterType::Bool});
  AnimatorLayer layer;
  layer.name = "Base";
  layer.defaultState = "Idle";
  layer.states.push_back({"Idle", "", "idle", 1.0f, 1.0f, true});
  layer.states.push_back({"Think", "", "think", 1.0f, 1.0f, true});
  for (const char* reaction : MatchNPC::TriggerName) {
    const std::string name = reaction;
    // These two already have states above and are switched by IsThink, so a trigger of their own
    // would add each state twice.
    if (name == "Idle" || name == "Think") continue;
    c.parameters.push_back({name, AnimatorParameterType::Trigger});
    layer.states.push_back({name, "", name, 0.5f, 1.0f, false});
    layer.transitions.push_back({"", name, {{name, AnimatorConditionMode::If}}});
    // The way back has no condition, so a reaction returns to Idle by itself; the watch test
    // relies on a reaction that ends.
    layer.transitions.push_back({name, "Idle", {}, true, 1.0f});
  }
  layer.transitions.push_back({"Idle", "Think", {{"IsThink", AnimatorConditionMode::If}}});
  layer.transitions.push_back({"Think", "Idle", {{"IsThink", AnimatorConditionMode::IfNot}}});
  c.layers.push_back(layer);
  return c;
}

// Puts the character on a stage that is already playing and settled, so no board movement delays
// its timer or disturbs its pose. The animator gets its controller before the character is given
// the animator, and one frame runs before the tests begin.
class Character : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
    platform::GameObject& object = s.world.CreateObject("Character");
    animator = &s.world.AddComponent<platform::Animator>(object);
    animator->SetController(CharacterController());
    npc = &s.world.AddComponent<MatchNPC>(object);
    npc->m_animators.push_back(platform::Ref<platform::Animator>(animator));
    s.runtime.Step(1);
  }
  std::string state() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

  CPomeloStage s;
  platform::Animator* animator = nullptr;
  MatchNPC* npc = nullptr;
};

TEST_F(Character, ABreakComboDuringTheSkillReactionShowsNoComboReaction) {
  npc->PlayUseSkill();
  // Reactions are read two frames after the request, which gives the animator time to take the
  // trigger and change state.
  s.runtime.Step(2);
  EXPECT_EQ(state(), "UseSkill");
  EXPECT_TRUE(npc->IsWatching());
  npc->PlayBreakCombo(static_cast<int>(MatchBreakComboType::GOOD));
  s.runtime.Step(2);
  EXPECT_EQ(state(), "UseSkill") << "the combo was ignored";
  for (int i = 0; i < 60 && npc->IsWatching(); ++i) s.runtime.Step(1);
  EXPECT_FALSE(npc->IsWatching()) << "the watch ends with the reaction";
  // The same call as before, now shown, so it was the running reaction that blocked it and not the
  // combo type.
  npc->PlayBreakCombo(static_cast<int>(MatchBreakComboType::GOOD));
  s.runtime.Step(2);
  EXPECT_EQ(state(), "ComboGood") << "a later combo shows";
}

TEST_F(Character, AComboTypeAboveFantasticDoesNothing) {
  npc->PlayBreakCombo(4);
  s.runtime.Step(2);
  EXPECT_EQ(state(), "Idle");
  EXPECT_FALSE(npc->IsWatching());
}

TEST_F(Character, AfterTheFailPoseIdleAndThinkWaitForARetry) {
  npc->PlayFail();
  s.runtime.Step(2);
  EXPECT_EQ(state(), "Fail");
  EXPECT_TRUE(npc->IsLocked());
  // Both requests come while the fail pose holds the lock: neither the loop state nor the watch
  // may change.
  npc->PlayThink();
  npc->PlayUseSkill();
  EXPECT_FALSE(animator->GetBool("IsThink"));
  EXPECT_EQ(npc->Loop(), MatchNPC::LoopState::IDLE);
  EXPECT_FALSE(npc->IsWatching()) << "no reaction while locked";
  npc->Retry();
  EXPECT_FALSE(npc->IsLocked());
  npc->PlayThink();
  EXPECT_TRUE(animator->GetBool("IsThink"));
  EXPECT_EQ(npc->Loop(), MatchNPC::LoopState::THINK);
}

TEST_F(Character, FiveQuietSecondsAfterTheBoardSettledTheCharacterThinks) {
  npc->PlayAssist();
  s.runtime.Step(1);
  EXPECT_FALSE(animator->GetBool("IsThink"));
  // Taken a frame after the reaction was asked for; the five seconds are measured from here.
  const double reactedAt = platform::Time::GameTime();
  // Six hundred frames are ten seconds at 60 a second, twice the expected wait, so a character
  // that never thinks fails instead of looping for ever.
  int frames = 0;
  while (!animator->GetBool("IsThink") && frames++ < 600) s.runtime.Step(1);
  ASSERT_TRUE(animator->GetBool("IsThink"));
  EXPECT_EQ(npc->Loop(), MatchNPC::LoopState::THINK);
  const double after = platform::Time::GameTime() - reactedAt;
  EXPECT_GE(after, 5.0) << "never before five seconds";
  EXPECT_LT(after, 5.2) << "the board was already still, so the timer started at once";
  npc->PlayIdle();
  EXPECT_FALSE(animator->GetBool("IsThink")) << "input brings it back to idle";
}

}  // namespace
