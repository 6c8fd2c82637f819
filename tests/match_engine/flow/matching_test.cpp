// Matching on a headless stage: bricks that come to rest group with equal
// neighbours, their groups get a shape, one member of each shape waits and
// fires it, and every member breaks. Also the group operations on resting
// blocks (departures, merges) and the squares.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage_fixture.h"
#include "test_extension.h"

namespace {

using S = MatchBlock::BlockState;
using M = MatchingType;
// Places bricks on a headless board, steps frames and checks how touching bricks of one colour
// turn into a single firing. Landing bricks join row and column groups held in the stage's
// database; a group takes its type from its size and squares, the member that raises a shape waits
// in _PENDING while the others go DORMANT, and the stage's mode records where and with which
// decision it fires. The bricks then break and their groups are released. Other tests call the
// group operations directly on a settled row, where no frame has to pass.
constexpr int kRed = 0;
// The colour the mode hands out as the special piece.
constexpr int kSpecial = 6;

// PlainStage has to come first in a test, since the helpers that build or step use the stage it
// makes. Bricks are held through Ref, whose Get turns null once the brick is destroyed, so the
// lists stay usable after a match.
class MatchingTest : public StageTest {
 protected:
  CTestStage& PlainStage() {
    CTestStage& s = MakeStage();
    EXPECT_TRUE(s.Play());
    return s;
  }

  std::vector<platform::Ref<TestBrick>> Build(const std::vector<CPoint>& cells, int type = kRed) {
    std::vector<platform::Ref<TestBrick>> bricks;
    for (const CPoint& cell : cells) bricks.emplace_back(stage->BuildBrick(cell, type));
    return bricks;
  }

  // Steps until the predicate holds; false after `maxFrames`.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 120) {
    // The predicate runs before each step and once more after the last, so one that already holds
    // costs no frame. Several tests let it record states too, which relies on its running once a
    // frame.
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (pred()) return true;
      stage->runtime.Step(1);
    }
    return pred();
  }

  static bool AllGone(const std::vector<platform::Ref<TestBrick>>& bricks) {
    return std::all_of(bricks.begin(), bricks.end(), [](const auto& ref) { return ref.Get() == nullptr; });
  }

  std::string FirstLine() const { return log.Lines().empty() ? "" : log.Lines().front(); }
};

// decision is the whole recorded value, with ROW_GROUP for a run along a row; name becomes part of
// the test's name, so it has to be unique and free of spaces.
struct LineCase {
  const char* name;
  std::vector<CPoint> cells;
  MatchingType decision;
};

class LineMatches : public MatchingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineMatches, BricksLandingInOneFrameFireOneShapeAndAllBreak) {
  const LineCase& c = GetParam();
  CTestStage& s = PlainStage();
  const auto bricks = Build(c.cells);
  bool waited = false;
  // waited stays true once a brick has been seen in _PENDING. Get is asked first because a brick
  // may already be destroyed.
  ASSERT_TRUE(StepUntil([&] {
    for (const auto& brick : bricks)
      waited = waited || (brick.Get() != nullptr && brick->CurrentState() == S::_PENDING);
    return s.mode->brickActions > 0;
  }));
  EXPECT_EQ(waited, !HasAny(c.decision, M::FINAL_DECISION_MASK))
      << "a cross or a five fires in the late step that finds it";
  ASSERT_EQ(s.mode->brickDecisions.size(), 1u);
  EXPECT_EQ(s.mode->brickDecisions[0], c.decision) << MatchBlock::decisionToString(s.mode->brickDecisions[0]);
  ASSERT_TRUE(StepUntil([&] { return AllGone(bricks); }));
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->brickActions, 1);
  EXPECT_EQ(s.db->GetMatchingTotal(), 1);
  // The brick shared by both lines of a T or an L is counted once: three and three make five.
  EXPECT_EQ(s.db->GetInGameBrokenGoalSum(MatchGoalKind::BRICK, kRed), static_cast<int>(c.cells.size()));
  EXPECT_EQ(s.db->RowGroups().Count(), 0) << "every group went back to the pool";
  EXPECT_EQ(s.db->ColGroups().Count(), 0);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// A column's decision carries no ROW_GROUP; that of a T or an L does, though a column takes part
