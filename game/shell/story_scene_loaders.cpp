/*
 * Builds scene paths under two cut-scene folders and adds those scenes without replacing what is
 * open. Each static Load makes a new loader, whose own Load puts the path in a job and starts it.
 */
#include "game/shell/story_scene_loaders.h"

#include <memory>

#include "platform/text/enum_traits.h"

std::string CNPCSpeechSceneLoader::ScenePath(NPCKind npcKind, const std::string& sceneName) {
  return std::string(kSceneFolder) + platform::EnumToString(npcKind) + "/Scenes/" + sceneName;
}

void CNPCSpeechSceneLoader::Load(NPCKind npcKind, const std::string& sceneName) {
  std::make_shared<CLoader>()->Load(ScenePath(npcKind, sceneName));
}

void CNPCSpeechSceneLoader::CLoader::Load(const std::string& path) {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Additive(path);
  startLoad(std::move(job));
}

std::string CTownEventSceneLoader::ScenePath(const std::string& key, const std::string& cutScene) {
  // Key "Fair" with cut scene "Intro" gives the folder followed by "Fair/Scenes/Intro".
  return std::string(kSceneFolder) + key + "/Scenes/" + cutScene;
}

void CTownEventSceneLoader::Load(const std::string& key, const std::string& cutScene) {
  std::make_shared<CLoader>()->Load(ScenePath(key, cutScene));
}

void CTownEventSceneLoader::CLoader::Load(const std::string& path) {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Additive(path);
  startLoad(std::move(job));
}
