/*
 * Holds plain row structs and the table structs that own them in vectors, with lookups that join
 * the rows by key. In most tables a schedule row carries the start and end texts, and the reward
 * rows repeat its uid or group ID; cashback and roulette instead keep one period on the table
 * itself. The structs name their data members in FIELDS, the reflection list, so a new member has
 * to be added there as well. Dates stay as text here, so a bad one is not noticed until a caller
 * parses it.
 */
#pragma once
// The tables of attendance, limited-time events, passes and club-event
// rewards. Screens and managers load them when they need them and release
// them when done; date texts are parsed with `CPomeloHelper::ToDateTime`.
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/match_stage_contract.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_state_records.h"
#include "platform/object/reflection.h"
#include "platform/text/stamp.h"

// --- "Assets/Contents/Remote/ScriptDatas/AttendanceTable" -------------------

struct CPersistenttAttendacedBasic {
  RewardItemInfo m_item;
  PointInfo m_point;
  std::uint32_t m_freeRuby = 0;

  FIELDS(m_item, m_point, m_freeRuby)
};

// One day's reward within one event. Rows of different events share a vector, so m_uid and m_day
// are both needed to single out a row.
struct CPersistenttAttendacedEvent {
  int m_uid = 0;
  int m_day = 0;
  RewardItemInfo m_item;
  PointInfo m_point;
  std::uint32_t m_freeRuby = 0;

  FIELDS(m_uid, m_day, m_item, m_point, m_freeRuby)
};

// The period of an event; its m_uid has the same signed type as the event rows' m_uid, the value
// GetAttendacedEvent() filters by.
struct CPersistenttAttendacedEventSchedule {
  int m_uid = 0;
  std::string m_start;
  std::string m_end;

  FIELDS(m_uid, m_start, m_end)
};

struct PersistentAttendanceTable {
  // The basic rows have no day field, unlike the event rows, so a row's position is what tells its
  // day and reordering the vector moves rewards to other days.
  std::vector<CPersistenttAttendacedBasic> m_basicTable;  // one row per day
  std::vector<CPersistenttAttendacedEvent> m_eventTable;
  std::vector<CPersistenttAttendacedEventSchedule> m_eventScheduleTable;

  // Returns copies of all the rows of the event in table order, or an empty vector when none
  // carries the uid. The rows are not sorted by m_day.
  std::vector<CPersistenttAttendacedEvent> GetAttendacedEvent(int eventUID) const;

  FIELDS(m_basicTable, m_eventTable, m_eventScheduleTable)
};

// --- "Assets/Contents/Remote/ScriptDatas/CashbackTable" ---------------------

struct CPersistentCashbackData {
  std::uint32_t m_accPrice = 0;  // accumulated purchase amount that opens the step
  std::vector<RewardItemInfo> m_items;
  std::vector<PointInfo> m_points;

  FIELDS(m_accPrice, m_items, m_points)
};

// Steps are numbered from 1 in table order.
struct PersistentCashbackTable {
  // Static, so it is not part of the table's data and stays out of FIELDS.
  static constexpr const char* _TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/CashbackTable";

  PersistentCashbackTable();

  std::string m_startDate;
  std::string m_endDate;
  std::vector<std::string> m_itemAtlases;
  // Step n sits at index n - 1: step 1 is m_table[0] and step 3 is m_table[2]. Inserting a row in
  // the middle therefore renumbers the steps after it.
  std::vector<CPersistentCashbackData> m_table;

  FIELDS(m_startDate, m_endDate, m_itemAtlases, m_table)
};

// --- "Assets/Contents/Remote/ScriptDatas/RouletteEventTable" ----------------

struct CPersistentRouletteEventRewardData {
  std::uint32_t m_UID = 0;
  std::string m_name;
  // Share of the draw relative to the other rows: a weight of 20 against a total of 100 is one
  // draw in five.
  int m_weight = 0;
  RewardItemInfo m_item;
  PointInfo m_point;
  std::uint32_t m_freeRuby = 0;

  FIELDS(m_UID, m_name, m_weight, m_item, m_point, m_freeRuby)
};

// A step on the way to a points goal, kept apart from the weighted rewards, which are drawn rather
// than reached.
struct CPersistentRouletteEventAccPointData {
  int m_index = 0;
  std::uint32_t m_accPoint = 0;  // accumulated points that reach the step
  std::uint32_t m_roulettePoint = 0;

