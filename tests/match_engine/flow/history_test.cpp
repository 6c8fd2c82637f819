// The development trace and the dump texts: what a firing writes, that
// each stage starts a trace of its own, and the texts of the dumps and
// the done board.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match_engine/flow/stage/match_history.h"
#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;

// Pins the exact dump format, since the texts are compared whole. A set of flags opens with one
// bar, writes each set flag as a bar, a space and its name, and closes with two bars; an empty set
// is the bare word None, without bars.
TEST(MatchDump, FlagsAndKindsAsText) {
  const struct {
    MatchGridFlag flags;
    const char* text;
  } cases[] = {
      {F::NONE, "None"},
      {F::CLOSED | F::SKIP | F::BRICK_3 | F::BLOCK_DONE, "|| CLOSED| SKIP| BRICK_3| BLOCK_DONE||"},
      {F::LAYER_UNDERGROUND | F::SKILL | F::BLOCK_MOVING | F::BLOCK_EXTENSION,
       "|| LAYER_UNDERGROUND| SKILL| BLOCK_MOVING| BLOCK_EXTENSION||"},
      {F::BLOCK_POSSESSED, "|| BLOCK_POSSESSED||"},
  };
  for (const auto& c : cases) EXPECT_EQ(CMatchDumpHelper::DumpTo(c.flags), c.text);
  EXPECT_EQ(CMatchDumpHelper::DumpTo(MatchUnitKind::BRICK, 3), "BRICK:3");
}

// A printed cell is eight characters wide: the id right-aligned in six, then a two-character mark.
// So 42 gives four spaces, 42 and the mark. A cell with id 0 prints eight blanks, and the _O set
// just before does not show.
TEST(MatchDump, TheDoneBoardPrintsIdsRightAlignedWithTheirMarks) {
  CDoneGridInfo cell;
  cell.SetBlockID(42);
  EXPECT_EQ(cell.ToDebugString(), "    42_X");
  cell.MarkDone("_O");
  EXPECT_EQ(cell.ToDebugString(), "    42_O");
  cell.SetBlockID(0);
  EXPECT_EQ(cell.ToDebugString(), "        ");
  CDoneBoard board;
  // RowIdx and ColIdx are the origin that At adds its offsets to. With origin (2, 1), At(0, 0) is
  // board[2][1], and At(3, 0) would be row 5, past the last row 4, so it gives null.
  board.RowIdx = 2;
  board.ColIdx = 1;
  board.At(0, 0)->SetBlockID(7);
  EXPECT_EQ(board.At(3, 0), nullptr) << "outside the 5 x 5 board";
  const std::string blank = "        ";
  const std::string row = blank + " " + blank + " " + blank + " " + blank + " " + blank;
  const std::string middle = blank + " " + "     7_X" + " " + blank + " " + blank + " " + blank;
  // Cells are joined by one space, and each of the five rows starts with a tab and ends with a
  // newline. The 7 stands in the third row, second column, which proves that the origin was
  // applied.
  EXPECT_EQ(board.ToDebugString(), "\t" + row + "\n\t" + row + "\n\t" + middle + "\n\t" + row + "\n\t" + row + "\n");
  board.Clear();
  EXPECT_EQ(board.RowIdx, 0);
  // Read straight from the array, because Clear has moved the origin and At(0, 0) would no longer
  // name the cell that held the 7.
  EXPECT_EQ(board.board[2][1].m_blockID, 0);
}

class HistoryTest : public StageTest {};

