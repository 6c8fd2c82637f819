// Stages played one after the other in one runtime, as the game plays them
// from town to stage and back: the bricks' templates, pools and waiting
// bricks of a stage are kept for the next, and a kept brick plays as a
// fresh one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/logic/pomelo_autoplay.h"

namespace {

// What a whole stage played: its counts, the combos it broke and every
// cell's block at the end.
struct Played {
  pomelo_autoplay::Result result;
  std::vector<int> breakCombos;
  std::vector<int> board;
};

Played Play(std::uint64_t seed, const std::string& scene, pomelo_stage::CStageHost* host) {
  pomelo_autoplay::Autoplay play(seed, 20, scene, host);
  Played played;
  played.result = play.Run();
  if (play.stage.mode != nullptr) played.breakCombos = play.stage.mode->BreakCombos();
  const PomeloLogic* logic = play.stage.logic;
  for (int row = 0; logic != nullptr && row < logic->RowNum; ++row) {
    for (int col = 0; col < logic->ColNum; ++col) {
      const MatchBrick* brick = play.stage.BrickAt(row, col);
      played.board.push_back(brick != nullptr ? brick->UnitType() : -1);
    }
  }
  return played;
}

void ExpectSamePlay(const Played& fresh, const Played& kept, const std::string& label) {
  ASSERT_TRUE(fresh.result.failure.empty()) << label << ": " << fresh.result.failure;
  ASSERT_TRUE(kept.result.failure.empty()) << label << ": " << kept.result.failure;
  EXPECT_EQ(kept.result.turnsPlayed, fresh.result.turnsPlayed) << label;
  EXPECT_EQ(kept.result.frames, fresh.result.frames) << label;
  EXPECT_EQ(kept.result.movesMade, fresh.result.movesMade) << label;
  EXPECT_EQ(kept.result.shuffles, fresh.result.shuffles) << label;
  EXPECT_EQ(kept.result.cleared, fresh.result.cleared) << label;
  EXPECT_EQ(kept.breakCombos, fresh.breakCombos) << label;
  EXPECT_EQ(kept.board, fresh.board) << label;
}

}  // namespace

TEST(StagesInOneRuntime, AStageAfterAnotherPlaysAsTheSameStageInAFreshRuntime) {
  struct Case {
    std::uint64_t before;
    std::uint64_t seed;
    const char* sceneBefore;
    const char* scene;
  };
  const Case cases[] = {
      {3, 5, "Stage_0001", "Stage_0001"},
      {5, 5, "Stage_0001", "Stage_0001"},
      // Another board and other colours before: kept pools of colours the
      // stage does not ask for wait, and the shaped board's bricks come
      // from the pools the first stage filled.
      {2, 9, "Stage_0002", "Stage_0001"},
      {4, 2, "Stage_0001", "Stage_0003"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.sceneBefore) + " " + std::to_string(c.before) + ", then " + c.scene +
                              " " + std::to_string(c.seed);
    const Played fresh = Play(c.seed, c.scene, nullptr);
    EXPECT_FALSE(PomeloUnitRes::Brick().IsKept()) << label << ": a runtime of its own keeps nothing";
    pomelo_stage::CStageHost host;
    const Played first = Play(c.before, c.sceneBefore, &host);
    ASSERT_TRUE(first.result.failure.empty()) << label << ": " << first.result.failure;
    ASSERT_TRUE(PomeloUnitRes::Brick().IsKept()) << label;
    ExpectSamePlay(fresh, Play(c.seed, c.scene, &host), label);
  }
}

TEST(StagesInOneRuntime, EveryBrickComesBackAndThePoolsStopGrowing) {
  pomelo_stage::CStageHost host;
  const platform::World& world = host.runtime.GetWorld();
  std::vector<pomelo_stage::BrickPoolCounts> after;
  std::vector<std::size_t> persistentRoots;
  for (std::uint64_t seed = 11; seed <= 16; ++seed) {
    const Played played = Play(seed, "Stage_0001", &host);
    ASSERT_TRUE(played.result.failure.empty()) << "seed " << seed << ": " << played.result.failure;
    const pomelo_stage::BrickPoolCounts counts = pomelo_stage::CountBrickPools();
    // Nothing is out between stages: the board's bricks and every goal
    // projectile are back in their pools.
    EXPECT_EQ(counts.bricksWaiting, counts.bricksMade) << "seed " << seed;
    EXPECT_EQ(counts.projectilesWaiting, static_cast<std::size_t>(counts.projectilesMade)) << "seed " << seed;
    after.push_back(counts);
    persistentRoots.push_back(world.RootObjects(platform::kPersistentScene).size());
  }
  ASSERT_GT(after.front().bricksMade, 81u) << "the board's bricks and those waiting";
  for (std::size_t i = 1; i < after.size(); ++i) {
    // Later stages take what the first left; a stage that has more out at
    // once makes a few more, never a board again.
    EXPECT_LT(after[i].bricksMade, after.front().bricksMade + 20) << "stage " << i + 1;
    EXPECT_EQ(after[i].projectilesMade, after.front().projectilesMade) << "stage " << i + 1;
    // One agent for the run: no stage leaves another in the persistent scene.
    EXPECT_EQ(persistentRoots[i], persistentRoots.front()) << "stage " << i + 1;
  }
}

TEST(StagesInOneRuntime, TheKeptBricksGoWithTheRuntime) {
  {
    pomelo_stage::CStageHost host;
    ASSERT_TRUE(Play(1, "Stage_0001", &host).result.failure.empty());
    EXPECT_TRUE(PomeloUnitRes::Brick().IsKept());
  }
  EXPECT_FALSE(PomeloUnitRes::Brick().IsKept());
  EXPECT_EQ(PomeloUnitRes::Brick().Pool(0), nullptr);
  // A later runtime builds its own and plays as any fresh one.
  const Played fresh = Play(8, "Stage_0001", nullptr);
  EXPECT_TRUE(fresh.result.failure.empty()) << fresh.result.failure;
}
