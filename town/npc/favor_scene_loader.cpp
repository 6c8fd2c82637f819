/*
 * Turns a mission's scene name and the character's enum name into an asset path, then starts an
 * additive load through a loader made for that one call.
 */
#include "town/npc/favor_scene_loader.h"

#include <memory>

#include "platform/text/enum_traits.h"

const std::string& CFavorSceneLoader::SceneName(bool introduction, const CPersistentFavorMissionData& mission) {
  return introduction ? mission.m_cutScene : mission.m_rewardScene;
}

// The enum's text is a folder name here, so renaming an enumerator must go with its asset folder.
std::string CFavorSceneLoader::ScenePath(bool introduction, NPCKind kind, const CPersistentFavorMissionData& mission) {
  return std::string(kSceneFolder) + platform::EnumToString(kind) + "/Scenes/" + SceneName(introduction, mission);
}

void CFavorSceneLoader::Load(bool introduction, NPCKind kind, const CPersistentFavorMissionData& mission) {
  std::make_shared<CLoader>()->Load(ScenePath(introduction, kind, mission));
}

void CFavorSceneLoader::CLoader::Load(const std::string& path) {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Additive(path);
  startLoad(std::move(job));
}
