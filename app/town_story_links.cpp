#include "app/town_story_links.h"

#include <memory>

#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/town_logic.h"
#include "game/shell/episode_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"
#include "game/shell/ui_contract.h"
#include "match/screens/views/result_rules.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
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

void LockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
}
void UnlockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}

// The town entry's story episode: the input is held while the chapter's
// texts load and its scene comes in, the town stays in its cut-scene state
// until the town's music is back behind the cover, and the chapter is
// reported seen before the entry goes on. A chapter whose texts do not
// load ends the step at once, so the entry never waits for a scene that
// will not come.
class CEnterTownEpisodeListener final : public IEpisodeListener {
 public:
  explicit CEnterTownEpisodeListener(std::function<void()> onClosed) : m_onClosed(std::move(onClosed)) {}

  void OnPreLoadLocalization() override {
    LockInput();
    if (ITownStoryServices* town = ITownStoryServices::Get()) town->CutSceneON();
  }
  void OnLoadedLocalization(bool loaded) override {
    ITownStoryServices* town = ITownStoryServices::Get();
    if (loaded) {
      if (town != nullptr) town->HideBalloons();
      return;
    }
    UnlockInput();
    if (town != nullptr) town->CutSceneOFF();
    if (EpisodeManager::__IsExist()) EpisodeManager::FW()->Clear();
    closed();
  }
  void OnSceneJobDone() override {
    UnlockInput();
    if (ITownStoryServices* town = ITownStoryServices::Get()) town->CameraOFF();
  }
  void OnPreUnloadScene() override {
    if (ITownStoryServices* town = ITownStoryServices::Get()) town->CameraON();
    if (PomeloOffScreen_UICtrl* cover = PomeloGame::OffScreen()) cover->Show();
  }
  void OnUnloadedScene() override {
    SoundManager* sound = SoundManager::DInst();
    if (sound != nullptr && PomeloGame::__IsExist()) sound->PlayBGMAsync(PomeloGame::FW()->TownBgmName());
    const auto back = [this] {
      if (EpisodeManager::__IsExist()) {
        EpisodeManager::FW()->RequestClearChapter([this](bool) {
          if (EpisodeManager::__IsExist()) EpisodeManager::FW()->Clear();
          closed();
        });
      } else {
        closed();
      }
      if (ITownStoryServices* town = ITownStoryServices::Get()) {
        town->ShowBalloons();
        town->CutSceneOFF();
      }
    };
    if (PomeloOffScreen_UICtrl* cover = PomeloGame::OffScreen()) {
      cover->FadeOUT(VoidDelegate<>(back));
    } else {
      back();
    }
  }

 private:
  void closed() {
    if (std::function<void()> onClosed = std::exchange(m_onClosed, nullptr)) onClosed();
  }
  std::function<void()> m_onClosed;
};

// Kept past its last event: the entry's next episode replaces it.
std::unique_ptr<CEnterTownEpisodeListener>& EpisodeListener() {
  static std::unique_ptr<CEnterTownEpisodeListener> listener;
  return listener;
}

platform::Routine co_afterEpisode(std::function<void()> closed) {
  co_yield PomeloGame::FW()->Co_UpdateUserNextChapterInfo();
  if (closed) closed();
}

// A hook already there (a test's) is kept, as the other steps' owners do.
void InstallEpisodeStep() {
  if (CEnterTownSequence::HookOf(CEnterTownSequence::Step::Episode) != nullptr) return;
  CEnterTownSequence::Hook hook;
  hook.when = [] {
    if (!PomeloGame::__IsExist() || !EpisodeManager::__IsExist()) return false;
    const CUserChapterInfo& next = PomeloGame::UserNextChapterInfo();
    const std::size_t chapters = EpisodeManager::FW()->GetChapterTable().size();
    return ShouldPlayEpisode(next, PomeloGame::MyUserInfo().MatchStage) && next.ChapterIndex >= 0 &&
           static_cast<std::size_t>(next.ChapterIndex) < chapters;
  };
  hook.open = [](std::function<void()> closed) {
    // The record moves on to the following chapter before the entry goes
    // on: one episode per entry.
    EpisodeListener() = std::make_unique<CEnterTownEpisodeListener>([closed] {
      if (!PomeloGame::__IsExist()) {
        if (closed) closed();
        return;
      }
      platform::StartRoutine(*PomeloGame::FW(), co_afterEpisode(closed));
    });
    EpisodeManager::FW()->Play(PomeloGame::UserNextChapterInfo().ChapterIndex, EpisodeListener().get());
  };
  CEnterTownSequence::SetHook(CEnterTownSequence::Step::Episode, std::move(hook));
}

}  // namespace

void InstallTownStoryLinks() {
  InstallEpisodeStep();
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
