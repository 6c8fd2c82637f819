// The unit database: brick tables and counts, goal totals reaching the
// mode, queries, groups, clean-up, and the goal sums with their listeners.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "stage_fixture.h"
#include "test_extension.h"

namespace {

using F = MatchGridFlag;
using K = MatchGoalKind;

// Builds bricks on a test stage and checks how the database files and counts them. Live bricks sit
// in one of two tables per colour, pure or extension, and move between them as they gain or lose
// extensions. Counts and goal sums are kept apart from the tables: they reach the mode or the
// registered listeners when they change, and they survive a clean-up of the tables.
class DatabaseTest : public StageTest {
 protected:
  void SetUp() override {
    CTestStage& s = MakeStage();
    // The extension builders are registered here because the tests below give bricks extensions.
    MatchBlock::__Config(4, TestExtension::Builders());
    db = s.db;
  }

  MatchDB* db = nullptr;
};

// Drains the iterator from its end to compare contents without regard to order. A brick met twice
// would count once.
std::set<MatchBrick*> Walk(const std::shared_ptr<IReverseIterator<MatchDB::BrickRef>>& itr) {
  std::set<MatchBrick*> seen;
  for (; !itr->IsEnd(); itr->Next()) seen.insert(itr->Data().Get());
  return seen;
}

TEST_F(DatabaseTest, ABrickMovesBetweenThePureAndTheExtensionTableOfItsColour) {
  TestBrick* brick = stage->BuildBrick(CPoint(4, 4), 3);
  ASSERT_NE(brick, nullptr);
  auto& pure = db->PureBrickTable()[3];
  auto& ext = db->ExtBrickTable()[3];
  EXPECT_TRUE(pure.Has(brick));
  EXPECT_EQ(db->Item(3), 1);
  brick->ApplyExntension({{0, 1}});
  EXPECT_FALSE(pure.Has(brick));
  EXPECT_TRUE(ext.Has(brick));
  EXPECT_TRUE(brick->Grid()->IsFlagON(F::BLOCK_EXTENSION));
  EXPECT_EQ(Walk(db->GetBricks(3)), std::set<MatchBrick*>{brick});
  // The hit is spent on the extension: the brick survives it and goes back to the pure table, and
  // the running sum of extension type 0 grows by one.
  CGridControl::Hit(brick->Grid(), MatchDMG::GEN().Generate(MatchDamageType::HIT));
  EXPECT_TRUE(pure.Has(brick)) << "losing the last extension moves it back";
  EXPECT_FALSE(ext.Has(brick));
  EXPECT_FALSE(brick->Grid()->IsFlagON(F::BLOCK_EXTENSION));
  // The walk by colour covers both tables, so it finds the brick before and after the move.
  EXPECT_EQ(Walk(db->GetBricks(3)), std::set<MatchBrick*>{brick});
  EXPECT_EQ(db->GetRunningSum(K::EXTENSION, 0), 1);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(DatabaseTest, TheMostCommonColourPrefersTheHigherTypeOnATie) {
  EXPECT_EQ(db->GetMostBrickType(), 0) << "no bricks at all";
  int col = 0;
  // Five bricks of type 1 and five of type 2 make the tie. They fill row 0 from the left and the
  // tenth goes to the first cell of row 1.
  for (const int type : {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}) {
    stage->BuildBrick(CPoint(col / 9, col % 9), type);
    ++col;
  }
  EXPECT_EQ(db->GetMostBrickType(), 2);
  // A sixth brick of type 1 breaks the tie, 6 to 5, though only five of them are pure.
  stage->BuildBrick(CPoint(3, 0), 1)->ApplyExntension({{1, 2}});
  EXPECT_EQ(db->GetMostBrickType(), 1) << "pure and extension bricks both count";
}

TEST_F(DatabaseTest, RandomPureBricksAreAtMostTheCountAsked) {
  TestBrick* a = stage->BuildBrick(CPoint(0, 0), 0);
  TestBrick* b = stage->BuildBrick(CPoint(8, 8), 5);
  stage->BuildBrick(CPoint(4, 4), 5)->ApplyExntension({{0, 1}});
  std::set<MatchBrick*> picked;
  // Three are asked for but only two bricks are pure, so both come back and the one with an
  // extension is left out.
  for (const auto& ref : db->GetRandomPureBricsks(3)) picked.insert(ref.Get());
  EXPECT_EQ(picked, (std::set<MatchBrick*>{a, b}));
  EXPECT_TRUE(db->GetRandomPureBricsks(0).empty());
  EXPECT_EQ(db->GetRandomPureBricsks(1).size(), 1u);
  EXPECT_EQ(Walk(db->GetAllPureBricks()), (std::set<MatchBrick*>{a, b}));
  EXPECT_EQ(Walk(db->GetAllBricks()).size(), 3u);
}

TEST_F(DatabaseTest, CountsTellTheModeOnlyAboutGoalTypes) {
  // The last list holds the tile goals, and only tile type 2 is marked there.
  __GOAL_::__Config({{}, {}, {}, {false, false, true}});
  db->IncTile(2);
  db->IncTile(1);
  db->DecTile(2);
  EXPECT_EQ(db->Item(K::TILE, 2), 0);
  EXPECT_EQ(db->Item(K::TILE, 1), 1);
  // The mode hears changes, not totals: one up and one down for tile 2 under its goal key. Tile 1
  // is counted in the database without a word to the mode.
  EXPECT_EQ(stage->mode->totals, (std::vector<std::pair<int, int>>{{35, 1}, {35, -1}}));
  EXPECT_EQ(db->Item(K::TOWER, 0), 0) << "towers have no counts";
}

TEST_F(DatabaseTest, TypesOutsideTheirTablesAreRefused) {
  // Brick types end at 6, so 7 is the first one outside. Each of these five calls logs one error
  // and changes no count.
  db->IncBrick(7);
  db->DecTile(-1);
  db->IncSingle(6);
  db->IncRunningSum(static_cast<K>(12), 0);
  db->IncRunningSum(K::PROP, 12);
  EXPECT_EQ(log.ErrorCount(), 5);
  EXPECT_EQ(log.Count(".IncBrick(7): Reject, Invalid type!"), 1);
  // Asking for a type outside the table answers 0 instead of reading past its end.
  EXPECT_EQ(db->Item(K::BRICK, 7), 0);
  EXPECT_EQ(db->GetInGameBrokenGoalSumTotal(K::PROP), 0);
  EXPECT_TRUE(stage->mode->totals.empty());
}

TEST_F(DatabaseTest, GroupsComeFromThePoolsAndCleanupEmptiesTheLiveTables) {
  const auto row = db->AssignRowGroup();
  const auto col = db->AssignColGroup();
  EXPECT_TRUE(db->RowGroups().Has(row));
  db->ReleaseRowGroup(row);
  EXPECT_FALSE(db->RowGroups().Has(row));
  // The group is live again from here on, so the clean-up below has a row group to remove.
  EXPECT_EQ(db->AssignRowGroup(), row) << "a released group is used again";
  db->ReleaseRowGroup(nullptr);
  db->ReleaseColGroup(nullptr);
  EXPECT_EQ(log.Count("[Opal] __DB_.ReleaseRowGroup(): Reject, group is null."), 1);
  EXPECT_EQ(log.Count("[Opal] __DB_.ReleaseColGroup(): Reject, group is null."), 1);

  TestBrick* brick = stage->BuildBrick(CPoint(2, 2), 4);
  // Checked first, since a table that was empty all along would make the zero after the clean-up
  // meaningless.
  ASSERT_TRUE(db->BlankUnderGrids().Has(stage->board->Item(5, 5)));
  db->Cleanup();
  EXPECT_EQ(db->PureBrickTable()[4].Count(), 0);
  // A brick stores its own place in the table, so emptying a table must also reset its members; a
  // stale index would make the brick look contained.
  EXPECT_EQ(brick->BrickIndexedIndex(), -1) << "members report not contained";
  EXPECT_EQ(db->RowGroups().Count(), 0);
  EXPECT_EQ(db->ColGroups().Count(), 0);
  EXPECT_EQ(db->BlankUnderGrids().Count(), 0);
  EXPECT_EQ(db->Item(4), 1) << "counts stay";
  EXPECT_EQ(col->Index(), -1);
}

// ---- goal sums ------------------------------------------------------------------------------

TEST_F(DatabaseTest, RunningSumsCountBreaksUntilTheStageIsCleared) {
  std::vector<int> heard;
  // Kept in a variable because removal needs the same delegate that was added.
  const VoidDelegate<int> listener = [&heard](int sum) { heard.push_back(sum); };
  db->AddChangedRunningSum(K::BRICK, 2, listener);
  db->IncRunningSum(K::BRICK, 2);
  db->IncRunningSum(K::BRICK, 2);
  // Sets the running sum back to 0, so the next break is heard as 1 and not as 3.
  db->ResetAllRunningSums();
  EXPECT_EQ(heard, (std::vector<int>{1, 2})) << "a reset calls nobody";
  EXPECT_EQ(db->GetRunningSum(K::BRICK, 2), 0);
  EXPECT_EQ(db->GetInGameBrokenGoalSum(K::BRICK, 2), 2) << "in-game sums are never reset";
  db->IncRunningSum(K::BRICK, 2);
  EXPECT_EQ(heard.back(), 1);

  db->AddChangedRunningSum(K::BRICK, 2, listener);
  db->IncRunningSum(K::BRICK, 2);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 2, 2})) << "a listener added twice is called twice";
  // Takes off one of the two registrations, so the next break adds one call and the list grows
  // from 5 to 6.
  db->RemoveChangedRunningSum(K::BRICK, 2, listener);
  db->IncRunningSum(K::BRICK, 2);
  EXPECT_EQ(heard.size(), 6u);

  // Breaks after this are ignored. The running sum stays at the 3 breaks since the reset, and the
  // in-game sum at 5, the 2 before it and the 3 after.
  __MODE_::Clear();
  db->IncRunningSum(K::BRICK, 2);
  EXPECT_EQ(db->GetRunningSum(K::BRICK, 2), 3);
  EXPECT_EQ(db->GetInGameBrokenGoalSum(K::BRICK, 2), 5);
  EXPECT_EQ(heard.size(), 6u);
  db->IncMatchingTotal();
  db->IncInGameMadeSkillSum(3);
  EXPECT_EQ(db->GetMatchingTotal(), 1) << "matches and made pieces still count";
  EXPECT_EQ(db->GetInGameMadeSkillSum(3), 1);
}

TEST_F(DatabaseTest, InGameTotalsAndTheMatchingTotal) {
  db->IncRunningSum(K::TILE, 0);
  db->IncRunningSum(K::TILE, 0);
  db->IncRunningSum(K::TILE, 5);
  // The total adds up the types of one kind: two of type 0 and one of type 5.
  EXPECT_EQ(db->GetInGameBrokenGoalSumTotal(K::TILE), 3);
  db->IncMatchingTotal();
  int calls = 0;
  const VoidDelegate<> listener = [&calls] { ++calls; };
  // The listener is attached for the second of three matches only, hence one call against a total
  // of 3.
  db->AddChangedMatchingTotal(listener);
  db->IncMatchingTotal();
  db->RemoveChangedMatchingCount(listener);
  db->IncMatchingTotal();
  EXPECT_EQ(db->GetMatchingTotal(), 3);
  EXPECT_EQ(calls, 1);
}

}  // namespace
