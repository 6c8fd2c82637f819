// Whole stages played by the autoplay harness: every turn takes the hint
// search's move, a board without a move is shuffled, and the mode decides
// the stage when its turns run out. After every turn the board has settled
// and no block is lost or doubled. The full soak (200 stages) runs from
// bench/match_engine; this one plays a short round of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay_kit.h"
#include "stage_fixture.h"

namespace {

struct SoakBoard {
  const char* file;
  std::uint64_t seed;
};

const std::vector<SoakBoard> kSoakBoards = {
    {"boards/plain_9x9.json", 11},   {"boards/closed_slides_9x9.json", 12}, {"boards/barrier_9x9.json", 13},
    {"boards/pillars_9x9.json", 14}, {"boards/narrow_7x9.json", 15},        {"boards/plain_9x9.json", 16},
};

class AutoplayTest : public ::testing::Test {
 protected:
  LogRecorder log;
};

TEST_F(AutoplayTest, AStagePlaysTurnByTurnToItsDecision) {
  autoplay::Options options;
  options.seed = 7;
  autoplay::Autoplay play(options);
  ASSERT_TRUE(play.Open()) << play.Current().failure;
  const int matchesBefore = play.stage.db->GetMatchingTotal();
  ASSERT_TRUE(play.Step()) << play.Current().failure;
  EXPECT_EQ(play.Current().turnsPlayed, 1) << "the hinted swap is a turn";
  EXPECT_EQ(play.stage.mode->remainTurn, options.turns - 1);
  EXPECT_GT(play.stage.db->GetMatchingTotal(), matchesBefore) << "the hinted swap matched";
  EXPECT_EQ(play.Current().cancels, 0);

  while (play.Step()) {
  }
  const autoplay::Result& result = play.Current();
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_TRUE(play.Decided());
  EXPECT_EQ(result.turnsPlayed, options.turns);
  EXPECT_EQ(play.stage.mode->remainTurn, 0);
  EXPECT_EQ(play.stage.mode->fails + play.stage.mode->results, 1) << "one decision";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST_F(AutoplayTest, ShortSoakOverAuthoredBoards) {
  for (const SoakBoard& board : kSoakBoards) {
    autoplay::Options options;
    options.boardFile = board.file;
    options.seed = board.seed;
    options.turns = 30;
    const autoplay::Result result = autoplay::Autoplay(options).Run();
    EXPECT_TRUE(result.decided) << board.file << " seed " << board.seed << ": " << result.failure;
    EXPECT_TRUE(result.failure.empty()) << board.file << " seed " << board.seed << ": " << result.failure;
    EXPECT_EQ(result.cancels, 0) << board.file << ": every hinted swap matched";
  }
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

}  // namespace
