/*
 * Runs the favour-mission cut scenes of the town and keeps the favour marks in step with the date.
 * Play and PlayReward both lead into co_play, which locks input, loads the texts for the current
 * language, loads the scene and leaves it running until Close is called. Close then goes through
 * co_unloadScene to afterUnload, which picks the ending by play type: the reward callback, or a
 * ranking-reward check followed by the caller's callback. m_curMission doubles as the "a play is
 * running" flag, so every path that ends a play has to reset it. The end callbacks are kept in
 * members and moved out before they run.
 */
#include "town/npc/favor_mission_mgr.h"

#include <memory>
#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_data.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/sound_manager.h"
#include "game/shell/town_game.h"
#include "game/shell/ui_contract.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/text/enum_traits.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/favor_scene_loader.h"
#include "town/npc/npc_manager.h"
#include "town/npc/town_briefing_manager.h"
#include "town/world/town_camera.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "town/world/town_screen_openers.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"

namespace {

// Does nothing for kNoNPCKind, a missing manager or a character not found, so callers can pass an
// old and a new kind unchecked.
void UpdateBalloonOf(NPCKind kind) {
  if (kind == kNoNPCKind || !TownNPCManager::IsExist()) return;
  if (TownNpc* npc = TownNPCManager::Inst()->FindNpc(kind)) npc->UpdateFMBalloon();
}

TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }

void CutSceneState(bool on) {
  if (TownManager* town = Town()) on ? town->CutSceneON() : town->CutSceneOFF();
}

// Both calls touch only the layers last chosen with SetLayer. With a layer flag of 3 and active
// flags of 7, hiding leaves 4, so the furniture layer stays as it was.
void Balloons(bool shown) {
  if (!TownBalloonMgr::IsExist()) return;
  shown ? TownBalloonMgr::Inst()->ShowBalloon() : TownBalloonMgr::Inst()->HideBalloon();
}

// The cut scene brings its own camera; the town's camera controller rests
// meanwhile.
void TownCameraControl(bool on) {
  platform::World* world = platform::World::Current();
  if (world == nullptr) return;
  TownCamera* found = nullptr;
  // The walk over the roots is not cut short; once a camera is found, the remaining roots return
  // at once and the first match is kept.
  world->ForEachRoot([&found](platform::GameObject& root) {
    if (found != nullptr) return;
    const std::vector<TownCamera*> cameras = root.GetComponentsInChildren<TownCamera>(true);
    if (!cameras.empty()) found = cameras.front();
  });
  if (found != nullptr) found->SetEnabled(on);
}

void ClearFontData() {
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
}

// Falls back to English without a localization system. The name becomes the file name in the
// address that co_play builds.
std::string LanguageName() {
  const platform::SystemLanguage language = LocalizationSystemCore::__IsExist()
                                                ? LocalizationSystemCore::FW()->CurrentLanguage()
                                                : platform::SystemLanguage::English;
  return platform::EnumToString(language);
}

// The cut scene's per-language texts; none (and one line for a table that
// does not read) when they do not arrive.
IOpalAsyncPtr LoadTexts(const std::string& address, std::shared_ptr<std::optional<std::map<std::string, std::string>>> out) {
  // Failure is reported only by leaving `out` empty, which is what co_play tests after the wait.
  // `out` is shared so that it outlives whichever of the callback and the waiting routine ends
  // first.
  return OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>([address, out](COpalAssetT<platform::TextAsset>& handle) {
        const platform::TextAsset* text = handle.AssetT();
        if (text == nullptr) return;
        std::string error;
        const std::optional<LocalizationDataCore> table = LocalizationDataCore::FromText(*text, &error);
        if (!table) {
          OpalLog::Error("[Pomelo] " + address + ": " + error);
          return;
        }
        std::map<std::string, std::string> texts;
        for (const auto& [key, value] : table->ToDictionary()) texts.emplace(key, value);
        *out = std::move(texts);
      }));
}

// A scene that is known but not yet loaded counts as not loaded, as does an empty name.
bool SceneLoaded(const std::string& name) {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  const platform::SceneInfo* scene = scenes != nullptr && !name.empty() ? scenes->FindByName(name) : nullptr;
  return scene != nullptr && scene->isLoaded;
}

