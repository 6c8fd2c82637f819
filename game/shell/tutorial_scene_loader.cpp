/*
 * Loads a tutorial scene additively through a shared loader that is created anew for each call.
 */
#include "game/shell/tutorial_scene_loader.h"

#include <memory>

void CTutorialSceneLoader::Load(const std::string& sceneName) { std::make_shared<CLoader>()->Load(sceneName); }

void CTutorialSceneLoader::CLoader::Load(const std::string& sceneName) {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Additive(kSceneFolder + sceneName);
  startLoad(std::move(job));
}
