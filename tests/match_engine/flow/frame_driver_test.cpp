// The board's frame passes, stepped one frame at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"

namespace {

using M = MatchMilepost;

// A 6 x 6 board where every column is one pipeline falling straight down, driven by a real frame
// driver.
class FrameDriverTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    board = std::make_unique<CMatchBoard>(6, 6);
    for (int col = 0; col < 6; ++col) {
      CPipeline& pipeline = board->Pipelines().Add();
      pipeline.m_startPoint = CPoint(0, col);
      pipeline.m_maxMemberIndex = 5;
      pipeline.m_flowFlags.assign(6, FlowFlag::NONE);
      // Ties the cell to its pipeline by column and to its place in it by row: the cell (4, 2) is
      // member 4 of pipeline 2, and row 5 is the last member.
      for (int row = 0; row < 6; ++row) board->Item(row, col)->m_pipelineInfos.push_back({col, row, PipelineFlow::DOWN_2_DOWN});
    }
    board->InitAllGrids(0, 0, 6, 6, nullptr);
    __LOGIC_::SetBoard(board.get());
    driver = &world.AddComponent<MatchFrameDriver>(world.CreateObject("StageController"));
  }

  std::unique_ptr<CMatchBoard> board;
  MatchFrameDriver* driver = nullptr;
};

TEST_F(FrameDriverTest, PassesRunFromTheLastBlockToTheFirst) {
  auto& a = MakeBlock("A");
  MakeBlock("B");
  MakeBlock("C");
  // The contested list is empty in every step: the board settled it between
  // the passes.
  a.m_pre = [&](ScriptedBlock&) {
    // Two candidates for one cell make it contested. A comes last in the first pass, so the entry
    // is still open when that pass ends, and an empty list in A's step shows it was settled in
    // between.
    board->ApplyingMoveBlock(NextMoveInfo(M::DOWN, CPoint(3, 3)));
    board->ApplyingMoveBlock(NextMoveInfo(M::LEFT_DOWN, CPoint(3, 3)));
  };
  a.m_step = [&](ScriptedBlock&) { trace.push_back(board->ApplyingGrids().empty() ? "settled" : "unsettled"); };
  runtime.Step(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"C.pre", "B.pre", "A.pre", "C.step", "B.step", "A.step", "settled",
                                             "C.late", "B.late", "A.late"}));
}

TEST_F(FrameDriverTest, PipelinesUpdateOncePerFrameFromTheSecondFrame) {
  auto& block = MakeBlock("A");
  block.m_step = [&](ScriptedBlock&) { board->Item(4, 2)->NotifyToPipeline(); };
  std::vector<bool> topInLateStep;
  block.m_late = [&](ScriptedBlock&) { topInLateStep.push_back(board->Item(4, 2)->IsTop()); };
  runtime.Step(1);
  EXPECT_EQ(driver->PipelineUpdates(), 0);
  // Five frames in all give four updates, since the first frame makes none.
  runtime.Step(4);
  EXPECT_EQ(driver->PipelineUpdates(), 4);
  // Frame 2 clears the new groups' dirty mark; from frame 3 on the late
  // step sees the top its own frame's steps notified.
  EXPECT_EQ(topInLateStep, (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(FrameDriverTest, ThreeBlocksWantingOneCellTakeTurnsByTheLastWinnerRule) {
  const CPoint goal(3, 3);
  std::vector<std::string> winners;
  std::vector<std::size_t> contested;
  const auto aim = [&](ScriptedBlock& block, M milepost) {
    // The milepost is copied because the hook runs long after aim has returned. The goal and the
    // two lists are taken by reference and outlive the steps.
    block.m_pre = [&, milepost](ScriptedBlock&) {
      board->ApplyingMoveBlock(NextMoveInfo(milepost, goal));
      contested.push_back(board->ApplyingGrids().size());
    };
    block.m_step = [&, milepost](ScriptedBlock& self) {
      if (board->ConfirmMoveBlock(NextMoveInfo(milepost, goal))) winners.push_back(UnitName(&self));
    };
  };
  // The order of creation matters: Right is made last, so it is the first to apply and the first
  // to confirm.
  aim(MakeBlock("Above"), M::DOWN);
  aim(MakeBlock("Left"), M::RIGHT_DOWN);
  aim(MakeBlock("Right"), M::LEFT_DOWN);
  runtime.Step(1);
  EXPECT_EQ(contested, (std::vector<std::size_t>{0, 1, 1})) << "listed once, when the second candidate came";
  runtime.Step(2);
  // Frame 1: no last winner, the first to confirm (the last slot) wins.
  // Then the direction that won last time yields to the others.
  EXPECT_EQ(winners, (std::vector<std::string>{"Right", "Left", "Right"}));
}

class HintBlock : public ScriptedBlock {
 public:
  void OnHintOn(CardinalDirection dir) override { hints.push_back(static_cast<int>(dir)); }
  // The value -1 marks the end of a hint, as no direction has it.
  void OnHintOff() override { hints.push_back(-1); }
  std::vector<int> hints;
};

TEST_F(FrameDriverTest, CellsTalkToTheirOwnBlockOnly) {
  // Made without MakeBlock because it is another type, so it has no trace and isn't in the block
  // group.
  auto& block = world.AddComponent<HintBlock>(world.CreateObject("Hinted"));
  block.DoInitialize();
  auto& stranger = MakeBlock("Stranger");
  CGrid* cell = board->Item(2, 2);
  board->DisposeUnit(cell->Point(), &block);
  board->DisposeUnit(CPoint(2, 3), &stranger);
  cell->HintOn(CardinalDirection::EAST);
  EXPECT_TRUE(cell->IsHint());
  cell->HintOff();
  EXPECT_FALSE(cell->IsHint());
  EXPECT_EQ(block.hints, (std::vector<int>{3, -1}));
  EXPECT_EQ(cell->Block(), &block);
  // The block carries the BRICK_1 flag, so asking for that flag finds it and asking for BRICK_2
  // gives null.
  EXPECT_EQ(cell->ToBlock<HintBlock>(MatchGridFlag::BRICK_1), &block);
  EXPECT_EQ(cell->ToBlock<HintBlock>(MatchGridFlag::BRICK_2), nullptr);

  int stays = 0;
  cell->AddStayInListener([&](MatchBlock*) { ++stays; });
  cell->_NotifyOnStayIn<MatchBlock>(&block);
  // The stranger stands on (2, 3), so the cell (2, 2) logs an error and doesn't call its listener.
  // The count stays at 1 from the cell's own block.
  cell->_NotifyOnStayIn<MatchBlock>(&stranger);
  EXPECT_EQ(stays, 1);
  EXPECT_EQ(log.Count("[Opal] --- CGrid.NotifyOnStayIn( block[Stranger] ): Invalid block, [Row[2],Col[3]]!"), 1);
}

}  // namespace