// True only when a mission is present, so a caller that got true may dereference m_mission.
bool SameMission(NPCKind kind) {
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  return info.m_mission.has_value() && info.m_kind == kind;
}

}  // namespace

// Without save data a play is allowed; otherwise it is allowed from the stamped moment on, that
// moment included.
bool FavorMissionMgr::IsAvailablePlay() {
  PomeloGame* game = PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr;
  const SaveGameData* save = game != nullptr ? game->SaveData() : nullptr;
  if (save == nullptr) return true;
  return CPomeloHelper::UtcNow() >= CPomeloHelper::ToDateTime(save->FavorMisionPlayStamp);
}

// The marks are refreshed on each call, but the date handlers are added once. A call made before
// the town manager exists leaves m_subscribed false, so a later call can still subscribe.
void FavorMissionMgr::InitFM() {
  for (int k = 0; k < static_cast<int>(NPCKindLayout::COUNT); ++k) UpdateBalloonOf(static_cast<NPCKind>(k));
  if (m_subscribed || !TownManager::IsExist()) return;
  const platform::Ref<FavorMissionMgr> self(this);
  // Kept in members because disable() must hand the same delegates back for removal. They hold a
  // Ref and check it rather than capturing `this`.
  m_preChange = [self] {
    if (FavorMissionMgr* m = self.Get()) m->onPreChangeDate();
  };
  m_postChange = [self] {
    if (FavorMissionMgr* m = self.Get()) m->onChangedDate();
  };
  TownManager::Inst()->AddOnPreChangeDate(m_preChange);
  TownManager::Inst()->AddOnPostChangeDate(m_postChange);
  m_subscribed = true;
}

void FavorMissionMgr::disable() {
  if (!m_subscribed) return;
  // Cleared even when the town manager is already gone, so InitFM can subscribe again after a
  // re-enable.
  m_subscribed = false;
  if (!TownManager::IsExist()) return;
  TownManager::Inst()->RemoveOnPreChangeDate(m_preChange);
  TownManager::Inst()->RemoveOnPostChangeDate(m_postChange);
}

// Remembers the character from before the date change; co_procChangedDate compares it with the one
// after.
void FavorMissionMgr::onPreChangeDate() { m_oldNPC = PomeloGame::MyFavorMissionInfo().m_kind; }
void FavorMissionMgr::onChangedDate() { ForceChangedDate(); }

// Stops the previous run first, so two date changes in quick succession do not both report. Called
// without a preceding onPreChangeDate after a finished run, m_oldNPC is kNoNPCKind, so any current
// character counts as new.
void FavorMissionMgr::ForceChangedDate() {
  platform::StopRoutine(m_dateCO);
  m_dateCO = platform::StartRoutine(*this, co_procChangedDate());
}

platform::Routine FavorMissionMgr::co_procChangedDate() {
  const NPCKind now = PomeloGame::MyFavorMissionInfo().m_kind;
  if (now == m_oldNPC) co_return;
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  auto& badge = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)];
  for (const std::uint32_t uid : kBadgeUIDs) {
    // The badge slot is emptied before the item is erased, so the loadout never points at an item
    // the user no longer holds.
    if (badge == uid) badge = 0;
    user.Items.erase(uid);
  }
  if (PomeloGame::__IsExist()) co_yield PomeloGame::FW()->Co_UpdateFavorMissionInfo();
  const NPCKind old = m_oldNPC;
  if (m_onChangedNPC) m_onChangedNPC(old, now);
  UpdateBalloonOf(old);
  UpdateBalloonOf(now);
  m_oldNPC = kNoNPCKind;
}

// The set counts characters, so a second registration of a kind changes
// nothing but is still told (the briefing state reads the total).
void FavorMissionMgr::RegisterTraverlingNPC(NPCKind kind, bool) {
  m_travelingNPCs.insert(kind);
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->IncTravelingFavor(TravelingNPCTotal());
}

