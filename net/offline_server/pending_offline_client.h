#pragma once
// STAND-IN until the heart, magic-sphere and passive-item managers, the
// full-set manager, the item red dots, the mission component and the town
// mail manager land: recorders of what the offline server hands them.
// Only `COfflineGameClient` (offline_game_client.cpp) reaches it; when they
// land, point its calls at them and delete this file.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "game/shell/item_tables.h"
#include "game/shell/mission_table.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "platform/text/stamp.h"

struct PendingOfflineManagers {
  struct TimedInit {
    platform::UtcStamp now{};
    std::uint32_t max = 0;
    std::uint32_t price = 0;
    int chargeSeconds = 0;
  };

  static PendingOfflineManagers& Inst();
  static void __Reset();

  std::vector<TimedInit> heartInits;
  std::vector<platform::UtcStamp> heartStamps;
  int heartClears = 0;
  std::vector<TimedInit> magicSphereInits;
  std::vector<platform::UtcStamp> magicSphereStamps;
  std::vector<platform::UtcStamp> passiveInits;
  std::map<PassiveItemType, platform::UtcStamp> passiveEnds;
  int fullSetInits = 0;
  std::vector<std::uint32_t> fullSetAdded;
  std::vector<std::pair<std::uint32_t, ItemKind>> newItemRedDots;
  std::vector<CPomeloMissionInfo> daily, week, achievement;
  std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetAllEventDaily = 0;
  std::map<std::uint32_t, CMailInfo> mails;
};
