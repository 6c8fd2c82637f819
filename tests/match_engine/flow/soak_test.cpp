// Random hits on a full board for ten thousand frames, with matching on:
// the blocks that land match and fire. After every frame each cell holds at
// most one block, no block is lost or duplicated (the database counts equal
// the cells' blocks) and every group holds exactly the blocks on its cells;
// the board settles once the hits stop, with no line of three left.
#include <gtest/gtest.h>

#include <random>

#include "stage_fixture.h"

namespace {

constexpr int kSoakFrames = 10'000;

TEST_F(StageTest, RandomHitsForTenThousandFramesKeepTheBoardWhole) {
  StageOptions options;
  options.spawnerRows = {0};
  options.seed = 20240601;
  CTestStage& s = MakeStage(options);
  ASSERT_TRUE(s.Play());
  ASSERT_GT(s.StepUntilSettled(), 0);
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> cellOf(0, 8);
  std::uniform_int_distribution<int> chance(0, 3);
  std::uniform_real_distribution<float> delayOf(0.0f, 0.3f);
  int hits = 0;
  for (int frame = 0; frame < kSoakFrames; ++frame) {
    if (chance(rng) == 0) {
      s.damage->Hit(delayOf(rng), s.board->Item(cellOf(rng), cellOf(rng)), MatchDamageType::HIT);
      ++hits;
    }
    s.runtime.Step(1);
    const ::testing::AssertionResult whole = BoardIsConsistent();
    ASSERT_TRUE(whole) << "frame " << frame;
    const ::testing::AssertionResult grouped = GroupsAreConsistent();
    ASSERT_TRUE(grouped) << "frame " << frame;
  }
  EXPECT_GT(hits, kSoakFrames / 5);
  const int broken = s.db->GetInGameBrokenGoalSumTotal(MatchGoalKind::BRICK);
  EXPECT_GT(broken, hits / 2) << "most hits found a brick to break";
  const int matches = s.db->GetMatchingTotal();
  EXPECT_GT(matches, 0) << "the refills matched";
  EXPECT_GE(broken, 3 * matches) << "every match broke at least three";
  ASSERT_GT(s.StepUntilSettled(), 0) << "the board settles after the last hit";
  EXPECT_EQ(FilledCells(), 81);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_TRUE(GroupsAreConsistent());
  EXPECT_EQ(CountLinesOfThree(), 0) << "a settled board has no line left to fire";
  for (const auto& ref : __LOGIC_::BlockGroup()) EXPECT_EQ(ref->CurrentState(), MatchBlock::BlockState::STOP);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

}  // namespace
