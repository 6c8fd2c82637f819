// The initial colours: neighbours' colours are avoided, pairs are made now
// and then but never a line of three, main types are rolled from the
// chances, and bad registrations are refused.
#include "match_engine/flow/stage/brick_control.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/core/random.h"
#include "tests/support/log_recorder.h"

namespace {

// Drives a brick control through Set and Shuffle and reads back the colour each cell ends up with.
// Cells are either fixed to a type or random over a bit mask of allowed types, and Shuffle settles
// the random ones against their neighbours. Since the picks are random, the rules are checked over
// many fresh controls, with hard assertions for what must not happen and wide bounds for
// frequencies. The log recorder catches the refusals and the fallback warning.
constexpr std::uint32_t kAll = CBrickControl::kAllBricks;
constexpr int kTrials = 2000;

// A type's place in the mask is its number, so type 3 is 8 and the seven types 0 to 6 together
// give 127, the value the refusal message prints for kAll.
std::uint32_t Bit(int type) { return 1u << type; }

class BrickControlTest : public ::testing::Test {
 protected:
  // The fixed seed makes the frequency bounds below repeatable from run to run.
  void SetUp() override { platform::Random::Seed(99); }

  // A 3 x 3 control with the middle cell random over `allowed` and fixed
  // neighbours as given (-1: no template there).
  CBrickControl Around(std::uint32_t allowed, int above, int left, int below, int right) {
    CBrickControl ctrl;
    ctrl.Init(3, 3, std::nullopt);
    const auto fix = [&ctrl](int row, int col, int type) {
      // A skipped neighbour stays unregistered, which is different from a registered cell without
      // a colour yet.
      if (type >= 0) ctrl.Set(CPoint(row, col), Bit(type), false, type);
    };
    fix(0, 1, above);
    fix(1, 0, left);
    fix(2, 1, below);
    fix(1, 2, right);
    ctrl.Set(CPoint(1, 1), allowed, true, -1);
    return ctrl;
  }

  LogRecorder log;
};

TEST_F(BrickControlTest, ARandomCellAvoidsItsNeighboursExceptForAnOccasionalPair) {
  std::map<int, int> seen;
  int pairs = 0;
  for (int i = 0; i < kTrials; ++i) {
    // Types 0 and 1 stand above and to the left, so 2 to 6 are the free colours and a 0 or 1 can
    // only come from a deliberate pair.
    CBrickControl ctrl = Around(kAll, 0, 1, -1, -1);
    ctrl.Shuffle();
    const int type = ctrl.Item(CPoint(1, 1));
    ++seen[type];
    // The pair mark has to agree with the colour in both directions: a marked cell repeats a
    // neighbour, an unmarked one does not.
    if (ctrl.getInfo(1, 1)->m_among) {
      ++pairs;
      EXPECT_TRUE(type == 0 || type == 1);
    } else {
      EXPECT_GE(type, 2);
    }
  }
  for (int type = 2; type < 7; ++type) EXPECT_GT(seen[type], kTrials / 10) << type;
  // A rate of one pair in 25 would give 80 in 2000 trials; the bounds accept 27 to 239, so only a
  // badly wrong rate fails.
  EXPECT_GT(pairs, kTrials / 25 / 3);
  EXPECT_LT(pairs, kTrials / 25 * 3);
}

TEST_F(BrickControlTest, AColourBetweenTwoEqualColoursIsNeverRepeated) {
  for (int i = 0; i < kTrials; ++i) {
    // Type 3 is allowed by the mask but stands both above and below, so picking it would complete
    // a vertical line of three.
    CBrickControl ctrl = Around(Bit(3) | Bit(4) | Bit(5), 3, -1, 3, -1);
    ctrl.Shuffle();
    ASSERT_NE(ctrl.Item(CPoint(1, 1)), 3) << "not even as a pair";
  }
}

TEST_F(BrickControlTest, ANeighbourInAPairIsNotRepeated) {
  for (int i = 0; i < kTrials; ++i) {
    CBrickControl ctrl;
    ctrl.Init(1, 3, std::nullopt);
    ctrl.Set(CPoint(0, 0), Bit(2), false, 2);
    // The mark is set by hand, as if the fixed cell already belonged to a pair. A third 2 beside
    // it could then extend that pair to a line, which leaves 6 as the only choice.
    ctrl.getInfo(0, 0)->m_among = true;
    ctrl.Set(CPoint(0, 1), Bit(2) | Bit(6), true, -1);
    ctrl.Shuffle();
    ASSERT_EQ(ctrl.Item(CPoint(0, 1)), 6);
  }
  // Type 6 is free in every trial, so the fallback that logs must not have been reached.
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BrickControlTest, ACellWithoutAFreeColourTakesAnAllowedOneAndWarns) {
  // The only allowed colour is also the colour above. The mask wins over the neighbour rule here:
  // the cell gets 2 rather than staying empty.
  CBrickControl ctrl = Around(Bit(2), 2, -1, -1, -1);
  ctrl.Shuffle();
  EXPECT_EQ(ctrl.Item(CPoint(1, 1)), 2);
  EXPECT_EQ(log.Count("CBrickControl.Shuffle(): select origin type, row=1, col=1!"), 1);
}

TEST_F(BrickControlTest, TheWholePassLeavesNoLineOfThree) {
  for (int trial = 0; trial < 50; ++trial) {
    CBrickControl ctrl;
    ctrl.Init(9, 9, std::nullopt);
    for (int row = 0; row < 9; ++row) {
      // Just four colours keep the choice tight, so the pass often has few free colours left for a
      // cell.
      for (int col = 0; col < 9; ++col) ctrl.Set(CPoint(row, col), Bit(0) | Bit(1) | Bit(2) | Bit(3), true, -1);
    }
    ctrl.Shuffle();
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        const int t = ctrl.Item(CPoint(row, col));
        ASSERT_GE(t, 0);
        // Looking only right and down is enough, because a line is found from its first cell. With
        // nine columns the last start is column 6, which reads columns 7 and 8.
        const bool rowLine =
            col + 2 < 9 && t == ctrl.Item(CPoint(row, col + 1)) && t == ctrl.Item(CPoint(row, col + 2));
        const bool colLine =
            row + 2 < 9 && t == ctrl.Item(CPoint(row + 1, col)) && t == ctrl.Item(CPoint(row + 2, col));
        ASSERT_FALSE(rowLine || colLine) << row << "," << col;
      }
    }
  }
}

