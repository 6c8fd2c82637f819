// The development trace and the dump texts: what a firing writes, that
// each stage starts a trace of its own, and the texts of the dumps and
// the done board.
#include <gtest/gtest.h>

#include <string>

#include "match_engine/flow/match_history.h"
#include "stage_fixture.h"

namespace {

using F = MatchGridFlag;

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

TEST(MatchDump, TheDoneBoardPrintsIdsRightAlignedWithTheirMarks) {
  CDoneGridInfo cell;
  cell.SetBlockID(42);
  EXPECT_EQ(cell.ToDebugString(), "    42_X");
  cell.MarkDone("_O");
  EXPECT_EQ(cell.ToDebugString(), "    42_O");
  cell.SetBlockID(0);
  EXPECT_EQ(cell.ToDebugString(), "        ");
  CDoneBoard board;
  board.RowIdx = 2;
  board.ColIdx = 1;
  board.At(0, 0)->SetBlockID(7);
  EXPECT_EQ(board.At(3, 0), nullptr) << "outside the 5 x 5 board";
  const std::string blank = "        ";
  const std::string row = blank + " " + blank + " " + blank + " " + blank + " " + blank;
  const std::string middle = blank + " " + "     7_X" + " " + blank + " " + blank + " " + blank;
  EXPECT_EQ(board.ToDebugString(), "\t" + row + "\n\t" + row + "\n\t" + middle + "\n\t" + row + "\n\t" + row + "\n");
  board.Clear();
  EXPECT_EQ(board.RowIdx, 0);
  EXPECT_EQ(board.board[2][1].m_blockID, 0);
}

class HistoryTest : public StageTest {};

TEST_F(HistoryTest, AFiringIsTracedAndEachStageStartsItsOwnTrace) {
  if constexpr (!kMatchHistorySwitch) GTEST_SKIP() << "built without the development trace";
  CTestStage& s = MakeStage();
  ASSERT_TRUE(s.Play());
  for (const int col : {2, 3}) s.BuildBrick(CPoint(8, col), 0);
  ASSERT_GT(s.StepUntilSettled(), 0);
  const platform::Ref<TestBrick> holder(s.BuildBrick(CPoint(8, 4), 0));
  const int holderID = holder->HistoryID();
  ASSERT_GT(s.StepUntilSettled(), 0);
  ASSERT_EQ(s.mode->brickActions, 1);
  const auto& lines = MatchHistory::m_datas[holderID];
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

TEST(MatchHistoryFormat, OwnersAreWrittenAsTheirIds) {
  if constexpr (!kMatchHistorySwitch) GTEST_SKIP() << "built without the development trace";
  struct Owner final : IMatchHistory {
    int HistoryID() const override { return 31; }
    std::string ToDebugString() const override { return "owner\n"; }
  } owner;
  MatchHistory::Clear();
  MatchHistory::AddGroupHistoryFormat(&owner, "joined {0} with {1}", static_cast<const IMatchHistory*>(&owner), 5);
  ASSERT_EQ(MatchHistory::m_groupDatas[31].size(), 1u);
  EXPECT_EQ(MatchHistory::m_groupDatas[31][0].substr(0, 8), "Cnt[0], ");
  EXPECT_NE(MatchHistory::m_groupDatas[31][0].find(": joined 31 with 5\n\towner\n"), std::string::npos);
  MatchHistory::AddHistory(nullptr, "nothing", 0, 0);
  EXPECT_EQ(MatchHistory::s_HistoryCnt, 1);
  MatchHistory::Clear();
}

}  // namespace
