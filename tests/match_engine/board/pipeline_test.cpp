// Gravity pipelines: group restructuring, per-frame tops, flow indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"
#include "match_engine/board/pipeline.h"

namespace {

// A group as (blocked min, blocked max, open min, open max, split flags).
struct G {
  // An empty range is written -1 to -1: {-1, -1, 0, 9, ROOT} has no blocked member, {0, 9, -1, -1,
  // ROOT} no open one. Within a group the blocked members come before the open ones, as in {4, 5,
  // 6, 9, NONE}.
  int minBlocked;
  int maxBlocked;
  int minIndex;
  int maxIndex;
  PGSplitFlag split;
  // Compares field by field, which lets the tests compare whole vectors of groups at once.
  bool operator==(const G&) const = default;
};

// Used by the test library to print a group when a comparison fails; the split flags appear as a
// number.
std::ostream& operator<<(std::ostream& out, const G& g) {
  return out << "[" << g.minBlocked << "~" << g.maxBlocked << "|" << g.minIndex << "~" << g.maxIndex << "/"
             << ToBits(g.split) << "]";
}

constexpr PGSplitFlag ROOT = PGSplitFlag::ROOT;
constexpr PGSplitFlag NONE = PGSplitFlag::NONE;

class PipelineTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Make(9);
  }

  // The highest member index is inclusive, so index 9 means ten members and ten flow flags. Both
  // must be filled in before Init. Calling it again replaces the pipeline, as the one-member test
  // does.
  void Make(int maxMember) {
    pipeline = std::make_unique<CPipeline>();
    pipeline->m_maxMemberIndex = maxMember;
    pipeline->m_flowFlags.assign(static_cast<std::size_t>(maxMember) + 1, FlowFlag::NONE);
    pipeline->Init();
  }

  // Copies the values out, so a list taken earlier is not altered by later splits. The order of
  // the groups is kept and therefore compared too.
  std::vector<G> Groups() const {
    std::vector<G> out;
    for (const CPipeGroup* g : pipeline->Groups()) {
      out.push_back({g->MinBlockedIndex(), g->MaxBlockedIndex(), g->MinIndex(), g->MaxIndex(), g->SplitFlags()});
    }
    return out;
  }

  // Every member's recorded group holds it.
  void ExpectMembersConsistent() const {
    for (int m = 0; m <= pipeline->m_maxMemberIndex; ++m) {
      const CPipelineMemberInfo* info = pipeline->Member(m);
      // A fatal assertion ends this helper but not the test that called it. It has to come before
      // the lines that follow the pointer.
      ASSERT_NE(info->m_group, nullptr) << m;
      EXPECT_TRUE(info->m_group->IsLinked()) << m;
      EXPECT_LE(info->m_group->StartIndex(), m);
      EXPECT_GE(info->m_group->EndIndex(), m);
      // A member must be closed exactly when it lies in the blocked range of its group: in {4, 5,
      // 6, 9} members 4 and 5 are closed, 6 to 9 open.
      const bool inBlocked = !info->m_group->IsBlockedEmpty() && m >= info->m_group->MinBlockedIndex() &&
                             m <= info->m_group->MaxBlockedIndex();
      EXPECT_EQ(info->m_closed, inBlocked) << "member " << m;
    }
  }

  std::unique_ptr<CPipeline> pipeline;
};

