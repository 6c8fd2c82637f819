#pragma once
// STAND-IN until the mission component lands: a recorder in its place,
// holding every call the protocol makes. `Managers()` (protocol_game_root.h)
// is the only way in; when the component lands, point it there and delete
// this file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "platform/text/stamp.h"

struct PendingPomeloMission {
  std::optional<std::vector<CPomeloMissionInfo>> daily, week, achievement;
  std::optional<std::map<std::string, std::vector<CPomeloMissionInfo>>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetAllEventDaily = 0;
  void MakeDaily(std::vector<CPomeloMissionInfo> list) {
    if (!list.empty()) daily = std::move(list);
  }
  void MakeWeek(std::vector<CPomeloMissionInfo> list) {
    if (!list.empty()) week = std::move(list);
  }
  void MakeAchievement(std::vector<CPomeloMissionInfo> list) {
    if (!list.empty()) achievement = std::move(list);
  }
  void MakeEventDaily(std::map<std::string, std::vector<CPomeloMissionInfo>> map) {
    if (!map.empty()) eventDaily = std::move(map);
  }
  void ResetDaily() { ++resetDaily; }
  void ResetWeek() { ++resetWeek; }
  void ResetAllEventDaily() { ++resetAllEventDaily; }
};

// The town's mail holder: an empty box is ignored, any other replaces the
// held mails.
struct PendingTownMailManager {
  std::map<std::uint32_t, CMailInfo> mails;
  int setCalls = 0;
  void SetMail(std::map<std::uint32_t, CMailInfo> box) {
    ++setCalls;
    if (!box.empty()) mails = std::move(box);
  }
};

// The components the protocol calls that are not in the tree yet.
struct PendingManagers {
  static PendingManagers& Inst();
  static void __Reset();

  PendingPomeloMission PomeloMission;
  PendingTownMailManager TownMailManager;
};
