/*
 * Fills the main screen's two stage lists from the player's stages. Co_InitTable empties the
 * lists, loads the two tables one after the other, and gives them to MatchStages, whose rows it
 * moves into the lists shared through TownWitchWorldMain_UICtrl. Emptying first means a failed
 * load cannot leave rows from an earlier visit.
 */
#include "progression/witch_world/witch_world_tables.h"

#include <memory>
#include <optional>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "platform/text/format.h"
#include "progression/witch_world/witch_world_screens.h"
#include "ui/common/screen_ops.h"

std::unordered_map<std::uint32_t, PersistentWitchWorldData> PersistentWitchDataTable::WitchToDic() const {
  std::unordered_map<std::uint32_t, PersistentWitchWorldData> byId;
  // emplace leaves a row already stored under the id alone; an assignment would let the last
  // duplicate win.
  for (const PersistentWitchWorldData& row : WitchTBL) byId.emplace(row.m_witchID, row);
  return byId;
}

namespace witch_world {

StageRows MatchStages(const std::vector<CUserWitchStageInfo>& stages, const PersistentWitchDataTable& witch,
                      const MatchStageTable& boards) {
  StageRows rows;
  const auto byId = witch.WitchToDic();
  for (const CUserWitchStageInfo& stage : stages) {
    const auto row = byId.find(stage.m_witchUID);
    if (row == byId.end()) break;
    const int index = row->second.m_stageIndex;
    // With 5 boards the valid indexes are 0 to 4. The sign is tested first because -1 cast to
    // size_t becomes a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= boards.m_stageData.size()) {
      OpalLog::Error(platform::Format("[Pomelo] witch stage {0} names board {1} of {2}", stage.m_witchUID, index,
                                      boards.m_stageData.size()));
      break;
    }
    // Both lists grow together, so entry i of each belongs to the same stage.
    rows.witch.push_back(row->second);
    rows.match.push_back(boards.m_stageData[static_cast<std::size_t>(index)]);
  }
  return rows;
}

platform::Routine Co_InitTable() {
  TownWitchWorldMain_UICtrl::WitchData().clear();
  TownWitchWorldMain_UICtrl::MatchData().clear();
  auto witch = std::make_shared<std::optional<PersistentWitchDataTable>>();
  auto boards = std::make_shared<std::optional<MatchStageTable>>();
  {
    platform::Routine first = pomelo_screen::LoadTable(PersistentWitchDataTable::kAddress, witch);
    co_yield std::move(first);
  }
  {
    platform::Routine second = pomelo_screen::LoadTable(kStageTableAddress, boards);
    co_yield std::move(second);
  }
  // The game may have gone during the two waits, so it is checked again before its stages are
  // read.
  if (!*witch || !*boards || !PomeloGame::__IsExist()) co_return;
  StageRows rows = MatchStages(PomeloGame::MyWitchInfo().Stages, **witch, **boards);
  TownWitchWorldMain_UICtrl::WitchData() = std::move(rows.witch);
  TownWitchWorldMain_UICtrl::MatchData() = std::move(rows.match);
}

}  // namespace witch_world
