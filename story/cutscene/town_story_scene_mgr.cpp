/*
 * Plays two kinds of story scene over the town: a randomly picked character speech and an event
 * found by key. Both managers lock input, put the town in its cut-scene state, read a table and
 * then the texts, and load the scene; a failed read backs out and reports false. Close, reached
 * through CutSceneOwners, brings the town camera back, raises the cover, unloads the scene and
 * restores music, balloons and town state. The routines run across frames, so members such as
 * m_inputLocked record what is still to be undone.
 */
#include "story/cutscene/town_story_scene_mgr.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_data.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"
#include "game/shell/story_scene_loaders.h"
#include "game/shell/table_reader.h"
#include "game/shell/ui_contract.h"
#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

ITownStoryServices* Town() { return ITownStoryServices::Get(); }

void LockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
}
void UnlockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}
void ClearFontData() {
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
}

std::string LanguageName() {
  // English stands in while no localization system exists, so an address can still be formed.
  const platform::SystemLanguage language = LocalizationSystemCore::__IsExist()
                                                ? LocalizationSystemCore::FW()->CurrentLanguage()
                                                : platform::SystemLanguage::English;
  return platform::EnumToString(language);
}

// A table asset read into `out`; nothing (and one line) when it is missing
// or does not read.
template <class TTable>
IOpalAsyncPtr LoadTable(const std::string& address, std::shared_ptr<std::optional<TTable>> out) {
  // The slot is shared between this callback and the waiting routine, so it lives as long as
  // either needs it. It stays empty on failure, which is what the routine tests after the wait.
  return OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>([address, out](COpalAssetT<platform::TextAsset>& handle) {
        const platform::TextAsset* text = handle.AssetT();
        if (text == nullptr) return;
        std::string error;
        *out = ParseTable<TTable>(text->Text(), &error);
        if (!*out) OpalLog::Error("[Pomelo] " + address + ": " + error);
      }));
}

// A cut scene's per-language text table under `folder`/`name`.
IOpalAsyncPtr LoadTexts(const std::string& folder, const std::string& name,
                        std::shared_ptr<std::optional<CutSceneTexts>> out) {
  // The current language names the file, so each language has its own table, and one without a
  // file ends as a failed load.
  const std::string address = folder + "/" + name + "/" + LanguageName() + ".asset";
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
        CutSceneTexts texts;
        for (const auto& [key, value] : table->ToDictionary()) texts.emplace(key, value);
        *out = std::move(texts);
      }));
}

void PlayTownMusic() {
  SoundManager* sound = SoundManager::DInst();
  if (sound != nullptr && PomeloGame::__IsExist()) sound->PlayBGMAsync(PomeloGame::FW()->TownBgmName());
}

PomeloOffScreen_UICtrl* Cover() { return PomeloGame::__IsExist() ? PomeloGame::OffScreen() : nullptr; }

// Unloads a story scene and the resources it alone held.
platform::Routine UnloadStoryScene(std::string scene) {
  IOpalAsyncPtr unload = OpalSceneSYS::UnloadSceneAsync(scene);
  // Without a handle there is nothing to wait for, but the resources are still released below.
  // When there is one, the release waits until the scene has gone.
  if (unload) co_yield unload;
  OpalRes::GMgr().UnloadAdditive(scene);
  co_yield platform::WaitNextFrame{};
}

}  // namespace

// ---- a character's speech ------------------------------------------------------------------

void TownNPCSpeechMgr::initialize() {
  // The closures hold a Ref and test it at each call, so a cut scene that ends after this manager
  // has gone finds nothing to close and gets no texts.
  const platform::Ref<TownNPCSpeechMgr> self(this);
  CutSceneOwners::Set(
      CutSceneLogicKind::NPCSpeech,
      [self] {
        if (TownNPCSpeechMgr* mgr = self.Get()) mgr->Close();
      },
      [self]() -> const CutSceneTexts* {
        TownNPCSpeechMgr* mgr = self.Get();
        return mgr != nullptr ? mgr->Datas() : nullptr;
      });
}

void TownNPCSpeechMgr::onDestroy() {
  CutSceneOwners::Set(CutSceneLogicKind::NPCSpeech, nullptr, nullptr);
  // Covers a manager destroyed while its scene is still loading. The flag says that this manager
  // holds the lock, so the lock is given back once and not a second time by the callback in
  // co_play.
  if (m_inputLocked) UnlockInput();
  m_inputLocked = false;
}

void TownNPCSpeechMgr::Play(NPCKind npcKind, VoidDelegate<bool> callback) {
  if (m_currentData) {
    if (callback) callback(false);
    return;
  }
  m_npcKind = npcKind;
  m_callback = std::move(callback);
  platform::StartRoutine(*this, co_play());
}

