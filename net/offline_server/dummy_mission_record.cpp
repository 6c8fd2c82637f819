/*
 * Tracks progress and taken rewards for daily, weekly, event and achievement missions, and copies
 * them out as CPomeloMissionInfo lists. Daily, weekly and event entries carry their own progress
 * value, while achievements read theirs from counters shared by condition. The update calls add
 * progress, the getters report it, and the reward-state calls mark entries as taken or move an
 * achievement to its next level. Each list is optional, and a missing one reads as empty and
 * ignores updates. Nothing here writes the save, so the caller has to do that after a change.
 */
#include <algorithm>

#include "net/offline_server/dummy_db.h"

namespace {

// Copies in list order. TData needs a value of its own, which is why achievements do not go
// through here.
template <class TData>
std::vector<CPomeloMissionInfo> ToInfos(const std::optional<std::vector<TData>>& list) {
  std::vector<CPomeloMissionInfo> infos;
  if (!list) return infos;
  for (const TData& d : *list) infos.push_back(CPomeloMissionInfo{d.m_uid, d.m_level, d.m_value, d.m_isReward});
  return infos;
}

// Returns 0 both for a missing list and for an unknown mission, so a caller cannot tell the two
// apart. The first entry with the uid wins.
template <class TData>
std::uint32_t RewardUIDOf(const std::optional<std::vector<TData>>& list, std::uint32_t uid) {
  if (!list) return 0;
  const auto it = std::find_if(list->begin(), list->end(), [uid](const TData& d) { return d.m_uid == uid; });
  return it == list->end() ? 0 : it->m_rewardUID;
}

// Uids that are not in the list are skipped, and marking one twice changes nothing.
template <class TData>
void MarkTaken(std::optional<std::vector<TData>>& list, const std::vector<std::uint32_t>& uids) {
  if (!list) return;
  for (const std::uint32_t uid : uids) {
    const auto it = std::find_if(list->begin(), list->end(), [uid](const TData& d) { return d.m_uid == uid; });
    if (it != list->end()) it->m_isReward = true;
  }
}

// Taken or not: a taken mission still counts until the list is rebuilt.
template <class TData>
void AddToCondition(std::optional<std::vector<TData>>& list, int cond, int amount) {
  if (!list) return;
  for (TData& d : *list) {
    // Every mission with the condition grows, not just the first, and no target caps the sum. With
    // amount 3, two missions at 4 and 0 become 7 and 3.
    if (d.m_cond == cond) d.m_value += amount;
  }
}

// Looks up the mission first and then the level within it; null means that the table, the mission
// or the level is absent. The pointer leads into the table, so it must not outlive it.
template <class TRow>
const TRow* RowOf(const std::optional<MissionDic<TRow>>& table, std::uint32_t uid, int level) {
  if (!table) return nullptr;
  const auto levels = table->find(uid);
  if (levels == table->end()) return nullptr;
  const auto row = levels->second.find(level);
  return row == levels->second.end() ? nullptr : &row->second;
}

}  // namespace

std::vector<CPomeloMissionInfo> CDummyUserPomeloMission_DB::GetDailys() const { return ToInfos(m_dailys); }
std::vector<CPomeloMissionInfo> CDummyUserPomeloMission_DB::GetWeeks() const { return ToInfos(m_weeks); }

// The saved entry does not hold its event type, so the table row for its uid and current level
// supplies it. A type without missions gets no key in the result.
std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> CDummyUserPomeloMission_DB::GetEventDailys(
    const std::optional<MissionDic<PersistentMissionEventDaily>>& table) const {
  std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> byType;
  if (!m_eventDailys) return byType;
  for (const CDummyPMEventDailyData& d : *m_eventDailys) {
    const PersistentMissionEventDaily* row = RowOf(table, d.m_uid, d.m_level);
    if (row == nullptr) continue;  // the row left the table
    byType[row->EventType].push_back(CPomeloMissionInfo{d.m_uid, d.m_level, d.m_value, d.m_isReward});
  }
  return byType;
}

std::vector<CPomeloMissionInfo> CDummyUserPomeloMission_DB::GetAchieves() const {
  std::vector<CPomeloMissionInfo> infos;
  // Without the counters no progress could be shown, so both lists are needed.
  if (!m_achievements || !m_achievementConds) return infos;
  for (const CDummyPMAchieveData& a : *m_achievements) {
    infos.push_back(CPomeloMissionInfo{a.m_uid, a.m_level, AchieveValue(a.m_cond), a.m_isReward});
  }
  return infos;
}

