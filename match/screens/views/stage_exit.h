#pragma once
// The stage screens' way back to the town: the town's loader behind its
// loading screen. Counted, so a test can tell that a screen left.
#include "game/boot/boot_scene_loaders.h"

struct StageExit {
  static void ToTown() {
    ++__townLoads;
    CTownSceneLoader::__Load();
  }
  static inline int __townLoads = 0;
};
