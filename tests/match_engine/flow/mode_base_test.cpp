// The mode base on a headless stage: swap ids, the end-of-stage decision at
// the last settle level, the hint check, its timer and the shuffle
// hand-shake.
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace {

// Tests begin on a board at rest: the stage is played and stepped until it has settled before the
// body runs. The hint search and the shuffle do not look at the real board; they return whatever
// was handed to TestDB, so a test can choose between a hint, no hint and a shuffle that fails.
class ModeBaseTest : public StageTest {
 protected:
  void SetUp() override {
    // The answers are set through the class, not on a stage, so they do not go away with one. They
    // are emptied before the stage is built, so that settling cannot call an answer left by
    // someone else.
    stage_kit::TestDB::__Answer(nullptr, nullptr);
    MakeStage();
    ASSERT_TRUE(stage->Play());
    ASSERT_GT(stage->StepUntilSettled(), 0);
    mode = stage->mode;
  }
  // The answers capture the fixture, and in the shuffle test a local counter by reference;
  // dropping them here keeps them from being called once those are gone.
  void TearDown() override { stage_kit::TestDB::__Answer(nullptr, nullptr); }

  // The search answers this hint (none when null) and counts its calls.
  void AnswerHint(CHintInfoPtr hint, bool shuffles = false) {
    stage_kit::TestDB::__Answer(
        [this, hint] {
          // The count separates a check that was removed before it ran (0) from one that ran (1),
          // which the returned hint alone could not show.
          ++searches;
          return hint;
        },
        [shuffles] { return shuffles; });
  }

  // Frames in which something keeps the board busy.
  void StepBusy(int frames) {
    // The flag is cleared before every single step, so the loop does not depend on it staying
    // false across a frame.
    for (int i = 0; i < frames; ++i) {
      __LOGIC_::InStabilization = false;
      stage->runtime.Step(1);
    }
  }

  // Steps until the scheduler has nothing left; the frames it took.
  int StepUntilIdle(int maxFrames = 600) {
    // The step comes before the look, so the smallest result is 1. A scheduler still running after
    // maxFrames gives -1, which is why callers assert a result greater than 0.
    for (int frame = 1; frame <= maxFrames; ++frame) {
      stage->runtime.Step(1);
      if (!__LOGIC_::Stabilizer().IsRunning()) return frame;
    }
    return -1;
  }

  // Borrowed from the stage, which owns it; valid only after SetUp has built the stage.
  stage_kit::TestMode* mode = nullptr;
  int searches = 0;
};

TEST_F(ModeBaseTest, SwapIdsAreIssuedInOrderAndCountOnce) {
  mode->SwapTo(nullptr, nullptr);
  mode->SwapTo(nullptr, nullptr);
  ASSERT_EQ(mode->swapsTo.size(), 2u);
  EXPECT_GT(mode->swapsTo[0], 0) << "0 never names a swap";
  EXPECT_EQ(mode->swapsTo[1], mode->swapsTo[0] + 1);
  const int first = mode->swapsTo[0];
  const int second = mode->swapsTo[1];

  // Both reports carry the same id. The first one uses the id up, so the second finds nothing
  // outstanding; if it counted too, remainTurn would be 18 and not 19.
  mode->OnSwapOk(first);
  mode->OnSwapOk(first);
  EXPECT_EQ(mode->swapsOk, 1) << "both blocks of a swap report it";
  EXPECT_EQ(mode->remainTurn, 19) << "one turn counted";
  mode->OnSwapOk(0);
  EXPECT_EQ(mode->swapsOk, 1);

  // Cancelling takes the id out of the outstanding set, so the OK that follows is ignored. The
  // cancel handler has no such guard: a second cancel of the same id raises swapsCancelled to 2,
  // so that number counts calls and not distinct swaps.
  mode->OnSwapCancel(second);
  mode->OnSwapOk(second);
  EXPECT_EQ(mode->swapsCancelled, 1);
  EXPECT_EQ(mode->swapsOk, 1) << "a cancelled swap no longer counts";
  mode->OnSwapCancel(second);
  EXPECT_EQ(mode->swapsCancelled, 2) << "the cancel handling runs for an id no longer outstanding";
  EXPECT_EQ(mode->SwappedIds().OutstandingCount(), 0u);
}

TEST_F(ModeBaseTest, TheLastTurnDecidesOnceAfterAFullyStillFrame) {
  // With one turn left, ConsumeTurn itself asks for the decision, and the direct call after it is
  // the second request. The pending flag must absorb it, or the event queue would log a duplicate.
  mode->remainTurn = 1;
  mode->ConsumeTurn();
  mode->makeADecision(false);
  EXPECT_TRUE(__MODE_::IsPendingResultDecision());
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
  EXPECT_TRUE(MatchLogicCore::PathFINDER()->IsStopped());
  EXPECT_EQ(log.Count("Already Exist Low_2 Event"), 0) << "asked twice, queued once";
  StepBusy(10);
  // The sum of both counters is compared with 0 so that neither outcome can slip through early,
  // whichever way the decision would fall.
  EXPECT_EQ(mode->fails + mode->results, 0) << "nothing is decided while the board moves";
  stage->runtime.Step(1);
  EXPECT_EQ(mode->fails + mode->results, 0) << "a whole still frame must pass first";
  // Starts at 1 because one still frame has already been stepped above. The limit of 10 only ends
  // the loop if no decision comes; the real bound is the 6 checked below.
  int frames = 1;
  while (mode->fails + mode->results == 0 && frames < 10) {
    stage->runtime.Step(1);
    ++frames;
  }
  EXPECT_LE(frames, 6) << "after the turn actions' pass and the path finder's refresh, one settle cycle";
  EXPECT_EQ(mode->fails, 1);
  EXPECT_EQ(mode->results, 0);
  EXPECT_FALSE(__MODE_::IsPendingResultDecision());
  EXPECT_FALSE(__MODE_::IsCleared());
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON()) << "the lock stays after the decision";
  // Further frames on the still board must not decide a second time.
  stage->runtime.Step(5);
  EXPECT_EQ(mode->fails, 1);
}

