// Turn actions and between-turn processes on a headless stage: the order of
// their passes, removal during a pass, the settle levels they wait for and
// the input lock of the processes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace {

// A unit that acts on turns and between them; every call goes to a trace.
class TurnUnit final : public platform::Component, public ITurnAction, public IUserTurnProcess {
 public:
  void Ready() override { record("Ready"); }
  // The call is traced before the hook runs, so a hook that changes the list of actions still
  // leaves this `Do` in the trace ahead of its effects.
  void Do() override {
    record("Do");
    if (onDo) onDo();
  }
  void Enter() override {
    record("Enter");
    // Both flags are sampled here and checked later by the test, because by the time the stage has
    // settled the process is over and the flags have changed again.
    inputLockedAtEnter = __LOGIC_::LockUserInput.IsON();
    processingAtEnter = __MODE_::IsTurnIntervalProcessing();
  }
  void Exit() override { record("Exit"); }

  // Not owned; `Unit()` points it at the fixture's trace. While it is null, calls go unrecorded.
  std::vector<std::string>* trace = nullptr;
  std::function<void()> onDo;
  bool inputLockedAtEnter = false;
  bool processingAtEnter = false;

 private:
  // Entries read as object name, dot, call, so the unit on object "A" writes "A.Do". All units
  // share one trace, which is what makes the order between them visible.
  void record(const char* call) {
    if (trace != nullptr) trace->push_back(GetGameObject().Name() + "." + call);
  }
};

class TurnControlTest : public StageTest {
 protected:
  void SetUp() override { MakeStage(); }

  // The component belongs to the stage's world, so the reference is good until that stage is
  // reset.
  TurnUnit& Unit(const std::string& name) {
    auto& unit = stage->world.AddComponent<TurnUnit>(stage->world.CreateObject(name));
    unit.trace = &trace;
    return unit;
  }

  // A, B and C registered as turn actions in that order.
  void RegisterActions() {
    for (const char* name : {"A", "B", "C"}) {
      TurnUnit& unit = Unit(name);
      // Registration order gives the index: 0 is A, 1 is B, 2 is C. The removal cases pick their
      // target by it.
      units.push_back(&unit);
      stage->logic->RegisterTurnAction(&unit);
    }
  }

  // A failed ASSERT in here leaves this helper but not the calling test, which then goes on with
  // an unsettled stage. Clearing the trace last drops whatever the opening of the stage recorded.
  void PlayAndSettle() {
    ASSERT_TRUE(stage->Play());
    ASSERT_GT(stage->StepUntilSettled(), 0);
    trace.clear();
  }

  std::vector<std::string> trace;
  std::vector<TurnUnit*> units;
};

using Trace = std::vector<std::string>;

TEST_F(TurnControlTest, ActionsGetReadyOnTheTurnAndActAtTheFirstSettleLevelFromTheLastRegistered) {
  RegisterActions();
  PlayAndSettle();
  stage->mode->ConsumeTurn();
  // No frame has been stepped yet, so `Ready` has to come from inside `ConsumeTurn()` itself,
  // while `Do` is left pending for the settle.
  EXPECT_EQ(trace, (Trace{"C.Ready", "B.Ready", "A.Ready"}));
  EXPECT_TRUE(stage->logic->TurnActionControl().IsPending());
  trace.clear();
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(trace, (Trace{"C.Do", "B.Do", "A.Do"}));
  EXPECT_FALSE(stage->logic->TurnActionControl().IsPending());
  EXPECT_EQ(stage->logic->TurnActionControl().LockedIndex(), 0);
}

TEST_F(TurnControlTest, ASecondTurnBeforeTheQueuedPassActsAtOnceAndTheQueuedPassActsAgain) {
  RegisterActions();
  PlayAndSettle();
  stage->mode->ConsumeTurn();
  // With a pass still pending from the first turn, the second one brings no new `Ready`; it runs
  // the `Do` pass straight away, within the call.
  stage->mode->ConsumeTurn();
  EXPECT_EQ(trace, (Trace{"C.Ready", "B.Ready", "A.Ready", "C.Do", "B.Do", "A.Do"}));
  trace.clear();
  // The pass queued by the first turn was not cancelled by the early one, so settling runs `Do` a
  // second time on each action.
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(trace, (Trace{"C.Do", "B.Do", "A.Do"}));
}

