#pragma once
// The static entries the town menu and the day change ask whether the
// exchange and everyday events are open (the passes' tests are members of
// `PomeloSeasonPassUI`, defined with these), and whether
// their once-a-day announcements are due (a due answer saves the next day
// change as the new stamp).
#include <cstdint>

class PomeloExchangeEventUI {
 public:
  static constexpr const char* __TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/ExchangeEventTable.asset";
  static constexpr int __LOCK_STAGE = 9;
  static bool __IsOpenExchangeEven();
  static bool __IsOpenExchangeEventPopupUI();
};

class PomeloEverydayEventUI {
 public:
  static constexpr const char* __TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/EverydayEventTable.asset";
  static bool __IsOpenUI();
  static bool HasReward();
};