platform::Routine TownNPCSpeechMgr::co_play() {
  m_currentData.reset();
  m_localizedDatas.reset();
  LockInput();
  m_inputLocked = true;
  if (ITownStoryServices* town = Town()) town->CutSceneON();
  const std::string kind = platform::EnumToString(m_npcKind);
  auto table = std::make_shared<std::optional<NPCSpeechMsgTableData>>();
  IOpalAsyncPtr tableLoad = LoadTable(platform::Format(_TABLE_ASSET_FMT, kind), table);
  if (tableLoad) co_yield tableLoad;
  // A missing table, an unreadable one and an empty list all leave m_currentData unset and end in
  // cancel below. The empty check also keeps the random index from being drawn over no rows.
  if (*table && !(*table)->list.empty()) {
    const auto& rows = (*table)->list;
    const NPCSpeechMsgTableData::Data& pick = rows[static_cast<std::size_t>(platform::Random::Looks().Range(0, static_cast<int>(rows.size())))];
    // A picked row without a scene name counts as no speech, and no second row is drawn.
    if (!pick.SceneName.empty()) m_currentData = pick;
  }
  if (!m_currentData) {
    cancel();
    co_return;
  }
  auto texts = std::make_shared<std::optional<CutSceneTexts>>();
  IOpalAsyncPtr textLoad = LoadTexts(LocalizingFolder, kind, texts);
  if (textLoad) co_yield textLoad;
  if (!*texts) {
    cancel();
    co_return;
  }
  // Stored before the scene is loaded, because the getter set in initialize hands these texts to
  // the cut scene.
  m_localizedDatas = std::move(*texts);
  // Balloons are hidden only after both reads have succeeded, which is why cancel has none to show
  // again.
  if (ITownStoryServices* town = Town()) town->HideBalloons();
  CNPCSpeechSceneLoader::Load(m_npcKind, m_currentData->SceneName);
  const platform::Ref<TownNPCSpeechMgr> self(this);
  // Input stays locked until this runs, so the player cannot act on the town while the scene
  // loads. The town camera goes off here and not earlier, leaving the town in view up to then.
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    TownNPCSpeechMgr* mgr = self.Get();
    if (mgr == nullptr) return;
    if (mgr->m_inputLocked) UnlockInput();
    mgr->m_inputLocked = false;
    // The speech scene brings its own camera.
    if (ITownStoryServices* town = Town()) town->SetMainCameraActive(false);
  });
}

void TownNPCSpeechMgr::cancel() {
  if (m_inputLocked) UnlockInput();
  m_inputLocked = false;
  m_currentData.reset();
  m_localizedDatas.reset();
  ClearFontData();
  // Taken out and cleared before the call, so a callback stored while it runs is not wiped
  // afterwards.
  const VoidDelegate<bool> callback = std::move(m_callback);
  m_callback = nullptr;
  if (callback) callback(false);
  if (ITownStoryServices* town = Town()) town->CutSceneOFF();
}

void TownNPCSpeechMgr::Close() {
  if (!m_currentData) return;
  if (ITownStoryServices* town = Town()) town->SetMainCameraActive(true);
  // The cover goes up before the routine starts, so the unloading happens behind it.
  if (PomeloOffScreen_UICtrl* cover = Cover()) cover->Show();
  platform::StartRoutine(*this, co_close());
}

platform::Routine TownNPCSpeechMgr::co_close() {
  // The name is passed by value, so the unload routine does not depend on m_currentData, which is
  // reset after it.
  platform::Routine unload = UnloadStoryScene(m_currentData ? m_currentData->SceneName : std::string());
  co_yield std::move(unload);
  m_currentData.reset();
  m_localizedDatas.reset();
  ClearFontData();
  const VoidDelegate<bool> callback = std::move(m_callback);
  m_callback = nullptr;
  // The caller hears of the end once the scene is unloaded but before the cover fades, so balloons
  // and town state are not back yet at this point.
  if (callback) callback(true);
  PlayTownMusic();
  // Captures nothing, so the town is restored even if the manager goes away during the fade.
  const auto back = [] {
    if (ITownStoryServices* town = Town()) {
      town->ShowBalloons();
      town->CutSceneOFF();
    }
  };
  if (PomeloOffScreen_UICtrl* cover = Cover()) {
    cover->FadeOUT(VoidDelegate<>(back));
  } else {
    back();
  }
}

// ---- a town event --------------------------------------------------------------------------

void TownEventSceneMgr::initialize() {
  // Same pattern as the speech manager under its own kind, so the two can be registered side by
  // side.
  const platform::Ref<TownEventSceneMgr> self(this);
  CutSceneOwners::Set(
      CutSceneLogicKind::TownEventScene,
      [self] {
        if (TownEventSceneMgr* mgr = self.Get()) mgr->Close();
      },
      [self]() -> const CutSceneTexts* {
        TownEventSceneMgr* mgr = self.Get();
        return mgr != nullptr ? mgr->Datas() : nullptr;
      });
}

void TownEventSceneMgr::onDestroy() {
  CutSceneOwners::Set(CutSceneLogicKind::TownEventScene, nullptr, nullptr);
  if (m_inputLocked) UnlockInput();
  m_inputLocked = false;
}

void TownEventSceneMgr::onCleanup() {
  m_curInfo.reset();
  m_localizedDatas.reset();
}