  FIELDS(m_index, m_accPoint, m_roulettePoint)
};

struct PersistentRouletteEventTable {
  static constexpr const char* _TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/RouletteEventTable";

  std::string m_startDate;
  std::string m_endDate;
  // Stored beside the rewards, not computed from them, so changing a row's m_weight does not
  // change it.
  int m_totalWeight = 0;
  std::vector<std::string> m_itemAtlases;
  std::vector<CPersistentRouletteEventRewardData> m_rewards;
  std::vector<CPersistentRouletteEventAccPointData> m_accPoints;

  FIELDS(m_startDate, m_endDate, m_totalWeight, m_itemAtlases, m_rewards, m_accPoints)
};

// --- "Assets/Contents/Remote/ScriptDatas/SeasonPassTable" -------------------

struct CPersistenSeasonPassData {
  // The key that the reward tiers repeat in their own m_uid.
  std::uint32_t m_uid = 0;
  std::string m_start;
  std::string m_end;

  FIELDS(m_uid, m_start, m_end)
};

// One tier of a pass. It carries two separate rewards for the same score, a basic one and a paid
// one, each made up of an item, points and free ruby.
struct CPersistenSeasonPassRewardData {
  std::uint32_t m_uid = 0;  // the pass
  int m_score = 0;          // the score that opens the tier
  RewardItemInfo m_basicItem;
  PointInfo m_basicPoint;
  std::uint32_t m_basicFreeRuby = 0;
  RewardItemInfo m_paidItem;
  PointInfo m_paidPoint;
  std::uint32_t m_paidFreeRuby = 0;

  FIELDS(m_uid, m_score, m_basicItem, m_basicPoint, m_basicFreeRuby, m_paidItem, m_paidPoint, m_paidFreeRuby)
};

// Dates belong to a group of clothes passes, not to a single pass; a pass finds its period through
// its m_groupID.
struct CPersistenClothesPassSchedule {
  std::uint32_t m_groupID = 0;
  std::string m_start;
  std::string m_end;

  FIELDS(m_groupID, m_start, m_end)
};

// Sits between the schedule and the rewards: m_groupID leads to the period, m_uid to the reward
// tiers.
struct CPersistenClothesPassData {
  std::uint32_t m_groupID = 0;
  std::uint32_t m_uid = 0;
  std::string m_name;
  // A row that is never given an assistant counts as POMELO's and is found by a lookup for that
  // assistant.
  MatchAssistant m_assistant = MatchAssistant::POMELO;
  MatchAssistantSkin m_skinType = MatchAssistantSkin::DEFAULT;

  FIELDS(m_groupID, m_uid, m_name, m_assistant, m_skinType)
};

// One tier of a clothes pass; there is a single reward here, without the basic and paid halves of
// a season-pass tier.
struct CPersistenClothesPassRewardData {
  std::uint32_t m_uid = 0;
  int m_score = 0;
  RewardItemInfo m_item;
  PointInfo m_point;
  std::uint32_t m_freeRuby = 0;

  FIELDS(m_uid, m_score, m_item, m_point, m_freeRuby)
};

// Holds two independent families. Season passes go straight from uid to tiers, while clothes
// passes go from group to pass uid and then to tiers. A season-pass uid must not be used for the
// clothes-pass lookups, since each family is searched in its own vectors.
struct PersistentSeasonPassTable {
  std::vector<CPersistenSeasonPassData> m_seasonPassTable;
  std::vector<CPersistenSeasonPassRewardData> m_seasonPassRewardTable;
  std::vector<CPersistenClothesPassSchedule> m_clothesPassScheduleTable;
  std::vector<CPersistenClothesPassData> m_clothesPassTable;
  std::vector<CPersistenClothesPassRewardData> m_clothesPassRewardTable;

