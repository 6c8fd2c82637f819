#pragma once
// The mission table, "Assets/Contents/Remote/Preload/ScriptDatas/PersistentMissionTable",
// and its dictionaries: mission UID -> level -> row, and the rewards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/reward_records.h"
#include "platform/object/reflection.h"

enum class PomeloMissionEventType : std::int32_t { Roulette = 0, COUNT = 1 };

// Daily, weekly and achievement rows share one layout.
struct PersistentMissionRow {
  std::uint32_t UID = 0;
  int Level = 0;
  int Condition = 0;
  std::string Name;
  int Num = 0;  // the goal count
  std::uint32_t RewardUID = 0;

  FIELDS(UID, Level, Condition, Name, Num, RewardUID)
};

struct PersistentMissionDaily : PersistentMissionRow {};
struct PersistentMissionWeek : PersistentMissionRow {};
struct PersistentMissionAchievement : PersistentMissionRow {};

struct PersistentMissionEventDaily {
  std::uint32_t UID = 0;
  int Level = 0;
  int Condition = 0;
  std::string Name;
  int Num = 0;
  std::uint32_t RewardUID = 0;
  PomeloMissionEventType EventType = PomeloMissionEventType::Roulette;

  FIELDS(UID, Level, Condition, Name, Num, RewardUID, EventType)
};

struct PersistentMissionEventSchedule {
  PomeloMissionEventType m_eventType = PomeloMissionEventType::Roulette;
  std::string m_start;  // date texts
  std::string m_end;

  FIELDS(m_eventType, m_start, m_end)
};

struct PersistentMissionReward {
  std::uint32_t UID = 0;
  std::vector<RewardItemInfo> Items;
  std::vector<PointInfo> Points;
  std::uint32_t FreeRubyPoint = 0;

  FIELDS(UID, Items, Points, FreeRubyPoint)
};

template <class TRow>
using MissionDic = std::map<std::uint32_t, std::map<int, TRow>>;

struct PersistentMissionData {
  std::vector<PersistentMissionDaily> Dailys;
  std::vector<PersistentMissionWeek> Weeks;
  std::vector<PersistentMissionEventSchedule> EventDailysSchedule;
  std::vector<PersistentMissionEventDaily> EventDailys;
  std::vector<PersistentMissionAchievement> Achievements;
  std::vector<PersistentMissionReward> Rewards;

  // The first row of a (UID, level) pair wins; later ones are skipped.
  MissionDic<PersistentMissionDaily> DailysToDic() const;
  MissionDic<PersistentMissionWeek> WeeksToDic() const;
  MissionDic<PersistentMissionEventDaily> EventDailysToDic() const;
  MissionDic<PersistentMissionAchievement> AchievementsToDic() const;
  // A repeated reward UID fails the dictionary (none).
  std::optional<std::map<std::uint32_t, PersistentMissionReward>> RewardsToDic() const;

  FIELDS(Dailys, Weeks, EventDailysSchedule, EventDailys, Achievements, Rewards)
};
