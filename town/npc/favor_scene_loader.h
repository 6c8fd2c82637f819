#pragma once
// A favour mission's cut scene, added over the town behind the cut-scene
// loading screen: the character's introduction of its mission, or the
// reward scene after the mission's stage was cleared. The favour-mission
// hub unloads it when the cut scene ends.
#include <string>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/scene_loaders.h"
#include "game/shell/user_enums.h"

class CFavorSceneLoader {
 public:
  static constexpr const char* kSceneFolder = "Assets/Contents/Remote/Town/CutScene/FavorMission/";
  static constexpr const char* kLoadingUI = "Assets/Contents/Remote/UI/LoadingUI/CutSceneLoadingUI";
  // The scene's name: the mission's introduction or its reward scene.
  static const std::string& SceneName(bool introduction, const CPersistentFavorMissionData& mission);
  static std::string ScenePath(bool introduction, NPCKind kind, const CPersistentFavorMissionData& mission);
  static void Load(bool introduction, NPCKind kind, const CPersistentFavorMissionData& mission);

  class CLoader final : public CPomeloScreenSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::FAVOR); }
    void Load(const std::string& path);

   protected:
    std::string loadingUIAddress() const override { return kLoadingUI; }
  };
};
