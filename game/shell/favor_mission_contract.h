#pragma once
// What the shell reads of the town's favour-mission table and of the
// offline server's favour-mission record. The town and the offline server
// stand above the shell; these are the fields the game root binds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/favor_mission_ranking.h"
#include "game/shell/reward_records.h"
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

// Draw weights of CLAY_1, CLAY_2, ... by position, drawn from [0, m_total).
struct CPersistentFavorMissionRewardInfo {
  NPCKind m_kind = kNoNPCKind;
  std::vector<int> m_clays;
  int m_total = 0;

  FIELDS(m_kind, m_clays, m_total)
};

// A character and stage a week's favour mission is drawn from.
struct CPersistentFavorMissionRotationData {
  NPCKind m_kind = kNoNPCKind;
  std::uint32_t m_stageID = 0;

  FIELDS(m_kind, m_stageID)
};

// Clay draws for a score at or above the threshold.
struct CPersistentFavorMissionStageReward {
  std::uint32_t m_score = 0;
  int m_min = 0;
  int m_max = 0;

  FIELDS(m_score, m_min, m_max)
};

struct CPersistentFavorMissionStageRewardData {
  std::uint32_t m_stageUID = 0;
  std::vector<CPersistentFavorMissionStageReward> m_reward;

  FIELDS(m_stageUID, m_reward)
};

// What the race pays a rank band, shown on the ready popup's reward panel.
struct CPersistentFavorMissionRankReward {
  FMRankType m_type = FMRankType::ETC;
  CRewardInfo m_reward;

  bool operator==(const CPersistentFavorMissionRankReward&) const = default;
  FIELDS(m_type, m_reward)
};

// "Assets/Contents/Remote/ScriptDatas/FavorMissionTBL". The game root reads
// the missions and stages, the ready popup the rank rewards; the clay rewards, the rotation and the stage
// rewards are the offline server's, declared so the table reads whole.
struct PersistentFavorMissionTable {
  std::vector<CPersistentFavorMissionInfo> MissionTBL;
  std::vector<CPersistentFavorMissionStageData> StageTBL;
  std::vector<CPersistentFavorMissionRewardInfo> RewardTBL;
  std::vector<CPersistentFavorMissionRotationData> RotationTBL;
  std::vector<CPersistentFavorMissionStageRewardData> StageRewardTBL;
  std::vector<CPersistentFavorMissionRankReward> RankRewardTBL;  // one row per band, best first

  // Each kind occurs at most once; a repeated kind keeps the first row.
  std::map<NPCKind, CPersistentFavorMissionInfo> MissionToDic() const;

  FIELDS(MissionTBL, StageTBL, RewardTBL, RotationTBL, StageRewardTBL, RankRewardTBL)
};

// The offline database's favour-mission record.
struct UserFavorMissionInfo_DB {
  NPCKind m_kind = kNoNPCKind;
  std::uint32_t m_stageUID = 0;
  int m_index = 0;
  bool m_isClear = false;
  platform::UtcStamp UpdateStamp = platform::kMinStamp;
};
