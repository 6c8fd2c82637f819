#pragma once
// STAND-IN until the mission component and the town mail manager land:
// recorders of what the offline server hands them.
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
  static PendingOfflineManagers& Inst();
  static void __Reset();

  std::vector<CPomeloMissionInfo> daily, week, achievement;
  std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetAllEventDaily = 0;
  std::map<std::uint32_t, CMailInfo> mails;
};
