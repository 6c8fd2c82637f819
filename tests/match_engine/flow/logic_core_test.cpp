// The logic core: cells and world positions, the start of play and its
// refusals, the skip-block switches, the camera check, stacked-board
// holders and dummy blocks.
#include <gtest/gtest.h>

#include <vector>

#include "flow_fixture.h"
#include "framework/foundation/opal_errors.h"
#include "stage_fixture.h"

namespace {

using stage_kit::TestLogic;

// Checks the rules of the match logic on a headless stage made anew for each test, mostly by
// calling the logic directly and then stepping the runtime a counted number of frames. Part of
// what is read back is static state of MatchLogicCore, MatchBlock and __LOGIC_, so the camera
// width that one test changes is put back before it ends. The last fixture works without a stage,
// to show what set-up reports when the parts around the logic are absent.
class LogicCoreTest : public StageTest {
 protected:
  void SetUp() override { MakeStage(); }
  TestLogic& Logic() { return *stage->logic; }
};

// Rows count downwards while world z counts upwards, so z is RowNum - 1 - row: with ten rows, row
// 2 gives 10 - 1 - 2 = 7 and the last row gives 0. A centre adds half a cell to x and z.
TEST_F(LogicCoreTest, CellsAndWorldPositions) {
  TestLogic& logic = Logic();
  logic.RowNum = 10;
  EXPECT_EQ(logic.PointToWorld(CPoint(0, 0)), glm::vec3(0.0f, 0.0f, 9.0f));
  EXPECT_EQ(logic.PointToWorldOfCenter(CPoint(0, 0)), glm::vec3(0.5f, 0.0f, 9.5f));
  EXPECT_EQ(logic.PointToWorld(CPoint(9, 9)), glm::vec3(9.0f, 0.0f, 0.0f));
  EXPECT_EQ(logic.PointToWorld(CPoint(2, 3), 4.0f), glm::vec3(3.0f, 4.0f, 7.0f));
  EXPECT_FLOAT_EQ(logic.ColToWorldXOfCenter(4), 4.5f);
  EXPECT_FLOAT_EQ(logic.RowToWorldZOfCenter(9), 0.5f);
  logic.m_roundingFactorW = 0.0f;
  logic.m_roundingFactorH = 0.0f;
  EXPECT_EQ(logic.SnapToWorld({2.2f, 5.0f, 3.49f}), glm::vec3(2.0f, 0.0f, 3.0f));
  EXPECT_EQ(logic.SnapToWorld({2.5f, 0.0f, 3.5f}), glm::vec3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(logic.WorldToPoint({3.2f, 0.0f, 6.7f}).ToString(), "Row[3],Col[3]");
  // The factor is added before z is cut to a whole cell: 6.7 is cell 6 and row 9 - 6 = 3, but 7.2
  // is cell 7 and row 2.
  logic.m_roundingFactorH = 0.5f;
  EXPECT_EQ(logic.WorldToPoint({3.2f, 0.0f, 6.7f}).ToString(), "Row[2],Col[3]");
  EXPECT_FLOAT_EQ(MatchLogicCore::__CameraHalfWidth(), 6.000001f);
  // The setter takes a ratio and the getter returns that ratio times the half height, 0.5 * 3.375
  // = 1.6875.
  MatchLogicCore::__SetCameraHalfWidth(0.5f);
  EXPECT_FLOAT_EQ(MatchLogicCore::__CameraHalfWidth(), 1.6875f);
  // The ratio is static and would outlive this test, so the starting width is divided back into a
  // ratio and restored.
  MatchLogicCore::__SetCameraHalfWidth(6.000001f / MatchLogicCore::__CameraHalfHeight);
}

// Play is refused until the colour control has run its four frames; the control being dropped to
// null is the sign that it is finished.
TEST_F(LogicCoreTest, PlayWaitsForTheInitialColoursAndWrongChancesAreASetUpError) {
  TestLogic& logic = Logic();
  EXPECT_THROW(logic.initBrickControl(std::vector<int>(6, 1)), OpalArgumentError);
  EXPECT_EQ(log.Count(".initBrickControl(): Reject, Invalid proabilities."), 1);
  EXPECT_THROW(logic.playMatch(), OpalInvalidOperationError);
  EXPECT_EQ(log.Count(".playMatch(): Reject, not finished brick control!"), 1);
  int played = 0;
  logic.PushPlayMatch([&played] { ++played; });
  stage->runtime.Step(3);
  EXPECT_NE(MatchLogicCore::BrickCTRL(), nullptr);
  stage->runtime.Step(1);
  EXPECT_EQ(MatchLogicCore::BrickCTRL(), nullptr) << "dropped in the fourth frame";
  logic.playMatch();
  logic.playMatch();
  EXPECT_EQ(played, 1) << "play-match listeners are called once";
  EXPECT_TRUE(logic.TurnIntervalControl().IsInitialized());
  EXPECT_FALSE(__LOGIC_::IsPlaying());
  logic.PlayLogic();
  EXPECT_TRUE(__LOGIC_::IsPlaying());
}

TEST_F(LogicCoreTest, TheInitialColourFramesKeepTheBoardBusy) {
  std::vector<bool> still;
  for (int frame = 0; frame < 4; ++frame) {
    // Raised again before each step, since a flag once cleared would stay false and hide which
    // frames clear it.
    __LOGIC_::InStabilization = true;
    stage->runtime.Step(1);
    still.push_back(__LOGIC_::InStabilization);
  }
  EXPECT_EQ(still, (std::vector<bool>{true, false, false, false}));
}

// Frames are counted from the latest call: 2 + 3 frames pass the first call's four, yet the switch
// holds until the fourth frame after the second. The callbacks of both calls are kept and run in
// call order.
TEST_F(LogicCoreTest, ASecondSkipVanishRestartsTheFourFramesAndCallsEveryCallbackOnce) {
  std::vector<int> calls;
  Logic().VanishAllSkipBlock([&calls] { calls.push_back(1); });
  EXPECT_TRUE(MatchBlock::__VanishSkipBlocks);
  stage->runtime.Step(2);
  Logic().VanishAllSkipBlock([&calls] { calls.push_back(2); });
  stage->runtime.Step(3);
  EXPECT_TRUE(MatchBlock::__VanishSkipBlocks) << "four frames from the second call";
  EXPECT_TRUE(calls.empty());
  stage->runtime.Step(1);
  EXPECT_FALSE(MatchBlock::__VanishSkipBlocks);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  stage->runtime.Step(5);
  EXPECT_EQ(calls.size(), 2u);

  Logic().RetestInvisibleAllSkipBlocks([&calls] { calls.push_back(3); });
  EXPECT_TRUE(MatchBlock::__RetestInvisibleAllSkipBlocks);
  stage->runtime.Step(1);
  EXPECT_FALSE(MatchBlock::__RetestInvisibleAllSkipBlocks);
  EXPECT_EQ(calls.back(), 3);
}

// The view reaches 3.375 above and below the rig, so at z 4.5 it spans 1.125 to 7.875: row 8, at z
// 0, falls out at the bottom as row 0 does at the top.
TEST_F(LogicCoreTest, TheWindowIsCheckedAgainstTheCameraView) {
  TestLogic& logic = Logic();
  EXPECT_TRUE(logic.InVisibleArea(CPoint(0, 0))) << "without a camera everything is in view";
  platform::GameObject& rig = logic.GetGameObject();
  stage->world.AddComponent<MatchCamera>(rig);
  rig.SetWorldPosition({4.5f, 0.0f, 4.5f});
  EXPECT_TRUE(logic.InVisibleArea(CPoint(4, 4)));
  EXPECT_TRUE(logic.InVisibleArea(CPoint(1, 0)));
  EXPECT_FALSE(logic.InVisibleArea(CPoint(0, 0))) << "z 8 lies above the view's 7.875";
  EXPECT_FALSE(logic.InVisibleArea(CPoint(8, 4)));
  int sums = 0;
  stage->db->AddChangedRunningSum(MatchGoalKind::BRICK, 0, [&sums](int) { ++sums; });
  stage->db->IncRunningSum(MatchGoalKind::BRICK, 0);
  log.Clear();
  // The last two numbers are sizes, so the area ends at 0 + 9 - 1 = 8. An area outside the view is
  // reported but still applied, as the restarted sums show.
  logic.SetAvailableArea(CRect(0, 0, 9, 9));
  EXPECT_EQ(log.Count("._checkAvailableArea(): Invalid area[Row[0],Col[0],Row[8],Col[8]]"), 1);
  EXPECT_EQ(log.Count(".SetAvailableArea(): Invalid AvailableArea!"), 1);
  EXPECT_EQ(stage->db->GetRunningSum(MatchGoalKind::BRICK, 0), 0) << "a window change restarts the running sums";
  EXPECT_EQ(MatchLogicCore::PathFINDER()->PathInfos().size(), 9u) << "a window change rebuilds the paths";
  log.Clear();
  logic.SetAvailableArea(CRect(2, 1, 5, 5));
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(stage->board->MinTurnON().ToString(), "Row[2],Col[1]");
  ASSERT_EQ(MatchLogicCore::PathFINDER()->PathInfos().size(), 5u) << "only the window's columns";
  EXPECT_EQ(MatchLogicCore::PathFINDER()->PathInfos().front().m_count, 5);
}

TEST_F(LogicCoreTest, StackedBoardHoldersAndChanges) {
  TestLogic& logic = Logic();
  EXPECT_EQ(logic.GetMilepostGroup(0), nullptr) << "a single board has no holders";
  logic.ChangeMilepostBoard(0);
  EXPECT_EQ(log.Count(".ChangeBoardMilepost(0): Invalid index, count=0!"), 1);
  EXPECT_EQ(stage->mode->sleeps, 0);
}

TEST_F(LogicCoreTest, DummyBlocksAreNamedByTheirCell) {
  MatchBlock* dummy = Logic().CreateDummyBlock(CPoint(3, 4));
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->GetGameObject().Name(), "Dummy__3_4");
  EXPECT_EQ(dummy->Point().ToString(), "Row[3],Col[4]");
  EXPECT_EQ(dummy->GetGameObject().WorldPosition(), Logic().PointToWorld(CPoint(3, 4)));
  EXPECT_TRUE(__LOGIC_::BlockGroup().Has(dummy));
  EXPECT_EQ(dummy->CurrentState(), MatchBlock::BlockState::STOP) << "a dummy needs no spawn info and rests at once";
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(Logic().CreateDummyBlock(CPoint::Invalid), nullptr);
}

// A logic component whose game part never set the initial colours up.
class BareLogic final : public MatchLogic {
 protected:
  MatchBlock* _spawnDummBlock(const CPoint&) override { return nullptr; }
};

class BareLogicTest : public FlowTest {};

TEST_F(BareLogicTest, SetUpBeforeTheInitialColoursIsASetUpError) {
  platform::GameObject& object = world.CreateInactiveObject("Stage");
  world.AddComponent<BareLogic>(object);
  world.SetActive(object, true);
  // The missing parts are reported as soon as the object is active, the missing colour control
  // only by the setup that the first step runs.
  EXPECT_EQ(log.Count("Stage.BareLogic.initialize(): Not found MatchDB!"), 1);
  EXPECT_EQ(log.Count("Stage.BareLogic.initialize(): Not found MatchPathFinder!"), 1);
  runtime.Step(1);
  EXPECT_EQ(log.Count("Stage.BareLogic.setup(): Not yet init Brick Control."), 1);
  EXPECT_EQ(log.Count("BareLogic.Start(): not yet init Brick Control."), 1) << "then the invalid-operation error";
}

}  // namespace
