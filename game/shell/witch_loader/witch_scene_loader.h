#pragma once
// The witch world over the town. From the town: its scene, then the entry
// cut scene when asked, behind a loading screen of its own that first loads
// the point-icon atlas. Back from a witch-world stage: both scenes behind
// the screen the town loader hands over, still on screen, the data always
// brought up to date. Once the scenes are in, the player's witch-world
// state is fetched when out of date and not received yet, and the tables
// load; a fetch the server refuses shows the system error box, whose
// button asks again, so the screen never stays up with nothing to press.
#include <cstdint>
#include <functional>

#include "game/shell/scene_loaders.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class CWitchSceneLoader {
 public:
  static constexpr const char* kScene = "Assets/Contents/Remote/Town/WitchWorld/Scenes/WitchWorld";
  static constexpr const char* kCutScene = "Assets/Contents/Remote/Town/WitchWorld/CutScene/Scenes/EnterWitchWorld";
  static constexpr const char* kLoadingUI = "Assets/Contents/Remote/Town/WitchWorld/LoadingUI/WitchWorldLoadingUI";
  static constexpr const char* kPointIconAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";
  static constexpr const char* kResourceSet = "WitchWorld";

  static void Load(bool useCutScene, bool dirtyData);
  static void Load(platform::Ref<OpalLoadingUICtrl> loadingUI);

  // The witch-world manager's table load and the main screen's open check.
  using InitTables = std::function<platform::Routine()>;
  using CheckOpen = std::function<void()>;
  static void SetInitTables(InitTables hook) { m__initTables = std::move(hook); }
  static void SetCheckOpen(CheckOpen hook) { m__checkOpen = std::move(hook); }
  static void __Reset() {
    m__initTables = nullptr;
    m__checkOpen = nullptr;
  }

  class CLoader final : public CPomeloScreenSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::WITCH); }
    void Load(bool useCutScene, bool dirtyData, platform::Ref<OpalLoadingUICtrl> handedOver);

    bool m_useCutScene = false;
    bool m_dirtyData = false;

   protected:
    std::string loadingUIAddress() const override { return kLoadingUI; }
    bool onBegin() override;
    bool shownSteps() override;
    platform::Routine closingSteps() override;
    void doneSteps() override;

   private:
    platform::Routine co_resourceStep();
    platform::Routine co_fetch();
    platform::Ref<OpalLoadingUICtrl> m_handedOver;
  };

 private:
  static inline InitTables m__initTables;
  static inline CheckOpen m__checkOpen;
};
