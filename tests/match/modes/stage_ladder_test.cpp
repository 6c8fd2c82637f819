// The shipped stage ladder: enough regular stages to reach every feature the
// game opens by stage, the goal kinds of the regular mode each the goal of a
// stage, enough witch-world and favour stages, and a sample of the stages
// played to its decision by the hint search's move (bench_match_ladder
// checks every stage's win rate over 20 seeds in Release). The table of the plays is written to the test's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "tests/match/modes/ladder_kit.h"
#include "town/world/town_menu.h"

namespace {

TEST(StageLadder, ReachesEveryStageUnlockAndCountsEveryGoalKind) {
  const std::vector<CPersistentMatchStageData> regular = ladder_kit::Rows(ladder_kit::Tables()[0]);
  ASSERT_GE(regular.size(), 40u);
  // A stage reached is one past the last cleared: the weekly challenge's
  // gate needs that many stages cleared and one more to stand on.
  EXPECT_GT(static_cast<int>(regular.size()), TownMenu_UICtrl::__WEEKLYCHALLENGE_LOCK_STAGE);
  EXPECT_GT(static_cast<int>(regular.size()), TownMenu_UICtrl::kAttendanceUnlockStage);
  EXPECT_GE(ladder_kit::Rows(ladder_kit::Tables()[1]).size(), 6u);
  EXPECT_GE(ladder_kit::Rows(ladder_kit::Tables()[2]).size(), 5u);
  std::set<std::size_t> kinds;
  for (const CPersistentMatchStageData& row : regular) {
    const auto& data = ladder_kit::Regular().m_data.at(static_cast<std::size_t>(row.m_modeDataIndex));
    for (const auto& goal : data.m_goals) {
      for (std::size_t kind = 0; kind < goal.m_typeTable.size(); ++kind) {
        if (!goal.m_typeTable[kind].Types().empty()) kinds.insert(kind);
      }
    }
  }
  for (std::size_t kind = 0; kind <= static_cast<std::size_t>(MatchGoalKind::FUSION); ++kind) {
    EXPECT_EQ(kinds.count(kind), 1u) << "no stage asks for goal kind " << kind;
  }
}

// The short form of the level check: a sample of the shipped stages (every
// seventh regular one from the first, and the first of the witch world's and
// the favour missions' later stages) over one seed each, played to a
// decision without a fault.
TEST(StageLadder, ASampleOfTheShippedStagesPlaysToItsDecision) {
  std::printf("| stage | win rate | mean turns left |\n|---|---|---|\n");
  for (const ladder_kit::Table& table : ladder_kit::Tables()) {
    const std::vector<CPersistentMatchStageData> rows = ladder_kit::Rows(table);
    const std::size_t step = table.mode == MatchModeType::REGULAR && table.view == MatchViewType::BASIC ? 7 : 3;
    for (std::size_t at = 0; at < rows.size(); at += step) {
      SCOPED_TRACE(rows[at].m_sceneName);
      const ladder_kit::Record record = ladder_kit::PlaySeeds(table, rows[at], 1);
      EXPECT_EQ(record.failure, "");
      std::printf("%s\n", ladder_kit::Line(record).c_str());
      std::fflush(stdout);
    }
  }
}

}  // namespace
