/*
 * Turns the flat mission rows into nested dictionaries through one shared template, while rewards
 * go through the unique-key helper instead.
 */
#include "game/shell/mission_table.h"

#include "game/shell/table_dictionaries.h"

namespace {

template <class TRow>
MissionDic<TRow> ByUIDAndLevel(const std::vector<TRow>& rows) {
  MissionDic<TRow> dic;
  // Indexing creates the level map for a new UID, and `emplace` leaves an existing level
  // untouched. Rows (7,1), (7,2), (7,1) give UID 7 two levels, with level 1 from the first row.
  for (const TRow& row : rows) dic[row.UID].emplace(row.Level, row);
  return dic;
}

}  // namespace

MissionDic<PersistentMissionDaily> PersistentMissionData::DailysToDic() const { return ByUIDAndLevel(Dailys); }

MissionDic<PersistentMissionWeek> PersistentMissionData::WeeksToDic() const { return ByUIDAndLevel(Weeks); }

MissionDic<PersistentMissionEventDaily> PersistentMissionData::EventDailysToDic() const {
  return ByUIDAndLevel(EventDailys);
}

MissionDic<PersistentMissionAchievement> PersistentMissionData::AchievementsToDic() const {
  return ByUIDAndLevel(Achievements);
}

std::optional<std::map<std::uint32_t, PersistentMissionReward>> PersistentMissionData::RewardsToDic() const {
  return ToUniqueDic<std::uint32_t>(
      Rewards, [](const PersistentMissionReward& row) { return row.UID; }, "PersistentMissionData", "Rewards", "UID");
}