// Removing a kind that was not registered leaves the set as it is, but the total is still passed
// on.
void FavorMissionMgr::UnregisterTraverlingNPC(NPCKind kind, bool) {
  m_travelingNPCs.erase(kind);
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->DecTravelingFavor(TravelingNPCTotal());
}

// On false nothing was opened and onGone will not be called. On true onGone is left to the
// opener's callback.
bool FavorMissionMgr::OpenReady(std::function<void(bool started)> onGone) {
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  const auto& open = TownScreenOpeners::__OpenFavorMissionReady;
  if (!open || !info.m_mission) return false;
  const platform::Ref<FavorMissionMgr> self(this);
  open(info.m_kind, *info.m_mission, info.m_stageData, info.m_isClear, [self, onGone](bool started) {
    if (FavorMissionMgr* m = self.Get()) {
      // Reset before onGone runs, because onGone may call Play, which refuses while m_curMission
      // is set.
      m->m_curMission.reset();
      m->m_curKind = kNoNPCKind;
    }
    if (onGone) onGone(started);
  });
  return true;
}

// ---- the cut scenes ------------------------------------------------------------------------

void FavorMissionMgr::onDestroy() {
  // The scene job in co_play does nothing once the manager is gone, so a lock still held has to be
  // given back here.
  unlockInput();
}

void FavorMissionMgr::lockInput() {
  // The flag makes this manager hold at most one lock, however often lockInput is called, so a
  // single unlock matches it.
  if (m_inputLocked || !OpalScreenSystemCore::__IsExist()) return;
  OpalScreenSystemCore::FW()->LockInputArea();
  m_inputLocked = true;
}

void FavorMissionMgr::unlockInput() {
  if (!m_inputLocked) return;
  m_inputLocked = false;
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}

// onEnd is kept only when the play starts. A refused request or one for another character drops it
// without calling it, and the latter also goes through procCancel, which reopens the menu.
void FavorMissionMgr::Play(NPCKind kind, std::function<void()> onEnd) {
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  // The running play keeps its end, its cut-scene state and the hidden
  // menu: only the new request is dropped.
  if (m_curMission) {
    _WARN(".Play(): a play is running; refused");
    return;
  }
  if (!SameMission(kind)) {
    procCancel();
    return;
  }
  m_curKind = kind;
  m_curMission = *info.m_mission;
  m_onEnd = std::move(onEnd);
  platform::StartRoutine(*this, co_play(PlayType::DEFAULT));
}

void FavorMissionMgr::PlayReward(std::function<void()> onFinishedReward) {
  // The stage's record is taken over, so a second entry to the town never
  // pays the same clear again.
  m_curKind = TownGame::FavorMissionKind;
  m_curMission = TownGame::FavorMissionData;
  m_onEndReward = std::move(onFinishedReward);
  TownGame::FavorMissionKind = kNoNPCKind;
  TownGame::FavorMissionData.reset();
  TownGame::FavorMissionCleared = true;
  if (!m_curMission) {
    // Nothing to show: the town goes on as after the reward.
    m_curKind = kNoNPCKind;
    procEndReward();
    return;
  }
  platform::StartRoutine(*this, co_play(PlayType::REWARD));
}

