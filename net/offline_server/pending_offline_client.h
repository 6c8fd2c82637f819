#pragma once
// STAND-IN until the mission component lands: a recorder of what the
// offline server hands it. (The mail goes to the protocol's mail holder.)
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
};
