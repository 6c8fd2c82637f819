#pragma once
// What the shell reads of the town's favour-mission table and of the
// offline server's favour-mission record. The town and the offline server
// stand above the shell; these are the fields the game root binds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"
#include "platform/text/stamp.h"

struct CPersistentFavorMissionData {
  std::string m_cutScene;
  std::string m_rewardScene;
  std::string m_title;

  FIELDS(m_cutScene, m_rewardScene, m_title)
};

struct CPersistentFavorMissionInfo {
  NPCKind m_kind = kNoNPCKind;
  std::vector<CPersistentFavorMissionData> m_datas;  // the character's missions in order

  FIELDS(m_kind, m_datas)
};

struct CPersistentFavorMissionStageData {
  std::uint32_t m_stageUID = 0;
  int m_stageIndex = 0;  // into the favour stage table's stage list

  FIELDS(m_stageUID, m_stageIndex)
};

// "Assets/Contents/Remote/ScriptDatas/FavorMissionTBL": the lists the game
// root reads.
struct PersistentFavorMissionTable {
  std::vector<CPersistentFavorMissionInfo> MissionTBL;
  std::vector<CPersistentFavorMissionStageData> StageTBL;

  // Each kind occurs at most once; a repeated kind keeps the first row.
  std::map<NPCKind, CPersistentFavorMissionInfo> MissionToDic() const;

  FIELDS(MissionTBL, StageTBL)
};

// The offline database's favour-mission record.
struct UserFavorMissionInfo_DB {
  NPCKind m_kind = kNoNPCKind;
  std::uint32_t m_stageUID = 0;
  int m_index = 0;
  bool m_isClear = false;
  platform::UtcStamp UpdateStamp = platform::kMinStamp;
};