// Two red bricks rest at (8, 2) and (8, 3), and a third built at (8, 4) completes the row, so the
// firing is traced under the third brick's history id. The second stage at the end then has to
// find the static stores emptied.
TEST_F(HistoryTest, AFiringIsTracedAndEachStageStartsItsOwnTrace) {
  // The switch is a compile-time constant. GTEST_SKIP leaves the test body, so a build without the
  // trace reports a skip instead of failing on empty stores.
  if constexpr (!kMatchHistorySwitch) GTEST_SKIP() << "built without the development trace";
  CTestStage& s = MakeStage();
  ASSERT_TRUE(s.Play());
  for (const int col : {2, 3}) s.BuildBrick(CPoint(8, col), 0);
  ASSERT_GT(s.StepUntilSettled(), 0);
  const platform::Ref<TestBrick> holder(s.BuildBrick(CPoint(8, 4), 0));
  // Taken while the brick is alive: the match removes it, but its trace stays filed under this id.
  const int holderID = holder->HistoryID();
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_EQ(s.mode->brickActions, 1);
  // If no trace was filed, operator[] adds an empty list and the checks below fail. The reference
  // points into the static map, so it must not be used after the second MakeStage, which empties
  // that map.
  const auto& lines = MatchHistory::m_datas[holderID];
  // Looks for a fragment in any line of the holder's trace. The order of the lines is not checked.
  const auto has = [&lines](const std::string& needle) {
    for (const std::string& line : lines) {
      if (line.find(needle) != std::string::npos) return true;
    }
    return false;
  };
  const std::string none = DecisionToString(MatchingType::NONE);
  EXPECT_TRUE(has("[PRE] grouping oldRowDecision[" + none + "], oldColDecision[" + none + "]"));
  EXPECT_TRUE(has("procLateMatchState -> PENDING : WAIT_FOR_DECISION"));
  EXPECT_TRUE(has("DECISION -> ACTION"));
  EXPECT_TRUE(has("[8, 4] - Cnt[")) << "lines carry the cell and the running count";
  // The count is asserted before operator[] is used, because operator[] would create the missing
  // entry, and front() on its empty list would be undefined.
  ASSERT_EQ(MatchHistory::m_doneDatas.count(holderID), 1u);
  EXPECT_NE(MatchHistory::m_doneDatas[holderID].front().find("prepareAction - decision[" + DecisionToString(MatchingType::THREE) + "]"), std::string::npos)
      << MatchHistory::m_doneDatas[holderID].front();
  EXPECT_EQ(MatchHistory::m_doneDatas[holderID].size(), 3u) << "the holder's line and one per member";
  ASSERT_EQ(MatchHistory::m_doneBoardDatas.count(holderID), 1u);
  EXPECT_NE(MatchHistory::m_doneBoardDatas[holderID].find("_*"), std::string::npos);
  EXPECT_FALSE(MatchHistory::m_groupDatas.empty() && MatchHistory::m_datas.empty());

  MakeStage();
  EXPECT_TRUE(MatchHistory::m_datas.empty()) << "a new stage starts a trace of its own";
  EXPECT_TRUE(MatchHistory::m_doneDatas.empty());
  EXPECT_TRUE(MatchHistory::m_doneBoardDatas.empty());
  EXPECT_EQ(MatchHistory::s_HistoryCnt, 0);
}

// Where a trace line is kept.
enum class Trace { Block, Group, Done };

// One scripted scenario. The resting and blue bricks settle first, then the landing bricks are
// built or the swap is made, and once the board has settled again each listed line must be found
// in its store.
struct TracedStep {
  const char* name;
  std::vector<CPoint> resting;   // red bricks, settled before the step
  std::vector<CPoint> landing;   // red bricks built for the step
  std::vector<CPoint> blues;     // blue bricks, settled with the red ones
  std::pair<CPoint, CPoint> swap;  // the player's swap; (-1, -1) for none
  // "{r,c}" is the history id of the brick built there, "{swap}" the swap's id.
  std::vector<std::pair<Trace, std::string>> lines;
};

// Stands for no swap. The test loop only looks at the row of the first cell, where a negative
// value means that there is nothing to swap.
const CPoint kNoCell(-1, -1);

// Searches the chosen store across all owners, so a line is found whichever brick or group it was
// filed under.
bool HasTraceLine(Trace where, const std::string& text) {
  const std::map<int, MatchHistory::Lines>& lines = where == Trace::Block   ? MatchHistory::m_datas
                                                    : where == Trace::Group ? MatchHistory::m_groupDatas
                                                                            : MatchHistory::m_doneDatas;
  // The text must be the whole message: the colon and space end the line's head, and the newline
  // ends the message. Without the newline, a message that merely starts with the text would pass
  // too.
  const std::string needle = ": " + text + "\n";
  for (const auto& [id, list] : lines) {
    for (const std::string& line : list) {
      if (line.find(needle) != std::string::npos) return true;
    }
  }
  return false;
}