  std::vector<CPersistenSeasonPassRewardData> GetSeasonPassRewardDatas(std::uint32_t passUID) const;
  // Rows with minScore <= m_score <= maxScore.
  std::vector<CPersistenSeasonPassRewardData> GetSeasonPassRewardDatas(std::uint32_t passUID, int minScore,
                                                                       int maxScore) const;
  // Points into m_clothesPassTable, so the table has to outlive the use of the result.
  const CPersistenClothesPassData* GetClothesPassData(std::uint32_t uid) const;
  std::vector<CPersistenClothesPassData> GetClothesPassDatas(MatchAssistant assistant) const;
  std::vector<CPersistenClothesPassData> GetClothesPassDatas(std::uint32_t groupID) const;
  std::vector<CPersistenClothesPassRewardData> GetClothesPassRewardDatas(std::uint32_t uid) const;
  // Both score bounds are inclusive, as in the season-pass lookup.
  std::vector<CPersistenClothesPassRewardData> GetClothesPassRewardDatas(std::uint32_t uid, int minScore,
                                                                         int maxScore) const;

  FIELDS(m_seasonPassTable, m_seasonPassRewardTable, m_clothesPassScheduleTable, m_clothesPassTable,
         m_clothesPassRewardTable)
};

// --- "Assets/Contents/Remote/ScriptDatas/EverydayEventTable" ----------------

struct PersistentEverydayEventSchedule {
  std::uint32_t m_groupID = 0;
  std::string m_start;
  std::string m_end;

  FIELDS(m_groupID, m_start, m_end)
};

// One offer of a group; m_items and m_points are lists, so a single offer can hand out several of
// each.
struct PersistentEverydayEvent {
  std::uint32_t m_groupID = 0;
  std::uint32_t m_uid = 0;
  std::uint32_t m_freeRubyPrice = 0;
  std::string m_start;  // times of day
  std::string m_end;
  std::vector<RewardItemInfo> m_items;
  std::vector<PointInfo> m_points;

  FIELDS(m_groupID, m_uid, m_freeRubyPrice, m_start, m_end, m_items, m_points)
};

struct PersistentEverydayEventData {
  std::vector<PersistentEverydayEventSchedule> EverydayEventScheduleTbl;
  std::vector<PersistentEverydayEvent> EverydayEventTbl;

  // Returns a list because a group may have more than one schedule row, whereas the exchange
  // table's lookup settles for the first.
  std::vector<PersistentEverydayEventSchedule> GetEverydayEventScheduleTbl(std::uint32_t groupID) const;
  std::vector<PersistentEverydayEvent> GetEverydayEventTbl(std::uint32_t groupID) const;

  FIELDS(EverydayEventScheduleTbl, EverydayEventTbl)
};

// --- "Assets/Contents/Remote/ScriptDatas/ExchangeEventTable" ----------------

struct PersistentExchangeEventSchedule {
  std::uint32_t m_groupID = 0;
  std::string m_start;
  std::string m_end;

  FIELDS(m_groupID, m_start, m_end)
};

struct PersistentExchangeEvent {
  std::uint32_t m_groupID = 0;
  std::uint32_t m_uid = 0;
  std::uint32_t m_exchangeLimit = 0;
  // Kind and count form the price together: a count of 30 means 30 points of this kind. NONE is
  // the value of a row that names no kind.
  PointKind m_exchangeKind = PointKind::NONE;  // paid with
  std::uint32_t m_exchangeCount = 0;           // the price
  std::uint32_t m_freeRuby = 0;
  std::vector<RewardItemInfo> m_items;
  std::vector<PointInfo> m_points;

  FIELDS(m_groupID, m_uid, m_exchangeLimit, m_exchangeKind, m_exchangeCount, m_freeRuby, m_items, m_points)
};

struct PersistentExchangeEventData {
  std::vector<PersistentExchangeEventSchedule> ExchangeEventScheduleTbl;
  std::vector<PersistentExchangeEvent> ExchangeEventTbl;

  // Points at the group's first schedule row inside this table; the offers themselves come from
  // GetExchangeEventTbl() with the same groupID.
  const PersistentExchangeEventSchedule* GetExchangeEventSchedule(std::uint32_t groupID) const;
  std::vector<PersistentExchangeEvent> GetExchangeEventTbl(std::uint32_t groupID) const;

  FIELDS(ExchangeEventScheduleTbl, ExchangeEventTbl)
};

// --- "Assets/Contents/Remote/ScriptDatas/PersistentClubTable" ---------------

struct PersistentClubData {
  std::vector<CPersistentClubEventRankReward> RankRewards;

  // Finds the first row of the rank type, so the order of RankRewards matters only if a type is
  // repeated.
  const CPersistentClubEventRankReward* GetReward(ClubEventRankType type) const;

  FIELDS(RankRewards)
};
