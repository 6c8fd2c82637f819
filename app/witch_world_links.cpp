#include "app/witch_world_links.h"

#include <utility>

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/sound_manager.h"
#include "game/shell/ui_contract.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/witch_loader/witch_scene_loader.h"
#include "match/logic/match_assistant_helper.h"
#include "match/logic/match_game.h"
#include "platform/routine/scheduler.h"
#include "progression/witch_world/witch_invitation.h"
#include "progression/witch_world/witch_world_screens.h"
#include "progression/witch_world/witch_world_tables.h"
#include "town/npc/npc_meeting.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_action_ui.h"
#include "town/world/town_activity_hooks.h"
#include "town/world/town_contracts.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"

namespace {

constexpr const char* kAreaScene = "WitchWorld";

TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }
TownMainUI* Hud() { return TownMainUI::IsExist() ? TownMainUI::Ext() : nullptr; }
TownWitchWorldMgr* Timer() { return TownWitchWorldMgr::IsExist() ? TownWitchWorldMgr::Inst() : nullptr; }

// The area covers the whole screen: the HUD steps aside and the town takes
// no touches while it is up. Leaving gives back what this takes, whichever
// way the area was entered.
void StepAsideForTheArea() {
  if (TownMainUI* hud = Hud()) {
    hud->CloseMenuUI(nullptr);
    hud->DeactiveMenuUI();
  }
  if (TownManager* town = Town()) {
    town->TownNewsLock();
    town->LockTownTouchInput();
  }
  // The town's balloons would float over the area's screens.
  TownContracts::Balloons().HideBalloon();
}

// The area's load was taken (a load refused while another job runs has
// nothing to wait for).
bool AreaIsLoading() { return OpalSceneSYS::LoaderID() == static_cast<std::int32_t>(SceneLoaderIDs::WITCH); }

void ComeFromTown() {
  if (!TownWitchWorldMgr::IsOpen()) return;
  StepAsideForTheArea();
  // The main screen's opening unlocks the news once it is up; the area's
  // own camera looks once it is loaded.
  CWitchSceneLoader::Load(false, true);
  if (!AreaIsLoading()) return;
  OpalSceneSYS::PushJobDone([](SysJobStatus) { TownManager::CameraOFF(); });
}

// Back from a witch-world stage: the town has loaded behind its screen,
// which the area's loader takes over, still shown, so the player sees the
// area again and never the town in between.
// Back from a witch-world stage into the open area, the town's entry runs
// only its finish: the day's invitation, a step of the full entry, is not
// made then.
bool s_entryIntoTheArea = false;

void ComeFromMatch(platform::Ref<OpalLoadingUICtrl> screen) {
  s_entryIntoTheArea = true;
  StepAsideForTheArea();
  if (TownWitchWorldMgr* timer = Timer()) timer->SetLoadingScene(true);
  CWitchSceneLoader::Load(std::move(screen));
  // The area's own camera looks once it is up; a state change held while
  // it loaded reaches its screens now.
  if (!AreaIsLoading()) {
    if (TownWitchWorldMgr* timer = Timer()) timer->SetLoadingScene(false);
    return;
  }
  OpalSceneSYS::PushJobDone([](SysJobStatus) {
    if (TownWitchWorldMgr* timer = Timer()) timer->SetLoadingScene(false);
    TownManager::CameraOFF();
    if (TownManager* town = Town()) {
      town->LockTownTouchInput();
      town->TownNewsUnlock();
    }
  });
}