void TownEventSceneMgr::LoadScene(const std::string& key, VoidDelegate<bool> call) {
  // A second scene over the first would leave the first one loaded for
  // ever and the town in its cut-scene state.
  if (m_running) {
    _WARN(".LoadScene(" + key + "): a town event scene is already running; refused");
    if (call) call(false);
    return;
  }
  // Set before the routine starts and cleared in end(), so a second request is refused during the
  // table and text reads too, when m_curInfo may still be empty.
  m_running = true;
  m_call = std::move(call);
  platform::StartRoutine(*this, co_load(key));
}

// The key is taken by value because the routine outlives the LoadScene call, and a reference could
// dangle after the first wait.
platform::Routine TownEventSceneMgr::co_load(std::string key) {
  LockInput();
  m_inputLocked = true;
  if (ITownStoryServices* town = Town()) town->CutSceneON();
  m_curInfo.reset();
  m_localizedDatas.reset();
  auto table = std::make_shared<std::optional<PersistentTownEventSceneData>>();
  IOpalAsyncPtr tableLoad = LoadTable(_TABLE_ASSET, table);
  if (tableLoad) co_yield tableLoad;
  if (*table) {
    for (const PersistentTownEventSceneInfo& row : (*table)->TownEventScenesInfos) {
      // The first row with the key is used; later rows with the same key are ignored.
      if (row.Key == key) {
        m_curInfo = row;
        break;
      }
    }
  }
  // Reached with no table as well as with an unknown key; both report false to the caller.
  if (!m_curInfo) {
    abort();
    co_return;
  }
  auto texts = std::make_shared<std::optional<CutSceneTexts>>();
  IOpalAsyncPtr textLoad = LoadTexts(_LOCALIZING_FOLDER, m_curInfo->Key, texts);
  if (textLoad) co_yield textLoad;
  if (!*texts) {
    abort();
    co_return;
  }
  // Must be in place before the load below, since the cut scene asks for its texts through
  // Datas().
  m_localizedDatas = std::move(*texts);
  if (ITownStoryServices* town = Town()) town->HideBalloons();
  CTownEventSceneLoader::Load(m_curInfo->Key, m_curInfo->CutScene);
  const platform::Ref<TownEventSceneMgr> self(this);
  // Releases the input lock taken at the start of co_load. If the manager has gone by then,
  // onDestroy has already released it and this does nothing.
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    TownEventSceneMgr* mgr = self.Get();
    if (mgr == nullptr) return;
    if (mgr->m_inputLocked) UnlockInput();
    mgr->m_inputLocked = false;
    if (ITownStoryServices* town = Town()) town->CameraOFF();
  });
}

// Backs out of a load that failed before the balloons were hidden, so input and town state are all
// there is to restore. end() comes last because its callback may start another scene, which would
// lock and switch the town again.
void TownEventSceneMgr::abort() {
  if (m_inputLocked) UnlockInput();
  m_inputLocked = false;
  if (ITownStoryServices* town = Town()) town->CutSceneOFF();
  end(false);
}

void TownEventSceneMgr::end(bool shown) {
  // The running mark and the stored callback are cleared before the call, so the callback itself
  // may call LoadScene and be accepted.
  m_running = false;
  const VoidDelegate<bool> call = std::move(m_call);
  m_call = nullptr;
  if (call) call(shown);
}

void TownEventSceneMgr::Close() {
  // m_curInfo is empty until a row is found, and again once the scene is unloaded. A Close during
  // the final fade therefore does nothing, although m_running is still set.
  if (!m_curInfo || !m_running) return;
  if (ITownStoryServices* town = Town()) town->CameraON();
  if (PomeloOffScreen_UICtrl* cover = Cover()) cover->Show();
  platform::StartRoutine(*this, co_close());
}

platform::Routine TownEventSceneMgr::co_close() {
  platform::Routine unload = UnloadStoryScene(m_curInfo ? m_curInfo->CutScene : std::string());
  co_yield std::move(unload);
  m_curInfo.reset();
  m_localizedDatas.reset();
  ClearFontData();
  PlayTownMusic();
  const platform::Ref<TownEventSceneMgr> self(this);
  const auto back = [self] {
    if (ITownStoryServices* town = Town()) {
      town->ShowBalloons();
      town->CutSceneOFF();
    }
    // The scene counts as running until the fade is over, so the caller gets true with the town
    // fully back, unlike the speech manager, which reports before the fade. The Ref is tested
    // because the manager may go during the fade; the town is restored either way.
    if (TownEventSceneMgr* mgr = self.Get()) mgr->end(true);
  };
  if (PomeloOffScreen_UICtrl* cover = Cover()) {
    cover->FadeOUT(VoidDelegate<>(back));
  } else {
    // With no cover to fade, the town comes back at once and end(true) runs inside this routine.
    back();
  }
}

void RegisterTownStorySceneTypes() {
  platform::ComponentRegistry::Register<TownNPCSpeechMgr>("TownNPCSpeechMgr");
  platform::ComponentRegistry::Register<TownEventSceneMgr>("TownEventSceneMgr");
}
