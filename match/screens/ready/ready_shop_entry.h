#pragma once
// The town's game-item shop as the ready popups open it (an empty booster
// slot, the magic-sphere buy button). The shop owns the screen and installs
// the opener; until then the request is only logged and counted.
#include "platform/core/hook_slot.h"
#include <functional>

#include "game/shell/user_enums.h"

class CReadyShopEntry {
 public:
  static void OpenGameItemShop();
  // An empty booster slot's shop: the booster shop of the slot's kind when
  // the installed opener sells that kind, else the game-item shop.
  static void OpenBoosterShop(PointKind kind);
  static inline platform::HookSlot<std::function<void()>> __Opener{"CReadyShopEntry::__Opener"};
  // Answers false when it opened nothing (no goods of the kind, no popup).
  static inline platform::HookSlot<std::function<bool(PointKind)>> __BoosterOpener{"CReadyShopEntry::__BoosterOpener"};
  static inline int __openCount = 0;
};
