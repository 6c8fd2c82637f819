#pragma once
// The town's game-item shop as the ready popups open it (an empty booster
// slot, the magic-sphere buy button). The shop owns the screen and installs
// the opener; until then the request is only logged and counted.
#include <functional>

class CReadyShopEntry {
 public:
  static void OpenGameItemShop();
  static inline std::function<void()> __Opener;
  static inline int __openCount = 0;
};
