// The board's flag mirror: every way a cell's flags change reaches it, and
// what lies beyond the board reads as no cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace {

using F = MatchGridFlag;

class FlagMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 5 x 5 board whose window leaves out the last row and column, with
    // (0, 4) closed.
    board = ColumnBoard(5, 5, {{0, 4}});
    board->InitAllGrids(0, 0, 4, 4, nullptr);
  }

  ::testing::AssertionResult MirrorMatchesCells() const {
    const CBoardFlagMirror& mirror = board->FlagMirror();
    for (int row = -2; row < 7; ++row) {
      for (int col = -2; col < 7; ++col) {
        const CGrid* cell = board->Item(row, col);
        const F expected = cell != nullptr ? cell->Flags() : F::CLOSED;
        if (mirror.At(row, col) != expected) {
          return ::testing::AssertionFailure() << CPoint(row, col).ToString() << ": mirror "
                                               << ToBits(mirror.At(row, col)) << ", cell " << ToBits(expected);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<CMatchBoard> board;
};

TEST_F(FlagMirrorTest, EveryChangeOfACellsFlagsReachesTheMirror) {
  ASSERT_FALSE(board->FlagMirror().IsEmpty());
  EXPECT_TRUE(MirrorMatchesCells()) << "after set-up";
  EXPECT_EQ(board->FlagMirror().At(0, 4), F::CLOSED) << "a closed cell";
  EXPECT_TRUE(HasAny(board->FlagMirror().At(4, 4), F::TURNOFF)) << "outside the window";
  struct Case {
    const char* name;
    std::function<void(CGrid&)> change;
  };
  const std::vector<Case> cases = {
      {"a flag on", [](CGrid& c) { c.SetFlagON(F::B_HOLE); }},
      {"a flag off", [](CGrid& c) { c.SetFlagOFF(F::B_HOLE); }},
      {"a counted flag on", [](CGrid& c) { c.StunON(); }},
      {"a counted flag off", [](CGrid& c) { c.StunOFF(); }},
      {"a unit's flags attached", [](CGrid& c) { c.AttachToFlags(F::LAYER_PLAYGROUND); }},
      {"a unit's flags detached", [](CGrid& c) { c.DetachFromFlags(F::LAYER_PLAYGROUND); }},
      {"switched off", [](CGrid& c) { c.TurnOFF(F::NONE); }},
      {"marked for skipping", [](CGrid& c) { c.SkipON(); }},
      {"switched on", [](CGrid& c) { c.TurnON(); }},
  };
  for (const Case& c : cases) {
    c.change(*board->Item(2, 1));
    EXPECT_TRUE(MirrorMatchesCells()) << c.name;
  }
  EXPECT_EQ(board->FlagMirror().At(-3, 0), F::CLOSED) << "beyond the margin";
}

}  // namespace
