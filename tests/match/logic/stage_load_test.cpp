// The game's own stage from the shipped content: it loads, waits for its
// unit resources, places its 81 bricks and plays.
#include <gtest/gtest.h>

#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;

TEST(StageLoad, ResourcesGateThePlayAndTheBricksAppearFromTheirTemplates) {
  CPomeloStage s;
  ASSERT_TRUE(s.LoadConfig());
  EXPECT_TRUE(PomeloUnitRes::IsReady()) << "nothing registered yet";
  ASSERT_TRUE(s.LoadScene());
  EXPECT_FALSE(PomeloUnitRes::IsReady()) << "the first registration starts a pass";
  EXPECT_FALSE(__LOGIC_::IsPlaying());
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 0);
  // Sixty steps cap the wait, so a pass that never ends fails the ASSERT after the loop instead of
  // hanging the test.
  int frames = 0;
  bool sawInitWhileLoading = false;
  while (!__LOGIC_::IsPlaying() && frames < 60) {
    // Noted before the step, this proves that at least one frame began with the resources unready;
    // otherwise the check below might never have run.
    if (!PomeloUnitRes::IsReady() && !__LOGIC_::IsPlaying()) sawInitWhileLoading = true;
    s.runtime.Step(1);
    ++frames;
    // Readiness is read afresh because the step may have ended the pass, and play may then begin
    // in that same frame.
    if (!PomeloUnitRes::IsReady()) {
      EXPECT_FALSE(__LOGIC_::IsPlaying()) << "play waits for the last pass";
    }
  }
  EXPECT_TRUE(sawInitWhileLoading);
  ASSERT_TRUE(__LOGIC_::IsPlaying());
  EXPECT_GE(s.StepUntilPlaying(), 0);
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81);
  // ASSERT stops at a missing brick, before the lookups below dereference one.
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) ASSERT_NE(s.BrickAt(r, c), nullptr) << r << "," << c;
  }
  EXPECT_EQ(s.BrickAt(4, 3)->UnitType(), 3);
  EXPECT_EQ(s.BrickAt(4, 4)->UnitType(), 5);
  EXPECT_EQ(s.BrickAt(0, 0)->UnitType(), 0);
  EXPECT_EQ(s.world.FindRootObject(s.logic->GetGameObject().Scene(), "Brick_0_0"), nullptr) << "templates remove themselves";
}