TEST_F(ModeBaseTest, TheDecisionDependsOnTheGoalsAndTheChallengeFlag) {
  struct Case {
    const char* name;
    bool challenge;
    bool cleared;
    int fails;
    int results;
    bool isCleared;
  };
  // Only without the challenge flag do the goals choose between fail and result. With the flag,
  // both rows end in a result and leave IsCleared false, even when the goals are done.
  const std::vector<Case> cases{
      {"lost", false, false, 1, 0, false},
      {"won", false, true, 0, 1, true},
      {"challenge with goals left", true, false, 0, 1, false},
      {"challenge with goals done", true, true, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode state is static and survives from row to row. Without the reset, the cleared flag
    // set by the "won" row would still be true in the challenge rows, which expect false.
    __MODE_::Reset();
    mode->fails = 0;
    mode->results = 0;
    mode->cleared = c.cleared;
    mode->makeADecision(c.challenge);
    ASSERT_GT(StepUntilIdle(), 0);
    EXPECT_EQ(mode->fails, c.fails);
    EXPECT_EQ(mode->results, c.results);
    EXPECT_EQ(__MODE_::IsCleared(), c.isCleared);
  }
}

TEST_F(ModeBaseTest, AHintCheckQueuedBeforeTheLastTurnShowsNoHintBehindTheResult) {
  AnswerHint(std::make_shared<CHintInfo>(4, 4, CardinalDirection::EAST, HintOrder::THREE));
  mode->remainTurn = 1;
  // The order matters: the check has to be in the queue before the last turn is used up, since the
  // test is about ConsumeTurn taking it out again.
  mode->CheckHint();
  EXPECT_TRUE(mode->IsPendingCheckHint());
  mode->ConsumeTurn();
  EXPECT_FALSE(mode->IsPendingCheckHint());
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(searches, 0) << "the queued check was removed";
  EXPECT_EQ(mode->fails, 1);
  // Runs past the hint delay, at 60 frames a second with 10 frames to spare, so a hint timer that
  // had been left running would have marked the cell by now.
  stage->runtime.Step(static_cast<int>(mode->HintDelaySec() * 60) + 10);
  EXPECT_FALSE(stage->board->Area(4, 4)->IsHint());

  // The same through the decision alone: its own stop removes the check.
  __MODE_::Reset();
  // Here no turn is consumed, so makeADecision is the only call that can remove the check. The
  // search count stays at 0 from the first half, and the absent Low_1 message shows that the
  // earlier removal left the queue free.
  mode->CheckHint();
  mode->makeADecision(false);
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(searches, 0);
  EXPECT_EQ(log.Count("Already Exist Low_1 Event"), 0);
}

TEST_F(ModeBaseTest, AFoundHintIsShownAfterItsDelayAndStopsWithTheNextTurn) {
  platform::GameObject& mark = stage->world.CreateObject("HintMark");
  // Hidden at first, so that finding it active later can only come from the hint being shown.
  mark.SetActive(false);
  mode->SetHintMark(&mark);
  AnswerHint(std::make_shared<CHintInfo>(2, 3, CardinalDirection::SOUTH, HintOrder::FOUR));
  mode->CheckHint();
  mode->CheckHint();
  EXPECT_EQ(log.Count("Already Exist Low_1 Event"), 0) << "a pending check is not queued again";
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(searches, 1);
  ASSERT_NE(mode->HintInfo(), nullptr);
  EXPECT_FALSE(mode->IsPendingCheckHint());
  EXPECT_TRUE(mode->IsHintShowing());
  // Taken once the scheduler is idle, when the search has already run, so the delay is measured
  // from the finding and not from the request. The loop below gives up after 10 game seconds; the
  // tolerance of 1/30 s is two frames.
  const double found = platform::Time::GameTime();
  CGrid* cell = stage->board->Area(2, 3);
  while (!cell->IsHint() && platform::Time::GameTime() < found + 10.0) stage->runtime.Step(1);
  EXPECT_NEAR(platform::Time::GameTime() - found, MatchModeBase::kDefaultHintDelaySec, 1.0 / 30.0);
  EXPECT_TRUE(mark.ActiveSelf());
  const glm::vec3 at = stage->logic->PointToWorld(CPoint(2, 3));
  EXPECT_EQ(mark.WorldPosition(), at);

  // Using a turn has to undo all three traces of the hint: the marked cell, the mark object and
  // the stored info.
  mode->ConsumeTurn();
  EXPECT_FALSE(cell->IsHint());
  EXPECT_FALSE(mark.ActiveSelf());
  EXPECT_EQ(mode->HintInfo(), nullptr);
}

TEST_F(ModeBaseTest, HidingWhileACheckIsPendingKeepsTheFoundHintHidden) {
  AnswerHint(std::make_shared<CHintInfo>(1, 1, CardinalDirection::NORTH, HintOrder::THREE));
  mode->CheckHint();
  // Hiding does not remove the pending check. The search still runs and its hint is stored, but
  // this one check ends without showing it.
  mode->HideHint();
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(searches, 1);
  EXPECT_NE(mode->HintInfo(), nullptr);
  EXPECT_FALSE(mode->IsHintShowing()) << "the hint found by that check is not shown";
  stage->runtime.Step(300);
  EXPECT_FALSE(stage->board->Area(1, 1)->IsHint());

  // The suppression covers a single check. Stopping first clears the stored hint, so the second
  // check starts afresh and shows what it finds.
  mode->stopHint();
  mode->checkHint();
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_TRUE(mode->IsHintShowing()) << "the flag was cleared after that check";
}

TEST_F(ModeBaseTest, WithoutAHintTheShuffleRunsAndEndsInAHintOrInTheFailView) {
  AnswerHint(nullptr, false);
  mode->CheckHint();
  // With no hint found, the check goes over to the shuffle: it starts, shows its animation, locks
  // the input and then waits. Nothing more happens until shuffleForUI is called, which the test
  // does in place of the animation's end.
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(mode->shuffleStarts, 1);
  EXPECT_EQ(mode->shuffleShows, 1);
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
  EXPECT_TRUE(mode->IsPendingCheckHint()) << "no further check while the shuffle is pending";
  mode->shuffleForUI();
  EXPECT_TRUE(mode->IsEmptyHint());
  EXPECT_EQ(mode->fails, 1) << "nothing to shuffle loses the stage";
  EXPECT_TRUE(MatchLogicCore::PathFINDER()->IsStopped());

  // A shuffle that leaves no move shows the animation again; one that leaves
  // a move releases the input and shows its hint.
  int shuffles = 0;
  // The shuffle answer counts its calls and succeeds each time. After the first shuffle the
  // counter is 1 and the search still finds nothing, so the animation shows again (shuffleShows
  // 2); after the second it is 2 and a hint is returned, which ends the shuffle and unlocks the
  // input.
  stage_kit::TestDB::__Answer(
      [&shuffles]() -> CHintInfoPtr {
        return shuffles < 2 ? nullptr : std::make_shared<CHintInfo>(0, 0, CardinalDirection::EAST, HintOrder::THREE);
      },
      [&shuffles] { return ++shuffles > 0; });
  mode->shuffleForUI();
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(mode->shuffleShows, 2);
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
  mode->shuffleForUI();
  ASSERT_GT(StepUntilIdle(), 0);
  EXPECT_EQ(mode->shuffleEnds, 1);
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
  EXPECT_TRUE(mode->IsHintShowing());
}

TEST_F(ModeBaseTest, SleepIsCountedAndAClearedStageChecksNoMoreHints) {
  AnswerHint(std::make_shared<CHintInfo>(1, 1, CardinalDirection::NORTH, HintOrder::THREE));
  mode->SleepIn();
  mode->SleepIn();
  EXPECT_TRUE(mode->IsDormant());
  // Two SleepIn calls need two SleepOut calls; after the first one the mode is still dormant and
  // must not queue a check.
  mode->SleepOut();
  EXPECT_TRUE(mode->IsDormant());
  EXPECT_FALSE(mode->IsPendingCheckHint());
  mode->SleepOut();
  EXPECT_FALSE(mode->IsDormant());
  EXPECT_TRUE(mode->IsPendingCheckHint()) << "the last wake checks for a hint";
  // Removes the check queued by the last wake. Otherwise it would still be pending below and hide
  // whether CheckHint refuses on a cleared stage.
  mode->stopHint();
  __MODE_::Clear();
  mode->CheckHint();
  EXPECT_FALSE(mode->IsPendingCheckHint());
}

TEST_F(ModeBaseTest, DelayedCallsAndTheStartCallback) {
  std::vector<double> called;
  mode->delayInvoke(0.5f, [&called] { called.push_back(platform::Time::GameTime()); });
  // No frame passes between the request and this reading, so both fall on the same game time. The
  // 40 frames below are about 0.67 s, enough for the 0.5 s call to run and for a repeat to show up
  // soon after it as a wrong count only if it came at once.
  const double start = platform::Time::GameTime();
  stage->runtime.Step(40);
  ASSERT_EQ(called.size(), 1u);
  EXPECT_NEAR(called[0] - start, 0.5, 1.0 / 60.0 + 1e-9);
  EXPECT_EQ(__LOGIC_::Mode(), static_cast<IMatchMode*>(mode));
  EXPECT_TRUE(__MODE_::IsStarted());
  EXPECT_TRUE(stage->logic->TurnActionControl().IsInitialized()) << "the start callback ran";
}

// The running mode is asked for through its handle, its cast kept: a mode
// that goes is no longer found, and the next one set is.
TEST_F(ModeBaseTest, TheRunningModeIsTheOneSetWhileItsObjectLives) {
  EXPECT_EQ(__LOGIC_::Mode(), mode);
  platform::GameObject& other = stage->world.CreateObject("OtherMode");
  auto& next = stage->world.AddComponent<stage_kit::TestMode>(other);
  __LOGIC_::SetMode(&next);
  EXPECT_EQ(__LOGIC_::Mode(), &next);
  // The lookup is checked after a step, so that the destroy has taken effect by then.
  stage->world.Destroy(other);
  stage->runtime.Step(1);
  EXPECT_EQ(__LOGIC_::Mode(), nullptr) << "a destroyed mode is still handed out";
  __LOGIC_::SetMode(mode);
  EXPECT_EQ(__LOGIC_::Mode(), mode);
}

}  // namespace