TEST_F(PipelineTest, CloseAndOpenInsideTheRootGroup) {
  // Closing 5 cuts the root: it keeps 0 to 4, and a new group starts with 5 blocked and 6 to 9
  // open.
  pipeline->CloseMember(5);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 4, ROOT}, {5, 5, 6, 9, NONE}}));
  // Member 4 touches the blocked run, so the run grows to 4 and 5 and the root shrinks; no third
  // group appears.
  pipeline->CloseMember(4);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 3, ROOT}, {4, 5, 6, 9, NONE}}));
  pipeline->OpenMember(5);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 3, ROOT}, {4, 4, 5, 9, NONE}}));
  // With its last blocked member open again and no split flag set, the second group has nothing to
  // hold it apart and merges into the root.
  pipeline->OpenMember(4);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 9, ROOT}}));
  ExpectMembersConsistent();
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PipelineTest, ClosingEveryMemberAndOpeningThemAgain) {
  // Going from 9 down, each closed member touches the closed run after it. The last one, 0, leaves
  // the root itself as the single, fully blocked group.
  for (int m = 9; m >= 0; --m) {
    pipeline->CloseMember(m);
    ExpectMembersConsistent();
  }
  EXPECT_EQ(Groups(), (std::vector<G>{{0, 9, -1, -1, ROOT}}));
  for (int m = 0; m <= 9; ++m) {
    pipeline->OpenMember(m);
    ExpectMembersConsistent();
  }
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 9, ROOT}}));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PipelineTest, ClosingAndOpeningInAnyOrderKeepsTheInvariants) {
  // 3 and 7 start two separate runs, 4 extends the first, and later members close the gaps until
  // the runs meet.
  const std::vector<int> order{3, 7, 4, 9, 0, 8, 5, 1, 6, 2};
  for (int m : order) {
    pipeline->CloseMember(m);
    ExpectMembersConsistent();
  }
  // The first member opened, 5, has closed members on both sides, so one closed run has to become
  // two.
  for (int m : {5, 0, 9, 2, 7, 3, 8, 1, 6, 4}) {
    pipeline->OpenMember(m);
    ExpectMembersConsistent();
  }
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 9, ROOT}}));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PipelineTest, CutAndOriginReasonsShareOneGroup) {
  // An OUT split at 3 cuts behind member 3, a MAKER split at 4 cuts before member 4. Both mean the
  // same border, so one group carries both flags.
  pipeline->GroupSplit_OUT(3);
  pipeline->GroupSplit_MAKER(4);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 3, ROOT}, {-1, -1, 4, 9, PGSplitFlag::OUT | PGSplitFlag::MAKER}}));
  EXPECT_TRUE(pipeline->HasOrigin(4));
  EXPECT_TRUE(pipeline->HasOrigin(7)) << "the origin of a group is its first open member";
  EXPECT_FALSE(pipeline->HasOrigin(2));
  pipeline->GroupConcat_OUT(3);
  EXPECT_EQ(Groups().size(), 2u) << "the origin still cuts";
  // Each concat takes away its own reason; the groups merge when the last reason is gone.
  pipeline->GroupConcat_MAKER(4);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 9, ROOT}}));
  ExpectMembersConsistent();
}

TEST_F(PipelineTest, OneMemberPipeline) {
  // Member 0 has no successor, so an OUT split finds nothing to cut off. The origin at 0 falls on
  // the start of the root, which already begins there: no group is added, yet the origin is known.
  Make(0);
  pipeline->GroupSplit_OUT(0);
  pipeline->GroupConcat_OUT(0);
  pipeline->GroupSplit_MAKER(0);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 0, ROOT}}));
  EXPECT_TRUE(pipeline->HasOrigin(0));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PipelineTest, TopsFollowTheFrameNotifications) {
  pipeline->Run();  // a new group is dirty: its first update makes the top usable
  // The lowest notified index becomes the top, so 6 wins over 8. The loop below notifies in the
  // opposite order with the same result.
  pipeline->Notify(8);
  pipeline->Notify(6);
  pipeline->Run();
  const CPipeGroup* group = pipeline->Groups().front();
  EXPECT_TRUE(pipeline->IsTop(6));
  EXPECT_FALSE(pipeline->IsTop(8));
  // The first frame with a new top counts as 0. Three more frames with the same top bring the
  // count to 3, and from then on member 3, above top 6, answers true.
  EXPECT_EQ(group->ValidTopCount(), 0);
  EXPECT_FALSE(pipeline->IsTopOver(3));
  for (int frame = 1; frame <= 3; ++frame) {
    pipeline->Notify(6);
    pipeline->Notify(8);
    pipeline->Run();
    EXPECT_EQ(group->ValidTopCount(), frame);
    EXPECT_EQ(pipeline->IsTopOver(3), frame >= 3) << frame;
  }
  EXPECT_FALSE(pipeline->IsTopOver(6)) << "the top itself is not above the top";
  EXPECT_TRUE(pipeline->IsEmptyOver(6));
  EXPECT_FALSE(pipeline->IsEmptyOver(7));

  // The member merely names its group, here the one holding 0 to 9. Being dirty, the group gives
  // up its top for this Run even though 6 was notified again.
  pipeline->SetDirty(2);
  pipeline->Notify(6);
  pipeline->Run();
  for (int m = 0; m <= 9; ++m) {
    EXPECT_FALSE(pipeline->IsTop(m)) << m;
    EXPECT_FALSE(pipeline->IsTopOver(m)) << m;
  }
  EXPECT_TRUE(pipeline->IsEmptyOver(6)) << "the raw last frame still answers";
  EXPECT_FALSE(pipeline->IsEmptyOver(7));
}

