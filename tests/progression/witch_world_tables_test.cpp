// The witch world's stage data: the player's stages matched to their witch
// rows and boards in play order, stopping at the first that has none; and
// the shipped tables hold a row and a board for every witch the offline
// server draws a ladder from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/shell/table_reader.h"
#include "progression/witch_world/witch_world_tables.h"

namespace {

// Rows keep the order they are given in and ids may repeat, so a case can hold two rows of one
// witch. The title comes from the id alone.
PersistentWitchDataTable Witches(std::vector<std::pair<std::uint32_t, int>> idAndBoard) {
  PersistentWitchDataTable table;
  for (const auto& [id, board] : idAndBoard) {
    PersistentWitchWorldData row;
    row.m_witchID = id;
    row.m_title = "T" + std::to_string(id);
    row.m_stageIndex = board;
    table.WitchTBL.push_back(row);
  }
  return table;
}

// Names carry the index: Boards(3) gives Board0 to Board2, so any m_stageIndex of 3 or more has no
// board.
MatchStageTable Boards(int n) {
  MatchStageTable table;
  for (int i = 0; i < n; ++i) {
    CPersistentMatchStageData row;
    row.m_sceneName = "Board" + std::to_string(i);
    table.m_stageData.push_back(row);
  }
  return table;
}

std::vector<CUserWitchStageInfo> Stages(std::vector<std::uint32_t> ids) {
  std::vector<CUserWitchStageInfo> out;
  for (const std::uint32_t id : ids) out.emplace_back(id, false);
  return out;
}

TEST(WitchWorldTables, StagesAreMatchedInPlayOrderUpToTheFirstWithoutRowOrBoard) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> stages;
    std::vector<std::string> titles;
    std::vector<std::string> boards;
  };
  // Witch 7 has two rows, both titled T7, so only the board tells which was used: Board1 for the
  // first, Board0 for the second. Witch 4 has a row, but its board 5 lies past the three boards.
  const PersistentWitchDataTable witches = Witches({{7, 1}, {3, 0}, {9, 2}, {4, 5}, {7, 0}});
  const MatchStageTable boards = Boards(3);
  const Case cases[] = {
      {"every stage known", {3, 7, 9}, {"T3", "T7", "T9"}, {"Board0", "Board1", "Board2"}},
      {"an unknown witch ends the list", {3, 8, 9}, {"T3"}, {"Board0"}},
      {"a board past the table ends the list", {9, 4, 3}, {"T9"}, {"Board2"}},
      {"the first row of an id wins", {7}, {"T7"}, {"Board1"}},
      {"no stages", {}, {}, {}},
  };
  for (const Case& c : cases) {
    // For stages 9, 4, 3 the match takes witch 9 with Board2, then finds witch 4 without a board.
    // Neither list gets an entry for it, and witch 3 is left out although it has both.
    const witch_world::StageRows rows = witch_world::MatchStages(Stages(c.stages), witches, boards);
    std::vector<std::string> titles, scenes;
    for (const auto& r : rows.witch) titles.push_back(r.m_title);
    for (const auto& r : rows.match) scenes.push_back(r.m_sceneName);
    EXPECT_EQ(titles, c.titles) << c.what;
    EXPECT_EQ(scenes, c.boards) << c.what;
  }
}

template <class T>
T ReadShipped(const char* file) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/tables/remote/" + file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<T> table = ParseTable<T>(text.str(), &error);
  // An ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
  // here and an empty table handed on.
  EXPECT_TRUE(table.has_value()) << file << ": " << error;
  return table.value_or(T{});
}

TEST(WitchWorldTables, TheShippedTablesCoverBothLaddersTheOfflineServerDraws) {
  const auto witches = ReadShipped<PersistentWitchDataTable>("witch_world_data_table.json");
  const auto boards = ReadShipped<MatchStageTable>("witch_world_stage_table.json");
  for (const std::vector<std::uint32_t>& ladder :
       {std::vector<std::uint32_t>{1, 2, 3, 4, 11}, std::vector<std::uint32_t>{6, 7, 8, 9, 12}}) {
    const witch_world::StageRows rows = witch_world::MatchStages(Stages(ladder), witches, boards);
    // Matching stops at the first gap, so five rows prove that each of the five ids has both a row
    // and a board. The assertion also guards back() against an empty list.
    ASSERT_EQ(rows.witch.size(), 5u);
    EXPECT_EQ(rows.witch.back().m_difficulty, WitchWorldDifficulty::FINAL) << "the ladder ends on its final witch";
    for (const PersistentWitchWorldData& row : rows.witch) {
      EXPECT_GT(row.m_rewardCount, 0) << row.m_witchID;
      EXPECT_FALSE(row.m_title.empty()) << row.m_witchID;
    }
  }
}

}  // namespace
