#pragma once
// A tutorial step's scene, added over the current one behind the tutorial
// loading screen, which is shown only once its sprites have loaded. The
// step's manager unloads the scene when the step ends.
#include <string>

#include "game/shell/scene_loaders.h"

class CTutorialSceneLoader {
 public:
  static constexpr const char* kSceneFolder = "Assets/Contents/Remote/Tutorial/Scenes/";
  static constexpr const char* kLoadingUI = "Assets/Contents/Remote/Tutorial/LoadingUI/TutorialLoadingUI";
  static void Load(const std::string& sceneName);

  class CLoader final : public CPomeloScreenSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::TUTORIAL); }
    void Load(const std::string& sceneName);

   protected:
    std::string loadingUIAddress() const override { return kLoadingUI; }
    bool waitsForScreenSprites() const override { return true; }
  };
};
