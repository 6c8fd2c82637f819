// Every row of the shipped stage tables (the regular stages, the favour
// missions' score stages, the witch world's stages): its scene is in the
// catalogue under the scene folder, and the stage built from the row and
// its mode's data row opens in its own mode and plays with the row's turns or
// time, and every animated unit it places links a skeleton whose data is
// shipped; the first row of each reaches its decision by taking the hint
// search's move each turn.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/shell/table_reader.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/anim/skeleton_animation.h"
#include "tests/match/modes/ladder_kit.h"
#include "tests/match/modes/modes_kit.h"

namespace {

using ladder_kit::ReadContent;

template <class TTable>
TTable ReadShipped(const std::string& file) {
  std::string error;
  std::optional<TTable> table = ParseTable<TTable>(ReadContent("tables/remote/" + file), &error);
  EXPECT_TRUE(table) << file << ": " << error;
  return table.value_or(TTable{});
}

std::set<std::string> CatalogueScenes() {
  std::set<std::string> scenes;
  const nlohmann::json catalog = nlohmann::json::parse(ReadContent("catalog.json"));
  for (const nlohmann::json& entry : catalog["entries"]) {
    if (entry["type"] == "Scene") scenes.insert(entry["address"].get<std::string>());
  }
  return scenes;
}

// The names of the units on the board whose presentation plays no
// skeleton: its controller links none, or the data it names is not shipped.
// A unit kind without one shows no change of state (a grill its level).
void AddUnitsWithoutSkeleton(const platform::GameObject& object, std::set<std::string>* without) {
  if (!object.ActiveInHierarchy()) return;
  for (platform::Component* c : object.Components()) {
    auto* ctrl = dynamic_cast<IMatchAnimController*>(c);
    if (ctrl == nullptr) continue;
    const platform::SkeletonAnimation* skel = ctrl->SkelAnim();
    if (skel == nullptr || platform::SkeletonAnimation::LoadByAddress(skel->SkeletonDataAddress()) == nullptr) {
      without->insert(object.Name());
    }
  }
  for (const platform::GameObject* child : object.Children()) AddUnitsWithoutSkeleton(*child, without);
}

struct TableCase {
  const char* name;
  const char* file;
  MatchModeType mode;
  MatchViewType view;
  std::size_t rows;  // what the shipped table holds; a lost row shows here
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.file; }

class ShippedStages : public ::testing::TestWithParam<TableCase> {};

TEST_P(ShippedStages, EveryRowOpensItsOwnSceneInItsModeAndPlaysToTheDecision) {
  const TableCase& c = GetParam();
  const MatchStageTable table = ReadShipped<MatchStageTable>(c.file);
  ASSERT_EQ(table.m_stageData.size(), c.rows);
  const std::set<std::string> scenes = CatalogueScenes();
  const auto regular = ReadShipped<MatchRegularDataTable>("regular_data_table.json");
  const auto timeScore = ReadShipped<MatchTimeScoreDataTable>("time_score_data_table.json");
  std::set<std::string> names;
  for (const CPersistentMatchStageData& row : table.m_stageData) {
    SCOPED_TRACE(row.m_sceneName);
    ASSERT_EQ(row.m_mode, c.mode);
    names.insert(row.m_sceneName);
    const std::optional<std::string> address = PomeloLogic::StageSceneAddress(row.m_sceneName);
    ASSERT_TRUE(address) << "a scene name of the safe characters";
    EXPECT_EQ(scenes.count(*address), 1u) << *address << " is not in the catalogue";

    CMatchStageDataPtr data;
    int turns = 0;
    if (c.mode == MatchModeType::TIME_SCORE) {
      std::string error;
      data = BuildTimeScoreStageData(row, timeScore, &error);
      ASSERT_TRUE(data) << error;
    } else {
      data = BuildRegularStageData(row, regular).data;
      ASSERT_TRUE(data);
      turns = regular.m_data.at(static_cast<std::size_t>(row.m_modeDataIndex)).m_turnCount;
    }
    modes_kit::CModeStage play(data, 5, true, c.view);
    ASSERT_TRUE(play.Open()) << "the stage never reached play";
    EXPECT_EQ(play.stage.m_options.scene, row.m_sceneName) << "the row's own scene was loaded";
    EXPECT_TRUE(__LOGIC_::IsPlaying());
    EXPECT_TRUE(__MODE_::IsStarted());
    EXPECT_TRUE(play.stage.BoardFull());
    if (c.mode == MatchModeType::TIME_SCORE) {
      ASSERT_NE(play.TimeScore(), nullptr) << "the score stage plays against the clock";
    } else {
      ASSERT_NE(play.Turn(), nullptr) << "the stage plays by turns";
    }
    if (MatchTurnModeBase* turn = play.Turn()) {
      EXPECT_EQ(turn->RemainTurn(), turns);
    }
    std::set<std::string> without;
    play.stage.world.ForEachRoot([&without](const platform::GameObject& root) { AddUnitsWithoutSkeleton(root, &without); });
    for (const std::string& unit : without) ADD_FAILURE() << unit << " plays no shipped skeleton";
    // The ladder is long: the first row is played on to its decision here,
    // a sample in the ladder test and every row by its check tool.
    if (names.size() != 1) continue;
    std::string why;
    ASSERT_TRUE(play.Autoplay(&why)) << why;
    if (MatchTurnModeBase* turn = play.Turn()) {
      EXPECT_TRUE(turn->RemainTurn() == 0 || turn->RemainGoal() == 0);
    }
  }
  EXPECT_EQ(names.size(), table.m_stageData.size()) << "each row plays a scene of its own";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ShippedStages,
    ::testing::Values(TableCase{"regular", "stage_table.json", MatchModeType::REGULAR, MatchViewType::BASIC, 76},
                      TableCase{"favour_missions", "favor_mission_stage_table.json", MatchModeType::TIME_SCORE,
                                MatchViewType::FAVOR_MISSION, 5},
                      TableCase{"witch_world", "witch_world_stage_table.json", MatchModeType::REGULAR,
                                MatchViewType::WITCH, 6}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

}  // namespace
