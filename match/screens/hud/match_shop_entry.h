#pragma once
// The in-match shop's game-item tab, opened by the magic-sphere counter's
// buy button and by an empty booster slot. The shop owns the screen and
// installs the opener; until then the request is only logged.
#include <functional>

class CMatchShopEntry {
 public:
  using Opener = std::function<void(int consumedMagicSpheres)>;
  // Opens the tab with the magic spheres spent in the running stage.
  static void OpenMatchGameItemShop(int consumedMagicSpheres);
  static void __SetOpener(Opener opener);
  // How many times the tab was asked for since the start (for the stand-in).
  static int __OpenCount();
};
