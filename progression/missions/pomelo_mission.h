#pragma once
// The mission tracker: the player's daily, weekly, event-daily and
// achievement missions, each a detector that counts further progress on the
// device through its mission condition. Progress is never sent: the
// server's counts replace the local ones at the next login. The screens
// read the details, the masks and the two "ready to take" queries.
//
// Ownership: the component owns the analyzers, an analyzer its detectors
// (shared, so a screen's detail can reach its detector weakly), a detector
// its detail and its condition. A detector going away disables its
// condition first, so no listener of a dropped mission stays subscribed.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/goal_analyzer.h"
#include "game/shell/mission_table.h"
#include "game/shell/user_state_records.h"
#include "net/protocol/protocol_sinks.h"
#include "progression/missions/mission_condition.h"

enum class PomeloMissionKind : std::int32_t { Daily = 0, Week = 1, EventDaily = 2, Achievement = 3 };

// One mission's content row, whichever table it came from.
struct MissionRowView {
  std::uint32_t UID = 0;
  int Level = 0;
  int Condition = 0;
  std::string Name;
  int Num = 0;
  std::uint32_t RewardUID = 0;
};

class CPomeloMissionAnalyzer;

class CPomeloMissionDetector : public CGoalAnalyzer::CDetector,
                               public std::enable_shared_from_this<CPomeloMissionDetector> {
 public:
  CPomeloMissionDetector(CPomeloMissionAnalyzer& analyzer, int index, CPomeloMissionInfo info);
  ~CPomeloMissionDetector() override;
  CPomeloMissionDetector(const CPomeloMissionDetector&) = delete;
  CPomeloMissionDetector& operator=(const CPomeloMissionDetector&) = delete;

  int ID() const override { return m_index; }
  const CPomeloMissionDetail& Detail() const { return m_detail; }
  const CPomeloMissionInfo& Info() const { return m_info; }
  // The condition counting now (the no-op condition before the first reset).
  const CPomeloMissionCondition* Condition() const { return m_cond.get(); }

  // The reward has been taken: a complete mission goes inactive.
  void OnReward();

  // Raised when the count grows and stays below the goal.
  VoidDelegate<> OnChangeValue;

 protected:
  void registerImpl() override {}
  void resetImpl() override;
  void unregisterImpl() override {}

  // For the reset of the next achievement level.
  void replaceInfo(const CPomeloMissionInfo& info) { m_info = info; }
  bool isDropped() const { return m_dropped; }

 private:
  friend class CPomeloMissionAnalyzer;
  void onTesting(int amount);
  void disableCondition();

  CPomeloMissionAnalyzer& m_owner;
  // Set when the analyzer goes while a screen still holds the detector: it
  // then counts and reports nothing.
  bool m_dropped = false;
  int m_index;
  CPomeloMissionInfo m_info;
  CPomeloMissionDetail m_detail;
  std::unique_ptr<CPomeloMissionCondition> m_cond;
};

class CPomeloDailyDetector final : public CPomeloMissionDetector {
  using CPomeloMissionDetector::CPomeloMissionDetector;
};
class CPomeloWeekDetector final : public CPomeloMissionDetector {
  using CPomeloMissionDetector::CPomeloMissionDetector;
};
class CPomeloEventDailyDetector final : public CPomeloMissionDetector {
  using CPomeloMissionDetector::CPomeloMissionDetector;
};
class CPomeloAchievementDetector final : public CPomeloMissionDetector {
 public:
  using CPomeloMissionDetector::CPomeloMissionDetector;
  // The reward has been taken and the server gave the next level: the same
  // detector counts that level from the server's value.
  void OnNext(const CPomeloMissionInfo& next);
};

class CPomeloMissionAnalyzer : public CGoalAnalyzer {
 public:
  using DetectorPtr = std::shared_ptr<CPomeloMissionDetector>;

  ~CPomeloMissionAnalyzer() override;