// Fills the holes in an expected line. If the brick built at (8, 4) has id 12, "block[{8,4}]"
// becomes "block[12]". A hole without an entry in the map stays as it is, so its line is not found
// and the test fails.
std::string WithIDs(std::string text, const std::map<std::string, int>& ids) {
  for (const auto& [cell, id] : ids) {
    const std::string hole = "{" + cell + "}";
    // Searching from the start again is enough to replace repeated holes, and it ends because the
    // digits put in can never form a new hole.
    for (std::size_t at = text.find(hole); at != std::string::npos; at = text.find(hole)) {
      text.replace(at, hole.size(), std::to_string(id));
    }
  }
  return text;
}

// Must spell a cell as the braces in the expected lines do: row, comma, column, without a space.
std::string CellKey(const CPoint& cell) { return std::to_string(cell.m_row) + "," + std::to_string(cell.m_col); }

TEST_F(HistoryTest, JoinsDeparturesSquaresAndSwapsLeaveTheirLines) {
  if constexpr (!kMatchHistorySwitch) GTEST_SKIP() << "built without the development trace";
  // A cell in braces names the brick by where it was built, not by where it is when the line is
  // written. In the first swap the red brick from (7, 2) joins the row at (8, 2) and is still
  // written as {7,2}.
  const TracedStep steps[] = {
      {"a brick landing beside a pair joins it",
       {{8, 2}, {8, 3}},
       {{8, 4}},
       {},
       {kNoCell, kNoCell},
       {{Trace::Group, "rowGrouping::JoinTo 14 - block[{8,4}]"}}},
      {"a brick landing between two singles makes a row of three",
       {{8, 2}, {8, 4}},
       {{8, 3}},
       {},
       {kNoCell, kNoCell},
       {{Trace::Block, "call rowGrouping::MakeRowGroup 1 - leftBlock[{8,2}], rightBlock[{8,4}]"}}},
      {"a brick landing on an equal one makes a column pair",
       {{8, 2}},
       {{7, 2}},
       {},
       {kNoCell, kNoCell},
       {{Trace::Block, "call colGrouping::MakeGroupWithDown 15 - this[{7,2}], downBlock[{8,2}]"}}},
      {"a square completed at its top-left corner",
       {{7, 1}, {8, 0}, {8, 1}},
       {{7, 0}},
       {},
       {kNoCell, kNoCell},
       {{Trace::Block, "_RIGHT_BOTTOM_joinCube - joinCube( DOWN_CW ) : [{7,0}]"},
        {Trace::Block, "_RIGHT_BOTTOM_joinCube - joinCube( DOWN_RIGHT ) : [{7,0}]"},
        {Trace::Block, "_RIGHT_BOTTOM_leaveCube - leaveCubeGroup( RIGHT_CCW ) : [{7,0}]"},
        {Trace::Block, "_RIGHT_BOTTOM_cubeDone - setCubeDone( [{8,1}] )"},
        {Trace::Done, "called setCubeDone - _RIGHT_BOTTOM_cubeDone"},
        {Trace::Group, "_ungroupingForCol : block.TestID[{7,1}]"},
        {Trace::Group, "_ungroupingForRow : block.TestID[{8,0}]"}}},
      {"a swap that completes a row",
       {{8, 0}, {8, 1}, {7, 2}},
       {},
       {{8, 2}},
       {{7, 2}, {8, 2}},
       {{Trace::Block, "SwapTo -> SWAP_MOVE : second[{8,2}], swapID[{swap}]"},
        {Trace::Block, "SwapTo -> SWAP_MOVE : first[{7,2}], swapID[{swap}]"},
        {Trace::Block, "SWAP_MOVE -> SWAP_MATCH"},
        {Trace::Group, "rowGrouping::JoinTo 14 - block[{7,2}]"},
        {Trace::Block, "procLateSwapMatchState -> PENDING : WAIT_FOR_DECISION, swapID[{swap}]"},
        {Trace::Block, "procLateSwapMatchState -> SWAP_STOP : swapID[{swap}]"},
        {Trace::Block, "SWAP_STOP -> STOP : partner[{7,2}], swapID[{swap}]"}}},
      {"a swap that matches nothing leaves its pair and slides back",
       {{8, 0}, {8, 1}},
       {},
       {{7, 1}},
       {{8, 1}, {7, 1}},
       {{Trace::Group, "_ungroupingForRow : block.TestID[{8,1}]"},
        {Trace::Block, "procLateSwapMatchState -> SWAP_STOP : swapID[{swap}]"},
        {Trace::Block, "swapCancelMove -> MOVE"}}},
  };
  for (const TracedStep& step : steps) {
    SCOPED_TRACE(step.name);
    // A new stage for each step empties the trace, so a line left by an earlier step cannot
    // satisfy a later one.
    CTestStage& s = MakeStage();
    ASSERT_TRUE(s.Play());
    std::map<std::string, int> ids;
    const auto build = [&](const CPoint& cell, int type) { ids[CellKey(cell)] = s.BuildBrick(cell, type)->HistoryID(); };
    for (const CPoint& cell : step.blues) build(cell, 1);
    for (const CPoint& cell : step.resting) build(cell, 0);
    // The first bricks have to be at rest before the step begins; otherwise they could still be
    // moving or grouping when the landing brick arrives or the swap starts.
    ASSERT_GT(s.StepUntilSettled(), 0);
    for (const CPoint& cell : step.landing) build(cell, 0);
    if (step.swap.first.m_row >= 0) {
      ASSERT_TRUE(s.mode->Swap(s.BrickAt(step.swap.first.m_row, step.swap.first.m_col),
                               s.BrickAt(step.swap.second.m_row, step.swap.second.m_col)));
      // Known only after the swap was accepted. It goes into the same map as the bricks, so that
      // {swap} is filled in like a cell.
      ids["swap"] = s.mode->LastSwapID();
    }
    ASSERT_GT(s.StepUntilSettled(), 0);
    for (const auto& [where, text] : step.lines) {
      const std::string line = WithIDs(text, ids);
      EXPECT_TRUE(HasTraceLine(where, line)) << line;
    }
  }
}

