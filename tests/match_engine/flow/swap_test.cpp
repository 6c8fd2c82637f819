// The player's swap on a headless stage: the two blocks trade cells and
// slide; a swap that makes a match is reported once as taking effect, one
// that makes none is undone with exactly one cancel. Also the refusals and
// the base mix, which refuses a mix it cannot carry out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage_fixture.h"

namespace {

using S = MatchBlock::BlockState;
using M = MatchingType;
// Brick types as plain numbers, the same values that UnitType() returns for the bricks built from
// them.
constexpr int kRed = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kYellow = 3;

class SwapTest : public StageTest {
 protected:
  // Builds the bricks on a playing stage, lets them come to rest and then empties the log, so a
  // test sees just the messages of its own swaps. The checks inside are EXPECT and not ASSERT
  // because gtest's fatal checks need a function that returns void.
  CTestStage& Settled(const std::vector<std::pair<CPoint, int>>& bricks) {
    CTestStage& s = MakeStage();
    EXPECT_TRUE(s.Play());
    for (const auto& [cell, type] : bricks) s.BuildBrick(cell, type);
    EXPECT_GT(s.StepUntilSettled(), 0);
    log.Clear();
    return s;
  }

  // Tests the condition before each step and once more after the last, so a condition that already
  // holds costs no frame and one reached on the final step still counts. With maxFrames 5 there
  // are at most five steps and six tests. A predicate that records something therefore records
  // once per frame.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 120) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (pred()) return true;
      stage->runtime.Step(1);
    }
    return pred();
  }

  // Text for a failure message; an empty log gives an empty string instead of a call to front() on
  // nothing.
  std::string FirstLine() const { return log.Lines().empty() ? "" : log.Lines().front(); }
};

// Row 8 holds red, red, blue; a red rests on the blue.
const std::vector<std::pair<CPoint, int>> kRedOverBlue = {
    {{8, 0}, kRed}, {{8, 1}, kRed}, {{8, 2}, kBlue}, {{7, 2}, kRed}};

// Trading (7, 2) with (8, 2) makes row 8 red, red, red and leaves the blue above the third red.
// When the three are removed, the blue drops back to (8, 2), the cell it started from.
TEST_F(SwapTest, ASwapIntoARowOfTwoIsReportedOnceFiresAfterTheWaitAndTheColumnRefills) {
  CTestStage& s = Settled(kRedOverBlue);
  // The red is destroyed by its own match, so it is held through a Ref, whose Get() turns null,
  // and not through a raw pointer.
  const platform::Ref<TestBrick> red(s.BrickAt(7, 2));
  const platform::Ref<TestBrick> blue(s.BrickAt(8, 2));
  ASSERT_TRUE(s.mode->Swap(red.Get(), blue.Get()));
  const int id = s.mode->LastSwapID();
  EXPECT_GT(id, 0) << "every swap is named by an id";
  // Point() changes within the Swap call, before a frame has run; the slide that follows only
  // brings the objects to cells they already own.
  EXPECT_EQ(red->Point().ToString(), CPoint(8, 2).ToString()) << "the cells are traded at once";
  EXPECT_EQ(blue->Point().ToString(), CPoint(7, 2).ToString());
  EXPECT_EQ(red->CurrentState(), S::SWAP_MOVE);
  EXPECT_EQ(blue->PrevSwapPoint().ToString(), CPoint(8, 2).ToString());
  ASSERT_TRUE(StepUntil([&] { return red->CurrentState() == S::_PENDING; }));
  EXPECT_EQ(s.mode->swapOks, std::vector<int>{id});
  int pendingFrames = 0;
  // The null test comes first because the firing may destroy the red between two steps. The limit
  // of 10 keeps a block that stays pending from hanging the test.
  while (red.Get() != nullptr && red->CurrentState() == S::_PENDING && pendingFrames < 10) {
    s.runtime.Step(1);
    ++pendingFrames;
  }
  // Counted from the frame in which _PENDING was first seen: the state lasts for four more steps.
  EXPECT_EQ(pendingFrames, 4);
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }, 5));
  // The firing is reported at (8, 2), the cell the red was swapped into, not at (8, 1) in the
  // middle of the row.
  EXPECT_EQ(s.mode->brickPoints[0].ToString(), CPoint(8, 2).ToString());
  EXPECT_EQ(s.mode->brickDecisions[0], M::THREE | M::ROW_GROUP);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(red.Get(), nullptr);
  EXPECT_EQ(s.BrickAt(8, 0), nullptr);
  EXPECT_EQ(s.BrickAt(8, 1), nullptr);
  EXPECT_EQ(s.BrickAt(8, 2), blue.Get()) << "the blue falls into the emptied column";
  EXPECT_EQ(s.db->GetMatchingTotal(), 1);
  EXPECT_EQ(s.mode->turnsUsed, 1);
  EXPECT_TRUE(s.mode->swapCancels.empty()) << "the blue found its partner out of the swap and rested";
  EXPECT_EQ(s.mode->swapOks.size(), 1u);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// After the trade row 8 reads blue, red, empty, green, so neither block finds a partner and both
