// The stage controller's choice of mode and views.
#include <gtest/gtest.h>

#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;
using pomelo_stage::Options;

TEST(StageModes, AnUnsupportedModeAndViewPairIsRefusedBeforeAnythingIsAdded) {
  Options options;
  // The mode keeps its default, REGULAR as the logged line shows. FAVOR_MISSION is a supported
  // view, but with TIME_SCORE, so it is the pairing that is refused.
  options.view = MatchViewType::FAVOR_MISSION;
  CPomeloStage s(options);
  LogRecorder log;
  // Open still returns true for a refused stage; the refusal shows in IsLoadFailed.
  ASSERT_TRUE(s.Open());
  EXPECT_TRUE(s.logic->IsLoadFailed());
  EXPECT_EQ(__LOGIC_::Mode(), nullptr);
  EXPECT_EQ(s.logic->GetGameObject().GetComponent<MatchViewStub>(), nullptr);
  EXPECT_EQ(log.Count("Reject, not implemented: mode REGULAR with view FAVOR_MISSION!"), 1);
  // A few frames more show that the refused stage does not start late.
  s.runtime.Step(5);
  EXPECT_FALSE(__LOGIC_::IsPlaying());
}

// The game's libraries keep no stand-in mode or views: a stage whose mode
// or view type nothing registered is refused with one line, and nothing is
// added.
TEST(StageModes, AModeOrViewNothingRegisteredIsRefusedBeforeAnythingIsAdded) {
  struct Case {
    bool dropMode;
    const char* line;
  };
  for (const Case& c : {Case{true, "Reject, no play mode is registered for mode REGULAR!"},
                        Case{false, "Reject, no views are registered for view BASIC!"}}) {
    SCOPED_TRACE(c.line);
    CPomeloStage s;
    // Only one adder is cleared per case, before Open, so the logged line names the half that is
    // missing.
    if (c.dropMode) {
      PomeloLogic::__SetModeAdder(MatchModeType::REGULAR, nullptr);
    } else {
      PomeloLogic::__SetViewAdder(MatchViewType::BASIC, nullptr);
    }
    LogRecorder log;
    ASSERT_TRUE(s.Open());
    EXPECT_TRUE(s.logic->IsLoadFailed());
    EXPECT_EQ(__LOGIC_::Mode(), nullptr);
    EXPECT_EQ(s.logic->GetGameObject().GetComponent<MatchViewStub>(), nullptr);
    EXPECT_EQ(log.Count(c.line), 1);
    // The adders are set through static calls and do not belong to s, so the gap is filled before
    // the next case.
    UseStubModesWhereMissing();
  }
}

TEST(StageModes, EachSupportedPairGetsItsModeViewsAndLightListener) {
  struct Case {
    MatchModeType mode;
    MatchViewType view;
    int modeType;
    bool light;
  };
  // REGULAR and WEEKLY_CHALLENGE both answer mode type 0; TIME_SCORE alone answers 1 and has no
  // light listener.
  const Case cases[] = {{MatchModeType::REGULAR, MatchViewType::BASIC, 0, true},
                        {MatchModeType::REGULAR, MatchViewType::WITCH, 0, true},
                        {MatchModeType::WEEKLY_CHALLENGE, MatchViewType::WEEKLY_CHALLENGE, 0, true},
                        {MatchModeType::TIME_SCORE, MatchViewType::FAVOR_MISSION, 1, false}};
  for (const Case& c : cases) {
    Options options;
    options.mode = c.mode;
    options.view = c.view;
    CPomeloStage s(options);
    ASSERT_TRUE(s.Open());
    ASSERT_NE(__LOGIC_::Mode(), nullptr);
    EXPECT_EQ(__LOGIC_::Mode()->Type(), c.modeType);
    // The listener is reached statically, and the row without one comes last, so a listener left
    // by an earlier stage would fail here.
    EXPECT_EQ(PomeloLogic::LightListener() != nullptr, c.light);
    EXPECT_EQ(s.logic->GetGameObject().GetComponent<MatchRegularAssist_Basic>() != nullptr,
              c.view == MatchViewType::BASIC || c.view == MatchViewType::WEEKLY_CHALLENGE);
  }
}