// Leaving runs behind the cover: the town's camera comes back before the
// area goes, so no frame shows neither, and the town's music, HUD and
// balloons come back as the cover fades.
platform::Routine co_closeWitchWorld() {
  TownManager::CameraON();
  if (TownManager* town = Town()) town->UnlockTownTouchInput();
  PomeloOffScreen_UICtrl* cover = PomeloGame::__IsExist() ? PomeloGame::OffScreen() : nullptr;
  if (cover != nullptr) cover->Show();
  IOpalAsyncPtr unload = OpalSceneSYS::UnloadSceneAsync(kAreaScene);
  while (unload && !unload->IsDone()) {
    unload->MoveNext();
    co_yield platform::WaitNextFrame{};
  }
  OpalRes::GMgr().UnloadAdditive(CWitchSceneLoader::kResourceSet);
  co_yield platform::WaitNextFrame{};
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
  if (SoundManager* sound = SoundManager::DInst()) {
    const std::string saved = PomeloGame::__IsExist() ? PomeloGame::FW()->TownBgmName() : SoundManager::kTownBGM;
    sound->PlayBGMAsync(SoundManager::IsCatalogueTrack(saved) ? saved : SoundManager::kTownBGM);
  }
  const auto backInTown = [] {
    if (TownManager* town = Town()) town->TownNewsUnlock();
    if (TownMainUI* hud = Hud()) {
      hud->ActiveMenuUI();
      hud->OpenMenuUI();
    }
    TownContracts::Balloons().ShowBalloon();
  };
  cover = PomeloGame::__IsExist() ? PomeloGame::OffScreen() : nullptr;
  if (cover == nullptr) {
    backInTown();
    co_return;
  }
  cover->FadeOUT(VoidDelegate<>(backInTown));
}

void CloseWitchWorld() { OpalApp::StartCo(co_closeWitchWorld()); }

// The started stage plays with the data its ready popup was given and the
// assistant the player has equipped.
void LoadStage(const PersistentWitchWorldData&) {
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  const TownWitchWorldReadyPopup_UICtrl* ready = main != nullptr ? main->m_readyUI.Get() : nullptr;
  if (ready == nullptr || !ready->StageData()) {
    OpalLog::Error("[Pomelo] the witch-world stage has no stage data to load");
    return;
  }
  const std::uint32_t item =
      PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
  MatchAssistant assistant = CMatchAssistantHelper::ConvertFromItemUID(item);
  if (static_cast<int>(assistant) > static_cast<int>(MatchAssistant::KESTI)) assistant = MatchAssistant::POMELO;
  CMatchSceneLoader::__LoadForWitchWorld(ready->StageData(), assistant);
}

}  // namespace

void InstallWitchWorldLinks() {
  // The reward floats up from where the caught witch stood, through the
  // HUD's pickup; without the HUD the catch goes on at once.
  TownNpcMeeting::SetRewardShow([](const PointInfo& reward, const glm::vec3& at, std::function<void()> onEnd) {
    TownMenu_UICtrl* menu = Hud() != nullptr ? Hud()->TownMenuUI() : nullptr;
    if (menu == nullptr) {
      if (onEnd) onEnd();
      return;
    }
    menu->ShowTakeWitchRewardUI(reward, at, std::move(onEnd));
  });
  // The daily invitation into the witch world is the full entry's last
  // step.
  const std::function<void()>& before = TownActivityHooks::__OnEnterFinished;
  TownActivityHooks::__OnEnterFinished = [then = before] {
    if (then) then();
    if (std::exchange(s_entryIntoTheArea, false)) return;
    if (TownQuickOpenWitch::IsExist()) TownQuickOpenWitch::Ext()->Init();
  };
  CWitchSceneLoader::SetInitTables([] { return witch_world::Co_InitTable(); });
  CWitchSceneLoader::SetCheckOpen([] {
    if (TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst()) {
      main->CheckOpen();
    } else {
      OpalLog::Error("[Pomelo] the witch world's scene has no main screen to open");
    }
  });
  WitchWorldHooks::__ComeFromTown = ComeFromTown;
  WitchWorldHooks::__CloseWitchWorld = CloseWitchWorld;
  WitchWorldHooks::__LoadStage = LoadStage;
  // The town's loader asks, once a witch-world stage has ended, whether
  // to open the area again: the world's own state answers, so a window
  // that closed during the stage leaves the player in the town.
  CTownSceneLoader::__SetWitchHooks(CTownSceneLoader::WitchHooks{
      .fromWitchStage =
          [] {
            const bool held = MatchGame::WitchData() != nullptr;
            MatchGame::SetWitchData(std::nullopt);
            return held;
          },
      .isOpen = [] { return TownWitchWorldMgr::IsOpen(); },
      .comeFromMatch = ComeFromMatch,
  });
}
