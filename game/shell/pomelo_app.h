#pragma once
// The game's start-up hook: runs at application start, before the resource
// facade is initialised and before the first scene.
class PomeloApp {
 public:
  // Late atlas requests are ignored: the game loads its atlases itself.
  static void __runtimeInitialize();
};