namespace {

// Ext() on the subclass and on the core look up the same slot but differ in the cast. A subclass
// registered there answers both; a plain core answers only the core's own Ext(), and the subclass
// lookup gives null.
TEST_F(StageTest, TheStageSubclassesAnswerTheirCoresAsThemselves) {
  MakeStage();
  EXPECT_EQ(MatchJobManager::Ext(), stage->jobs);
  EXPECT_EQ(MatchDamageManager::Ext(), stage->damage);
  // Both managers are removed at once, without a step, to make room for the plain cores. The
  // stage's jobs and damage pointers must not be used after this.
  stage->world.DestroyImmediate(*stage->jobs);
  stage->world.DestroyImmediate(*stage->damage);
  EXPECT_EQ(MatchJobManager::Ext(), nullptr) << "none";
  platform::GameObject& other = stage->world.CreateObject("Cores");
  stage->world.AddComponent<MatchJobManagerCore>(other);
  stage->world.AddComponent<MatchDamageManagerCore>(other);
  EXPECT_NE(MatchJobManagerCore::Ext(), nullptr);
  EXPECT_EQ(MatchJobManager::Ext(), nullptr) << "a core of another class is a cast failure";
  EXPECT_EQ(MatchDamageManager::Ext(), nullptr);
}

}  // namespace