TEST_F(BrickControlTest, MainTypesAreRolledFromTheChances) {
  for (int i = 0; i < 200; ++i) {
    CBrickControl ctrl;
    ctrl.Init(2, 2, std::vector<int>{1, 0, 2, 2, 2, 2, 2});
    // Item with a plain number answers whether that type is a main type, while Item with a point
    // answers the cell's colour. Chance 1 must always be chosen and chance 0 never; types 2 to 6
    // are left unchecked.
    ASSERT_TRUE(ctrl.Item(0));
    ASSERT_FALSE(ctrl.Item(1));
  }
  CBrickControl none;
  none.Init(2, 2, std::nullopt);
  for (int type = 0; type < 7; ++type) EXPECT_FALSE(none.Item(type));
}

TEST_F(BrickControlTest, RefusedRegistrationsAndASecondInit) {
  CBrickControl ctrl;
  ctrl.Init(3, 3, std::nullopt);
  ctrl.Init(4, 4, std::nullopt);
  EXPECT_EQ(log.Count("[Opal] - CBrickControl.Init( 4, 4): Reject, Already Init!"), 1);
  EXPECT_EQ(ctrl.RowNum(), 3);
  EXPECT_EQ(ctrl.Item(CPoint(5, 0)), -1);
  EXPECT_EQ(ctrl.Item(CPoint(-1, 2)), -1);
  // Row 3 is the first row outside a 3 x 3 control, but would be valid had the second Init taken
  // effect.
  ctrl.Set(CPoint(3, 0), kAll, true, -1);
  EXPECT_EQ(log.Count("[Opal] - CBrickControl.Set(Row[3],Col[0], 127, True, -1): Reject, Invalid Point!"), 1);

  // Stage data that names no colour is refused where it is loaded.
  ctrl.Set(CPoint(1, 1), 0, true, -1);
  ctrl.Set(CPoint(1, 2), Bit(9), true, -1);
  // This cell is fixed, so its type is judged and not its empty mask: the empty flags message
  // below is still counted once, for the cell at 1, 1 alone. Type 7 is one past the last type.
  ctrl.Set(CPoint(2, 2), 0, false, 7);
  EXPECT_EQ(log.Count("Reject, Empty brick flags!"), 1);
  EXPECT_EQ(log.Count("Reject, Invalid brick flags!"), 1);
  EXPECT_EQ(log.Count("Reject, Invalid brick type!"), 1);
  // A refused Set leaves the cell as Init made it, so Shuffle does not see it as a random one.
  EXPECT_FALSE(ctrl.getInfo(1, 1)->m_rnd);
  ctrl.Shuffle();
  EXPECT_EQ(ctrl.Item(CPoint(1, 1)), -1) << "the refused cell takes no part";
  EXPECT_EQ(ctrl.Item(CPoint(2, 2)), -1);
}

}  // namespace