// in it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LineMatches,
    ::testing::Values(LineCase{"RowOfThree", {{8, 2}, {8, 3}, {8, 4}}, M::THREE | M::ROW_GROUP},
                      LineCase{"ColumnOfThree", {{6, 4}, {7, 4}, {8, 4}}, M::THREE},
                      LineCase{"RowOfFour", {{8, 1}, {8, 2}, {8, 3}, {8, 4}}, M::FOUR | M::ROW_GROUP},
                      LineCase{"RowOfFive", {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}}, M::FIVE | M::ROW_GROUP},
                      LineCase{"T", {{8, 0}, {8, 1}, {8, 2}, {7, 1}, {6, 1}}, M::THREE_CROSS | M::ROW_GROUP},
                      LineCase{"L", {{6, 0}, {7, 0}, {8, 0}, {8, 1}, {8, 2}}, M::THREE_CROSS | M::ROW_GROUP}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The block slots are walked in creation order, so the order of building
// is the order of processing.
class ProcessingOrder : public MatchingTest, public ::testing::WithParamInterface<std::vector<int>> {};

// The same three cells are built in four orders, and the outcome may not depend on which brick
// runs its matching step first. The start index is 2, the leftmost column, even when the brick in
// column 4 was built first.
TEST_P(ProcessingOrder, ThreeLandingTogetherFormOneThreeWithNoMemberPending) {
  CTestStage& s = PlainStage();
  std::vector<CPoint> cells;
  for (const int col : GetParam()) cells.emplace_back(8, col);
  const auto bricks = Build(cells);
  // Stops as soon as all three hold a decision, while the shape still waits and no brick has
  // broken.
  ASSERT_TRUE(StepUntil(
      [&] { return std::all_of(bricks.begin(), bricks.end(), [](const auto& b) { return b->HasDecision(); }); }));
  const auto group = bricks[0]->RowGroup();
  ASSERT_NE(group, nullptr);
  for (const auto& brick : bricks) EXPECT_EQ(brick->RowGroup(), group);
  EXPECT_EQ(group->Count(), 3);
  EXPECT_EQ(group->StartIndex(), 2);
  EXPECT_EQ(group->Type(), M::THREE);
  EXPECT_FALSE(group->IsPending());
  EXPECT_EQ(s.db->RowGroups().Count(), 1);
  int waiting = 0;
  int dormant = 0;
  for (const auto& brick : bricks) {
    // A state change may be requested and not yet taken, so the next state counts as well as the
    // current one.
    waiting += brick->NextState() == S::_PENDING || brick->CurrentState() == S::_PENDING ? 1 : 0;
    dormant += brick->CurrentState() == S::DORMANT ? 1 : 0;
  }
  EXPECT_EQ(waiting, 1) << "the member whose matching step raised the shape waits";
  EXPECT_EQ(dormant, 2);
  ASSERT_TRUE(StepUntil([&] { return AllGone(bricks); }));
  EXPECT_EQ(s.mode->brickActions, 1);
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

INSTANTIATE_TEST_SUITE_P(Orders, ProcessingOrder,
                         ::testing::Values(std::vector<int>{2, 3, 4}, std::vector<int>{3, 2, 4},
                                           std::vector<int>{4, 3, 2}, std::vector<int>{2, 4, 3}));

TEST_F(MatchingTest, ALineCompletedByALandingBrickWaitsFourFramesThenFires) {
  CTestStage& s = PlainStage();
  const auto resting = Build({{8, 2}, {8, 3}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->brickActions, 0) << "a pair is no match";
  ASSERT_NE(resting[0]->RowGroup(), nullptr);
  EXPECT_EQ(resting[0]->RowGroup()->Type(), M::TWO);
  const auto landing = Build({{8, 4}});
  ASSERT_TRUE(StepUntil([&] { return landing[0]->CurrentState() == S::_PENDING; }));
  int pendingFrames = 0;
  while (landing[0]->CurrentState() == S::_PENDING && pendingFrames < 10) {
    s.runtime.Step(1);
    ++pendingFrames;
    if (pendingFrames == 1) {
      EXPECT_EQ(resting[0]->CurrentState(), S::DORMANT) << "the resting members wait in DORMANT";
      EXPECT_EQ(resting[1]->CurrentState(), S::DORMANT);
    }
  }
  EXPECT_EQ(pendingFrames, 4);
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }, 5));
  EXPECT_EQ(s.mode->brickPoints[0].ToString(), CPoint(8, 4).ToString()) << "the block that raised the shape fires";
  EXPECT_EQ(s.mode->brickDecisions[0], M::THREE | M::ROW_GROUP);
  EXPECT_EQ(resting[0]->MatchingInfo(), landing[0]->MatchingInfo()) << "one record for the whole match";
  ASSERT_TRUE(StepUntil([&] { return AllGone(resting) && AllGone(landing); }));
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(MatchingTest, AFourthBrickLandingDuringTheWaitRaisesFourAndTheEarlierHolderGoesDormant) {
  CTestStage& s = PlainStage();
  const auto resting = Build({{8, 0}, {8, 1}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  const auto third = Build({{8, 2}});
  ASSERT_TRUE(StepUntil([&] { return third[0]->CurrentState() == S::_PENDING; }));
  // Dropped only once the third brick waits, so it has to land within those four frames; the three
  // then becomes a four and the right to fire passes to the newcomer.
  const auto fourth = Build({{8, 3}});
  std::vector<S> thirdStates;
  ASSERT_TRUE(StepUntil([&] {
    if (third.front().Get() != nullptr) thirdStates.push_back(third[0]->CurrentState());
    return s.mode->brickActions > 0;
  }));
  EXPECT_NE(std::find(thirdStates.begin(), thirdStates.end(), S::DORMANT), thirdStates.end());
  ASSERT_EQ(s.mode->brickActions, 1);
  EXPECT_EQ(s.mode->brickPoints[0].ToString(), CPoint(8, 3).ToString());
  EXPECT_EQ(s.mode->brickDecisions[0], M::FOUR | M::ROW_GROUP);
  ASSERT_TRUE(StepUntil([&] { return AllGone(resting) && AllGone(third) && AllGone(fourth); }));
  EXPECT_EQ(s.db->GetMatchingTotal(), 1);
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// These are the same five cells as in the L case, but the corner at (8,0) already rests. Each
// falling end completes only its own line, (6,0) the column and (8,2) the row, so neither sees a
// cross. One line breaks three bricks, the corner among them, and 5 - 3 = 2 remain.
TEST_F(MatchingTest, TwoLinesCompletedAtTheirFarEndsMeetingAtARestingBrickMakeNoCross) {
  CTestStage& s = PlainStage();
  const auto corner = Build({{7, 0}, {8, 0}, {8, 1}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  const auto ends = Build({{6, 0}, {8, 2}});
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }));
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_EQ(s.mode->brickActions, 1) << "the first line fires and takes the corner; the other shrinks to a pair";
  EXPECT_FALSE(HasAny(s.mode->brickDecisions[0], M::CROSS));
  EXPECT_EQ(HasAny(s.mode->brickDecisions[0], M::THREE), true);
  EXPECT_EQ(s.db->GetInGameBrokenGoalSum(MatchGoalKind::BRICK, kRed), 3);
  EXPECT_EQ(FilledCells(), 2);
  EXPECT_TRUE(GroupsAreConsistent());
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// The list puts resting[0] at (7,1), resting[1] at (8,0) and resting[2] at (8,1). With (7,0) as
// the corner, the square lies to its right and below, hence RIGHT_BOTTOM. Its row and column
// groups hold just two bricks each, so the square is what lifts them from TWO to TWO_CUBE and to
// priority 8.
TEST_F(MatchingTest, ASquareCompletedAtItsTopLeftCornerFiresAsTwoCube) {
  CTestStage& s = PlainStage();
  const auto resting = Build({{7, 1}, {8, 0}, {8, 1}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->brickActions, 0) << "an L of three is two pairs";
  const auto corner = Build({{7, 0}});
  ASSERT_TRUE(StepUntil([&] { return corner[0]->HasCubeDecision(); }));
  EXPECT_EQ(corner[0]->CubeInfo().Count(), 1);
  EXPECT_EQ(corner[0]->CubeInfo()[0], CubeType::RIGHT_BOTTOM);
  EXPECT_EQ(resting[1]->CubeGroupBits(), CubeBits::DOWN_CW) << "(8,0) is the vertical partner";
  EXPECT_EQ(resting[0]->CubeGroupBits(), CubeBits::RIGHT_CCW) << "(7,1) is the horizontal partner";
  EXPECT_EQ(resting[2]->CubeGroupBits(), CubeBits::DOWN_RIGHT) << "(8,1) is the diagonal partner";
  EXPECT_EQ(corner[0]->RowGroup()->Type(), M::TWO_CUBE);
  EXPECT_EQ(corner[0]->ColGroup()->Type(), M::TWO_CUBE);
  EXPECT_EQ(corner[0]->RowGroup()->Priority(), 8);
  EXPECT_EQ(corner[0]->Decision(), M::TWO_CUBE);
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }));
  EXPECT_EQ(s.mode->brickDecisions[0], M::TWO_CUBE) << "a square carries no ROW_GROUP";
  // The diagonal brick shares neither row nor column with the corner, so neither group of the
  // corner holds it; the square alone takes it into the match.
  EXPECT_TRUE(resting[2]->IsCrossCube());
  EXPECT_TRUE(resting[0]->IsCube());
  EXPECT_TRUE(resting[1]->IsCube());
  EXPECT_EQ(resting[2]->MatchingInfo(), corner[0]->MatchingInfo());
  ASSERT_TRUE(StepUntil([&] { return AllGone(resting) && AllGone(corner); }));
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.db->GetInGameBrokenGoalSum(MatchGoalKind::BRICK, kRed), 4);
  EXPECT_EQ(s.db->RowGroups().Count() + s.db->ColGroups().Count(), 0);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(MatchingTest, AFourWithASquareBelowFiresThroughTheSquareAndKeepsRowGroup) {
  CTestStage& s = PlainStage();
  // Bricks of two other colours hold up (7,0) and (7,1) without matching anything.
  s.BuildBrick(CPoint(8, 0), 1);
  s.BuildBrick(CPoint(8, 1), 2);
  // The reds rest in pairs, among them (7,0) with (7,1), so nothing fires yet. The brick landing
  // at (7,2) closes the row of four and also the square (7,2), (7,3), (8,2), (8,3).
  const auto resting = Build({{7, 0}, {7, 1}, {7, 3}, {8, 2}, {8, 3}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_EQ(s.mode->brickActions, 0);
  const auto landing = Build({{7, 2}});
  ASSERT_TRUE(StepUntil([&] { return landing[0]->HasDecision(); }));
  EXPECT_EQ(landing[0]->RowGroup()->Type(), M::FOUR_CUBE);
  EXPECT_EQ(landing[0]->RowGroup()->Priority(), 16) << "the square does not count beside a four";
  EXPECT_EQ(landing[0]->ColGroup()->Type(), M::TWO_CUBE);
  EXPECT_EQ(landing[0]->Decision(), M::FOUR_CUBE);
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }));
  // A square by itself has no ROW_GROUP; here the row of four decides, so the bit stays.
  EXPECT_EQ(s.mode->brickDecisions[0], M::FOUR_CUBE | M::ROW_GROUP);
  EXPECT_TRUE(resting[4]->IsCrossCube()) << "(8,3) is taken by the square";
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_TRUE(AllGone(resting) && AllGone(landing));
  // The two supports are left: the four and the square overlap in two cells, so 4 + 4 - 2 = 6 reds
  // broke.
  EXPECT_EQ(FilledCells(), 2);
  EXPECT_TRUE(BoardIsConsistent());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(MatchingTest, ASquareWhoseDiagonalPartnerBreaksFallsBackToItsLines) {
  CTestStage& s = PlainStage();
  const auto resting = Build({{7, 1}, {8, 0}, {8, 1}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  const auto corner = Build({{7, 0}});
  ASSERT_TRUE(StepUntil([&] { return corner[0]->HasCubeDecision(); }));
  // Broken during the wait, before the square fires, so the corner's decision has to be worked out
  // again.
  resting[2]->Suicide(false);
  ASSERT_TRUE(StepUntil([&] { return !corner[0]->HasCubeDecision(); }, 10));
  EXPECT_EQ(corner[0]->RowGroup() ? corner[0]->RowGroup()->CubeCount() : 0, 0);
  EXPECT_FALSE(HasAny(corner[0]->Decision(), M::CUBE));
  EXPECT_EQ(resting[0]->CubeGroupBits(), CubeBits::NONE) << "the partners are released";
  EXPECT_EQ(resting[1]->CubeGroupBits(), CubeBits::NONE);
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.mode->brickActions, 0) << "no shape is left";
  EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(MatchingTest, TheSpecialPieceOfAFourIsBuiltWhereTheFirstMemberDies) {
  CTestStage& s = PlainStage();
  s.mode->onBrickAction = [](MatchBrick* brick) {
    if (HasAny(brick->Decision(), M::FOUR)) {
      brick->SetSpawnUnit(std::make_shared<CBrickSpawnInfo>(kSpecial, SpawnUnitFlag::NONE));
    }
  };
  const auto members = Build({{8, 1}, {8, 2}, {8, 4}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  // Completes 1, 2 and 4 to a run of four and therefore fires, so the piece is expected at column
  // 3 and not where a resting brick stood.
  const auto gap = Build({{8, 3}});
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }));
  EXPECT_EQ(s.mode->brickDecisions[0], M::FOUR | M::ROW_GROUP) << "the gap joined the pair and took the single in";
  ASSERT_GT(s.StepUntilSettled(), 0);
  EXPECT_TRUE(AllGone(members) && AllGone(gap));
  const TestBrick* special = s.BrickAt(8, 3);
  ASSERT_NE(special, nullptr) << "the piece stands where the holder died";
  EXPECT_EQ(special->UnitType(), kSpecial);
  EXPECT_TRUE(s.builder->others.empty());
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(MatchingTest, AHolderThatSurvivesItsMatchHandsTheSpecialPieceToTheNextDyingMember) {
  CTestStage& s = PlainStage();
  MatchBlock::__Config(4, TestExtension::Builders());
  s.mode->onBrickAction = [](MatchBrick* brick) {
    brick->SetSpawnUnit(std::make_shared<CBrickSpawnInfo>(kSpecial, SpawnUnitFlag::NONE));
  };
  const auto members = Build({{8, 1}, {8, 2}, {8, 4}});
  ASSERT_GT(s.StepUntilSettled(), 0);
  // The extension takes the blow in place of the brick, so the holder outlives its own match.
  const platform::Ref<TestBrick> holder(s.BuildBrick(CPoint(8, 3), kRed, SpawnUnitFlag::NONE, {{1, 1}}));
  ASSERT_TRUE(StepUntil([&] { return s.mode->brickActions > 0; }));
  EXPECT_EQ(s.mode->brickPoints[0].ToString(), CPoint(8, 3).ToString());
  EXPECT_EQ(s.mode->brickDecisions[0], M::FOUR | M::ROW_GROUP);
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_NE(holder.Get(), nullptr) << "the extension took the damage";
  EXPECT_EQ(holder->ExtensionFlags(), 0u);
  EXPECT_EQ(holder->HasSpawnUnitBits(), MatchUnitLayerBit::NONE) << "it handed its piece on";
  int specials = 0;
  // The test leaves open which of the three dies first, so it counts pieces over their cells and
  // expects one.
  for (const int col : {1, 2, 4}) {
    const TestBrick* brick = s.BrickAt(8, col);
    specials += brick != nullptr && brick->UnitType() == kSpecial ? 1 : 0;
  }
  EXPECT_EQ(specials, 1) << "built once, in the cell of a member that died";
  EXPECT_TRUE(AllGone(members));
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// ---- group operations on resting blocks -------------------------------------------------------

class GroupOpsTest : public MatchingTest {
 protected:
  // Resting bricks across row 8, no two neighbours of one colour.
  void SetUp() override {
    CTestStage& s = PlainStage();
    // Unlike neighbours keep the row free of groups of its own, so a test's groups are the only
    // ones in the database.
    for (int col = 0; col < 9; ++col) row.push_back(s.BuildBrick(CPoint(8, col), col % kBrickTypeCount));
    ASSERT_GT(s.StepUntilSettled(), 0);
    ASSERT_EQ(s.db->RowGroups().Count(), 0);
  }

  // A settled group over columns [from, to] of row 8.
  CMatchRowGroup::Ptr Group(int from, int to) {
    // from must be below to, as the run starts as a pair and grows to the right one brick at a
    // time: Group(0, 4) pairs 0 and 1, then adds 2, 3 and 4. Neighbouring colours differ here, so
    // these calls join bricks without regard to colour.
    auto group = CMatchRowGroup::MakeGroupWithRight(row[from], row[from + 1]);
    for (int col = from + 2; col <= to; ++col) group->JoinTo(row[col]);
    // No member will pass a matching step here, so the count of those still to land is cleared by
    // hand before the type is worked out.
    group->m_pendingCount = 0;
    group->Matching();
    return group;
  }

  // The index is the column. The tests break up groups, not bricks, so the pointers stay good.
  std::vector<TestBrick*> row;
};

TEST_F(GroupOpsTest, AGroupOfFiveThatLosesItsMiddleBecomesTwoPairs) {
  const auto group = Group(0, 4);
  EXPECT_EQ(group->Type(), M::FIVE);
  EXPECT_FALSE(group->IsJoinable());
  // Without column 2 there are 0 and 1 on one side, 3 and 4 on the other; both are long enough to
  // stay groups, so the run splits in two.
  group->Depart(row[2]);
  EXPECT_EQ(row[2]->RowGroup(), nullptr);
  EXPECT_EQ(row[0]->RowGroup(), row[1]->RowGroup());
  EXPECT_EQ(row[3]->RowGroup(), row[4]->RowGroup());
  ASSERT_NE(row[3]->RowGroup(), nullptr);
  EXPECT_NE(row[0]->RowGroup(), row[3]->RowGroup());
  EXPECT_EQ(row[0]->RowGroup()->Count(), 2);
  EXPECT_EQ(row[0]->RowGroup()->Type(), M::TWO);
  EXPECT_EQ(row[3]->RowGroup()->StartIndex(), 3);
  EXPECT_EQ(row[3]->RowGroup()->Type(), M::TWO);
  EXPECT_EQ(stage->db->RowGroups().Count(), 2);
}

struct DepartCase {
  int from, to, leaver;
  std::vector<int> grouped;  // columns left in the group, in order
};

// A side stays grouped only if two or more bricks remain on it. Four losing column 1 leaves 0
// alone, without a group, and 2 and 3 as a pair; three losing its middle leaves two singles and no
// group at all.
TEST_F(GroupOpsTest, DeparturesShrinkOrDissolveTheRun) {
  const std::vector<DepartCase> cases = {
      {0, 3, 1, {2, 3}}, {0, 3, 2, {0, 1}}, {0, 3, 0, {1, 2, 3}}, {0, 3, 3, {0, 1, 2}},
      {0, 2, 1, {}},     {0, 1, 0, {}},     {0, 4, 1, {2, 3, 4}}, {0, 4, 3, {0, 1, 2}},
  };
  for (const DepartCase& c : cases) {
    const auto group = Group(c.from, c.to);
    group->Depart(row[c.leaver]);
    const std::string label = std::to_string(c.to - c.from + 1) + " loses " + std::to_string(c.leaver);
    for (int col = c.from; col <= c.to; ++col) {
      const bool kept = std::find(c.grouped.begin(), c.grouped.end(), col) != c.grouped.end();
      EXPECT_EQ(row[col]->RowGroup() != nullptr, kept) << label << ", column " << col;
    }
    if (!c.grouped.empty()) {
      const auto& left = row[c.grouped.front()]->RowGroup();
      ASSERT_NE(left, nullptr) << label;
      EXPECT_EQ(left->StartIndex(), c.grouped.front()) << label;
      EXPECT_EQ(left->Count(), static_cast<int>(c.grouped.size())) << label;
      EXPECT_FALSE(left->IsDirty()) << label << ": rematched at once with nobody pending";
    }
    EXPECT_EQ(stage->db->RowGroups().Count(), c.grouped.empty() ? 0 : 1) << label;
    for (TestBrick* brick : row) {
      // The Ptr copy holds on to the group during Break, which takes it away from the bricks that
      // refer to it. The next case then starts from a row without groups.
      if (brick->RowGroup()) CMatchRowGroup::Ptr(brick->RowGroup())->Break();
    }
  }
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

// The first group takes bricks from the second until it holds five; ReverseMerge works the other
// way round. What stays behind is rematched as a smaller group, or let go if it is a single brick.
TEST_F(GroupOpsTest, MergesMoveWhatFitsIntoFive) {
  const auto clearRow = [this] {
    for (TestBrick* brick : row) {
      if (brick->RowGroup()) CMatchRowGroup::Ptr(brick->RowGroup())->Break();
    }
  };
  const auto members = [this](const CMatchRowGroup::Ptr& group) {
    std::vector<int> cols;
    for (int col = 0; col < static_cast<int>(row.size()); ++col) {
      if (row[col]->RowGroup() == group) cols.push_back(col);
    }
    return cols;
  };
  {
    const auto four = Group(0, 3);
    const auto three = Group(4, 6);
    // 4 + 3 = 7, so one brick moves over and two stay; the right group's start shifts from 4 to 5.
    CMatchRowGroup::Merge(four, three);
    EXPECT_EQ(members(four), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(members(three), (std::vector<int>{5, 6})) << "the right group keeps two";
    EXPECT_EQ(three->StartIndex(), 5);
    EXPECT_EQ(three->Type(), M::TWO) << "rematched";
    EXPECT_TRUE(four->IsDirty());
    EXPECT_EQ(stage->db->RowGroups().Count(), 2);
    clearRow();
  }
  {
    const auto four = Group(0, 3);
    const auto two = Group(4, 5);
    CMatchRowGroup::Merge(four, two);
    EXPECT_EQ(members(four), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(row[5]->RowGroup(), nullptr) << "the lone block left loses its group";
    EXPECT_EQ(stage->db->RowGroups().Count(), 1);
    clearRow();
  }
  {
    const auto three = Group(0, 2);
    const auto four = Group(3, 6);
    // The right group grows at its left end, so its start index drops from 3 to 2.
    CMatchRowGroup::ReverseMerge(three, four);
    EXPECT_EQ(members(four), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(four->StartIndex(), 2);
    EXPECT_EQ(members(three), (std::vector<int>{0, 1}));
    clearRow();
  }
  {
    const auto two = Group(0, 1);
    const auto three = Group(2, 4);
    CMatchRowGroup::Merge(two, three);
    EXPECT_EQ(members(two), (std::vector<int>{0, 1, 2, 3, 4})) << "all of it fits";
    EXPECT_EQ(stage->db->RowGroups().Count(), 1);
    clearRow();
  }
  EXPECT_EQ(stage->db->RowGroups().Count(), 0);
  EXPECT_EQ(log.ErrorCount(), 0) << FirstLine();
}

TEST_F(GroupOpsTest, PassingTheMatchingStepWithNobodyPendingIsLoggedAndStaysNegative) {
  const auto group = Group(0, 1);
  // Group has already set the count to 0, so one more pass makes it -1, which is not raised back
  // to 0 and does not count as pending.
  group->PassedMatching();
  EXPECT_EQ(group->PendingCount(), -1);
  EXPECT_FALSE(group->IsPending());
  EXPECT_EQ(log.Count("[Opal] - CMatchGroup.PassedMatching(): Fail, pending count is -1!"), 1);
  group->SetDone();
  EXPECT_FALSE(group->IsJoinable()) << "a firing group takes nobody";
}

TEST(MatchShapes, PriorityOrderAndDebugText) {
  // A square lifts a two or a three to 8, while a four with a square stands at 16 and a five with
  // one at 64, so a cross at 36 ranks between four and five.
  EXPECT_EQ(MatchingPriority(M::ONE, false), 1);
  EXPECT_EQ(MatchingPriority(M::TWO, true), 8);
  EXPECT_EQ(MatchingPriority(M::THREE_CUBE, true), 8);
  EXPECT_EQ(MatchingPriority(M::FOUR_CUBE, true), 16);
  EXPECT_EQ(MatchingPriority(M::THREE_CROSS, false), 36);
  EXPECT_EQ(MatchingPriority(M::FIVE_CUBE, true), 64);
  const std::vector<std::pair<MatchingType, std::string>> texts = {
      {M::THREE_CROSS | M::ROW_GROUP, "CROSS_THREE_H"},
      {M::TWO_CUBE, "CUBE_TWO_V"},
      {M::NONE, "_V"},
      {M::FOUR_CUBE | M::CROSS, "CROSS_FOUR_CUBE_V"},
      {M::FIVE_CROSS | M::CUBE, "FIVE_CROSS_CUBE_V"},
      {M::ONE | M::ROW_GROUP, "ONE_H"},
  };
  for (const auto& [type, text] : texts) EXPECT_EQ(DecisionToString(type), text);
}

}  // namespace

namespace {

// A resting pair sent falling again from where it stands (what a board
// shake or a lift does) leaves its groups on the way and finds them again
// when it lands: each landing passes its group once, so the group's count
// of members still to land never goes below zero.
TEST_F(MatchingTest, APairSentFallingAgainLeavesItsGroupsAndRegroupsOnLanding) {
  CTestStage& s = PlainStage();
  const auto bricks = Build({CPoint(8, 3), CPoint(8, 4)});
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_NE(bricks[0]->RowGroup(), nullptr);
  // Three rounds, so that a count drifting by one on each landing would show.
  for (int round = 0; round < 3; ++round) {
    for (const auto& ref : bricks) {
      platform::GameObject& object = ref->GetGameObject();
      // One block height up in z is one row up, so both bricks have to fall back to the cells they
      // left.
      object.SetWorldPosition(object.WorldPosition() + glm::vec3(0.0f, 0.0f, s.logic->BlockHeight));
      ref->changeToMove(MatchMovementDepth::DEPTH_1);
      EXPECT_EQ(ref->RowGroup(), nullptr) << "a moving block belongs to no group";
    }
    ASSERT_GT(s.StepUntilSettled(), 0);
    ASSERT_NE(bricks[0]->RowGroup(), nullptr);
    EXPECT_EQ(bricks[0]->RowGroup(), bricks[1]->RowGroup());
    EXPECT_EQ(bricks[0]->RowGroup()->Count(), 2);
    EXPECT_EQ(bricks[0]->RowGroup()->PendingCount(), 0);
  }
  // This is part of the text PassedMatching logs when the count drops below zero.
  EXPECT_EQ(log.Count("pending count is"), 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
