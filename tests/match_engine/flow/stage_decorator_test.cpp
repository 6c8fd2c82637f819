// Stage decorators on a headless stage: makers and time-taking decorators
// with their operator, the camera and milepost decorators, the turn
// milepost control and the watchdog of decorators that never report.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage_fixture.h"
#include "stage_script_kit.h"

namespace {

using stage_kit::TestBrick;
using stage_kit::TestBrickSumCond;
using stage_kit::TestDecorator;
using stage_kit::TestLaterMaker;
using stage_kit::TestSubareaMaker;

class StageDecoratorTest : public StageTest {
 protected:
  void SetUp() override { Make(StageOptions{}); }
  // The answer is set on the class and not on one stage, so it would carry over into the next test
  // if it were not cleared.
  void TearDown() override { stage_kit::TestDB::__Answer(nullptr, nullptr); }

  // Builds the stage from scratch. A test that needs other options calls it again after SetUp and
  // before it creates its script.
  void Make(const StageOptions& options) {
    stage.reset();
    MakeStage(options);
    // A hint is always found, so a waking mode never starts a shuffle.
    stage_kit::TestDB::__Answer(
        [] { return std::make_shared<CHintInfo>(0, 0, CardinalDirection::EAST, HintOrder::THREE); }, nullptr);
    trace.clear();
  }

  template <class TOp = MatchLogicalOr>
  TOp& Script() {
    script = &stage_kit::MakeScriptObject(stage->world);
    auto& op = stage->world.AddComponent<TOp>(*script);
    // The finish goes into the same list as the entries of the makers, so a single comparison
    // checks the order across both.
    op.AddFinishedListener([this] { trace.push_back("finished"); });
    return op;
  }

  template <class T>
  T& Add() {
    return stage->world.AddComponent<T>(*script);
  }

  // Needs Script first, because the maker is placed on the script object and looks for its
  // operator there. The listeners record the steps before and after the action; the action itself
  // is recorded only when a test hands the maker the trace.
  template <class T>
  T& Maker() {
    T& maker = Add<T>();
    maker.DoInitialize();
    maker.AddPrepareListener([this] { trace.push_back("prepare"); });
    maker.AddFinishedListener([this] { trace.push_back("maker finished"); });
    return maker;
  }

  // A sum condition met as soon as the mode starts.
  TestBrickSumCond& MetCondition() {
    auto& cond = Add<TestBrickSumCond>();
    // No broken bricks are needed, so the first check after the start of play meets it.
    cond.m_sum = 0;
    return cond;
  }

  void ActivateAndPlay() {
    stage->world.SetActive(*script, true);
    ASSERT_TRUE(stage->Play());
  }

  // Steps first and tests afterwards, so at least one frame runs even if the state already holds.
  // The result is the number of frames taken, or -1 when the limit is reached, which is why
  // callers check that it is greater than 0.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      stage->runtime.Step(1);
      if (done()) return frame;
    }
    return -1;
  }

  bool Finished() const { return std::count(trace.begin(), trace.end(), "finished") > 0; }

  platform::GameObject* script = nullptr;
  std::vector<std::string> trace;
};