platform::Routine FavorMissionMgr::co_play(PlayType type) {
  m_playType = type;
  lockInput();
  CutSceneState(true);
  m_localizedDatas.reset();
  const std::string address = std::string(LocalizingFolder) + "/" + platform::EnumToString(m_curKind) + "/" +
                              LanguageName() + ".asset";
  auto texts = std::make_shared<std::optional<std::map<std::string, std::string>>>();
  IOpalAsyncPtr load = LoadTexts(address, texts);
  if (load) co_yield load;
  // Also reached when no load was started. The mission is cleared before the ending runs, so a
  // callback may start another play.
  if (!*texts) {
    _WARN(".Play(): no texts at " + address + "; the play is cancelled");
    unlockInput();
    m_curMission.reset();
    m_curKind = kNoNPCKind;
    ClearFontData();
    if (type == PlayType::REWARD) {
      procEndReward();
    } else {
      procCancel();
    }
    co_return;
  }
  m_localizedDatas = std::move(*texts);
  // Stamped only once the texts have arrived, so a play cancelled above leaves the stamp alone.
  // Reward plays do not stamp.
  if (type == PlayType::DEFAULT && PomeloGame::__IsExist()) PomeloGame::FW()->UpdateFavorMissionPlayStamp();
  Balloons(false);
  CFavorSceneLoader::Load(type == PlayType::DEFAULT, m_curKind, *m_curMission);
  const platform::Ref<FavorMissionMgr> self(this);
  const std::string scene = CFavorSceneLoader::SceneName(type == PlayType::DEFAULT, *m_curMission);
  // Pushed after the load, and input stays locked until it runs. The scene name is captured by
  // value, so the check does not depend on m_curMission still being set.
  OpalSceneSYS::PushJobDone([self, scene](SysJobStatus) {
    FavorMissionMgr* mgr = self.Get();
    if (mgr == nullptr) return;
    mgr->unlockInput();
    if (!SceneLoaded(scene)) {
      // No cut scene will ever close this play: it ends here, or the town
      // (and an enter-town sequence waiting for the reward) would wait for ever.
      mgr->_WARN(".Play(): the scene \"" + scene + "\" did not load; the play ends");
      mgr->abandonPlay();
      return;
    }
    TownCameraControl(false);
  });
}

// Ends a play that has no scene to unload. procEndReward shows the balloons itself while
// procCancel does not, hence the extra call in the second branch. An introduction's onEnd is
// dropped here, not called.
void FavorMissionMgr::abandonPlay() {
  m_localizedDatas.reset();
  m_curMission.reset();
  m_curKind = kNoNPCKind;
  ClearFontData();
  if (m_playType == PlayType::REWARD) {
    procEndReward();
  } else {
    procCancel();
    Balloons(true);
  }
}

void FavorMissionMgr::Close() {
  // m_closing stops a second call from unloading twice. m_curMission stays set until afterUnload,
  // so Play is refused during the whole unload.
  if (!m_curMission || m_closing) return;
  m_closing = true;
  TownCameraControl(true);
  if (PomeloOffScreen_UICtrl* cover = PomeloGame::__IsExist() ? PomeloGame::OffScreen() : nullptr) cover->Show();
  platform::StartRoutine(*this, co_unloadScene(CFavorSceneLoader::SceneName(m_playType == PlayType::DEFAULT, *m_curMission)));
}

// The name is taken by value because the routine outlives the call that starts it.
platform::Routine FavorMissionMgr::co_unloadScene(std::string scene) {
  IOpalAsyncPtr unload = OpalSceneSYS::UnloadSceneAsync(scene);
  if (unload) co_yield unload;
  OpalRes::GMgr().UnloadAdditive(scene);
  co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  ClearFontData();
  SoundManager* sound = SoundManager::DInst();
  if (sound != nullptr && PomeloGame::__IsExist()) sound->PlayBGMAsync(PomeloGame::FW()->TownBgmName());
  const platform::Ref<FavorMissionMgr> self(this);
  // afterUnload has to run on both paths, with the cover or without it, since only there are
  // m_closing and the current mission cleared.
  const auto after = [self] {
    if (FavorMissionMgr* mgr = self.Get()) mgr->afterUnload();
  };
  PomeloOffScreen_UICtrl* cover = PomeloGame::__IsExist() ? PomeloGame::OffScreen() : nullptr;
  if (cover != nullptr) {
    cover->FadeOUT(VoidDelegate<>(after));
  } else {
    after();
  }
}

void FavorMissionMgr::afterUnload() {
  m_closing = false;
  m_localizedDatas.reset();
  // Saved before the reset, because the comparison below still needs the kind, while Play further
  // down needs m_curMission empty.
  const NPCKind played = m_curKind;
  m_curKind = kNoNPCKind;
  m_curMission.reset();
  if (m_playType == PlayType::REWARD) {
    procEndReward();
    return;
  }
  if (SameMission(played)) {
    platform::StartRoutine(*this, co_procEndDefault());
    return;
  }
  // The day changed the favour character while its introduction ran: the
  // new character's introduction gets the same end.
  std::function<void()> kept = std::move(m_onEnd);
  // procCancel drops m_onEnd, which is why it was moved out first. If there is no mission now,
  // Play cancels again and the kept callback is lost with it.
  procCancel();
  Play(PomeloGame::MyFavorMissionInfo().m_kind, std::move(kept));
}

