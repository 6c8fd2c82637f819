// The shipped stages played by the hint search's move with a real play
// mode: each shuffle the mode asks for is checked against every swap of two
// neighbouring bricks tried on the cell flags (a board with a move is never
// shuffled), and the openings keep moves for the first turns, so the board
// is not replaced after the player's first match.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/match/modes/modes_kit.h"

namespace {

using M = MatchMilepost;

// The brick colour key of a cell, none for a cell without a brick.
std::uint32_t KeyAt(const IMatchBoard& board, int row, int col) {
  const CGrid* cell = board.Area(row, col);
  if (cell == nullptr || !cell->HasBrick()) return CGrid::kNoEqualKey;
  return CGrid::EqualBlockKey(cell->Flags());
}

// Whether colour `key` placed at `at` (with `from` holding `fromKey`, the
// other half of the swap) makes a line of three or a 2 by 2 square.
bool MakesMatch(const IMatchBoard& board, const CPoint& at, std::uint32_t key, const CPoint& from,
                std::uint32_t fromKey) {
  const auto keyAt = [&](int r, int c) {
    if (r == at.m_row && c == at.m_col) return key;
    if (r == from.m_row && c == from.m_col) return fromKey;
    return KeyAt(board, r, c);
  };
  const auto run = [&](int dr, int dc) {
    int n = 0;
    for (int r = at.m_row + dr, c = at.m_col + dc; keyAt(r, c) == key; r += dr, c += dc) ++n;
    return n;
  };
  if (run(0, -1) + run(0, 1) >= 2 || run(-1, 0) + run(1, 0) >= 2) return true;
  for (const int dr : {-1, 1}) {
    for (const int dc : {-1, 1}) {
      if (keyAt(at.m_row + dr, at.m_col) == key && keyAt(at.m_row, at.m_col + dc) == key &&
          keyAt(at.m_row + dr, at.m_col + dc) == key) {
        return true;
      }
    }
  }
  return false;
}

// The first swap of two neighbouring bricks that makes a match, as text;
// empty when the board has none.
std::string FindMove(const IMatchBoard& board) {
  const CPoint low = board.MinTurnON();
  const CPoint high = board.MaxTurnON();
  for (int row = low.m_row; row <= high.m_row; ++row) {
    for (int col = low.m_col; col <= high.m_col; ++col) {
      const CGrid* a = board.Area(row, col);
      for (const bool east : {true, false}) {
        const CPoint p(row, col);
        const CPoint q(row + (east ? 0 : 1), col + (east ? 1 : 0));
        const CGrid* b = board.Area(q);
        if (a == nullptr || b == nullptr || !a->IsSwapable() || !b->IsSwapable()) continue;
        if (!a->IsSwapTo(east ? M::RIGHT : M::DOWN) || !b->IsSwapTo(east ? M::LEFT : M::UP)) continue;
        const std::uint32_t ka = KeyAt(board, p.m_row, p.m_col);
        const std::uint32_t kb = KeyAt(board, q.m_row, q.m_col);
        if (ka == kb) continue;
        if ((ka != CGrid::kNoEqualKey && MakesMatch(board, q, ka, p, kb)) ||
            (kb != CGrid::kNoEqualKey && MakesMatch(board, p, kb, q, ka))) {
          return p.ToString() + (east ? " east" : " south");
        }
      }
    }
  }
  return {};
}

std::string Colours(const IMatchBoard& board) {
  std::ostringstream out;
  for (int row = board.MinTurnON().m_row; row <= board.MaxTurnON().m_row; ++row) {
    for (int col = board.MinTurnON().m_col; col <= board.MaxTurnON().m_col; ++col) {
      const CGrid* cell = board.Area(row, col);
      out << ' ' << (cell != nullptr ? std::to_string(BlockTypeField(cell->Flags())) : std::string("#"));
    }
    out << '\n';
  }
  return out.str();
}

struct ShippedStage {
  const char* scene;
  MatchModeType mode;
};

class ShippedStageShuffle : public ::testing::TestWithParam<ShippedStage> {};

// The openings guarantee this many moves after the first, whatever falls in.
constexpr int kSureMoves = 3;

TEST_P(ShippedStageShuffle, AShuffleComesOnlyOnABoardWithoutAMoveAndNeverInTheFirstTurns) {
  const ShippedStage& c = GetParam();
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    CPersistentMatchStageData row = modes_kit::StageRowOf(c.mode);
    row.m_sceneName = c.scene;
    CMatchStageDataPtr data;
    if (c.mode == MatchModeType::TIME_SCORE) {
      CPersistentMatchTimeScoreData time;
      time.m_goalSec = 600;
      time.m_scoreTable = {{1 << 30}};
      data = std::make_shared<CMatchTimeScoreStageData>(row, time);
    } else {
      data = std::make_shared<CMatchRegularStageData>(row, modes_kit::RowOf(10, {modes_kit::GoalOf(999, 0, {1})}));
    }
    modes_kit::CModeStage play(data, seed, true);
    ASSERT_TRUE(play.Open()) << c.scene;
    int swaps = 0;
    int shuffles = 0;
    play.views->onShuffle = [&] {
      ++shuffles;
      const std::string move = FindMove(*play.stage.board);
      EXPECT_EQ(move, "") << c.scene << " seed " << seed << ": shuffled a board with a move\n"
                          << Colours(*play.stage.board);
      EXPECT_GT(swaps, kSureMoves) << c.scene << " seed " << seed << ": shuffled after swap " << swaps << "\n"
                                   << Colours(*play.stage.board);
    };
    for (int action = 0; action < 200 && swaps < 10 && !play.Decided(); ++action) {
      if (__MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON() || !play.SwapHint()) {
        play.stage.runtime.Step(10);
        continue;
      }
      ++swaps;
      ASSERT_GT(play.Settle(), 0) << c.scene << " seed " << seed;
    }
    EXPECT_GT(swaps, kSureMoves) << c.scene << " seed " << seed;
    EXPECT_LE(shuffles, 2) << c.scene << " seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ShippedStageShuffle,
    ::testing::Values(ShippedStage{"Stage_0001", MatchModeType::REGULAR}, ShippedStage{"Stage_0002", MatchModeType::REGULAR},
                      ShippedStage{"Stage_0003", MatchModeType::REGULAR},
                      ShippedStage{"WW_Stage_0001", MatchModeType::REGULAR},
                      ShippedStage{"WW_Stage_0002", MatchModeType::REGULAR},
                      ShippedStage{"WW_Stage_0003", MatchModeType::REGULAR},
                      ShippedStage{"FM_Stage_0001", MatchModeType::TIME_SCORE},
                      ShippedStage{"FM_Stage_0002", MatchModeType::TIME_SCORE}),
    [](const ::testing::TestParamInfo<ShippedStage>& info) { return std::string(info.param.scene); });

}  // namespace