TEST_F(StageDecoratorTest, AnAndOverASumLeadsAMakerToBuildOnSubareaPointsThenFinishes) {
  auto& op = Script<MatchLogicalAnd>();
  auto& sum = Add<TestBrickSumCond>();
  sum.m_sum = 5;
  // Colour 4 on a row of three fires at once; apart, the bricks stay.
  MatchSubarea& area = stage_kit::MakeSubarea(stage->world, {CPoint(8, 1), CPoint(8, 3), CPoint(8, 5)});
  auto& maker = Maker<TestSubareaMaker>();
  maker.m_subArea = &area;
  maker.m_brickType = 4;
  maker.trace = &trace;
  EXPECT_TRUE(maker.HasOperator());
  ActivateAndPlay();
  // Four of the five bricks. The frames that follow let the first check go by with the sum still
  // short, so the pass below can only come from the fifth brick.
  for (int i = 0; i < 4; ++i) stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  stage->runtime.Step(3);
  EXPECT_FALSE(op.IsPassed());
  stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  EXPECT_TRUE(op.IsPassed()) << "the fifth broken brick of colour 0";
  EXPECT_TRUE(trace.empty()) << "the decorators hear of it a frame later";
  stage->runtime.Step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"prepare", "action", "maker finished"}));
  std::vector<int> serials;
  for (const CPoint& point : area.AsReadOnly()) {
    const TestBrick* brick = stage->BrickAt(point.m_row, point.m_col);
    ASSERT_NE(brick, nullptr) << point.ToString();
    EXPECT_EQ(brick->UnitType(), 4);
    const std::string& name = brick->GetGameObject().Name();
    // The number after the underscore in the object's name tells the order of building: a name
    // ending in "_12" gives 12.
    serials.push_back(std::stoi(name.substr(name.find('_') + 1)));
  }
  // The serials are gathered from the first point to the last, so reading them backwards must give
  // a rising row. Serials 9, 8, 7 pass, as they read 7, 8, 9 from the end.
  EXPECT_TRUE(std::is_sorted(serials.rbegin(), serials.rend())) << "built from the last point to the first";
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(script->ActiveSelf());
  EXPECT_TRUE(BoardIsConsistent());
}

// The same script fed by bricks that really line up and break: the sum
// counts broken bricks of colour 0 as their matches fire.
TEST_F(StageDecoratorTest, AnAndOverASumFedByRealMatchesPassesOnceFiveBricksOfTheColourBroke) {
  auto& op = Script<MatchLogicalAnd>();
  auto& sum = Add<TestBrickSumCond>();
  sum.m_sum = 5;
  MatchSubarea& area = stage_kit::MakeSubarea(stage->world, {CPoint(8, 1), CPoint(8, 3), CPoint(8, 5)});
  auto& maker = Maker<TestSubareaMaker>();
  maker.m_subArea = &area;
  maker.m_brickType = 4;
  maker.trace = &trace;
  ActivateAndPlay();
  const auto fireLine = [this] {
    // A Ref turns null once its object is destroyed, so the wait below can watch the bricks go
    // without touching a dead pointer.
    std::vector<platform::Ref<TestBrick>> line;
    for (int col = 0; col < 3; ++col) line.emplace_back(stage->BuildBrick(CPoint(8, col), 0));
    return StepUntil([&line] {
      return std::all_of(line.begin(), line.end(), [](const auto& ref) { return ref.Get() == nullptr; });
    });
  };
  ASSERT_GT(fireLine(), 0);
  // The first line has to be cleared away before the second one is built on the same cells. Three
  // broken bricks stay below the target of 5; the second line makes six.
  ASSERT_GT(stage->StepUntilSettled(), 0);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::BRICK, 0), 3);
  EXPECT_FALSE(op.IsPassed());
  EXPECT_TRUE(trace.empty());

  ASSERT_GT(fireLine(), 0);
  EXPECT_TRUE(op.IsPassed()) << "six broken bricks of colour 0";
  // The maker's points include (8, 1), a cell of the fired line, so the bricks found below were
  // built after that line had gone.
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"prepare", "action", "maker finished", "finished"}));
  for (const CPoint& point : area.AsReadOnly()) {
    const TestBrick* brick = stage->BrickAt(point.m_row, point.m_col);
    ASSERT_NE(brick, nullptr) << point.ToString();
    EXPECT_EQ(brick->UnitType(), 4);
  }
  EXPECT_FALSE(script->ActiveSelf());
  EXPECT_TRUE(BoardIsConsistent()) << BoardIsConsistent().message();
}

TEST_F(StageDecoratorTest, AMakerDoneAtOnceReportsInsideTheNotification) {
  auto& op = Script();
  MetCondition();
  auto& maker = Maker<TestSubareaMaker>();
  maker.trace = &trace;
  ActivateAndPlay();
  StepUntil([&op] { return op.IsPassed(); });
  // Entries left over from the normal run would hide what the direct call does. No frame is
  // stepped between the call and the check, so all three entries come from inside the call.
  trace.clear();
  maker.NotifyPassed();
  EXPECT_EQ(trace, (std::vector<std::string>{"prepare", "action", "maker finished"}));
}

