// Random hits and swaps on a full board for ten thousand frames, with
// matching on: the blocks that land or are swapped match and fire. After
// every frame each cell holds at most one block, no block is lost or
// duplicated (the database counts equal the cells' blocks) and every group
// holds exactly the blocks on its cells; the board settles once the hits
// stop, with no line of three left.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "stage_fixture.h"

namespace {

constexpr int kSoakFrames = 10'000;

// Swaps a random resting block with its right or lower neighbour when both
// can swap (two skills mix); true when the swap started.
bool RandomSwap(CTestStage& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> cellOf(0, 8);
  const int row = cellOf(rng);
  const int col = cellOf(rng);
  const bool right = (rng() & 1u) != 0;
  const auto blockAt = [&s](int r, int c) {
    CGrid* cell = s.board->Item(r, c);
    return cell != nullptr ? cell->Block<MatchBlock>() : nullptr;
  };
  MatchBlock* first = blockAt(row, col);
  MatchBlock* second = right ? blockAt(row, col + 1) : blockAt(row + 1, col);
  if (first == nullptr || second == nullptr || !first->IsAvailableSwap() || !second->IsAvailableSwap()) return false;
  if (first->UnitKind() == MatchUnitKind::SKILL && second->UnitKind() == MatchUnitKind::SKILL) {
    s.mode->Mix(first, second, false);
    return true;
  }
  return s.mode->Swap(first, second);
}

// Each id is reported at most once as cancelled and never both ways.
::testing::AssertionResult ReportsAreSound(const stage_kit::TestMode& mode) {
  const std::set<int> oks(mode.swapOks.begin(), mode.swapOks.end());
  std::set<int> cancels;
  for (const int id : mode.swapCancels) {
    if (!cancels.insert(id).second) return ::testing::AssertionFailure() << "swap " << id << " cancelled twice";
    if (oks.count(id) != 0) return ::testing::AssertionFailure() << "swap " << id << " both took effect and not";
  }
  return ::testing::AssertionSuccess();
}

TEST_F(StageTest, RandomHitsForTenThousandFramesKeepTheBoardWhole) {
  StageOptions options;
  options.spawnerRows = {0};
  options.seed = 20240601;
  CTestStage& s = MakeStage(options);
  // The soak never runs out of turns: a decided stage would hold the
  // settle scheduler's last slot, which the settle check uses.
  s.mode->remainTurn = 1'000'000;
  // A four or more makes a skill, which swaps and hits then fire.
  s.mode->onBrickAction = [](MatchBrick* brick) {
    if (HasAny(brick->Decision(), MatchingType::FOUR | MatchingType::FIVE | MatchingType::CROSS)) {
      brick->SetSpawnUnit(std::make_shared<CSkillSpawnInfo>(1, SpawnUnitFlag::NONE));
    }
  };
  ASSERT_TRUE(s.Play());
  ASSERT_GT(s.StepUntilSettled(), 0);
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> cellOf(0, 8);
  std::uniform_int_distribution<int> chance(0, 3);
  std::uniform_real_distribution<float> delayOf(0.0f, 0.3f);
  int hits = 0;
  int swaps = 0;
  for (int frame = 0; frame < kSoakFrames; ++frame) {
    if (chance(rng) == 0) {
      s.damage->Hit(delayOf(rng), s.board->Item(cellOf(rng), cellOf(rng)), MatchDamageType::HIT);
      ++hits;
    }
    if (chance(rng) == 0 && RandomSwap(s, rng)) ++swaps;
    s.runtime.Step(1);
    const ::testing::AssertionResult whole = BoardIsConsistent();
    ASSERT_TRUE(whole) << "frame " << frame;
    const ::testing::AssertionResult grouped = GroupsAreConsistent();
    ASSERT_TRUE(grouped) << "frame " << frame;
  }
  EXPECT_GT(hits, kSoakFrames / 5);
  EXPECT_GT(swaps, 100);
  EXPECT_FALSE(s.mode->swapOks.empty());
  EXPECT_FALSE(s.mode->swapCancels.empty());
  EXPECT_TRUE(ReportsAreSound(*s.mode));
  const int broken = s.db->GetInGameBrokenGoalSumTotal(MatchGoalKind::BRICK);
  EXPECT_GT(broken, hits / 2) << "most hits found a brick to break";
  const int matches = s.db->GetMatchingTotal();
  EXPECT_GT(matches, 0) << "the refills matched";
  EXPECT_GE(broken, 3 * matches) << "every match broke at least three";
  EXPECT_GT(s.db->GetInGameMadeSkillSum(1), 0) << "fours made skills";
  EXPECT_FALSE(s.mode->skillActions.empty()) << "skills fired";
  ASSERT_GT(s.StepUntilSettled(), 0) << "the board settles after the last hit";
  EXPECT_EQ(__LOGIC_::BlockGroup().Count(), 81) << "every cell holds a block";
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_TRUE(GroupsAreConsistent());
  EXPECT_EQ(CountLinesOfThree(), 0) << "a settled board has no line left to fire";
  for (const auto& ref : __LOGIC_::BlockGroup()) EXPECT_EQ(ref->CurrentState(), MatchBlock::BlockState::STOP);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

// Without hits every swap is judged: it takes effect or is undone, once.
TEST_F(StageTest, EverySwapOnAFullBoardIsReportedExactlyOnce) {
  StageOptions options;
  options.spawnerRows = {0};
  options.seed = 77;
  CTestStage& s = MakeStage(options);
  // The soak never runs out of turns: a decided stage would hold the
  // settle scheduler's last slot, which the settle check uses.
  s.mode->remainTurn = 1'000'000;
  ASSERT_TRUE(s.Play());
  ASSERT_GT(s.StepUntilSettled(), 0);
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> chance(0, 5);
  int swaps = 0;
  for (int frame = 0; frame < kSoakFrames / 4; ++frame) {
    if (chance(rng) == 0 && RandomSwap(s, rng)) ++swaps;
    s.runtime.Step(1);
    const ::testing::AssertionResult whole = BoardIsConsistent();
    ASSERT_TRUE(whole) << "frame " << frame;
  }
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_GT(swaps, 50);
  EXPECT_TRUE(ReportsAreSound(*s.mode));
  std::set<int> reported(s.mode->swapOks.begin(), s.mode->swapOks.end());
  reported.insert(s.mode->swapCancels.begin(), s.mode->swapCancels.end());
  EXPECT_EQ(static_cast<int>(reported.size()), swaps);
  EXPECT_EQ(s.mode->turnsUsed, static_cast<int>(std::set<int>(s.mode->swapOks.begin(), s.mode->swapOks.end()).size()));
  EXPECT_EQ(FilledCells(), 81);
  EXPECT_EQ(CountLinesOfThree(), 0);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

}  // namespace