// The caller's onEnd comes last, after the ranking reward has been asked for, shown and closed.
// Without a protocol, a granted reward or a matching row, the steps in between are skipped and the
// routine goes straight to the end.
platform::Routine FavorMissionMgr::co_procEndDefault() {
  CutSceneState(false);
  if (TownManager* town = Town()) town->UnlockTownTouchInput();
  IPomeloProtocol* req = PomeloRPC::REQ();
  // Stays empty unless a reward is granted; `answered` is set either way, which separates "no
  // reward" from "no answer yet".
  auto taken = std::make_shared<std::optional<FMRankType>>();
  if (req != nullptr) {
    pomelo_screen::ShowBusy();
    auto answered = std::make_shared<bool>(false);
    platform::Routine op = req->CheckFMRankingReward([taken, answered](bool reward, FMRankType band) {
      *answered = true;
      if (reward) *taken = band;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
    pomelo_screen::HideBusy();
  }
  if (*taken) {
    pomelo_screen::ShowBusy();
    auto table = std::make_shared<std::optional<PersistentFavorMissionTable>>();
    co_yield pomelo_screen::LoadTable(PomeloGame::kFavorMissionTable, table);
    pomelo_screen::HideBusy();
    // Points into `table`, which the routine holds until it ends, so the row stays valid while the
    // popup is filled.
    const CPersistentFavorMissionRankReward* row = nullptr;
    if (*table) {
      for (const CPersistentFavorMissionRankReward& r : (*table)->RankRewardTBL) {
        if (r.m_type == **taken) {
          row = &r;
          break;
        }
      }
    }
    // Spawned only when a row was found, so a non-null popup also guarantees a non-null row below.
    PomeloMultiReward_UICtrl* popup = row != nullptr ? PomeloRewardUI::Spawn() : nullptr;
    if (row == nullptr) {
      _WARN(".co_procEndDefault(): no ranking reward for band " + std::to_string(static_cast<int>(**taken)));
    }
    if (popup != nullptr) {
      popup->AddReward(static_cast<std::uint32_t>(row->m_reward.m_freeRuby));
      popup->AddReward(row->m_reward.m_items);
      popup->AddReward(row->m_reward.m_points);
      auto closed = std::make_shared<bool>(false);
      popup->AddOnCloseListener(VoidDelegate<>([closed] { *closed = true; }));
      popup->OpenUI();
      const platform::Ref<PomeloMultiReward_UICtrl> shown(popup);
      // Waits for the popup to close or to disappear; watching the listener alone would hang the
      // ending if the popup were destroyed without calling it.
      platform::WaitUntil gone{[closed, shown] { return *closed || pomelo_screen::Live(shown) == nullptr; }};
      co_yield std::move(gone);
    }
  }
  Balloons(true);
  // Moved out and cleared before the call, so a new play started from inside the callback can
  // store its own onEnd without it being overwritten.
  std::function<void()> onEnd = std::move(m_onEnd);
  m_onEnd = nullptr;
  if (onEnd) onEnd();
}

void FavorMissionMgr::procEndReward() {
  CutSceneState(false);
  std::function<void()> onEnd = std::move(m_onEndReward);
  m_onEndReward = nullptr;
  if (onEnd) onEnd();
  Balloons(true);
}

// Drops both callbacks without calling them; a caller that still needs one must move it out
// beforehand, as afterUnload does. The menu is reopened even when no town manager exists.
void FavorMissionMgr::procCancel() {
  CutSceneState(false);
  m_onEnd = nullptr;
  m_onEndReward = nullptr;
  if (TownManager* town = Town()) {
    town->StopAllCharacterActions();
    town->UnlockTownTouchInput();
  }
  if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
}