TEST_F(StageDecoratorTest, APendingMakerActsAtTheNextStillBoardAfterTheEarlierLevels) {
  Script();
  MetCondition();
  auto& maker = Maker<TestSubareaMaker>();
  maker.trace = &trace;
  maker.m_pendingStable = true;
  ActivateAndPlay();
  // One frame after the start the condition has not been judged yet, so the operator has not
  // notified the maker and the direct call below is the first notification.
  stage->runtime.Step(1);
  trace.clear();
  maker.NotifyPassed();
  EXPECT_TRUE(trace.empty()) << "nothing inside the notification";
  // Both tasks are queued after the maker's request and still run before it, and Lv1 runs before
  // Lv2 although it came later. The trace thus shows level order and not arrival order.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv2, [this] { trace.push_back("Lv2"); });
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv1, [this] { trace.push_back("Lv1"); });
  ASSERT_GT(StepUntil([this] { return std::count(trace.begin(), trace.end(), "action") > 0; }), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"Lv1", "Lv2", "prepare", "action", "maker finished"}));
}

TEST_F(StageDecoratorTest, AnOperatorWaitsForEveryDecoratorOnceEach) {
  auto& op = Script();
  MetCondition();
  auto& later = Maker<TestLaterMaker>();
  auto& deco = Add<TestDecorator>();
  ActivateAndPlay();
  ASSERT_GT(StepUntil([&deco] { return deco.passes > 0; }), 0);
  EXPECT_EQ(later.actions, 1);
  EXPECT_EQ(op.DecoCount(), 2);
  // The decorator reports by hand here, so the test decides when each of the two reports arrives.
  deco.Finish();
  // Emptied between the two reports, so the entry counted below can only belong to the second.
  log.Clear();
  deco.Finish();
  EXPECT_EQ(log.Count(".OnFinishedDeco( Script.TestDecorator ): Reject, already finished."), 1)
      << "a second report of one decorator is refused";
  EXPECT_EQ(op.FinishedDecoCount(), 1);
  // Ten frames are ample for a finish to show up if the refused report had been counted in place
  // of the maker's.
  stage->runtime.Step(10);
  EXPECT_FALSE(op.IsDone()) << "the maker has not reported";
  later.Finish();
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
  EXPECT_TRUE(op.IsDone());

  op.Reset();
  EXPECT_EQ(deco.resets, 1) << "a reset reaches the decorators";
  EXPECT_EQ(op.FinishedDecoCount(), 0);
}

TEST_F(StageDecoratorTest, ADecoratorThatNeverReportsIsNamedByTheWatchdog) {
#ifdef NDEBUG
  GTEST_SKIP() << "the watchdog runs in development builds";
#endif
  StageOptions options;
  // A quarter of a second per frame makes the long wait cheap: 30 seconds take 120 frames.
  options.fixedDelta = 0.25;
  Make(options);
  auto& op = Script();
  MetCondition();
  Add<TestDecorator>();
  ActivateAndPlay();
  ASSERT_GT(StepUntil([&op] { return op.IsPassed(); }), 0);
  // Stops eight frames, or two seconds, short of the limit. The 16 frames that follow end about
  // two seconds past it, and the 200 after that add 50 seconds in which a repeated report would
  // show.
  stage->runtime.Step(static_cast<int>(MatchLogicalCore::kDecoratorWatchdogSec / 0.25) - 8);
  EXPECT_EQ(log.Count(".watchdog(): decorator"), 0);
  stage->runtime.Step(16);
  EXPECT_EQ(log.Count(".watchdog(): decorator Script.TestDecorator has not reported finished 30s"), 1);
  stage->runtime.Step(200);
  EXPECT_EQ(log.Count(".watchdog(): decorator"), 1) << "named once";
}

