// Stages of every mode, their records made from the sample tables, played
// by taking the hint search's move each turn until they reach their end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/shell/table_reader.h"
#include "match/logic/skill_projectiles.h"
#include "tests/match/modes/modes_kit.h"
#include "tests/support/log_recorder.h"

namespace {

// Sample tables are read from the source tree and turned into stage records in two ways. The first
// test goes through the registered makers, which answer through a callback while the runtime is
// stepped. The parameterized test calls the builders directly, plays each record under two seeds
// and then inspects the settled board for leftovers. The makers are static, so the first test has
// to unregister them when it is done.
template <class TTable>
TTable ReadSample(const std::string& file) {
  // The stream is not checked here: a file that does not open hands an empty text to ParseTable.
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<TTable> table = ParseTable<TTable>(text.str(), &error);
  EXPECT_TRUE(table) << file << ": " << error;
  // A fatal gtest assertion cannot be used in a function that returns a value, so a failed parse
  // is recorded above and the caller goes on with an empty table.
  return table.value_or(TTable{});
}

CPersistentMatchStageData Row(MatchModeType mode, int index) {
  CPersistentMatchStageData row = modes_kit::StageRowOf(mode);
  row.m_modeDataIndex = index;
  return row;
}

TEST(StageRecordMakers, TheTablesAnswerOnceWithTheRecordOrWithNoneAfterOneErrorLine) {
  pomelo_stage::CPomeloStage stage;
  RegisterStageDataMakers();
  LogRecorder log;
  const auto make = [&stage](const CPersistentMatchStageData& row, bool timeScore) {
    // The list is shared with the callback, so an answer that came after the ten frames would
    // still write to live memory.
    auto answers = std::make_shared<std::vector<CMatchStageDataPtr>>();
    const VoidDelegate<CMatchStageDataPtr> done([answers](CMatchStageDataPtr data) { answers->push_back(data); });
    if (timeScore) {
      CMatchTimeScoreStageData::Make(row, done);
    } else {
      CMatchRegularStageData::Make(row, done);
    }
    // Frames are stepped only while no answer has come. The limit of ten makes a lost answer fail
    // on the size check instead of hanging the test.
    for (int frame = 0; frame < 10 && answers->empty(); ++frame) stage.runtime.Step(1);
    return *answers;
  };
  const auto regular = make(Row(MatchModeType::REGULAR, 1), false);
  ASSERT_EQ(regular.size(), 1u);
  const auto* data = dynamic_cast<const CMatchRegularStageData*>(regular[0].get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_turnCount, 18);
  EXPECT_EQ(data->m_goals.size(), 2u);
  const auto timeScore = make(Row(MatchModeType::TIME_SCORE, 1), true);
  ASSERT_EQ(timeScore.size(), 1u);
  EXPECT_EQ(dynamic_cast<const CMatchTimeScoreStageData*>(timeScore[0].get())->m_goalSec, 45);

  // Clearing the log ties the message checked below to the bad row alone.
  log.Clear();
  const auto bad = make(Row(MatchModeType::REGULAR, 99), false);
  ASSERT_EQ(bad.size(), 1u) << "a bad row index still answers";
  EXPECT_EQ(bad[0], nullptr);
  // The line carries the sample table's size: with 80 rows the valid indices are 0 to 79. Adding
  // or removing a row in the table changes this text.
  EXPECT_TRUE(log.Contains("PersistentRegularDataTable: stage \"Stage_0001\" names row 99 of 80"));
  CMatchRegularStageData::__SetMaker(nullptr);
  CMatchTimeScoreStageData::__SetMaker(nullptr);
}

// Mode and view are separate because one mode can be played under several views, as the regular
// and witch cases show. The name also becomes the test's suffix, so it must be unique and hold
// only letters, digits and underscores.
struct SoakCase {
  const char* name;
  MatchModeType mode;
  MatchViewType view;
  int row;
};

class StageSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(StageSoak, EveryModePlaysASampleStageToItsEnd) {
  const SoakCase& c = GetParam();
  CMatchStageDataPtr data;
  if (c.mode == MatchModeType::REGULAR) {
    const auto table = ReadSample<MatchRegularDataTable>("regular_data_table.json");
    data = BuildRegularStageData(Row(c.mode, c.row), table).data;
  } else if (c.mode == MatchModeType::TIME_SCORE) {
    std::string error;
    data = BuildTimeScoreStageData(Row(c.mode, c.row), ReadSample<MatchTimeScoreDataTable>("time_score_data_table.json"),
                                   &error);
  } else {
    std::string error;
    // A weekly stage is looked up by its scene name, so the case's row number plays no part here.
    data = GetWeeklyChallengeStageData("Stage_0001", ReadSample<WeeklyChallengeTable>("weekly_challenge_table.json"),
                                       &error);
  }
  ASSERT_TRUE(data) << c.name;
  for (const std::uint64_t seed : {3u, 11u}) {
    // The stage is built anew for each seed, while both runs share the one record.
    modes_kit::CModeStage play(data, seed, true, c.view);
    ASSERT_TRUE(play.Open()) << c.name;
    std::string why;
    EXPECT_TRUE(play.Autoplay(&why)) << c.name << " seed " << seed << ": " << why;
    // Turn() may give null, and then this check is skipped. A stage that counts turns may end
    // either way, with no turns left or with no goals left, so one of the two being zero is
    // enough.
    if (MatchTurnModeBase* turn = play.Turn()) {
      EXPECT_TRUE(turn->RemainTurn() == 0 || turn->RemainGoal() == 0) << c.name;
    }
    // The special pieces fired on the way flew with the stage's own
    // projectiles, and none is left in the air or holding a cell.
    ASSERT_GT(play.stage.StepUntilSettled(), 0) << c.name;
    int flying = 0;
    play.stage.world.ForEachRoot([&flying](platform::GameObject& root) {
      for (auto* m : root.GetComponentsInChildren<MatchMissileProjectile>(true)) {
        // A projectile counts as flying only when it has a parent and is active in the hierarchy.
        // One that is parentless or inactive is not counted.
        flying += m->GetGameObject().Parent() != nullptr && m->GetGameObject().ActiveInHierarchy() ? 1 : 0;
      }
      for (auto* a : root.GetComponentsInChildren<MatchAirplaneProjectile>(true)) {
        flying += a->GetGameObject().Parent() != nullptr && a->GetGameObject().ActiveInHierarchy() ? 1 : 0;
      }
    });
    EXPECT_EQ(flying, 0) << c.name << " seed " << seed;
    for (int row = 0; row < 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        const CGrid* cell = play.stage.board->Item(row, col);
        // A board position may have no cell, and there is then no flag to check.
        if (cell == nullptr) continue;
        EXPECT_TRUE(cell->IsFlagOFF(MatchGridFlag::LOCK_ON_REF)) << c.name << " " << row << "," << col;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SampleTables, StageSoak,
                         ::testing::Values(SoakCase{"regular", MatchModeType::REGULAR, MatchViewType::BASIC, 2},
                                           SoakCase{"witch", MatchModeType::REGULAR, MatchViewType::WITCH, 0},
                                           SoakCase{"weekly", MatchModeType::WEEKLY_CHALLENGE,
                                                    MatchViewType::WEEKLY_CHALLENGE, 0},
                                           SoakCase{"time_score", MatchModeType::TIME_SCORE,
                                                    MatchViewType::FAVOR_MISSION, 1}),
                         [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

}  // namespace