// Removals inside B's `Do`: B itself (already called) succeeds, A (not yet
// called) is refused; either way every action is called exactly once.
TEST_F(TurnControlTest, RemovalDuringAPassNeverSkipsOrRepeatsAnAction) {
  // One removal made from inside B's `Do`: whom it targets, whether it is granted, and the order
  // of the `Do` calls in the turn after it.
  struct Case {
    const char* name;
    int target;  // index of the action B removes
    bool removed;
    Trace secondPass;
  };
  const std::vector<Case> cases{
      {"itself", 1, true, {"C.Do", "A.Do"}},
      {"A, not yet called", 0, false, {"C.Do", "B.Do", "A.Do"}},
      {"C, already called", 2, true, {"B.Do", "A.Do"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a full list of three, so it gets a new stage. The pointers in `units` refer
    // to objects of the old stage and are cleared before new ones are added.
    stage.reset();
    MakeStage();
    units.clear();
    RegisterActions();
    PlayAndSettle();
    log.Clear();
    // Empty until B has tried the removal, which keeps "refused" apart from "`Do` was not
    // reached".
    std::optional<bool> answer;
    units[1]->onDo = [this, &answer, &c] {
      // Where B stays registered it acts again in the second turn; the check on `answer` limits
      // the attempt to the first pass.
      if (!answer) answer = stage->logic->UnregisterTurnAction(units[static_cast<std::size_t>(c.target)]);
    };
    stage->mode->ConsumeTurn();
    ASSERT_GT(stage->StepUntilSettled(), 0);
    EXPECT_EQ(trace, (Trace{"C.Ready", "B.Ready", "A.Ready", "C.Do", "B.Do", "A.Do"}));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.removed);
    // While B runs, the locked index is its own, 1. A at index 0 is still to come in a pass that
    // counts down, so its removal is refused with exactly these numbers; the two granted removals
    // must not log the line.
    EXPECT_EQ(log.Count("[Match] CTurnActionControl.Unregister(): Reject, index=0, m_lockedIndex=1"),
              c.removed ? 0 : 1);
    EXPECT_EQ(stage->logic->TurnActionControl().Count(), c.removed ? 2 : 3);
    trace.clear();
    stage->mode->ConsumeTurn();
    ASSERT_GT(stage->StepUntilSettled(), 0);
    Trace ready;
    // Keeps the name and the dot and swaps the call: "C.Do" gives "C." and then "C.Ready". For the
    // case where B removes itself, the expected trace becomes C.Ready, A.Ready, C.Do, A.Do.
    for (const std::string& call : c.secondPass) ready.push_back(call.substr(0, 2) + "Ready");
    Trace expected = ready;
    expected.insert(expected.end(), c.secondPass.begin(), c.secondPass.end());
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(TurnControlTest, RefusedRegistrationsLeaveTheListAlone) {
  TurnUnit& unit = Unit("A");
  stage->logic->RegisterTurnAction(&unit);
  stage->logic->RegisterTurnAction(&unit);
  EXPECT_EQ(log.Count("[Match] CTurnActionControl.Register(): Reject, Already exist."), 1);
  EXPECT_EQ(stage->logic->TurnActionControl().Count(), 1);
  TurnUnit& stranger = Unit("B");
  EXPECT_FALSE(stage->logic->UnregisterTurnAction(&stranger));
  // An index of -1 means the action was not found. The locked index is also -1 because no pass has
  // run yet; after a finished pass it rests at 0, as the first test shows.
  EXPECT_EQ(log.Count("[Match] CTurnActionControl.Unregister(): Reject, index=-1, m_lockedIndex=-1"), 1);
  ASSERT_TRUE(stage->Play());
  // `Play()` has already started the control, so this explicit start is the second one and must be
  // refused; otherwise A would get `Ready` twice for one turn.
  stage->logic->StartTurnActionControl();
  EXPECT_EQ(log.Count("[Match] CTurnActionControl.Init(): Reject, Already Init."), 1);
  stage->mode->ConsumeTurn();
  EXPECT_EQ(trace, Trace{"A.Ready"}) << "a second Init adds no second turn handler";
  stage->logic->RegisterTurnInterval(nullptr);
  EXPECT_EQ(log.Count("[Match] CTurnIntervalProcessCtrl.Register(): Reject, proc is null."), 1);
}

TEST_F(TurnControlTest, ProcessesRunBetweenTurnsWithInputLockedUntilTheyExit) {
  TurnUnit& first = Unit("P");
  TurnUnit& second = Unit("Q");
  stage->logic->RegisterTurnInterval(&first);
  stage->logic->RegisterTurnInterval(&second);
  // Requests to go are balanced against requests to stop: two goings and one stopping leave one
  // outstanding, so the processes still run on the next turn.
  stage->logic->TurnIntervalGoing();
  stage->logic->TurnIntervalGoing();
  stage->logic->TurnIntervalStopping();
  PlayAndSettle();
  EXPECT_TRUE(stage->logic->TurnIntervalControl().IsListening());
  log.Clear();
  stage->mode->ConsumeTurn();
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON()) << "locked from the turn";
  EXPECT_EQ(log.Count("[Match] CTurnIntervalProcessCtrl.onTurn(): ===== LockUserInput.ON."), 1);
  EXPECT_TRUE(trace.empty());
  bool entered = false;
  int framesToEnter = 0;
  // Stepping frame by frame stops right after the first `Enter`, before the exits.
  // `StepUntilSettled()` would run past both, and the state in between could not be checked. The
  // limit of 20 frames ends the loop if nothing enters.
  while (!entered && framesToEnter < 20) {
    stage->runtime.Step(1);
    ++framesToEnter;
    entered = !trace.empty();
  }
  // Both enter within the same frame, the last registered first, and neither has exited yet.
  EXPECT_EQ(trace, (Trace{"Q.Enter", "P.Enter"}));
  EXPECT_TRUE(second.inputLockedAtEnter);
  EXPECT_TRUE(second.processingAtEnter);
  EXPECT_TRUE(__MODE_::IsTurnIntervalProcessing());
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(trace, (Trace{"Q.Enter", "P.Enter", "Q.Exit", "P.Exit"}));
  EXPECT_FALSE(__MODE_::IsTurnIntervalProcessing());
  // Two processes exit but the lock is released once, for the whole interval.
  EXPECT_EQ(log.Count("[Match] CTurnIntervalProcessCtrl.onTurn(): ===== LockUserInput.OFF.!"), 1);
}

TEST_F(TurnControlTest, ProcessesThatAreNotGoingOnlyLogTheTurn) {
  TurnUnit& process = Unit("P");
  stage->logic->RegisterTurnInterval(&process);
  PlayAndSettle();
  log.Clear();
  stage->mode->ConsumeTurn();
  EXPECT_FALSE(__LOGIC_::LockUserInput.IsON());
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_TRUE(trace.empty());
  // The text sought is the part shared by the plain line and the ON and OFF lines, so a count of
  // one also shows that the lock was neither taken nor released.
  EXPECT_EQ(log.Count("CTurnIntervalProcessCtrl.onTurn()"), 1) << "only the first line";
}

TEST_F(TurnControlTest, AProcessRegisteredAfterPlayHasStartedIsDrivenFromTheNextTurn) {
  PlayAndSettle();
  // Play started with no process registered, so the control did not subscribe to turns at that
  // point.
  EXPECT_FALSE(stage->logic->TurnIntervalControl().IsListening()) << "nothing to drive yet";
  TurnUnit& late = Unit("P");
  stage->logic->RegisterTurnInterval(&late);
  stage->logic->TurnIntervalGoing();
  EXPECT_TRUE(stage->logic->TurnIntervalControl().IsListening());
  TurnUnit& later = Unit("Q");
  // Registered when the control is already listening: it must join the list without adding a
  // second listener, which would enter and exit both processes twice.
  stage->logic->RegisterTurnInterval(&later);
  log.Clear();
  stage->mode->ConsumeTurn();
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON()) << "locked from the turn";
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(trace, (Trace{"Q.Enter", "P.Enter", "Q.Exit", "P.Exit"})) << "each once: one listener";
  EXPECT_FALSE(__MODE_::IsTurnIntervalProcessing());
  EXPECT_EQ(log.Count("[Match] CTurnIntervalProcessCtrl.onTurn(): ===== LockUserInput.OFF.!"), 1);
}

}  // namespace