TEST_F(PipelineTest, ClosedMembersAnswerNoTopAndIgnoreNotifications) {
  pipeline->GroupSplit_MAKER(0);
  pipeline->CloseMember(0);
  // The extra Run lets the changed group settle first, so the missing top below comes from the
  // closed member and not from a dirty group.
  pipeline->Run();
  pipeline->Notify(0);
  pipeline->Run();
  EXPECT_FALSE(pipeline->IsTop(0));
  EXPECT_FALSE(pipeline->IsTopOver(0));
  EXPECT_FALSE(pipeline->HasOrigin(0));
  EXPECT_TRUE(pipeline->IsEmptyOver(0)) << "the notification of a closed member is ignored";
}

TEST_F(PipelineTest, FlowIndexesMarkTheEndOfAWalledStretch) {
  pipeline->CloseMember(0);
  pipeline->CloseMember(1);  // open run 2..9
  // Written straight into the flags, which traces nothing; the indexes are still unset when
  // ChangeFlow is called.
  for (int m : {2, 3, 4}) pipeline->m_flowFlags[static_cast<std::size_t>(m)] = FlowFlag::CW;
  pipeline->ChangeFlow(3, FlowFlag::CW);  // unchanged value: no trace
  EXPECT_FALSE(pipeline->IsFlowOut_CW(4));
  // Resetting the flag first makes the next call a real change. The trace then finds CW on 2 to 4:
  // member 4 is where the flow goes out, and 5, the next one, is where it comes in.
  pipeline->m_flowFlags[4] = FlowFlag::NONE;
  pipeline->ChangeFlow(4, FlowFlag::CW);  // a change traces the group
  EXPECT_TRUE(pipeline->IsFlowOut_CW(4));
  EXPECT_TRUE(pipeline->IsFlowIn_CW(5));
  EXPECT_FALSE(pipeline->IsFlowOut_CW(3));
  EXPECT_FALSE(pipeline->IsFlowOut_CCW(4));
  // Members 3 and 4 still carry CW, but the stretch no longer begins at 2, right after the closed
  // members, and every mark is dropped.
  pipeline->ChangeFlow(2, FlowFlag::NONE);
  for (int m = 2; m <= 9; ++m) {
    EXPECT_FALSE(pipeline->IsFlowOut_CW(m)) << m;
    EXPECT_FALSE(pipeline->IsFlowIn_CW(m)) << m;
  }
  // A flow change replaces the direction and keeps the skip bits. A skip bit passed as the new
  // flow is refused, as the value 4 shows.
  pipeline->m_flowFlags[6] = FlowFlag::SKIP_CCW;
  pipeline->ChangeFlow(6, FlowFlag::CW);
  EXPECT_EQ(pipeline->Flow(6), FlowFlag::CW | FlowFlag::SKIP_CCW);
  pipeline->ChangeFlow(6, static_cast<FlowFlag>(4));
  EXPECT_EQ(log.Count("CPipeline.ChangeFlow(6, ||SKIP_CW|| : Reject, Invalid newFlow!"), 1);
}