// have to return.
TEST_F(SwapTest, ASwapWithoutAMatchIsCancelledOnceAndBothSlideBack) {
  CTestStage& s = Settled({{{8, 0}, kRed}, {{8, 1}, kBlue}, {{8, 3}, kGreen}});
  const platform::Ref<TestBrick> red(s.BrickAt(8, 0));
  const platform::Ref<TestBrick> blue(s.BrickAt(8, 1));
  // The positions are taken before the swap, as the slide moves the objects; the comparison at the
  // end needs the places they had at rest.
  const glm::vec3 redHome = red->GetGameObject().WorldPosition();
  const glm::vec3 blueHome = blue->GetGameObject().WorldPosition();
  ASSERT_TRUE(s.mode->Swap(red.Get(), blue.Get()));
  const int id = s.mode->LastSwapID();
  // Remembers that the red has been seen in SWAP_STOP, so STOP counts as the end only after the
  // outward slide is over.
  bool traded = false;
  ASSERT_TRUE(StepUntil([&] {
    traded = traded || red->CurrentState() == S::SWAP_STOP;
    return traded && red->CurrentState() == S::STOP && blue->CurrentState() == S::STOP;
  }));
  ASSERT_GT(s.StepUntilSettled(), 0);
  // Two blocks slide back, yet the list holds the id once: the cancel belongs to the swap and not
  // to each block.
  EXPECT_EQ(s.mode->swapCancels, std::vector<int>{id});
  EXPECT_TRUE(s.mode->swapOks.empty());
  EXPECT_EQ(s.mode->turnsUsed, 0);
  EXPECT_EQ(s.BrickAt(8, 0), red.Get());
  EXPECT_EQ(s.BrickAt(8, 1), blue.Get());
  EXPECT_FLOAT_EQ(red->GetGameObject().WorldPosition().x, redHome.x);
  EXPECT_FLOAT_EQ(blue->GetGameObject().WorldPosition().x, blueHome.x);
  // A moving flag left on either cell would outlast the slide, so both cells are checked once the
  // board has settled.
  EXPECT_FALSE(HasAny(red->Grid()->Flags(), MatchGridFlag::BLOCK_MOVING));
  EXPECT_FALSE(HasAny(blue->Grid()->Flags(), MatchGridFlag::BLOCK_MOVING));
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(SwapTest, WhenBothBlocksMatchBothReportTheSameSwapAndOneTurnIsCounted) {
  // Row 8: red red blue green yellow; row 7 above: _ _ red blue blue.
  CTestStage& s = Settled({{{8, 0}, kRed},
                           {{8, 1}, kRed},
                           {{8, 2}, kBlue},
                           {{8, 3}, kGreen},
                           {{8, 4}, kYellow},
                           {{7, 2}, kRed},
                           {{7, 3}, kBlue},
                           {{7, 4}, kBlue}});
  // Now row 8 starts with red, red, red and row 7 has blue, blue, blue in columns 2 to 4. Each
  // swapped block completes a line of its own.
  ASSERT_TRUE(s.mode->Swap(s.BrickAt(8, 2), s.BrickAt(7, 2)));
  const int id = s.mode->LastSwapID();
  ASSERT_GT(s.StepUntilSettled(), 0);
  // One entry per matching block, both with the same id, while the turn is counted once. Code that
  // counts swaps from this list has to allow for the repeat.
  EXPECT_EQ(s.mode->swapOks, (std::vector<int>{id, id}));
  EXPECT_EQ(s.mode->turnsUsed, 1);
  EXPECT_TRUE(s.mode->swapCancels.empty());
  EXPECT_EQ(s.mode->brickActions, 2);
  EXPECT_EQ(s.db->GetMatchingTotal(), 2);
  // Eight bricks were built and two lines of three are taken, which leaves two.
  EXPECT_EQ(FilledCells(), 2) << "only the green and the yellow are left";
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// The red lands on (8, 1), where it joins (8, 2) and (8, 3) in the row and (7, 1) and (6, 1) in
// the column: five reds of the six bricks.
TEST_F(SwapTest, ASwapThatMakesACrossFiresInTheSameLateStep) {
  CTestStage& s = Settled({{{8, 0}, kRed},
                           {{8, 1}, kBlue},
                           {{8, 2}, kRed},
                           {{8, 3}, kRed},
                           {{7, 1}, kRed},
                           {{6, 1}, kRed}});
  const platform::Ref<TestBrick> red(s.BrickAt(8, 0));
  ASSERT_TRUE(s.mode->Swap(red.Get(), s.BrickAt(8, 1)));
  const int id = s.mode->LastSwapID();
  std::vector<S> states;
  // Collects the red's state at each frame until the firing, as a pending state could come and go
  // before the wait ends. The null test covers a red already destroyed.
  ASSERT_TRUE(StepUntil([&] {
    if (red.Get() != nullptr) states.push_back(red->CurrentState());
    return s.mode->brickActions > 0;
  }));
  EXPECT_EQ(std::count(states.begin(), states.end(), S::_PENDING), 0) << "a cross does not wait";
  // Other bits may be set beside CROSS, so the test asks for the bit and not for an exact value.
  EXPECT_TRUE(HasAny(s.mode->brickDecisions[0], M::CROSS));
  EXPECT_EQ(s.mode->brickPoints[0].ToString(), CPoint(8, 1).ToString());
  EXPECT_EQ(s.mode->swapOks, std::vector<int>{id});
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->brickActions, 1) << "one firing takes both lines";
  EXPECT_EQ(FilledCells(), 1) << "only the blue is left";
  EXPECT_TRUE(s.mode->swapCancels.empty());
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(SwapTest, SwapIdsCountUpAndEachSwapIsJudgedOnItsOwn) {
  CTestStage& s = Settled({{{8, 0}, kRed}, {{8, 1}, kBlue}, {{8, 3}, kGreen}, {{8, 4}, kYellow}});
  ASSERT_TRUE(s.mode->Swap(s.BrickAt(8, 0), s.BrickAt(8, 1)));
  const int first = s.mode->LastSwapID();
  // The second swap starts before a frame has run, so both are under way together and neither
  // makes a match.
  ASSERT_TRUE(s.mode->Swap(s.BrickAt(8, 3), s.BrickAt(8, 4)));
  ASSERT_GT(s.StepUntilSettled(), 0);
  std::vector<int> cancels = s.mode->swapCancels;
  // Sorted because the order in which the two swaps are cancelled is not part of the rule; the ids
  // must be consecutive.
  std::sort(cancels.begin(), cancels.end());
  EXPECT_EQ(cancels, (std::vector<int>{first, first + 1}));
  EXPECT_EQ(s.BrickAt(8, 3)->UnitType(), kGreen);
  EXPECT_EQ(s.BrickAt(8, 4)->UnitType(), kYellow);
}

TEST_F(SwapTest, BlocksThatCannotSwapNowAreRefusedAndNothingChanges) {
  CTestStage& s = Settled({{{8, 0}, kRed}, {{8, 1}, kBlue}});
  TestBrick* red = s.BrickAt(8, 0);
  TestBrick* blue = s.BrickAt(8, 1);
  // Built in the top row above the blue, it is still on its way down after two steps and so serves
  // as a partner that is not at rest.
  TestBrick* falling = s.BuildBrick(CPoint(0, 1), kGreen);
  s.runtime.Step(2);
  ASSERT_NE(falling->CurrentState(), S::STOP);

  // SwapTo tests the block it is called on as the first and its argument as the second. The
  // falling brick is passed in each role to reach both messages.
  EXPECT_FALSE(red->SwapTo(7, falling, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2));
  EXPECT_EQ(log.Count("Second IsAvailableSwap is false!"), 1);
  EXPECT_FALSE(falling->SwapTo(7, red, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2));
  EXPECT_EQ(log.Count("First IsAvailableSwap is false!"), 1);
  EXPECT_FALSE(red->SwapTo(7, nullptr, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2));
  EXPECT_FALSE(red->SwapTo(7, red, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2));
  EXPECT_EQ(log.ErrorCount(), 2) << "a missing or self partner is refused silently";

  // Possession is taken and released with the same number, 3. Meanwhile the blue is at rest, so
  // possession alone causes the refusal.
  blue->Possess(3);
  EXPECT_FALSE(red->SwapTo(7, blue, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2));
  EXPECT_EQ(log.Count("Second IsAvailableSwap is false!"), 2) << "a possessed block cannot swap";
  blue->ReleasePossessed(3);

  EXPECT_EQ(red->Point().ToString(), CPoint(8, 0).ToString());
  EXPECT_EQ(red->CurrentState(), S::STOP);
  // The id 7 was handed to each call, but a refused swap leaves no id on the block.
  EXPECT_EQ(red->SwappedID(), 0);
  EXPECT_TRUE(s.mode->swapOks.empty());
  EXPECT_TRUE(s.mode->swapCancels.empty());
}

TEST_F(SwapTest, TheBaseMixIsLoggedAndRefusedAndCostsNoTurn) {
  CTestStage& s = Settled({{{8, 0}, kRed}, {{8, 1}, kBlue}});
  TestBrick* red = s.BrickAt(8, 0);
  TestBrick* blue = s.BrickAt(8, 1);
  // Both values of the exchange flag must end the same way, with the pieces in their old cells.
  for (const bool exchange : {false, true}) {
    SCOPED_TRACE(exchange ? "exchanging" : "in place");
    // Cleared on each pass, so that the count of 1 below holds for the second pass too.
    log.Clear();
    s.mode->Mix(red, blue, exchange);
    EXPECT_EQ(log.Count(".mixing( " + blue->GetGameObject().Name() + " ): Not implement!"), 1);
    EXPECT_TRUE(s.mode->swapOks.empty());
    // A refused mix still uses up a swap id and cancels it. The cancels of both passes pile up in
    // one list, hence the look at its last entry.
    EXPECT_EQ(s.mode->swapCancels.back(), s.mode->LastSwapID());
    // The board must be at rest before the states are read and before the next pass starts a mix
    // with the same two bricks.
    ASSERT_GT(s.StepUntilSettled(), 0);
    EXPECT_EQ(s.BrickAt(8, 0), red) << "a refused mix leaves the pieces where they were";
    EXPECT_EQ(s.BrickAt(8, 1), blue);
    EXPECT_EQ(red->CurrentState(), S::STOP);
    EXPECT_TRUE(red->IsAvailableSwap());
  }
  s.mode->Mix(red, nullptr, false);
  EXPECT_TRUE(log.Contains(".MixTo(): Reject, target is null!"));
  EXPECT_EQ(s.mode->turnsUsed, 0);
  EXPECT_TRUE(BoardIsConsistent());
}

}  // namespace
