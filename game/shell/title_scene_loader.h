#pragma once
// Leaving for the title scene (after a log-out, an account deletion or a
// link that belongs to another account). The loader first clears what the
// signed-in account left behind: its red dots and the game root's state,
// so the next account starts clean. The scene change itself is the app's:
// it installs how the title scene is loaded; without one the request is
// logged and only the clearing happens.
#include <functional>

class CTitleSceneLoader {
 public:
  using SceneLoad = std::function<void()>;
  static void SetSceneLoad(SceneLoad load) { m__sceneLoad = std::move(load); }
  static void __Load();
  // Managers above the shell that keep per-account state (the tutorial's
  // pending stacks) clear it here too, before the title loads.
  using AccountClear = std::function<void()>;
  static void SetAccountClear(AccountClear clear) { m__accountClear = std::move(clear); }

 private:
  static inline SceneLoad m__sceneLoad;
  static inline AccountClear m__accountClear;
};
