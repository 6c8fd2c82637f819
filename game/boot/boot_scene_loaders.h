#pragma once
// The scene loaders of the way from the logo to the town. Each static entry
// makes a one-shot loader of the plain pattern (input locked from begin to
// done); the town loader hands one hold of the lock to the enter-town
// sequence, which gives it back when the player has the town.
#include <functional>
#include <string>

#include "game/shell/scene_loaders.h"
#include "game/shell/town_district.h"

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

// Entering the town behind the timeline loading screen, and changing its
// district behind the fade screen: only the district's scene is swapped.
class CTownSceneLoader {
 public:
  static constexpr const char* kEmptyScene = "Assets/Contents/Local/Scenes/LoadingEmpty";
  static constexpr const char* kTownScene = "Assets/Contents/Local/Scenes/Town";
  static constexpr const char* kTownUIScene = "Assets/Contents/Local/Scenes/Town_UI";
  static constexpr const char* kDistrictScene = "Assets/Contents/Local/Scenes/SorvelFrontYard";
  static constexpr const char* kTimelineLoadingUI = "Assets/Contents/Remote/UI/LoadingUI/PomeloTimelineLoadingUI";
  static constexpr const char* kFadeLoadingUI = "Assets/Contents/Remote/UI/LoadingUI/PomeloFadeLoadingUI";
  static void __Load();
  static void __ChangeDistrict(TownDistrictID targetDistrict);
  // The scene of a district, and its name (the scene system's, and the
  // additive resource set's id).
  static std::string DistrictSceneName(TownDistrictID district);
  static std::string DistrictScene(TownDistrictID district);
  // Run when the town's scenes are in, before the entry's locks: the town
  // restores its state and stands the player. Installed by the town.
  static void __SetOnEnterTown(std::function<void()> hook) { m__onEnterTown = std::move(hook); }
  // The town's side of a district change: before the fade (news locked,
  // balloons hidden), once the new district is in (the player moved to the
  // arrival warp), and after the change (balloons back, news unlocked).
  struct DistrictHooks {
    std::function<void()> onBegin;
    std::function<void(TownDistrictID)> onChanged;
    std::function<void()> onDone;
  };
  static void __SetDistrictHooks(DistrictHooks hooks) { m__districtHooks = std::move(hooks); }
  static const DistrictHooks& __DistrictHooks() { return m__districtHooks; }
  // The district whose scene is loaded now.
  static TownDistrictID LoadedDistrict() { return m__loadedDistrict; }

  // Held by the town's single-scene resource set from the entry on: the
  // town's characters (a group) and two tables.
  static constexpr const char* kTownNPCGroup = "TownNPC";
  static constexpr const char* kMatchAssistInfo = "Assets/Contents/Remote/ScriptDatas/MatchAssistInfo";
  static constexpr const char* kTownMiniGameWitch = "Assets/Contents/Remote/ScriptDatas/TownMiniGameWitch";

  // Run once the entry's screen is up, before the scenes load: the
  // tutorial builds its list of pending steps (it does so once a run).
  // Installed by the tutorial.
  static void __SetOnShownLoadingUI(std::function<void()> hook) { m__onShownLoadingUI = std::move(hook); }

  // Back from a witch-world stage: `fromWitchStage` answers whether the
  // stage record held witch-world data and clears it; when it did and
  // `isOpen` answers true, `comeFromMatch` takes the entry's screen, still
  // shown, for the witch world's loader, and the enter-town sequence runs
  // only its finish. Installed by the game; without it the town opens.
  struct WitchHooks {
    std::function<bool()> fromWitchStage;
    std::function<bool()> isOpen;
    std::function<void(platform::Ref<OpalLoadingUICtrl>)> comeFromMatch;
  };
  static void __SetWitchHooks(WitchHooks hooks) { m__witchHooks = std::move(hooks); }

 private:
  friend class CTownLoader;
  friend class CDistrictLoader;
  static inline std::function<void()> m__onEnterTown;
  static inline std::function<void()> m__onShownLoadingUI;
  static inline WitchHooks m__witchHooks;
  static inline DistrictHooks m__districtHooks;
  static inline TownDistrictID m__loadedDistrict = TownDistrictID::SorvelFrontYard;
};
