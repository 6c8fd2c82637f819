#include "app/town_story_links.h"

#include <memory>

#include "platform/object/world.h"
#include "story/cutscene/assistant_appears_scene_mgr.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/town_story_scene_mgr.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/town_npc.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_camera.h"
#include "town/world/town_manager.h"

namespace {

// The town's camera controller of the loaded town; none outside the town.
TownCamera* FindTownCamera() {
  platform::World* world = platform::World::Current();
  TownCamera* found = nullptr;
  if (world == nullptr) return nullptr;
  world->ForEachRoot([&found](platform::GameObject& root) {
    if (found != nullptr) return;
    const std::vector<TownCamera*> cameras = root.GetComponentsInChildren<TownCamera>(true);
    if (!cameras.empty()) found = cameras.front();
  });
  return found;
}

class CTownStoryServices final : public ITownStoryServices {
 public:
  void CutSceneON() override {
    if (TownManager::IsExist()) TownManager::Inst()->CutSceneON();
  }
  void CutSceneOFF() override {
    if (TownManager::IsExist()) TownManager::Inst()->CutSceneOFF();
  }
  void CameraON() override { setController(true); }
  void CameraOFF() override { setController(false); }
  void SetMainCameraActive(bool active) override {
    TownCamera* camera = FindTownCamera();
    platform::Camera* main = camera != nullptr ? camera->MainCamera() : nullptr;
    if (main != nullptr) platform::World::Current()->SetActive(main->GetGameObject(), active);
  }
  void HideBalloons() override {
    if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->HideBalloon();
  }
  void ShowBalloons() override {
    if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ShowBalloon();
  }

 private:
  static void setController(bool on) {
    if (TownCamera* camera = FindTownCamera()) camera->SetEnabled(on);
  }
};

// The story managers ride on the town manager's object (the town scene's
// singleton); they are added the first time a character speaks.
TownNPCSpeechMgr* SpeechMgr() {
  if (TownNPCSpeechMgr::IsExist()) return TownNPCSpeechMgr::Ext();
  if (!TownManager::IsExist()) return nullptr;
  platform::World::Current()->AddComponent<TownNPCSpeechMgr>(TownManager::Inst()->GetGameObject());
  return TownNPCSpeechMgr::IsExist() ? TownNPCSpeechMgr::Ext() : nullptr;
}

TownEventSceneMgr* EventMgr() {
  if (TownEventSceneMgr::IsExist()) return TownEventSceneMgr::Ext();
  if (!TownManager::IsExist()) return nullptr;
  platform::World::Current()->AddComponent<TownEventSceneMgr>(TownManager::Inst()->GetGameObject());
  return TownEventSceneMgr::IsExist() ? TownEventSceneMgr::Ext() : nullptr;
}

}  // namespace

void InstallTownStoryLinks() {
  ITownStoryServices::Set(std::make_unique<CTownStoryServices>());
  // The favour hub sits below the story layer, so the game hands its end
  // and its texts to the favour cut scenes; both are read at each use, as
  // the hub comes and goes with the town.
  CutSceneOwners::Set(
      CutSceneLogicKind::FavorMission,
      [] {
        if (FavorMissionMgr::IsExist()) FavorMissionMgr::Ext()->Close();
      },
      []() -> const CutSceneTexts* { return FavorMissionMgr::IsExist() ? FavorMissionMgr::Ext()->Datas() : nullptr; });
  TownNpc::SetCutScenePlayer([](NPCKind kind, VoidDelegate<bool> onEnd) {
    TownNPCSpeechMgr* mgr = SpeechMgr();
    if (mgr == nullptr) {
      if (onEnd) onEnd(false);
      return;
    }
    mgr->Play(kind, std::move(onEnd));
  });
  InventoryManager::SetAppearsSceneLoader(&CAssistantAppearsSceneLoader::Load);
  TownManager::SetTownEventPlayer([](const std::string& key) {
    if (TownEventSceneMgr* mgr = EventMgr()) mgr->LoadScene(key);
  });
}