  PomeloMissionKind Kind() const { return m_kind; }
  const std::vector<DetectorPtr>& Detectors() const { return m_detectorTable; }
  bool HasActiveAndComplete() const;
  // Uids and detectors of every mission ready to take, in ascending index.
  std::pair<std::vector<std::uint32_t>, std::vector<DetectorPtr>> ActiveAndCompleteDatas() const;
  // Counts and reward marks start over, from the last mission to the first.
  void ResetAll();

  // The kind's content row of a record, with its reward; none when either
  // is missing.
  static std::optional<std::pair<MissionRowView, PersistentMissionReward>> Lookup(PomeloMissionKind kind,
                                                                                  std::uint32_t uid, int level);
  // Builds an analyzer of `kind` from the server's records. A record with
  // no row, no reward or a condition id outside 1..36 is left out with a
  // log line; none when no record is left.
  static std::unique_ptr<CPomeloMissionAnalyzer> Build(PomeloMissionKind kind,
                                                       const std::vector<CPomeloMissionInfo>& records);

 protected:
  CPomeloMissionAnalyzer(PomeloMissionKind kind, int count) : CGoalAnalyzer(count), m_kind(kind) {}

 private:
  PomeloMissionKind m_kind;
  std::vector<DetectorPtr> m_detectorTable;
};

class CPomeloDailyAnalyzer final : public CPomeloMissionAnalyzer {
 public:
  explicit CPomeloDailyAnalyzer(int count) : CPomeloMissionAnalyzer(PomeloMissionKind::Daily, count) {}
};
class CPomeloWeekAnalyzer final : public CPomeloMissionAnalyzer {
 public:
  explicit CPomeloWeekAnalyzer(int count) : CPomeloMissionAnalyzer(PomeloMissionKind::Week, count) {}
};
class CPomeloEventDailyAnalyzer final : public CPomeloMissionAnalyzer {
 public:
  explicit CPomeloEventDailyAnalyzer(int count) : CPomeloMissionAnalyzer(PomeloMissionKind::EventDaily, count) {}
};
class CPomeloAchievementAnalyzer final : public CPomeloMissionAnalyzer {
 public:
  explicit CPomeloAchievementAnalyzer(int count) : CPomeloMissionAnalyzer(PomeloMissionKind::Achievement, count) {}
};

class PomeloMission final : public OpalStaticFWComponent<PomeloMission>, public IMissionListSink {
 public:
  ~PomeloMission() override;

  static CPomeloMissionAnalyzer* Daily();
  static CPomeloMissionAnalyzer* Week();
  static CPomeloMissionAnalyzer* Achievement();
  static CPomeloMissionAnalyzer* EventDaily(PomeloMissionEventType type);

  void MakeDaily(const std::vector<CPomeloMissionInfo>& list) override;
  void MakeWeek(const std::vector<CPomeloMissionInfo>& list) override;
  void MakeAchievement(const std::vector<CPomeloMissionInfo>& list) override;
  void MakeEventDaily(const std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>>& lists) override;
  void ResetDaily() override;
  void ResetWeek() override;
  void ResetAllEventDaily() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  static PomeloMission* live();
  void replace(std::unique_ptr<CPomeloMissionAnalyzer>& slot, PomeloMissionKind kind,
               const std::vector<CPomeloMissionInfo>& list);

  std::unique_ptr<CPomeloMissionAnalyzer> m_daily;
  std::unique_ptr<CPomeloMissionAnalyzer> m_week;
  std::map<PomeloMissionEventType, std::unique_ptr<CPomeloMissionAnalyzer>> m_eventDaily;
  std::unique_ptr<CPomeloMissionAnalyzer> m_achievement;
};

// Queries over the daily, weekly and achievement missions.
class CPomeloAllMissionAnalyzer {
 public:
  static bool CheckDailyMissionDetectorsGoal();
  static bool CheckWeekMissionDetectorsGoal();
  static bool CheckAchievementMissionDetectorsGoal();
  static bool CheckAllMissionDetectorsGoal();
};
