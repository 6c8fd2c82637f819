#pragma once
// One witch-world stage's row and the row of the witch stage being played.
// The running row lives here, below the match, because the offline server's
// clear pays that row's reward; the match names the same slot
// (`MatchGame::m_witchData`).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/object/reflection.h"

// One witch-world stage's row: the title key, the witch's id (the server
// knows the stage by it), its difficulty, the witch points a clear wins
// and the index of its board in the witch stage table.
enum class WitchWorldDifficulty : std::int32_t { NORMAL = 0, FINAL = 1 };
struct PersistentWitchWorldData {
  std::uint32_t m_witchID = 0;
  std::string m_title;
  WitchWorldDifficulty m_difficulty = WitchWorldDifficulty::NORMAL;
  int m_rewardCount = 0;
  int m_stageLimit = 0;
  int m_weight = 0;
  int m_stageIndex = 0;
  FIELDS(m_witchID, m_title, m_difficulty, m_rewardCount, m_stageLimit, m_weight, m_stageIndex)
};

struct CRunningWitchStage {
  static inline std::optional<PersistentWitchWorldData> Row;
};
