#pragma once
// The scene loaders of the way from the logo to the town. Each static entry
// makes a one-shot loader of the plain pattern (input locked from begin to
// done); the town loader hands one hold of the lock to the enter-town
// sequence, which gives it back when the player has the town.
#include <functional>

#include "game/shell/scene_loaders.h"

class CPatchSceneLoader {
 public:
  static constexpr const char* kScene = "Assets/Contents/Local/Scenes/Patch";
  static void __Load();
};

// The title is added over the patch scene; `onDone` runs when its job ends.
class CTitleForPatchLoader {
 public:
  static constexpr const char* kScene = "Assets/Contents/Local/Scenes/Title";
  static void __LoadForPatch(std::function<void()> onDone);
};

class CCreateUserSceneLoader {
 public:
  static constexpr const char* kScene = "Assets/Contents/Local/Scenes/CreateUser";
  static void Load();
};

class CTownSceneLoader {
 public:
  static constexpr const char* kEmptyScene = "Assets/Contents/Local/Scenes/LoadingEmpty";
  static constexpr const char* kTownScene = "Assets/Contents/Local/Scenes/Town";
  static constexpr const char* kTownUIScene = "Assets/Contents/Local/Scenes/Town_UI";
  static constexpr const char* kDistrictScene = "Assets/Contents/Local/Scenes/SorvelFrontYard";
  static void __Load();
  // Run when the town's scenes are in, before the entry's locks: the town
  // restores its state and stands the player. Installed by the town.
  static void __SetOnEnterTown(std::function<void()> hook) { m__onEnterTown = std::move(hook); }

 private:
  static inline std::function<void()> m__onEnterTown;
};