TEST_F(StageDecoratorTest, ADecoratorWithoutAnOperatorIsNeverRegistered) {
  // Nothing on this object is an operator, so each of the two components logs its own line and
  // stays unregistered.
  script = &stage_kit::MakeScriptObject(stage->world, "Lonely");
  auto& deco = Add<TestDecorator>();
  auto& maker = Add<TestLaterMaker>();
  stage->world.SetActive(*script, true);
  maker.DoInitialize();
  EXPECT_FALSE(deco.HasOperator());
  EXPECT_FALSE(maker.HasOperator());
  EXPECT_EQ(log.Count("[Opal] Lonely.TestDecorator.Awake( ): Not found Logical operator!"), 1);
  EXPECT_EQ(log.Count(".Awake( ): Not found Logical operator!"), 2);
}

class CameraDecoratorTest : public StageDecoratorTest {
 protected:
  void SetUp() override {
    // The stage must exist first, since the camera rig is created in its world.
    StageDecoratorTest::SetUp();
    platform::GameObject& rig = stage->world.CreateObject("CameraRig");
    rig.SetWorldPosition({4.0f, 10.0f, 4.0f});
    camera = &stage->world.AddComponent<MatchCamMovement>(rig);
    camera->m_lapTime = 0.5f;
  }

  // Expects Script to have run, since the decorator joins the script object. The defaults move the
  // view by three rows and set a window that starts at row 3; tests change single fields
  // afterwards, before activation.
  MatchDecoCamera& CameraDeco(MatchDecoCamera::ClearMode mode) {
    auto& deco = Add<MatchDecoCamera>();
    deco.m_targetCamera = camera;
    deco.m_offsetPoint = CPoint(3, 0);
    deco.m_availableArea = CRect(3, 0, 9, 6);
    deco.m_clearMode = mode;
    deco.AddFinishedListener([this] { trace.push_back("camera finished"); });
    return deco;
  }

  MatchCamMovement* camera = nullptr;
};

TEST_F(CameraDecoratorTest, ASetMoveSleepsTheModeLocksInputMovesAndSetsTheWindow) {
  Script();
  MetCondition();
  CameraDeco(MatchDecoCamera::ClearMode::SET);
  ActivateAndPlay();
  // The position and the lock count are read before the decorator acts, so later checks compare
  // against the state at rest.
  const glm::vec3 start = camera->GetGameObject().WorldPosition();
  const int lock = __LOGIC_::LockUserInput.RefCount();
  ASSERT_GT(StepUntil([this] { return stage->mode->sleeps > 0; }), 0);
  EXPECT_TRUE(stage->mode->IsDormant());
  EXPECT_EQ(__LOGIC_::LockUserInput.RefCount(), lock + 1);
  ASSERT_GT(StepUntil([this] { return camera->IsMoving(); }), 0) << "moves at the next still board";
  const double moveStart = platform::Time::GameTime();
  bool lockedWhileMoving = true;
  int frames = 0;
  while (camera->IsMoving() && frames++ < 200) {
    stage->runtime.Step(1);
    // The camera stops and the lock is released within the same step, so the frame in which the
    // movement ends is excused. In every other frame the lock must be held.
    lockedWhileMoving = lockedWhileMoving && (__LOGIC_::LockUserInput.RefCount() == lock + 1 || !camera->IsMoving());
  }
  EXPECT_TRUE(lockedWhileMoving);
  // Movement is only seen at frame ends, so the measured time may be off by up to one and a half
  // frames of a sixtieth of a second.
  EXPECT_NEAR(platform::Time::GameTime() - moveStart, camera->m_lapTime, 1.5 / 60.0);
  // Three rows down the board are three block heights towards negative z.
  EXPECT_NEAR(camera->GetGameObject().WorldPosition().z, start.z - 3.0f * stage->logic->BlockHeight, 1e-4);
  EXPECT_EQ(trace, std::vector<std::string>{"camera finished"}) << "finished in the frame the camera stops";
  EXPECT_EQ(stage->board->AvailableArea().ToString(), CRect(3, 0, 9, 6).ToString());
  EXPECT_EQ(stage->mode->wakes, 1);
  EXPECT_FALSE(stage->mode->IsDormant());
  EXPECT_EQ(__LOGIC_::LockUserInput.RefCount(), lock);
  // The SET mode removes its stop listener once it is done, while the other two modes keep theirs.
  EXPECT_FALSE(camera->HasStopListener());
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
}

