/*
 * Copies the mission rows into a map ordered by kind, so the result outlives the table.
 */
#include "game/shell/favor_mission_contract.h"

std::map<NPCKind, CPersistentFavorMissionInfo> PersistentFavorMissionTable::MissionToDic() const {
  std::map<NPCKind, CPersistentFavorMissionInfo> dic;
  for (const CPersistentFavorMissionInfo& info : MissionTBL) dic.emplace(info.m_kind, info);
  return dic;
}
