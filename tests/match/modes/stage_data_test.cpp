// The stage records the modes are built from and the live goal counter.
#include <gtest/gtest.h>

#include "match/modes/regular_stage_data.h"
#include "match/modes/weekly_challenge.h"
#include "match_engine/flow/stage/engine_state.h"
#include "tests/match/modes/modes_kit.h"

namespace {

using modes_kit::GoalOf;
using modes_kit::RowOf;
using modes_kit::StageRowOf;

// These tests fill table rows in code, pass them to the stage builders or the goal counter, and
// check what comes out. A builder answers with a finished record, or with no record and an error
// text. The goal counter wraps a finished goal and then changes with each call, so the order of
// calls in its tests matters. The goal flag table and the play state are static and shared by the
// whole process, so the tests that touch them put them back at the end.
TEST(RegularStageData, GoalKindsAreKeptInAscendingOrderAndOnlyWhenTheyListTypes) {
  // The index in m_typeTable is the goal kind. Kind 3 is filled first and kind 1 second, while the
  // other slots stay empty, so the two entries expected below prove both the sorting and the
  // skipping of empty kinds.
  CPersistentMatchRegularGoal goal = GoalOf(20, 3, {1});
  goal.m_typeTable[1].m_types = {4, 2};
  const CMatchRegularGoal made(goal);
  ASSERT_EQ(made.m_kindTable.size(), 2u);
  EXPECT_EQ(made.m_kindTable[0].m_goalKind, 1) << "BRICK first";
  // Only the kinds are sorted. The types inside a kind keep their authored order, so 4 stays ahead
  // of 2.
  EXPECT_EQ(made.m_kindTable[0].m_goalTypes, (std::vector<int>{4, 2}));
  EXPECT_EQ(made.m_kindTable[1].m_goalKind, 3);
}

TEST(RegularStageData, ARowIsCopiedSoTheRecordOutlivesTheTable) {
  auto table = std::make_unique<MatchRegularDataTable>();
  table->m_data.push_back(RowOf(7, {GoalOf(10, 1, {3})}));
  table->m_data[0].m_Star2 = 3;
  table->m_data[0].m_Star3 = 6;
  CPersistentMatchStageData row = StageRowOf(MatchModeType::REGULAR);
  const CRegularStageBuild build = BuildRegularStageData(row, *table);
  // The table is on the heap so that it can be destroyed before the record is read. A record that
  // still pointed into the row would then read freed memory.
  table.reset();
  ASSERT_TRUE(build.data) << build.error;
  EXPECT_EQ(build.data->m_turnCount, 7);
  EXPECT_EQ(build.data->Star2, 3);
  EXPECT_EQ(build.data->Star3, 6);
  ASSERT_EQ(build.data->m_goals.size(), 1u);
  EXPECT_EQ(build.data->m_goals[0].m_kindTable[0].m_goalTypes, (std::vector<int>{3}));
}

TEST(RegularStageData, ARepeatedGoalPairOrARowOutsideTheTableIsRefusedWithItsReason) {
  MatchRegularDataTable table;
  // The two goals overlap in one pair only, kind 1 with type 3. Type 2 of the second goal is no
  // repeat, so the error has to name type 3, and it counts goals from zero.
  table.m_data.push_back(RowOf(7, {GoalOf(10, 1, {3}), GoalOf(5, 1, {2, 3})}));
  CPersistentMatchStageData row = StageRowOf(MatchModeType::REGULAR);
  const CRegularStageBuild repeated = BuildRegularStageData(row, table);
  EXPECT_FALSE(repeated.data);
  EXPECT_NE(repeated.error.find("/m_data/0: goal 1 repeats kind 1 type 3"), std::string::npos) << repeated.error;
  row.m_modeDataIndex = 4;
  const CRegularStageBuild outside = BuildRegularStageData(row, table);
  EXPECT_FALSE(outside.data);
  EXPECT_NE(outside.error.find("names row 4 of 1"), std::string::npos) << outside.error;
}

TEST(GoalCounter, CountTotalAndShortageFollowTheShortageRule) {
  CPersistentMatchRegularGoal authored = GoalOf(20, 1, {0});
  CMatchRegularGoalData fresh(CMatchRegularGoal(authored), 0);
  EXPECT_EQ(fresh.Count(), 20);
  EXPECT_EQ(fresh.Total(), 0);
  EXPECT_EQ(fresh.Shortage(), 20);
  EXPECT_FALSE(fresh.IsReached());

  authored.m_goalCount = 3;
  CMatchRegularGoalData goal(CMatchRegularGoal(authored), 1);
  // The shortage is the count minus the total, but not below zero: 3 wanted and 5 present gives 0,
  // and after three removals 3 - 2 gives 1.
  for (int i = 0; i < 5; ++i) goal.IncTotal();
  EXPECT_EQ(goal.Shortage(), 0);
  for (int i = 0; i < 3; ++i) goal.DecTotal();
  EXPECT_EQ(goal.Shortage(), 1);
  std::vector<int> told;
  // The listener joins after the totals have changed, so the list holds only the changes of the
  // goal count made below.
  goal.m_onChangedGoal += VoidDelegate<int>([&told](int count) { told.push_back(count); });
  EXPECT_FALSE(goal.DecGoal());
  EXPECT_FALSE(goal.DecGoal());
  // DecGoal returns true on the step that brings the count to zero, here the third from 3. IncGoal
  // then lifts it to 1 and returns false, but listeners still hear of it.
  EXPECT_TRUE(goal.DecGoal());
  EXPECT_TRUE(goal.IsReached());
  EXPECT_FALSE(goal.IncGoal());
  EXPECT_EQ(told, (std::vector<int>{2, 1, 0, 1}));
}

TEST(GoalCounter, AReachedGoalClearsTheGoalTableFlagsOfEveryPair) {
  __GOAL_::__Config({__GOAL_::Row(4), __GOAL_::Row(7), __GOAL_::Row(16), __GOAL_::Row(8), __GOAL_::Row(12),
                     __GOAL_::Row(6), __GOAL_::Row(2), __GOAL_::Row(11)});
  __GOAL_::Bricks()[2] = true;
  __GOAL_::Tiles()[0] = true;
  __GOAL_::Bricks()[5] = true;
  // The goal lists kind 1 type 2 and kind 3 type 0, which match the flags Bricks()[2] and
  // Tiles()[0]. Bricks()[5] belongs to neither pair.
  CPersistentMatchRegularGoal authored = GoalOf(1, 1, {2});
  authored.m_typeTable[3].m_types = {0};
  CMatchRegularGoalData(CMatchRegularGoal(authored), 0).MarkGoalTable();
  EXPECT_FALSE(__GOAL_::Bricks()[2]);
  EXPECT_FALSE(__GOAL_::Tiles()[0]);
  EXPECT_TRUE(__GOAL_::Bricks()[5]) << "another goal's flag stays";
  __GOAL_::ClearTable();
}

// Records each count passed to UpdateRemainTurn, in order, so a test can tell a missing call from
// a repeated one. The other callbacks do nothing or return a neutral value.
class CTurnsShown final : public IMatchRegularViewMain {
 public:
  glm::vec3 GoalPosition() const override { return {}; }
  void UpdateRemainTurn(int count) override { shown.push_back(count); }
  void UpdateGoalPiece(const CMatchRegularGoalData&) override {}
  void OnReachedGoalProjectile(const CMatchRegularGoalData&) override {}
  void OnBoosterAction() override {}
  void StartShuffleUI(const VoidDelegate<>&) override {}
  bool ConsumeMagicSpheres() override { return false; }
  std::vector<int> shown;
};

TEST(RemainTurnJob, ShowsItsCountOnceItsTimeHasComeAndOnlyWhileTheStagePlays) {
  CTurnsShown view;
  __LOGIC_::Reset();
  CUpdateRemainTurnUIJob job(2.0f, &view, 4);
  EXPECT_FALSE(job.Run(1.5f));
  __LOGIC_::Play();
  // The bound is inclusive: a job due at 2.0 runs at exactly 2.0.
  EXPECT_TRUE(job.Run(2.0f));
  EXPECT_EQ(view.shown, (std::vector<int>{4}));
  __LOGIC_::Quit();
  CUpdateRemainTurnUIJob late(1.0f, &view, 3);
  // True means the job is finished, not that the count was shown. After Quit the job still ends,
  // but the view is left alone.
  EXPECT_TRUE(late.Run(5.0f));
  EXPECT_EQ(view.shown, (std::vector<int>{4})) << "the stage no longer plays";
  __LOGIC_::Reset();
}

TEST(WeeklyStageData, TheFirstRowOfTheStageNameIsUsedAndAMissingOneGivesNone) {
  WeeklyChallengeTable table;
  // The three lists are parallel: entry i of stage, m_Goals and assistant describes one stage.
  // Both rows share a name and differ in turns, so 11 shows that the first was taken.
  for (const int turns : {11, 22}) {
    CPersistentMatchStageData row = StageRowOf(MatchModeType::WEEKLY_CHALLENGE);
    row.m_sceneName = "Week_A";
    table.stage.push_back(row);
    table.m_Goals.push_back(RowOf(turns, {GoalOf(5, 1, {1})}));
    table.assistant.push_back(MatchAssistant::TIRSA);
  }
  std::string error;
  const auto data = GetWeeklyChallengeStageData("Week_A", table, &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->m_turnCount, 11);
  EXPECT_EQ(data->m_assistant, MatchAssistant::TIRSA);
  EXPECT_EQ(data->m_mode, MatchModeType::WEEKLY_CHALLENGE);
  EXPECT_FALSE(GetWeeklyChallengeStageData("week_a", table, &error)) << "names are compared exactly";
  table.m_Goals.clear();
  EXPECT_FALSE(GetWeeklyChallengeStageData("Week_A", table, &error)) << "a row without its goals";
}

TEST(TimeScoreStageData, TheRecordKeepsItsRowIndexTimeAndThresholds) {
  MatchTimeScoreDataTable table;
  // Rows 0 and 1 keep their default values, so row 1 later serves as the row with an empty score
  // table.
  table.m_data.resize(3);
  table.m_data[2].m_goalSec = 60;
  table.m_data[2].m_scoreTable = {{5000}, {9000}};
  CPersistentMatchStageData row = StageRowOf(MatchModeType::TIME_SCORE);
  row.m_modeDataIndex = 2;
  std::string error;
  const auto data = std::dynamic_pointer_cast<CMatchTimeScoreStageData>(BuildTimeScoreStageData(row, table, &error));
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->m_dataIndex, 2);
  EXPECT_EQ(data->m_goalSec, 60);
  EXPECT_EQ(data->m_scoreTable.front().m_score, 5000);
  row.m_modeDataIndex = 1;
  EXPECT_FALSE(BuildTimeScoreStageData(row, table, &error)) << "no clear threshold";
  // A negative index must be refused before it is used to reach into the table.
  row.m_modeDataIndex = -1;
  EXPECT_FALSE(BuildTimeScoreStageData(row, table, &error));
}

}  // namespace