TEST_F(CameraDecoratorTest, SkipAndVanishFinishAfterTheLogicsRoutineAndTwoDecoratorsSleepTwice) {
  Script();
  MetCondition();
  CameraDeco(MatchDecoCamera::ClearMode::SKIP);
  auto& second = CameraDeco(MatchDecoCamera::ClearMode::VANISH);
  second.m_offsetPoint = CPoint(0, 0);
  ActivateAndPlay();
  // Each decorator puts the mode to sleep on its own, and the mode has to be woken just as often.
  // After one of them finishes it must stay dormant for the other.
  ASSERT_GT(StepUntil([this] { return stage->mode->sleeps == 2; }), 0);
  // The camera has stopped here but neither decorator has reported, which shows that in these
  // modes stopping is not the finish.
  ASSERT_GT(StepUntil([this] { return !camera->IsMoving() && camera->HasStopListener(); }), 0);
  EXPECT_TRUE(trace.empty()) << "the skip and vanish routines have not reported";
  EXPECT_TRUE(camera->HasStopListener()) << "kept in the skip and vanish modes";
  ASSERT_GT(StepUntil([this] { return stage->mode->wakes == 2; }), 0);
  EXPECT_FALSE(stage->mode->IsDormant()) << "awake only after both finished";
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "camera finished"), 2);
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
}

TEST_F(CameraDecoratorTest, AnEmptyAreaStillFinishesAndWakesTheMode) {
  Script();
  MetCondition();
  auto& deco = CameraDeco(MatchDecoCamera::ClearMode::SET);
  // A zero in the third value makes the area empty, so it is rejected when the camera stops. The
  // decorator must report all the same, or the operator would wait for it and the mode would stay
  // asleep.
  deco.m_availableArea = CRect(3, 0, 0, 6);
  deco.m_pendingStable = false;
  ActivateAndPlay();
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
  EXPECT_EQ(log.Count(".onCameraStopped(): Reject, Invalid area="), 1);
  EXPECT_EQ(stage->mode->wakes, 1);
  EXPECT_FALSE(stage->mode->IsDormant());
}

TEST_F(StageDecoratorTest, AMilepostDecoratorOnASingleBoardLogsAndFinishes) {
  Script();
  MetCondition();
  auto& deco = Add<MatchDecoMilepost>();
  // The stage has no milepost boards, so index 1 is refused with a log entry. The decorator still
  // reports, which lets the operator finish.
  deco.m_milepostBoardIndex = 1;
  ActivateAndPlay();
  ASSERT_GT(StepUntil([this] { return Finished(); }), 0);
  EXPECT_EQ(log.Count(".ChangeBoardMilepost(1): Invalid index, count=0!"), 1);
}

TEST_F(StageDecoratorTest, ATurnMilepostControlWithoutStackedBoardsActsOnceAfterItsTurns) {
  platform::GameObject& holder = stage->world.CreateInactiveObject("Mileposts");
  auto& control = stage->world.AddComponent<MatchTurnMilepostControl>(holder);
  control.m_everyTurnCount = 3;
  platform::GameObject& board0 = stage->world.CreateObject("Board0");
  board0.SetActive(false);
  control.m_boardObjects = {&board0};
  int released = 0;
  control.AddReleaseOriginListener([&released] { ++released; });
  ASSERT_TRUE(stage->Play());
  stage->world.SetActive(holder, true);
  // The control is set up by hand, and only after play has started and its holder is active.
  // Initialising comes before setup.
  control.DoInitialize();
  control.DoSetup();
  EXPECT_FALSE(control.HasPocket());
  // Nine turns cover three rounds of three. The release comes on turn 3 and must not come again on
  // turns 6 and 9, so the counter stays at 1.
  for (int turn = 1; turn <= 9; ++turn) {
    stage->mode->ConsumeTurn();
    EXPECT_EQ(released, turn >= 3 ? 1 : 0) << "turn " << turn;
  }
  EXPECT_TRUE(board0.ActiveSelf());
  EXPECT_EQ(control.CurrentBoardIndex(), 0);
  EXPECT_EQ(log.Count(".ChangeBoardMilepost(0): Invalid index, count=0!"), 1) << "acts once";
}

}  // namespace
