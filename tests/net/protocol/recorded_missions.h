#pragma once
// A mission component for the protocol's tests: it registers as the
// mission sink while it lives and keeps the last non-empty list of each
// kind and how often each reset came.
#include <map>
#include <optional>
#include <vector>

#include "net/protocol/protocol_sinks.h"

class CRecordedMissions final : public IMissionListSink {
 public:
  CRecordedMissions() : m_before(IMissionListSink::Current()) { IMissionListSink::Current() = this; }
  ~CRecordedMissions() override {
    if (IMissionListSink::Current() == this) IMissionListSink::Current() = m_before;
  }
  CRecordedMissions(const CRecordedMissions&) = delete;
  CRecordedMissions& operator=(const CRecordedMissions&) = delete;

  void MakeDaily(const std::vector<CPomeloMissionInfo>& list) override { Keep(daily, list); }
  void MakeWeek(const std::vector<CPomeloMissionInfo>& list) override { Keep(week, list); }
  void MakeAchievement(const std::vector<CPomeloMissionInfo>& list) override { Keep(achievement, list); }
  void MakeEventDaily(const std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>>& lists) override {
    if (!lists.empty()) eventDaily = lists;
  }
  void ResetDaily() override { ++resetDaily; }
  void ResetWeek() override { ++resetWeek; }
  void ResetAllEventDaily() override { ++resetAllEventDaily; }

  std::optional<std::vector<CPomeloMissionInfo>> daily, week, achievement;
  std::optional<std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetAllEventDaily = 0;

 private:
  static void Keep(std::optional<std::vector<CPomeloMissionInfo>>& kept, const std::vector<CPomeloMissionInfo>& list) {
    if (!list.empty()) kept = list;
  }
  IMissionListSink* m_before;
};
