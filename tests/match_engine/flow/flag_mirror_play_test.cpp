// The board's flag mirror through play: random hits, swaps, barriers put
// up and broken, bricks falling and refilled from the spawners. Every few
// frames the mirror the board kept (its marks worked out since the last
// read, or one sweep when they cover the board) must read exactly as a
// mirror built afresh from the cells: a cell change that never reached it,
// or a neighbour left out of a catch-up, shows up as a place that differs.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "hint_kit.h"
#include "match_engine/flow/features/match_barrier.h"
#include "stage_fixture.h"

namespace {

struct PlayCase {
  const char* name;
  std::uint32_t seed;
  int rows;
  int cols;
  int barriers;  // put up at the start; more come and go during play
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class FlagMirrorPlay : public StageTest, public ::testing::WithParamInterface<PlayCase> {
 protected:
  MatchBarrier& PutUpBarrier(const CPoint& point, BarrierType type) {
    platform::GameObject& object = stage->world.CreateObject("Barrier");
    stage->world.CreateObject("Picture", &object);
    MatchBarrier& barrier = stage->world.AddComponent<MatchBarrier>(object);
    barrier.Init(point, type);
    return barrier;
  }

  // Every place of the kept mirror (the margin too) against a mirror
  // written from the cells' flags and barriers.
  ::testing::AssertionResult MirrorIsAsFresh() const {
    const CMatchBoard& board = *stage->board;
    const CBoardFlagMirror& kept = board.FlagMirror();
    const int rows = board.RowNum();
    const int cols = board.ColNum();
    CBoardFlagMirror fresh;
    fresh.Reset(rows, cols);
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        const CGrid* cell = board.Item(row, col);
        if (cell == nullptr) continue;
        fresh.Write(row, col, cell->Flags());
        fresh.WriteBarriers(row, col, cell->BarrierFlags());
      }
    }
    if (kept.LoneMoveCount() != fresh.LoneMoveCount()) {
      return ::testing::AssertionFailure() << "lone moves on " << kept.LoneMoveCount() << " places, afresh "
                                           << fresh.LoneMoveCount();
    }
    constexpr int kMargin = CBoardFlagMirror::kMargin;
    for (int row = -kMargin; row < rows + kMargin; ++row) {
      for (int col = -kMargin; col < cols + kMargin; ++col) {
        if (kept.At(row, col) != fresh.At(row, col) || kept.LoneMoves(row, col) != fresh.LoneMoves(row, col) ||
            kept.Entries(row, col) != fresh.Entries(row, col)) {
          return ::testing::AssertionFailure()
                 << CPoint(row, col).ToString() << ": flags " << ToBits(kept.At(row, col)) << " / "
                 << ToBits(fresh.At(row, col)) << ", lone moves " << int{kept.LoneMoves(row, col)} << " / "
                 << int{fresh.LoneMoves(row, col)} << ", entries " << kept.Entries(row, col) << " / "
                 << fresh.Entries(row, col) << " (kept / afresh)";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_P(FlagMirrorPlay, TheKeptMirrorReadsAsOneBuiltFromTheCells) {
  const PlayCase& c = GetParam();
  StageOptions options;
  options.boardFile = hint_kit::PlainBoardFile(c.rows, c.cols);
  options.spawnerRows = {0};
  options.seed = c.seed;
  CTestStage& s = MakeStage(options);
  s.mode->remainTurn = 1'000'000;
  std::mt19937 rng(c.seed);
  std::uniform_int_distribution<int> rowOf(0, c.rows - 1);
  std::uniform_int_distribution<int> colOf(0, c.cols - 1);
  ASSERT_TRUE(s.Play());
  for (int b = 0; b < c.barriers; ++b) {
    PutUpBarrier({rowOf(rng), colOf(rng)}, (rng() & 1u) != 0 ? BarrierType::HORI : BarrierType::VERT);
  }
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_TRUE(MirrorIsAsFresh()) << "settled";

  constexpr std::array<CardinalDirection, 4> kWays{CardinalDirection::NORTH, CardinalDirection::WEST,
                                                   CardinalDirection::SOUTH, CardinalDirection::EAST};
  int swaps = 0;
  int reads = 0;
  int nextRead = 1;
  for (int frame = 0; frame < 1'500; ++frame) {
    const unsigned roll = rng() % 16;
    if (roll < 3) {
      s.damage->Hit(0.0f, s.board->Item(rowOf(rng), colOf(rng)), MatchDamageType::HIT);
    } else if (roll < 6) {
      const CPoint from(rowOf(rng), colOf(rng));
      const CPoint to = hint_kit::Neighbour(from, kWays[rng() % kWays.size()]);
      CGrid* first = s.board->Item(from.m_row, from.m_col);
      CGrid* second = s.board->Item(to.m_row, to.m_col);
      MatchBlock* a = first != nullptr ? first->Block<MatchBlock>() : nullptr;
      MatchBlock* b = second != nullptr ? second->Block<MatchBlock>() : nullptr;
      if (a != nullptr && b != nullptr && a->IsAvailableSwap() && b->IsAvailableSwap() && s.mode->Swap(a, b)) ++swaps;
    } else if (roll == 6 && c.barriers > 0) {
      // A barrier hit carries an id; one id arriving at both sides breaks it.
      CGridControl::Hit(s.board->Item(rowOf(rng), colOf(rng)),
                        MatchDMG::GEN().GenerateBarrier(*MatchDMG::GEN().Generate(MatchDamageType::HIT),
                                                        static_cast<int>(rng() % 2)));
    } else if (roll == 7 && c.barriers > 0 && rng() % 8 == 0) {
      PutUpBarrier({rowOf(rng), colOf(rng)}, (rng() & 1u) != 0 ? BarrierType::HORI : BarrierType::VERT);
    }
    s.runtime.Step(1);
    // Reads come one to six frames apart, so marks of several frames pile up.
    if (--nextRead == 0) {
      const ::testing::AssertionResult same = MirrorIsAsFresh();
      ASSERT_TRUE(same) << c.name << " frame " << frame;
      ++reads;
      nextRead = 1 + static_cast<int>(rng() % 6);
    }
  }
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_TRUE(MirrorIsAsFresh()) << "settled at the end";
  EXPECT_GT(swaps, 20) << "the walk swapped";
  EXPECT_GT(reads, 200);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FlagMirrorPlay,
                         ::testing::Values(PlayCase{"Square9", 101, 9, 9, 0}, PlayCase{"Square9Barriers", 202, 9, 9, 6},
                                           PlayCase{"Narrow", 303, 10, 5, 3}, PlayCase{"Wide", 404, 7, 19, 0},
                                           PlayCase{"WideBarriers", 505, 8, 21, 8},
                                           PlayCase{"EightByEight", 606, 8, 8, 4}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

}  // namespace
