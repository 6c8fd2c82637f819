// The running stage's global state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"

namespace {

// Each test starts from the state FlowTest::SetUp leaves behind, purged and then reset, so the
// expected values count from there and not from a bare process.
class EngineStateTest : public FlowTest {};

TEST_F(EngineStateTest, ResetLeavesInputLockedOnce) {
  // SetUp's Reset already left one lock, so these two add to it. Reset must bring the count back
  // to exactly 1 however many were held, so that a single OFF frees the input. A further OFF
  // answers false and the count stays at 0, not below.
  __LOGIC_::LockUserInput.ON();
  __LOGIC_::LockUserInput.ON();
  __LOGIC_::Reset();
  EXPECT_TRUE(__LOGIC_::LockUserInput.IsON());
  EXPECT_EQ(__LOGIC_::LockUserInput.RefCount(), 1);
  EXPECT_TRUE(__LOGIC_::LockUserInput.OFF());
  EXPECT_FALSE(__LOGIC_::LockUserInput.OFF());
  EXPECT_EQ(__LOGIC_::LockUserInput.RefCount(), 0);
}

TEST_F(EngineStateTest, PurgeEmptiesTheStageButKeepsThePhase) {
  CMatchBoard board(2, 2);
  __LOGIC_::SetBoard(&board);
  __LOGIC_::Play();
  // Reset leaves this true, so it is turned off here to tell a Purge that keeps it from one that
  // restores it. Purge also drops the pointer to the local board before that board goes out of
  // scope.
  __LOGIC_::InStabilization = false;
  MakeBlock("A");
  __LOGIC_::Purge();
  EXPECT_EQ(__LOGIC_::Board(), nullptr);
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 0);
  EXPECT_TRUE(__LOGIC_::IsPlaying());
  EXPECT_FALSE(__LOGIC_::InStabilization);
  __LOGIC_::Quit();
  EXPECT_TRUE(__LOGIC_::IsQuit());
  __LOGIC_::Reset();
  EXPECT_FALSE(__LOGIC_::IsPlaying());
  EXPECT_FALSE(__LOGIC_::IsQuit());
  EXPECT_TRUE(__LOGIC_::InStabilization);
}

TEST_F(EngineStateTest, VanishingReachesBlocksThatLeaveTheGroup) {
  MakeBlock("A");
  MakeBlock("B");
  MakeBlock("C");
  // ScriptedBlock::Vanish removes the block from the group during the walk. Going from the last
  // slot to the first means a removal doesn't shift the blocks still to be visited.
  __LOGIC_::AllGridUnitsVanish();
  EXPECT_TRUE(__LOGIC_::IsAllGridUnitsVanish());
  EXPECT_EQ(trace, (std::vector<std::string>{"C.Vanish", "B.Vanish", "A.Vanish"}));
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 0);
}

TEST_F(EngineStateTest, ModeFlagsAndAssistColours) {
  __MODE_::Start();
  __MODE_::Clear();
  __MODE_::LockPendingResultDecision();
  EXPECT_TRUE(__MODE_::IsStarted() && __MODE_::IsCleared() && __MODE_::IsPendingResultDecision());
  __MODE_::SetAssistBrickFlags(MatchBrickBit::BRICK_1 | MatchBrickBit::BRICK_3);
  EXPECT_TRUE(__MODE_::IsAssistBrick(MatchBrickBit::BRICK_1));
  // Every asked bit must be set: 1 and 2 fail against 1 and 3 because 2 is missing, while NONE
  // asks for nothing and passes.
  EXPECT_FALSE(__MODE_::IsAssistBrick(MatchBrickBit::BRICK_1 | MatchBrickBit::BRICK_2));
  EXPECT_TRUE(__MODE_::IsAssistBrick(MatchBrickBit::NONE));
  __MODE_::Reset();
  EXPECT_FALSE(__MODE_::IsStarted() || __MODE_::IsCleared() || __MODE_::IsPendingResultDecision());
  EXPECT_FALSE(__MODE_::IsAssistBrick(MatchBrickBit::BRICK_1));
}

TEST_F(EngineStateTest, GoalTablesAndHashes) {
  EXPECT_EQ(CGoalHashHelper::ToGoalHash(MatchGoalKind::TILE, 5), 83);
  EXPECT_EQ(CGoalHashHelper::ToGoalHash(2), 33);
  // The lengths all differ, so the 16 read from Skills() after ClearTable shows that clearing
  // turns flags off but keeps the row sizes.
  const std::vector<int> sizes{4, 7, 16, 8, 12, 6, 2, 11};
  std::vector<__GOAL_::Row> rows;
  for (int size : sizes) rows.emplace_back(static_cast<std::size_t>(size), false);
  __GOAL_::__Config(rows);
  __GOAL_::Tiles()[5] = true;
  __GOAL_::Bricks()[2] = true;
  EXPECT_TRUE(__GOAL_::Table()[static_cast<int>(MatchGoalKind::TILE)][5]) << "the rows and the table are one";
  __GOAL_::ClearTable();
  EXPECT_FALSE(__GOAL_::Tiles()[5]);
  EXPECT_EQ(__GOAL_::Skills().size(), 16u);
  __GOAL_::__Config({{true}});
  EXPECT_TRUE(__GOAL_::Extensions()[0]);
  EXPECT_TRUE(__GOAL_::Fusions().empty()) << "a short table leaves the other rows empty";
  __GOAL_::ClearTable();
}

}  // namespace
