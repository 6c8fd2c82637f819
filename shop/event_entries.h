#pragma once
// The static entries the town menu and the day change ask whether the
// exchange and everyday events are open (the passes' tests are members of
// `PomeloSeasonPassUI`, defined with these), and whether
// their once-a-day announcements are due (a due answer saves the next day
// change as the new stamp).
#include <cstdint>

#include "framework/foundation/delegates.h"
#include "platform/routine/routine.h"

class PomeloExchangeEventUI {
 public:
  static constexpr const char* __TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/ExchangeEventTable.asset";
  static constexpr int __LOCK_STAGE = 9;
  static bool __IsOpenExchangeEven();
  static bool __IsOpenExchangeEventPopupUI();
  // The exchange screen and the announcement (exchange_event.cpp): each
  // starts its opening before the close callback is handed over.
  static platform::Routine OpenUI(VoidDelegate<> onClose);
  static platform::Routine OpenEventPopupUI(VoidDelegate<> onClose);
};

class PomeloEverydayEventUI {
 public:
  static constexpr const char* __TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/EverydayEventTable.asset";
  static bool __IsOpenUI();
  static bool HasReward();
  // The event's popup (everyday_event.cpp), on the popup stack.
  static platform::Routine OpenUI(VoidDelegate<> onClose);
};
