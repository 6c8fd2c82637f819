#pragma once
// STAND-IN until the timed managers land: recorders in place of the heart,
// magic-sphere, passive-item and full-set managers, the item red dots and
// the mission component, holding every call the protocol makes.
// `Managers()` (protocol_game_root.h) is the only way in; when the managers
// land, point it at them and delete this file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "platform/text/stamp.h"

struct PendingTimedManager {
  struct InitCall {
    platform::UtcStamp serverNow{};
    std::uint32_t max = 0;
    std::uint32_t price = 0;
    int chargeSeconds = 0;
  };
  std::vector<InitCall> inits;
  std::vector<platform::UtcStamp> stamps;
  void Init(platform::UtcStamp serverNow, std::uint32_t max, std::uint32_t price, int chargeSeconds) {
    inits.push_back({serverNow, max, price, chargeSeconds});
  }
  void SetStamp(platform::UtcStamp stamp) { stamps.push_back(stamp); }
};

struct PendingPassiveItemManager {
  std::vector<platform::UtcStamp> inits;
  std::map<std::uint32_t, platform::UtcStamp> ends;
  void Init(platform::UtcStamp serverNow) { inits.push_back(serverNow); }
  void SetPassiveTime(std::uint32_t type, platform::UtcStamp end) { ends[type] = end; }
};

struct PendingFullSetManager {
  std::vector<std::uint32_t> added;
  int initItemsCalls = 0;
  void AddItem(std::uint32_t uid) { added.push_back(uid); }
  void InitItems() { ++initItemsCalls; }
};

struct PendingRedDotGameItem {
  std::vector<std::pair<std::uint32_t, ItemKind>> newItems;
  void AddNewItem(std::uint32_t uid, ItemKind kind) { newItems.emplace_back(uid, kind); }
};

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

// The managers and components the protocol calls that are not in the tree
// yet: timed heart and magic-sphere managers, passive items, full sets, the
// item red dots and the mission component.
struct PendingManagers {
  static PendingManagers& Inst();
  static void __Reset();

  PendingTimedManager HeartMgr;
  PendingTimedManager MagicSphereManager;
  PendingPassiveItemManager PassiveItemManager;
  PendingFullSetManager FullSetManager;
  PendingRedDotGameItem RedDotGameItem;
  PendingPomeloMission PomeloMission;
  PendingTownMailManager TownMailManager;
};
