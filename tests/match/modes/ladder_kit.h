#pragma once
// One shipped stage played headless to its decision by the hint search's
// move each turn, over a seed: the regular ladder, the witch world's and the
// favour missions' stages, each built from its row of the shipped tables as
// the game builds it. Shared by the ladder test and the ladder check tool;
// knows nothing of the test framework: a failure is a text.
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/table_reader.h"
#include "match_engine/flow/block/match_skill.h"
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

// Two neighbouring special pieces swapped, as a player mixes them the
// moment a pair stands side by side: the first pair from the top left, the
// east neighbour before the south one; false when the board holds none.
inline bool SwapSkillPair(modes_kit::CModeStage& play) {
  CMatchBoard* board = play.stage.board;
  if (board == nullptr || play.stage.logic == nullptr) return false;
  const auto skillAt = [board](const CPoint& point) -> MatchSkill* {
    CGrid* cell = board->Item(point);
    MatchSkill* skill = cell != nullptr ? cell->Block<MatchSkill>() : nullptr;
    return skill != nullptr && skill->IsSwapable() && !skill->IsLockedAction() ? skill : nullptr;
  };
  for (int row = 0; row < play.stage.logic->RowNum; ++row) {
    for (int col = 0; col < play.stage.logic->ColNum; ++col) {
      MatchSkill* first = skillAt(CPoint(row, col));
      if (first == nullptr) continue;
      for (const CPoint& next : {CPoint(row, col + 1), CPoint(row + 1, col)}) {
        if (MatchSkill* second = skillAt(next)) {
          play.Base()->SwapTo(first, second);
          return true;
        }
      }
    }
  }
  return false;
}

// Plays a mix of two special pieces when two stand side by side, else the
// hint search's move, each turn until the stage decides, as the
// modes kit does, but as a player would when the hinted swap is refused
// (the board takes it back and the turn stays): another swap of two
// neighbouring blocks, drawn from the seed, until one is taken. False (with
// the reason) when the stage never decides. `until`, when given, is asked
// after every settled swap: true stops the play there (and answers true).
inline bool Autoplay(modes_kit::CModeStage& play, std::uint64_t seed, std::string* why, int maxActions = 3000,
                     const std::function<bool()>& until = {}) {
  std::uint64_t draw = seed * 6364136223846793005ull + 1442695040888963407ull;
  const auto next = [&draw](int below) {
    draw = draw * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((draw >> 33) % static_cast<std::uint64_t>(below));
  };
  const auto swapTurn = [&play] {
    MatchTurnModeBase* turn = play.Turn();
    return turn != nullptr ? turn->RemainTurn() : 0;
  };
  int refused = 0;
  for (int action = 0; action < maxActions && !play.Decided(); ++action) {
    if (__MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON()) {
      play.stage.runtime.Step(10);
      continue;
    }
    const int before = swapTurn();
    bool swapped = false;
    if (refused == 0) swapped = SwapSkillPair(play) || play.SwapHint();
    if (!swapped || refused > 0) {
      // A swap of a block with its east or south neighbour, both blocks.
      for (int tries = 0; tries < 200 && !swapped; ++tries) {
        const CPoint from(next(12), next(12));
        const CPoint to = next(2) == 0 ? CPoint(from.m_row, from.m_col + 1) : CPoint(from.m_row + 1, from.m_col);
        CGrid* a = play.stage.board->Item(from);
        CGrid* b = play.stage.board->Item(to);
        MatchBlock* first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
        MatchBlock* second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
        if (first == nullptr || second == nullptr) continue;
        play.Base()->SwapTo(first, second);
        swapped = true;
      }
    }
    if (!swapped) {
      play.stage.runtime.Step(10);
      continue;
    }
    if (play.Settle() < 0) {
      *why = "the board did not settle";
      return false;
    }
    if (until && until()) return true;
    // A score stage counts no turns: its hinted swaps are taken as they come.
    refused = play.Turn() == nullptr || play.Decided() || swapTurn() != before ? 0 : refused + 1;
  }
  for (int frame = 0; frame < 4000 && !play.Decided(); ++frame) play.stage.runtime.Step(1);
  if (!play.Decided()) *why = "no decision";
  return play.Decided();
}

// The running stage's record of a shipped row, as the game builds it; none
// (with the reason) when the row's data does not build.
inline CMatchStageDataPtr DataOf(const Table& table, const CPersistentMatchStageData& row, std::string* error) {
  if (table.mode == MatchModeType::TIME_SCORE) return BuildTimeScoreStageData(row, TimeScore(), error);
  CRegularStageBuild build = BuildRegularStageData(row, Regular());
  if (!build.data) *error = build.error;
  return build.data;
}

// The regular stage table's row of a scene; an empty row when none names it.
inline CPersistentMatchStageData RegularRow(const std::string& scene) {
  for (const CPersistentMatchStageData& row : Rows(Tables()[0])) {
    if (row.m_sceneName == scene) return row;
  }
  return {};
}

// The row played once on `seed`.
inline Play PlayRow(const Table& table, const CPersistentMatchStageData& row, std::uint64_t seed) {
  Play play;
  const CMatchStageDataPtr data = DataOf(table, row, &play.failure);
  if (!data) return play;
  modes_kit::CModeStage stage(data, seed, true, table.view);
  if (!stage.Open()) {
    play.failure = "the stage never reached play";
    return play;
  }
  if (!Autoplay(stage, seed, &play.failure)) return play;
  play.won = stage.views->successes > 0;
  if (table.mode == MatchModeType::TIME_SCORE) play.goalsLeft = " score " + std::to_string(stage.views->timeScore);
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
  std::string goalsLeft;  // of the lost plays (every play of a score stage), one play a "/"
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
    }
    if (!play.won || table.mode == MatchModeType::TIME_SCORE) record.goalsLeft += " /" + play.goalsLeft;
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