TEST_F(PipelineTest, RefusalsNameTheMember) {
  // Valid members are 0 to 9, so 10 is the first index past the end. The final group check proves
  // that refused calls changed nothing.
  pipeline->GroupSplit_OUT(10);
  pipeline->CloseMember(-1);
  EXPECT_FALSE(pipeline->IsTop(12));
  EXPECT_EQ(log.Count("CPipeline.GroupSplit_OUT(10): Reject, Invalid memberIndex, len=10!"), 1);
  EXPECT_EQ(log.Count("CPipeline.CloseMember(-1): Reject, Invalid memberIndex, len=10!"), 1);
  EXPECT_EQ(log.Count("CPipeline.IsTop(12) : Invalid memberIndex!"), 1);
  EXPECT_EQ(Groups(), (std::vector<G>{{-1, -1, 0, 9, ROOT}}));
}

TEST(PipelineControlTest, InitNumbersPipelinesAndRunsEveryGroup) {
  CPipelineControl control;
  // Forty is more than the bits of a 32-bit mask, so the indexes past 31 are exercised as well.
  // Item answers null one past the last.
  for (int i = 0; i < 40; ++i) {
    CPipeline& p = control.Add();
    p.m_maxMemberIndex = 2;
    p.m_flowFlags.assign(3, FlowFlag::NONE);
  }
  control.Init();
  EXPECT_EQ(control.Item(39)->m_debugPipelineIndex, 39);
  EXPECT_EQ(control.Item(40), nullptr);
  for (int i = 0; i < 40; ++i) control.Item(i)->SetTurnON(true);
  control.Run();
  control.AllTurnOFF();
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(control.Item(i)->TurnON());
}

// A cell keeps the pipelines it found through its board: taken over by
// another board, or given another cell's memberships, it must reach the
// pipelines of the board it now belongs to.
TEST_F(BoardTest, ACellReachesThePipelinesOfTheBoardItBelongsToNow) {
  // Two columns give two pipelines for each board, with the column number as index. The grids are
  // not initialised here, so the pipelines are set up and the owners assigned by hand.
  auto first = ColumnBoard(3, 2);
  auto second = ColumnBoard(3, 2);
  first->Pipelines().Init();
  second->Pipelines().Init();
  const auto turnedOn = [](const CMatchBoard& board) {
    return std::vector<bool>{board.Pipelines().Item(0)->TurnON(), board.Pipelines().Item(1)->TurnON()};
  };

  CGrid* cell = first->Item(1, 1);
  cell->__SetOwner(first.get());
  cell->PipelineTurnON();
  EXPECT_EQ(turnedOn(*first), (std::vector<bool>{false, true}));
  // Switching everything off between steps makes the next check show what the latest call alone
  // turned on.
  first->Pipelines().AllTurnOFF();
  cell->__SetOwner(second.get());
  cell->PipelineTurnON();
  EXPECT_EQ(turnedOn(*first), (std::vector<bool>{false, false})) << "a new owner";
  EXPECT_EQ(turnedOn(*second), (std::vector<bool>{false, true})) << "a new owner";

  second->Pipelines().AllTurnOFF();
  CGrid* source = first->Item(1, 0);
  source->__SetOwner(first.get());
  // Makes the source cell look up its pipelines on the first board before the graft, so it has
  // found ones that the target must not reuse.
  source->PipelineTurnON();
  first->Pipelines().AllTurnOFF();
  CGrid* target = second->Item(1, 1);
  target->__SetOwner(second.get());
  // The index comes from the source, column 0, and the board from the target: pipeline 0 of the
  // second board turns on and the first board stays off.
  target->_PipelineGraft(*source);
  EXPECT_EQ(turnedOn(*first), (std::vector<bool>{false, false})) << "memberships taken from another board's cell";
  EXPECT_EQ(turnedOn(*second), (std::vector<bool>{true, false})) << "memberships taken from another board's cell";
}

}  // namespace
