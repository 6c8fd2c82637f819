#pragma once
// One shipped stage played headless to its decision by the hint search's
// move each turn, over a seed: the regular ladder, the witch world's and the
// favour missions' stages, each built from its row of the shipped tables as
// the game builds it. Shared by the ladder test and the ladder check tool;
// knows nothing of the test framework: a failure is a text.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/table_reader.h"
#include "tests/match/modes/modes_kit.h"

namespace ladder_kit {

struct Table {
  const char* name;
  const char* file;
  MatchModeType mode;
  MatchViewType view;
};

inline const std::vector<Table>& Tables() {
  static const std::vector<Table> tables{
      {"regular", "stage_table.json", MatchModeType::REGULAR, MatchViewType::BASIC},
      {"witch", "witch_world_stage_table.json", MatchModeType::REGULAR, MatchViewType::WITCH},
      {"favour", "favor_mission_stage_table.json", MatchModeType::TIME_SCORE, MatchViewType::FAVOR_MISSION}};
  return tables;
}

inline std::string ReadContent(const std::string& rel) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/" + rel);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class TTable>
TTable ReadShipped(const std::string& file) {
  return ParseTable<TTable>(ReadContent("tables/remote/" + file), nullptr).value_or(TTable{});
}

inline const MatchRegularDataTable& Regular() {
  static const MatchRegularDataTable table = ReadShipped<MatchRegularDataTable>("regular_data_table.json");
  return table;
}

inline const MatchTimeScoreDataTable& TimeScore() {
  static const MatchTimeScoreDataTable table = ReadShipped<MatchTimeScoreDataTable>("time_score_data_table.json");
  return table;
}

inline std::vector<CPersistentMatchStageData> Rows(const Table& table) {
  return ReadShipped<MatchStageTable>(table.file).m_stageData;
}

struct Play {
  bool won = false;
  int turnsLeft = 0;
  std::string goalsLeft;  // what each goal still asked for at the end
  std::string failure;
};

// The row played once on `seed`.
inline Play PlayRow(const Table& table, const CPersistentMatchStageData& row, std::uint64_t seed) {
  Play play;
  CMatchStageDataPtr data;
  if (table.mode == MatchModeType::TIME_SCORE) {
    std::string error;
    data = BuildTimeScoreStageData(row, TimeScore(), &error);
    if (!data) play.failure = error;
  } else {
    CRegularStageBuild build = BuildRegularStageData(row, Regular());
    data = build.data;
    if (!data) play.failure = build.error;
  }
  if (!data) return play;
  modes_kit::CModeStage stage(data, seed, true, table.view);
  if (!stage.Open()) {
    play.failure = "the stage never reached play";
    return play;
  }
  if (!stage.Autoplay(&play.failure)) return play;
  play.won = stage.views->successes > 0;
  if (MatchTurnModeBase* turn = stage.Turn()) {
    play.turnsLeft = turn->RemainTurn();
    for (const auto& goal : turn->GoalTable()) play.goalsLeft += " " + std::to_string(goal->Count());
  }
  return play;
}

struct Record {
  std::string scene;
  int plays = 0;
  int wins = 0;
  int turnsLeft = 0;  // summed over the won plays
  std::string goalsLeft;  // of the lost plays, one play a "/"
  std::string failure;
  double WinRate() const { return plays > 0 ? static_cast<double>(wins) / plays : 0.0; }
  double MeanTurnsLeft() const { return wins > 0 ? static_cast<double>(turnsLeft) / wins : 0.0; }
};

// The row over seeds 1..seeds.
inline Record PlaySeeds(const Table& table, const CPersistentMatchStageData& row, int seeds) {
  Record record;
  record.scene = row.m_sceneName;
  for (int seed = 1; seed <= seeds && record.failure.empty(); ++seed) {
    const Play play = PlayRow(table, row, static_cast<std::uint64_t>(seed) * 7919u);
    if (!play.failure.empty()) {
      record.failure = "seed " + std::to_string(seed) + ": " + play.failure;
      break;
    }
    ++record.plays;
    if (play.won) {
      ++record.wins;
      record.turnsLeft += play.turnsLeft;
    } else {
      record.goalsLeft += " /" + play.goalsLeft;
    }
  }
  return record;
}

// A table row: "| stage | win rate | mean turns left |".
inline std::string Line(const Record& r) {
  char text[160];
  std::snprintf(text, sizeof text, "| %s | %d/%d (%.0f%%) | %.1f |", r.scene.c_str(), r.wins, r.plays,
                100.0 * r.WinRate(), r.MeanTurnsLeft());
  return text;
}

}  // namespace ladder_kit