// A condition that was never counted gives 0, the same as one counted to 0.
int CDummyUserPomeloMission_DB::AchieveValue(int cond) const {
  if (!m_achievementConds) return 0;
  const auto it = std::find_if(m_achievementConds->begin(), m_achievementConds->end(),
                               [cond](const CDummyPMAchieveCondData& c) { return c.m_cond == cond; });
  return it == m_achievementConds->end() ? 0 : it->m_value;
}

std::uint32_t CDummyUserPomeloMission_DB::FindDailyRewardUID(std::uint32_t uid) const {
  return RewardUIDOf(m_dailys, uid);
}
std::uint32_t CDummyUserPomeloMission_DB::FindWeekRewardUID(std::uint32_t uid) const {
  return RewardUIDOf(m_weeks, uid);
}
std::uint32_t CDummyUserPomeloMission_DB::FindEventDailyRewardUID(std::uint32_t uid) const {
  return RewardUIDOf(m_eventDailys, uid);
}
std::uint32_t CDummyUserPomeloMission_DB::FindAchieveRewardUID(std::uint32_t uid) const {
  return RewardUIDOf(m_achievements, uid);
}

void CDummyUserPomeloMission_DB::UpdateRewardStateDailys(const std::vector<std::uint32_t>& uids) {
  MarkTaken(m_dailys, uids);
}
void CDummyUserPomeloMission_DB::UpdateRewardStateWeeks(const std::vector<std::uint32_t>& uids) {
  MarkTaken(m_weeks, uids);
}
void CDummyUserPomeloMission_DB::UpdateRewardStateEventDailys(const std::vector<std::uint32_t>& uids) {
  MarkTaken(m_eventDailys, uids);
}

// Returns the achievements that moved up a level, or nullopt when the lists are missing. If the
// table has levels 1 and 2, an achievement at level 1 moves to 2 and is reported; at level 2 there
// is no row for 3, so it is marked as taken and not reported.
std::optional<std::vector<CPomeloMissionInfo>> CDummyUserPomeloMission_DB::UpdateRewardStateAchieves(
    const std::vector<std::uint32_t>& uids, const std::optional<MissionDic<PersistentMissionAchievement>>& table) {
  if (!m_achievements || !m_achievementConds) return std::nullopt;
  std::vector<CPomeloMissionInfo> advanced;
  for (const std::uint32_t uid : uids) {
    const auto it = std::find_if(m_achievements->begin(), m_achievements->end(),
                                 [uid](const CDummyPMAchieveData& a) { return a.m_uid == uid; });
    if (it == m_achievements->end() || !table || !table->contains(uid)) return advanced;
    const PersistentMissionAchievement* next = RowOf(table, uid, it->m_level + 1);
    if (next == nullptr) {
      it->m_isReward = true;
      return advanced;
    }
    // The condition must change before AchieveValue is called below, so that the reported progress
    // belongs to the new level. The counter is not reset, so earlier progress under that condition
    // counts.
    it->m_cond = next->Condition;
    it->m_level = next->Level;
    advanced.push_back(CPomeloMissionInfo{uid, it->m_level, AchieveValue(it->m_cond), false});
  }
  return advanced;
}

void CDummyUserPomeloMission_DB::updateValueDaily(int cond, int amount) { AddToCondition(m_dailys, cond, amount); }
void CDummyUserPomeloMission_DB::updateValueWeek(int cond, int amount) { AddToCondition(m_weeks, cond, amount); }
void CDummyUserPomeloMission_DB::updateValueEventDaily(int cond, int amount) {
  AddToCondition(m_eventDailys, cond, amount);
}

void CDummyUserPomeloMission_DB::updateValueAchievement(int cond, int amount) {
  if (!m_achievementConds) return;
  const auto it = std::find_if(m_achievementConds->begin(), m_achievementConds->end(),
                               [cond](const CDummyPMAchieveCondData& c) { return c.m_cond == cond; });
  if (it == m_achievementConds->end()) {
    // The first progress for a condition creates its counter, starting at the amount and not at 0.
    m_achievementConds->push_back(CDummyPMAchieveCondData{cond, amount});
    return;
  }
  it->m_value += amount;
}
