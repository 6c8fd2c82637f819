/*
 * Each getter answers a lookup by scanning one of the table's row vectors and comparing a key
 * field, so a call costs time in proportion to the table's length. The vector-returning getters
 * hand out copies of the matching rows, which stay usable after the table is released. The
 * pointer-returning ones go through FindFirst and suit keys where one row is wanted. No index is
 * kept, so rows may be replaced or added without any rebuild step.
 */
#include "game/shell/event_tables.h"

#include "game/shell/table_dictionaries.h"

namespace {

// Shared by the season-pass and clothes-pass range lookups, so both treat the bounds alike. Both
// ends count: 10 to 20 accepts rows at 10 and at 20. Two calls that share an end, such as 0 to 10
// and then 10 to 20, both return the row at 10, while a minimum above the maximum matches nothing.
template <class TRow>
bool ScoreWithin(const TRow& row, int minScore, int maxScore) {
  return minScore <= row.m_score && row.m_score <= maxScore;
}

}  // namespace

std::vector<CPersistenttAttendacedEvent> PersistentAttendanceTable::GetAttendacedEvent(int eventUID) const {
  return FindAll(m_eventTable, [eventUID](const CPersistenttAttendacedEvent& row) { return row.m_uid == eventUID; });
}

// Both dates start as the text of the minimum stamp rather than as empty strings, so a table whose
// dates were not filled in still holds a text in the en-US stamp form.
PersistentCashbackTable::PersistentCashbackTable()
    : m_startDate(platform::ToEnUsStamp(platform::kMinStamp)), m_endDate(platform::ToEnUsStamp(platform::kMinStamp)) {}

std::vector<CPersistenSeasonPassRewardData> PersistentSeasonPassTable::GetSeasonPassRewardDatas(
    std::uint32_t passUID) const {
  return FindAll(m_seasonPassRewardTable,
                 [passUID](const CPersistenSeasonPassRewardData& row) { return row.m_uid == passUID; });
}

// Several rows share a passUID, one per score tier, so the key narrows to the pass first and the
// range then picks its tiers.
std::vector<CPersistenSeasonPassRewardData> PersistentSeasonPassTable::GetSeasonPassRewardDatas(std::uint32_t passUID,
                                                                                                int minScore,
                                                                                                int maxScore) const {
  return FindAll(m_seasonPassRewardTable, [=](const CPersistenSeasonPassRewardData& row) {
    return row.m_uid == passUID && ScoreWithin(row, minScore, maxScore);
  });
}

// Gives a pointer to a row, not a copy, so it must not be kept once the table is released or its
// vector changes.
const CPersistenClothesPassData* PersistentSeasonPassTable::GetClothesPassData(std::uint32_t uid) const {
  return FindFirst(m_clothesPassTable, [uid](const CPersistenClothesPassData& row) { return row.m_uid == uid; });
}

std::vector<CPersistenClothesPassData> PersistentSeasonPassTable::GetClothesPassDatas(MatchAssistant assistant) const {
  return FindAll(m_clothesPassTable,
                 [assistant](const CPersistenClothesPassData& row) { return row.m_assistant == assistant; });
}

// Differs from the overload above by argument type alone: an unsigned number is taken as a group,
// never as an assistant or a pass uid.
std::vector<CPersistenClothesPassData> PersistentSeasonPassTable::GetClothesPassDatas(std::uint32_t groupID) const {
  return FindAll(m_clothesPassTable,
                 [groupID](const CPersistenClothesPassData& row) { return row.m_groupID == groupID; });
}

std::vector<CPersistenClothesPassRewardData> PersistentSeasonPassTable::GetClothesPassRewardDatas(
    std::uint32_t uid) const {
  return FindAll(m_clothesPassRewardTable,
                 [uid](const CPersistenClothesPassRewardData& row) { return row.m_uid == uid; });
}

std::vector<CPersistenClothesPassRewardData> PersistentSeasonPassTable::GetClothesPassRewardDatas(std::uint32_t uid,
                                                                                                  int minScore,
                                                                                                  int maxScore) const {
  return FindAll(m_clothesPassRewardTable, [=](const CPersistenClothesPassRewardData& row) {
    return row.m_uid == uid && ScoreWithin(row, minScore, maxScore);
  });
}

std::vector<PersistentEverydayEventSchedule> PersistentEverydayEventData::GetEverydayEventScheduleTbl(
    std::uint32_t groupID) const {
  return FindAll(EverydayEventScheduleTbl,
                 [groupID](const PersistentEverydayEventSchedule& row) { return row.m_groupID == groupID; });
}

std::vector<PersistentEverydayEvent> PersistentEverydayEventData::GetEverydayEventTbl(std::uint32_t groupID) const {
  return FindAll(EverydayEventTbl, [groupID](const PersistentEverydayEvent& row) { return row.m_groupID == groupID; });
}

// Takes the first schedule of the group, so a second row with the same m_groupID would not be seen
// here.
const PersistentExchangeEventSchedule* PersistentExchangeEventData::GetExchangeEventSchedule(
    std::uint32_t groupID) const {
  return FindFirst(ExchangeEventScheduleTbl,
                   [groupID](const PersistentExchangeEventSchedule& row) { return row.m_groupID == groupID; });
}

std::vector<PersistentExchangeEvent> PersistentExchangeEventData::GetExchangeEventTbl(std::uint32_t groupID) const {
  return FindAll(ExchangeEventTbl, [groupID](const PersistentExchangeEvent& row) { return row.m_groupID == groupID; });
}

const CPersistentClubEventRankReward* PersistentClubData::GetReward(ClubEventRankType type) const {
  return FindFirst(RankRewards, [type](const CPersistentClubEventRankReward& row) { return row.m_type == type; });
}
