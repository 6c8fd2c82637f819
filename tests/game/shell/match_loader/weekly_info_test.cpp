// The town's copy of the week's challenge built from the server's answer
// and the shipped weekly table.
#include <gtest/gtest.h>

#include "game/shell/match_loader/weekly_challenge_info.h"
#include "match/modes/weekly_challenge.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/log_recorder.h"

namespace {

// Runs the builder's routine to its end and looks at the copy it hands to its callback, at what
// the game root keeps and at the log. The routine reads the shipped weekly table, so stage names
// in the answers are matched against real rows. One test uses a stage the table has, the other one
// it does not.
class WeeklyInfo : public ShellTest {
 protected:
  std::optional<WeeklyChallengeInfo> Build(const CMyWeeklyChallengeInfo& answer) {
    // Shared with the callback, so the target lives as long as the routine may call it. It stays
    // empty if the callback never runs, which the tests check first.
    auto built = std::make_shared<std::optional<WeeklyChallengeInfo>>();
    EXPECT_TRUE(RunToEnd(*game, CWeeklyChallengeInfoBuilder::Co_Build(
                                    answer, [built](const WeeklyChallengeInfo& info) { *built = info; })));
    return *built;
  }
  // Members are initialised in this order, so the recorder starts after the boot and holds just
  // what follows it.
  PomeloGame* game = &Boot();
  LogRecorder log;
};

}  // namespace

TEST_F(WeeklyInfo, TheAnswerBecomesTheTownsCopyWithTheStageOfTheWeeklyTable) {
  CMyWeeklyChallengeInfo answer;
  answer.id_week = 31;
  answer.stage = "Stage_0001";
  answer.score_levels = "100:200:300";
  // 250 reaches 100 and 200 but not 300, which makes the score level 2.
  answer.best_score = 250;
  // Split at the colons into the separate costs, the first being cost1 and the third cost3.
  answer.cost = "gold_500:ruby_20:ad";
  answer.str_add_rwd = "3_1";
  const std::optional<WeeklyChallengeInfo> info = Build(answer);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->idweek, 31);
  EXPECT_EQ(info->scoreLevel, 2);
  EXPECT_EQ(info->cost1, "gold_500");
  EXPECT_EQ(info->cost3, "ad");
  // The copy holds the stage through a base type; the cast also proves that the record is of the
  // weekly kind.
  const auto* stage = dynamic_cast<const WeeklyChallengeStageData*>(info->stageData.get());
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->m_sceneName, "Stage_0001");
  EXPECT_EQ(stage->m_mode, MatchModeType::WEEKLY_CHALLENGE);
  EXPECT_EQ(stage->m_turnCount, 20);
  EXPECT_EQ(stage->m_assistant, MatchAssistant::POMELO);
  // The game root keeps the answer and the copy.
  EXPECT_EQ(PomeloGame::MyWeeklyChallengeInfoOri().id_week, 31);
  // The pointers are equal, so the root's copy and the one handed out share a single stage record.
  EXPECT_EQ(PomeloGame::MyWeeklyChallengeInfo().stageData, info->stageData);
}

TEST_F(WeeklyInfo, AStageTheTableDoesNotHaveLeavesTheCopyWithoutAStageRecord) {
  CMyWeeklyChallengeInfo answer;
  answer.stage = "Stage_9999";
  answer.score_levels = "100:200";
  // Above both levels the result is 2, as many as there are levels.
  answer.best_score = 301;
  const std::optional<WeeklyChallengeInfo> info = Build(answer);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->scoreLevel, 2);
  // The copy is still delivered, so users of it must allow for a missing stage.
  EXPECT_EQ(info->stageData, nullptr);
  EXPECT_TRUE(log.Contains("WeeklyChallengeTableTBL: no stage row is named \"Stage_9999\""));
}
