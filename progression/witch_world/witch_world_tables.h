#pragma once
// The witch world's tables: the witch stages by id, and the boards those
// stages play (a stage table of its own, rows addressed by the witch row's
// `m_stageIndex`). When the area loads, the player's stages are matched to
// their rows in play order, which fills the main screen's stage data.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/shell/match_stage_contract.h"
#include "game/shell/user_state_records.h"
#include "match/logic/match_game.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"

// "Assets/Contents/Remote/ScriptDatas/PersistentWitchWorldDataTBL"
struct PersistentWitchDataTable {
  static constexpr const char* kAddress = "Assets/Contents/Remote/ScriptDatas/PersistentWitchWorldDataTBL";
  std::vector<PersistentWitchWorldData> WitchTBL;
  FIELDS(WitchTBL)

  // Id -> row, in list order (the first row of an id wins).
  std::unordered_map<std::uint32_t, PersistentWitchWorldData> WitchToDic() const;
};

namespace witch_world {

inline constexpr const char* kStageTableAddress = "Assets/Contents/Remote/ScriptDatas/PersistentWitchWorldStageTBL";

struct StageRows {
  std::vector<PersistentWitchWorldData> witch;
  std::vector<CPersistentMatchStageData> match;
};

// The rows of the player's stages, in their order. The filling stops at the
// first stage whose id has no row or whose row names a board the stage
// table does not hold: the ladder shows the stages before it.
StageRows MatchStages(const std::vector<CUserWitchStageInfo>& stages, const PersistentWitchDataTable& witch,
                      const MatchStageTable& boards);

// Loads both tables and fills the main screen's stage data from the
// player's stages; a table that is missing or does not parse leaves both
// lists empty (with one error line).
platform::Routine Co_InitTable();

}  // namespace witch_world
