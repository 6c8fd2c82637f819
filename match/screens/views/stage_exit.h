#pragma once
// The stage screens' way back to the town: the town's loader behind its
// loading screen. Counted, so a test can tell that a screen left.
#include "game/boot/boot_scene_loaders.h"

struct StageExit {
  static void ToTown();
  // The board's bricks back to their pools, once: the stage's own end (the
  // quit routine) may have handed them back already.
  static void HandBackBoard();
  static inline int __townLoads = 0;
};
