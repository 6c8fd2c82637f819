#pragma once
// The town's story scenes, added over the town behind the cut-scene loading
// screen: a character's speech and a town event. Their managers (the story
// layer's) unload them when their cut scene ends.
#include <string>

#include "game/shell/scene_loaders.h"
#include "game/shell/user_enums.h"

class CNPCSpeechSceneLoader {
 public:
  static constexpr const char* kSceneFolder = "Assets/Contents/Remote/Town/CutScene/NPCSpeech/";
  static constexpr const char* kLoadingUI = "Assets/Contents/Remote/UI/LoadingUI/CutSceneLoadingUI";
  static std::string ScenePath(NPCKind npcKind, const std::string& sceneName);
  static void Load(NPCKind npcKind, const std::string& sceneName);

  class CLoader final : public CPomeloScreenSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::NPC_SPEECH); }
    void Load(const std::string& path);

   protected:
    std::string loadingUIAddress() const override { return kLoadingUI; }
  };
};

class CTownEventSceneLoader {
 public:
  static constexpr const char* kSceneFolder = "Assets/Contents/Remote/Town/CutScene/TownEventScene/";
  static std::string ScenePath(const std::string& key, const std::string& cutScene);
  static void Load(const std::string& key, const std::string& cutScene);

  class CLoader final : public CPomeloScreenSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::TOWN_EVENT); }
    void Load(const std::string& path);

   protected:
    std::string loadingUIAddress() const override { return CNPCSpeechSceneLoader::kLoadingUI; }
  };
};