// Uses the history store directly, without a stage, so the owner's id and dump text are fixed and
// the written line can be checked in detail.
TEST(MatchHistoryFormat, OwnersAreWrittenAsTheirIds) {
  if constexpr (!kMatchHistorySwitch) GTEST_SKIP() << "built without the development trace";
  struct Owner final : IMatchHistory {
    int HistoryID() const override { return 31; }
    std::string ToDebugString() const override { return "owner\n"; }
  } owner;
  // The store is static and may still hold lines from earlier tests; the expected count of 0 in
  // the first line depends on this reset.
  MatchHistory::Clear();
  // The cast makes the argument a pointer to the interface rather than to the local type, and such
  // an argument is written as its id, 31.
  MatchHistory::AddGroupHistoryFormat(&owner, "joined {0} with {1}", static_cast<const IMatchHistory*>(&owner), 5);
  ASSERT_EQ(MatchHistory::m_groupDatas[31].size(), 1u);
  EXPECT_EQ(MatchHistory::m_groupDatas[31][0].substr(0, 8), "Cnt[0], ");
  // The message is followed by the owner's own dump, set in by a tab on the next line.
  EXPECT_NE(MatchHistory::m_groupDatas[31][0].find(": joined 31 with 5\n\towner\n"), std::string::npos);
  // A null owner is accepted and writes nothing: the counter stays at the 1 left by the line
  // before.
  MatchHistory::AddHistory(nullptr, "nothing", 0, 0);
  EXPECT_EQ(MatchHistory::s_HistoryCnt, 1);
  MatchHistory::Clear();
}

}  // namespace
